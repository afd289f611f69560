// The countdown in the header: display, ticks, warning, freeze, extra time
// and the time-out that waits for a quiet board.
#include <algorithm>

#include "engine/text_node.h"
#include "game_screen_fixture.h"

namespace Vandelorp::GameScreen::Testing {

// A pure formatter is checked on its own first; the other tests start a countdown on the fixture's
// indicator, move virtual time on with Advance, and read back the text, its colour, the seconds
// left, the board's tick count and the dialogs opened. StartLevel takes the level's seconds and
// the seconds a continue adds. The display rounds up, so the expected texts run up to a second
// ahead of the exact time left. A time-out shows itself as a LevelLose dialog, held back while the
// board is busy.
TEST(TimeIndicatorFormatTest, MinutesWithinTheHourAndTwoDigitSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Whole hours are dropped, so 3725 s (1 h 2 min 5 s) reads 2:05 and 3600 s reads 0:00.
    // Negative input is shown as zero.
    for (const Case& c : {Case{90, "1:30"}, Case{125, "2:05"}, Case{9, "0:09"}, Case{0, "0:00"}, Case{-3, "0:00"},
                          Case{3599, "59:59"}, Case{3600, "0:00"}, Case{3725, "2:05"}})
        EXPECT_EQ(TimeIndicator::SecondsToTimeString(c.seconds), c.text) << c.seconds;
}

class TimeIndicatorTest : public GameScreenFixture {
protected:
    TimeIndicator& Timer() { return gsm.GetTimeIndicator(); }
    std::string Shown() { return Timer().GetTimeText().GetText(); }
    int CountClips(const std::string& name) {
        auto clips = PlayedClips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), name));
    }
};

TEST_F(TimeIndicatorTest, FirstBoardTickComesWithTheFirstChangeOfTheDisplay) {
    Timer().StartLevel(90, 20);
    const int ticksBefore = GetBoard().GetSecondsElapsedSinceStartLevel();
    // 89.02 s are left here, which rounds up to 90 and still reads 1:30. The next step leaves
    // 88.97 s, so the display and the board's tick move together.
    Advance(0.98);
    EXPECT_EQ(Shown(), "1:30");
    EXPECT_EQ(GetBoard().GetSecondsElapsedSinceStartLevel(), ticksBefore);
    Advance(0.05);
    EXPECT_EQ(Shown(), "1:29");
    EXPECT_EQ(GetBoard().GetSecondsElapsedSinceStartLevel(), ticksBefore + 1);
}

TEST_F(TimeIndicatorTest, LastTenSecondsAreRedWithTheTickingSound) {
    Timer().StartLevel(12, 20);
    // 10.5 s left is shown as 11, one step before the warning range.
    Advance(1.5);
    EXPECT_FALSE(Timer().IsCountdownActive());
    EXPECT_EQ(Timer().GetTimeText().GetColor(), TimeIndicator::NORMAL_COLOR);
    Advance(0.6);  // 9.9 s left: 10 shown
    EXPECT_EQ(Shown(), "0:10");
    EXPECT_TRUE(Timer().IsCountdownActive());
    EXPECT_EQ(Timer().GetTimeText().GetColor(), TimeIndicator::WARNING_COLOR);
    EXPECT_EQ(CountClips("clockCountdown"), 1);
    // A clock that brings the time back to 15: the warning goes at the next change.
    Timer().AddSeconds(5);
    // With 14.9 s left the flag still stands, because AddSeconds does not judge the warning again
    // by itself. A second later 13.9 s are left, the display has changed and the warning is gone.
    EXPECT_TRUE(Timer().IsCountdownActive());
    Advance(1.0);
    EXPECT_FALSE(Timer().IsCountdownActive());
    EXPECT_EQ(Timer().GetTimeText().GetColor(), TimeIndicator::NORMAL_COLOR);
}

