// The level cycle of the game screen: starting a level, the win and its
// waits, the time-out and its dialogs, pausing, overlays and the visibility
// of the parts per screen state.
#include <cmath>

#include "engine/text_node.h"
#include "game_screen/cheers.h"
#include "game_screen/header_cover.h"
#include "game_screen/prog_indicator_reward.h"
#include "game_screen/wallpaper.h"
#include "game_screen_fixture.h"

namespace Vandelorp::GameScreen::Testing {

using DashButtonType = Constants::DashButtonType;

class GameScreenManagerTest : public GameScreenFixture {};

TEST_F(GameScreenManagerTest, StartLevelDealsTheConfiguredBoardAndStartsTheParts) {
    const LevelParams& p = gsm.GetLevelParams();
    EXPECT_TRUE(p.isConfigured);
    // The size is written rows first, so 4 rows and 3 columns read "4x3".
    EXPECT_EQ(GetBoard().GetBoardSize(), std::to_string(p.rows) + "x" + std::to_string(p.cols));
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()), p.rows * p.cols);
    EXPECT_FLOAT_EQ(gsm.GetTimeIndicator().GetInitialSeconds(), p.totalSeconds);
    // The text rounds up, so 58.2 seconds left read as 59. The expected text is built from the
    // current seconds, not the initial ones, because SetUp has already run the deal.
    EXPECT_EQ(
        gsm.GetTimeIndicator().GetTimeText().GetText(),
        TimeIndicator::SecondsToTimeString(static_cast<int>(std::ceil(gsm.GetTimeIndicator().GetCurrentSeconds()))));
    EXPECT_EQ(gsm.GetProgIndicator().GetLevelNumText().GetText(), "1");
    EXPECT_EQ(gsm.GetProgIndicator().GetMaxStarCount(), p.targetStarsCount);
    EXPECT_EQ(Button(DashButtonType::HINT).GetCountText().GetText(), std::to_string(data.GetHintCount()));
    EXPECT_TRUE(gsm.IsGameActive());
    // With the default remote values both rewards of the level are on the bar.
    ASSERT_EQ(gsm.GetProgIndicator().GetRewardList().size(), 2u);
    EXPECT_FLOAT_EQ(gsm.GetProgIndicator().GetRewardList()[0]->GetPerc(), 0.4f);
}

TEST_F(GameScreenManagerTest, ClearedBoardWinsOnceTheStarsHaveLanded) {
    // ClearBoard returns as soon as the last match has been checked, which is what makes the
    // pending state visible here. Any extra frames before the next checks could let the win
    // through.
    ASSERT_TRUE(ClearBoard());
    // The last match's stars are still flying: the win waits.
    EXPECT_TRUE(gsm.IsPendingWinGame());
    EXPECT_FALSE(gsm.GetTimeIndicator().IsRunning()) << "the countdown stops at the clear";
    EXPECT_GT(GetBoard().GetStarCount(), 0);
    EXPECT_TRUE(dialogs.opened.empty());
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 5));
    // The dialog may come up only when no star is left in flight; the percentage it reports below
    // then includes the last match.
    EXPECT_EQ(GetBoard().GetStarCount(), 0);
    EXPECT_EQ(dialogs.opened.back(), "LevelWin");
    EXPECT_EQ(dialogs.winLevelNum, 1);
    EXPECT_FLOAT_EQ(dialogs.winStarPerc, gsm.GetProgIndicator().GetStarPerc());
    EXPECT_EQ(dialogs.winRewards.size(), 2u);
    EXPECT_FALSE(gsm.IsGameActive());
    EXPECT_EQ(gsm.GetWinCount(), 1);
    EXPECT_EQ(data.GetLevelNum(), 2) << "the saved level advances before the dialog closes";
    const auto events = Events("puzzle_complete");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["puzzle_number"], 1);
    // By now the win has already moved the player on to level 2, so the event must carry the
    // values of the level just played, not the current ones.
    EXPECT_EQ(events[0]["params"]["icon_set"], 1) << "the set the level was played with";
    EXPECT_EQ(events[0]["params"]["grid_size"], "4x3");
    EXPECT_EQ(Events("first_puzzle_completed").size(), 1u);
    // The next level's icons load while the dialog is up; closing it starts level 2.
    ASSERT_TRUE(RunUntil([&] { return !assets.GetIsLoadingIconSetSprites(); }, 5));
    EXPECT_EQ(assets.GetIconSetNum(), 2);
    dialogs.isShowing = false;
    // Starts whatever level is saved. As the win has already saved 2, the same call that replays a
    // lost level moves on to the next one here.
    gsm.ClearAndStartLevel();
    EXPECT_EQ(gsm.GetProgIndicator().GetLevelNumText().GetText(), "2");
    EXPECT_EQ(GetBoard().GetBoardSize(), "4x4");
    EXPECT_TRUE(gsm.IsGameActive());
    EXPECT_FALSE(gsm.IsPendingWinGame());
}

TEST_F(GameScreenManagerTest, WinWaitsForAnOpenDialog) {
    ASSERT_TRUE(ClearBoard());
    // Opened with no frame run after the clear, so the other dialog is up before the win can be
    // shown.
    dialogs.Open("SurpriseUnlock");
    // Long enough for the stars to land, so that only the open dialog is left to hold the win
    // back.
    Advance(3);
    EXPECT_EQ(dialogs.opened.size(), 1u) << "no win dialog while another is up";
    EXPECT_TRUE(gsm.IsPendingWinGame());
    // The saved level advances with the win dialog, not with the clear, so a win that is still
    // waiting has changed nothing in the player data.
    EXPECT_EQ(data.GetLevelNum(), 1);
    dialogs.isShowing = false;
    // Two entries are expected: the dialog opened by hand and the win that was held back by it.
    ASSERT_TRUE(RunUntil([&] { return dialogs.opened.size() == 2; }, 2));
    EXPECT_EQ(dialogs.opened.back(), "LevelWin");
}

TEST_F(GameScreenManagerTest, StartingOverWhileAWinWaitsPlaysTheFreshBoard) {
    ASSERT_TRUE(ClearBoard());
    dialogs.Open("Paused");
    // No frame runs between opening, closing and starting over, so the win has no chance to show
    // in the gap.
    dialogs.isShowing = false;
    gsm.ClearAndStartLevel();  // start over from the pause dialog
    // Gives a pending win left over from the old board time to surface before the checks.
    Advance(2);
    EXPECT_EQ(std::count(dialogs.opened.begin(), dialogs.opened.end(), "LevelWin"), 0)
        << "the win of the cleared board does not carry over to the new one";
    EXPECT_GT(Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()), 0);
    EXPECT_TRUE(gsm.IsGameActive());
    EXPECT_EQ(data.GetLevelNum(), 1);
}

TEST_F(GameScreenManagerTest, TimeOutLosesToAWinOfTheLastMatch) {
    // Leave one pair, then let the countdown end while its stars fly.
    while (Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()) > 2) {
        // Random matching can leave tiles with no joinable pair, so the board is shuffled before
        // the next pair is looked for.
        if (!Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap())) {
            ASSERT_TRUE(GetBoard().PerformShuffle(false));
        }
        ASSERT_TRUE(PlayPair());
    }
    auto pair = Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap());
    ASSERT_TRUE(pair);
    Tap(ViewOf(*pair->first));
    // Set between the two taps: the first tap alone cannot clear the board, and the second takes
    // two frames, about 0.03 s, so the last pair is joined with time still left of the 0.3 s.
    gsm.GetTimeIndicator().StartLevel(0.3f, 20);
    Tap(ViewOf(*pair->second));
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 5));
    // The whole list is compared, so a time-out dialog that came up before the win would fail here
    // too.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"LevelWin"}));
    Advance(2);
    EXPECT_EQ(dialogs.opened.size(), 1u) << "the time-out is ignored";
}

class LevelFourTest : public GameScreenManagerTest {
protected:
    // The level is set before the base version runs, because that is where startLevel is copied
    // into the player data.
    void PrepareData() override {
        startLevel = 4;
        GameScreenManagerTest::PrepareData();
    }
};