TEST_F(TimeIndicatorTest, FreezeStopsTheDisplayAndTheTicksForFifteenSeconds) {
    Timer().StartLevel(60, 20);
    Advance(0.5);
    Timer().Freeze();
    EXPECT_EQ(Timer().GetTimeText().GetColor(), TimeIndicator::FROZEN_COLOR);
    const std::string shown = Shown();
    const float left = Timer().GetCurrentSeconds();
    const int ticks = GetBoard().GetSecondsElapsedSinceStartLevel();
    // Just short of the 15 s freeze; the 0.2 s that follow bring the total to 15.1 s, past its
    // end.
    Advance(14.9);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(GetBoard().GetSecondsElapsedSinceStartLevel(), ticks);
    EXPECT_FLOAT_EQ(Timer().GetCurrentSeconds(), left) << "no time passes while frozen";
    Advance(0.2);
    EXPECT_EQ(Timer().GetTimeText().GetColor(), TimeIndicator::NORMAL_COLOR);
    EXPECT_LT(Timer().GetCurrentSeconds(), left);
    // A second freeze starts the 15 s again.
    Timer().Freeze();
    Advance(10);
    Timer().Freeze();
    // About 5 s of the first freeze remained. A full 15 s here, not 20, shows that the second call
    // replaces the rest and does not add to it.
    EXPECT_FLOAT_EQ(Timer().GetFreezeSeconds(), TimeIndicator::FREEZE_SECONDS);
}

TEST_F(TimeIndicatorTest, WinStopsTheCountdownAndCancelsAWaitingTimeOut) {
    Timer().StartLevel(60, 20);
    Advance(2);
    Timer().OnWinLevel();
    const float left = Timer().GetCurrentSeconds();
    Advance(2);
    EXPECT_FLOAT_EQ(Timer().GetCurrentSeconds(), left);
    EXPECT_FALSE(Timer().IsRunning());
    // A clock landing after the win adds time but does not restart the countdown.
    Timer().AddSeconds(2);
    Advance(1);
    EXPECT_FALSE(Timer().IsRunning());
}

TEST_F(TimeIndicatorTest, TimeOutWaitsWhileStarsFlyAndAClockInTheWaitGoesOn) {
    auto pair = Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap());
    ASSERT_TRUE(pair);
    // The first tile is selected before the clock starts, so that just the matching tap uses up
    // part of the 0.2 s.
    Tap(ViewOf(*pair->first));
    Timer().StartLevel(0.2f, 20);
    Tap(ViewOf(*pair->second));
    Advance(0.4);  // the display reached 0 while the match's line and stars are on the board
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_TRUE(Timer().IsWaitingForTimesUp());
    EXPECT_TRUE(GetBoard().CheckIfBusy());
    EXPECT_TRUE(dialogs.opened.empty());
    Timer().AddSeconds(5);  // a clock lands
    EXPECT_FALSE(Timer().IsWaitingForTimesUp());
    EXPECT_TRUE(Timer().IsRunning());
    // 3 s is less than the 5 s added, so no dialog may open yet; the remaining 2 s or so run out
    // within the limit of the next wait.
    Advance(3);
    EXPECT_TRUE(dialogs.opened.empty()) << "the level goes on";
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 5));
    EXPECT_EQ(dialogs.opened.back(), "LevelLose");
}

TEST_F(TimeIndicatorTest, ALevelWithNoTimeTimesOutAtOnceShowingZero) {
    Timer().StartLevel(0, 20);
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 1));
    EXPECT_EQ(dialogs.opened.back(), "LevelLose");
    EXPECT_EQ(Shown(), "0:00");
}

TEST_F(TimeIndicatorTest, ContinueAddsTheExtraSecondsToWhatIsLeft) {
    Timer().StartLevel(1, 20);
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 3));
    EXPECT_FALSE(Timer().IsRunning());
    const float left = Timer().GetCurrentSeconds();
    // The last frame may overstep zero. The remainder is kept, so the extension is checked against
    // left + 20 and not against a flat 20.
    EXPECT_LE(left, 0.0f);
    dialogs.isShowing = false;
    gsm.ExtendTimeAndContinueLevel();
    EXPECT_FLOAT_EQ(Timer().GetCurrentSeconds(), left + 20);
    EXPECT_TRUE(Timer().IsRunning());
    EXPECT_TRUE(gsm.IsGameActive());
    Advance(1.5);
    // About 18.5 s are left after 1.5 s, rounded up to 19.
    EXPECT_EQ(Shown(), "0:19");
}

}  // namespace Vandelorp::GameScreen::Testing