// Together with the level 5 test this pins both sides of a boundary: a time-out on level 4 loses
// outright, while on level 5 the player is offered more time.
TEST_F(LevelFourTest, TimeOutOnLevelFourShowsTheLoseDialog) {
    // Replaces the countdown begun in SetUp with one of half a second, so the time-out falls well
    // within the 2 s limit below.
    gsm.GetTimeIndicator().StartLevel(0.5f, 20);
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 2));
    EXPECT_EQ(dialogs.opened.back(), "LevelLose");
    EXPECT_FALSE(gsm.IsGameActive());
    EXPECT_FALSE(GetBoard().GetTilesContainer().IsActive()) << "the board is hidden behind the dialog";
    // Closing the lose dialog plays level 4 again.
    dialogs.isShowing = false;
    gsm.ClearAndStartLevel();
    // A loss leaves the saved level alone, so ClearAndStartLevel deals the same level again.
    EXPECT_EQ(data.GetLevelNum(), 4);
    EXPECT_TRUE(GetBoard().GetTilesContainer().IsActive());
}

class LevelFiveTest : public GameScreenManagerTest {
protected:
    void PrepareData() override {
        startLevel = 5;
        GameScreenManagerTest::PrepareData();
    }
};

TEST_F(LevelFiveTest, TimeOutOnLevelFiveOffersToContinue) {
    gsm.GetTimeIndicator().StartLevel(0.5f, 20);
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 2));
    EXPECT_EQ(dialogs.opened.back(), "TimesUpContinue");
    dialogs.isShowing = false;
    // Counted before the extension, so that a new deal in its place would show up as a different
    // number.
    const int tilesLeft = Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap());
    gsm.ExtendTimeAndContinueLevel();
    EXPECT_TRUE(GetBoard().GetTilesContainer().IsActive());
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()), tilesLeft) << "the same board";
    // The old countdown had run out, so practically all of this time comes from the extension.
    EXPECT_GT(gsm.GetTimeIndicator().GetCurrentSeconds(), 19.0f);
    auto clips = PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "extraTime"), clips.end());
    // Visible tiles alone do not prove that the board takes input again; joining a pair does.
    EXPECT_TRUE(PlayPair()) << "play resumes";
}

TEST_F(GameScreenManagerTest, PauseLosesNoTime) {
    Advance(1);
    Tap(Button(DashButtonType::PAUSE));
    ASSERT_EQ(dialogs.opened, (std::vector<std::string>{"Paused"}));
    EXPECT_FALSE(GetBoard().GetTilesContainer().IsActive());
    EXPECT_FALSE(Button(DashButtonType::HINT).IsActive());
    // Read after the tap, which itself runs two frames. A value taken before it could include time
    // that was rightly counted down.
    const float left = gsm.GetTimeIndicator().GetCurrentSeconds();
    Advance(20);
    EXPECT_FLOAT_EQ(gsm.GetTimeIndicator().GetCurrentSeconds(), left);
    // Resume: the host hides the dialog and shows the board and the bar again.
    dialogs.isShowing = false;
    // The argument is true to hide the board and the bar and false to show them. Lowering
    // isShowing comes first, as the host has to report no open dialog by the time play goes on.
    gsm.OnShowOrHideUI(false);
    EXPECT_TRUE(GetBoard().GetTilesContainer().IsActive());
    EXPECT_TRUE(Button(DashButtonType::HINT).IsActive());
    Advance(1);
    // The tolerance of 0.02 s is a little over one frame of 1/60 s, about 0.017 s, so the
    // countdown may be one frame off but no more.
    EXPECT_NEAR(gsm.GetTimeIndicator().GetCurrentSeconds(), left - 1.0f, 0.02f);
}

TEST_F(GameScreenManagerTest, PauseIsRefusedWhileAMatchIsChecked) {
    auto pair = Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap());
    ASSERT_TRUE(pair);
    Tap(ViewOf(*pair->first));
    Tap(ViewOf(*pair->second));
    // Makes sure the check is still under way; had it already finished, the pause below would be
    // allowed.
    ASSERT_TRUE(GetBoard().IsCheckingSelectedTiles());
    Tap(Button(DashButtonType::PAUSE));
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(GetBoard().GetTilesContainer().IsActive());
    // The same refusal without the button: false means that the UI was not hidden.
    EXPECT_FALSE(gsm.OnShowOrHideUI(true));
}

TEST_F(GameScreenManagerTest, EscapeKeyPausesHAndSUseHintAndShuffle) {
    const int hints = data.GetHintCount(), shuffles = data.GetShuffleCount();
    // The order of the keys matters. The hint must be showing for the shuffle to clear it, and
    // Escape comes last because its dialog stays up.
    engine.GetInput().InjectKey(SDLK_h);
    Frames(1);
    EXPECT_EQ(data.GetHintCount(), hints - 1);
    EXPECT_EQ(GetBoard().GetHintTiles().size(), 2u);
    engine.GetInput().InjectKey(SDLK_s);
    Frames(1);
    EXPECT_EQ(data.GetShuffleCount(), shuffles - 1);
    EXPECT_TRUE(GetBoard().GetHintTiles().empty()) << "the shuffle clears the hint";
    engine.GetInput().InjectKey(SDLK_ESCAPE);
    Frames(1);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Paused"}));
}

TEST_F(GameScreenManagerTest, VisibilityPerScreenState) {
    struct Case {
        ScreenState state;
        // The timer flag also stands for the progress indicator, which the loop expects to appear
        // and vanish with it.
        bool wallpaper, header, timer, tiles, stars, pause, shuffle;
    };
    // The surprise room keeps the shuffle button while pause is hidden, so the dash buttons cannot
    // be switched as one group.
    const Case cases[] = {
        {ScreenState::GAME, true, true, true, true, true, true, true},
        {ScreenState::GAME_CHEST_ROOM, false, true, true, false, true, false, false},
        {ScreenState::GAME_FREE_GIFT_ROOM, false, true, true, false, true, false, false},
        {ScreenState::GAME_SURPRISE_ROOM, false, false, false, false, false, false, true},
        {ScreenState::GAME_TUTORIAL_ROOM, true, true, false, false, false, false, false},
        {ScreenState::LANGUAGE_SELECT, false, false, false, false, false, false, false},
        {ScreenState::WALLPAPER_SELECT, true, true, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Every screen is entered from the game screen.
        nav->SetScreenState(ScreenState::GAME);
        gsm.OnChangeScreenState();
        nav->SetScreenState(c.state);
        // The call takes no state, so the holder has to be changed first for the manager to see
        // the new one.
        gsm.OnChangeScreenState();
        // Added to each failure message as a number, to tell which row of the table failed.
        const int state = static_cast<int>(c.state);
        EXPECT_EQ(gsm.GetWallpaper().IsActive(), c.wallpaper) << state;
        EXPECT_EQ(gsm.GetHeaderCover().IsActive(), c.header) << state;
        EXPECT_EQ(gsm.GetTimeIndicator().IsActive(), c.timer) << state;
        EXPECT_EQ(gsm.GetProgIndicator().IsActive(), c.timer) << state;
        EXPECT_EQ(GetBoard().GetTilesContainer().IsActive(), c.tiles) << state;
        EXPECT_EQ(GetBoard().GetStarsContainer().IsActive(), c.stars) << state;
        EXPECT_EQ(Button(DashButtonType::PAUSE).IsActive(), c.pause) << state;
        EXPECT_EQ(Button(DashButtonType::SHUFFLE).IsActive(), c.shuffle) << state;
    }
    // Terms and none leave everything as it was.
    nav->SetScreenState(ScreenState::TERMS_OR_CONSENT);
    gsm.OnChangeScreenState();
    // The last row of the table left the tiles hidden, so they would be active here only if the
    // terms state had shown them.
    EXPECT_FALSE(GetBoard().GetTilesContainer().IsActive());
}

TEST_F(GameScreenManagerTest, CountdownRunsOnlyInTheGameState) {
    const float left = gsm.GetTimeIndicator().GetCurrentSeconds();
    nav->SetScreenState(ScreenState::WALLPAPER_SELECT);
    gsm.OnChangeScreenState();
    Advance(5);
    // Exact equality is intended: five seconds outside GAME must not take even one frame off the
    // countdown.
    EXPECT_FLOAT_EQ(gsm.GetTimeIndicator().GetCurrentSeconds(), left);
    nav->SetScreenState(ScreenState::GAME);
    gsm.OnChangeScreenState();
    Advance(1);
    EXPECT_LT(gsm.GetTimeIndicator().GetCurrentSeconds(), left);
}

TEST_F(GameScreenManagerTest, WallpaperTintAndTileSelectionColour) {
    Engine::Sprite picture = assets.GetWallpaperSprite();
    // Both calls pass the same picture, so only the number in the second argument can cause the
    // change: 0 gives the dark tint and 12 the light one.
    gsm.SetWallpaper(picture, 0, true);
    const auto dark = Constants::WALLPAPER_COLOR_DARK;
    EXPECT_EQ(gsm.GetWallpaper().GetColor(), Engine::Color::FromBytes(dark.r, dark.g, dark.b));
    // A freshly dealt board is expected to have a joinable pair, hence no check before the
    // dereference. The view is kept across both calls, which change the colours of the existing
    // tiles without dealing anew.
    auto* view = Board::Board::GetView(Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap())->first);
    EXPECT_TRUE(view->IsLightSelectedColor());
    gsm.SetWallpaper(picture, 12, true);
    const auto light = Constants::WALLPAPER_COLOR_LIGHT;
    EXPECT_EQ(gsm.GetWallpaper().GetColor(), Engine::Color::FromBytes(light.r, light.g, light.b));
    EXPECT_FALSE(view->IsLightSelectedColor());
}

class CheersTest : public GameScreenFixture {
protected:
    // Called from SetUp, when the object is fully built, so chance already holds its 100. Changing
    // it in a test body has no effect on the values handed to the cloud services.
    nlohmann::json RemoteValues() const override { return {{"cheers_chance", chance}, {"cheers_length", 2}}; }
    int chance = 100;
};

TEST_F(CheersTest, LongEnoughConnectionCheersAndTheCheerGoesAway) {
    gsm.GetCheers().OnConnectionFound(1);
    EXPECT_EQ(gsm.GetCheers().GetCheerCount(), 0) << "shorter than cheers_length";
    // Equal to cheers_length, so the limit is inclusive: 1 is too short and 2 is enough. With the
    // chance at 100 the cheer is certain and the count can be exact.
    gsm.GetCheers().OnConnectionFound(2);
    EXPECT_EQ(gsm.GetCheers().GetCheerCount(), 1);
    auto clips = PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "cheers"), clips.end());
    Advance(1.4);
    EXPECT_EQ(gsm.GetCheers().GetCheerCount(), 0) << "a cheer lasts 1.3 s";
}

class NoCheersTest : public CheersTest {
protected:
    // The length stays at 2, so that only the chance can be what keeps the cheers away.
    nlohmann::json RemoteValues() const override { return {{"cheers_chance", 0}, {"cheers_length", 2}}; }
};

TEST_F(NoCheersTest, ZeroChanceNeverCheers) {
    // A length of 8 is well above the limit, and no frame runs in the loop, so a cheer could not
    // come and expire before the count. Fifty tries make even a small chance likely to show: at 10
    // percent all of them would fail only about once in 200 runs.
    for (int i = 0; i < 50; ++i) gsm.GetCheers().OnConnectionFound(8);
    EXPECT_EQ(gsm.GetCheers().GetCheerCount(), 0);
}

}  // namespace Vandelorp::GameScreen::Testing

namespace Vandelorp::GameScreen::Testing {

class BeyondConfiguredTest : public GameScreenManagerTest {
protected:
    void PrepareData() override {
        startLevel = 70;
        GameScreenManagerTest::PrepareData();
    }
};

TEST_F(BeyondConfiguredTest, LevelBeyondTheConfigurationPlaysAndConsumesTheFirstBoardSize) {
    // Guards the premise of the test: if the configuration ever grew to 70 levels, this one would
    // no longer lie beyond it.
    ASSERT_GT(70, assets.GetTotalFirstLevels());
    // A copy, so it still holds the old list after the win has taken an entry out.
    const nlohmann::json sizes = assets.GetBoardSizesArray();
    ASSERT_FALSE(sizes.empty());
    const LevelParams& p = gsm.GetLevelParams();
    EXPECT_FALSE(p.isConfigured);
    EXPECT_EQ(p.rows, sizes[0][0].get<int>());
    EXPECT_EQ(p.cols, sizes[0][1].get<int>());
    // Levels beyond the configuration get four seconds per pair. A 4x4 board has 8 pairs and so 32
    // seconds.
    EXPECT_FLOAT_EQ(p.totalSeconds, static_cast<float>(4 * (p.rows * p.cols / 2)));
    // Reports the clear directly instead of playing the board, so there are no stars in flight to
    // wait for.
    gsm.OnBoardComplete();
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 3));
    EXPECT_EQ(assets.GetBoardSizesArray().size(), sizes.size() - 1) << "the used size is gone from the list";
    // The list is used up from the front: what was entry 1 is now entry 0 and serves the next such
    // level.
    EXPECT_EQ(assets.GetBoardSizesArray()[0], sizes[1]);
    EXPECT_EQ(data.GetLevelNum(), 71);
}

class LastLevelTest : public GameScreenManagerTest {
protected:
    void PrepareData() override {
        startLevel = GameScreenManager::MAX_LEVEL_NUM;
        GameScreenManagerTest::PrepareData();
    }
};

TEST_F(LastLevelTest, WinningLevelTenMillionGoesBackToNineMillion) {
    gsm.OnBoardComplete();
    ASSERT_TRUE(RunUntil([&] { return !dialogs.opened.empty(); }, 3));
    // The dialog names the level that was just won, while the saved level below has already
    // wrapped.
    EXPECT_EQ(dialogs.winLevelNum, GameScreenManager::MAX_LEVEL_NUM);
    EXPECT_EQ(data.GetLevelNum(), GameScreenManager::LEVEL_NUM_AFTER_MAX);
}

TEST_F(GameScreenManagerTest, ChangingToARandomIconSetReskinsTheBoard) {
    const int before = assets.GetIconSetNum();
    const auto tilesBefore = Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap());
    // Empty until the callback runs, which keeps a load still under way apart from one that
    // reported failure.
    std::optional<bool> result;
    gsm.ChangeIconSetToRandom([&](bool isOk) { result = isOk; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 3));
    EXPECT_TRUE(*result);
    EXPECT_NE(assets.GetIconSetNum(), before);
    EXPECT_EQ(GetBoard().GetIconSetSpriteList().size(), assets.GetIconSetSpriteList().size());
    // Only the pictures change; tiles are neither dealt again nor removed.
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()), tilesBefore);
    EXPECT_TRUE(gsm.IsGameActive()) << "the level goes on";
}

TEST_F(GameScreenManagerTest, RebuildReloadsTheLevelsIconsAndStartsItAgain) {
    // Takes two of the 12 tiles away, so that the full count at the end proves a new deal rather
    // than an untouched board.
    ASSERT_TRUE(PlayPair());
    std::optional<bool> result;
    gsm.Rebuild([&](bool isOk) { result = isOk; });
    // Checked before any frame has run, so play must stop within the Rebuild call itself and not
    // when the icons arrive.
    EXPECT_FALSE(gsm.IsGameActive()) << "no play while the icons reload";
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 3));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(gsm.IsGameActive());
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()), 12) << "a fresh board of level 1";
    EXPECT_EQ(assets.GetIconSetNum(), 1);
}

TEST_F(GameScreenManagerTest, DashButtonPositionsAreGivenOnTheCanvas) {
    const Engine::Vec2 world = gsm.GetDash().GetButtonPos(DashButtonType::HINT);
    const Engine::Vec2 canvas = gsm.GetDashButtonPos(DashButtonType::HINT);
    // Both axes use the same factor, taken from the height alone: a world distance of HALF_HEIGHT
    // becomes half of CANVAS_HEIGHT, sideways as well as upwards. The tolerance is half a canvas
    // unit.
    EXPECT_NEAR(canvas.x, world.x * Engine::Camera::CANVAS_HEIGHT / (2 * Engine::Camera::HALF_HEIGHT), 0.5);
    EXPECT_NEAR(canvas.y, world.y * Engine::Camera::CANVAS_HEIGHT / (2 * Engine::Camera::HALF_HEIGHT), 0.5);
}

}  // namespace Vandelorp::GameScreen::Testing
