// The level win dialog: the replayed star bar and its reward markers, the
// achievement bar's milestones, the buttons locked while the next icon set
// loads, the auto-next countdown, and the rewards credited and saved as the
// dialog opens.
#include "dialogs/level_win_dialog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/bar_fill_node.h"
#include "dialogs/dialog_button.h"
#include "dialogs/lwd_prog_indicator_reward.h"
#include "dialogs/wp_unlock_dialog.h"
#include "dialogs_fixture.h"
#include "engine/sprite_node.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreen::LevelWinDialog;
using RewardType = Constants::RewardType;

// Each pair is a reward type and its place along the star bar. Type 1 pays a hint and type 2 a
// shuffle, so a bar filled to 0.5 reaches the first marker and only a full bar reaches both.
const std::vector<std::array<float, 2>> HINT_AT_HALF_SHUFFLE_AT_END{{1, 0.5f}, {2, 1.0f}};

TEST(LevelWinDialogTest, MarkersThatTheBarReachesFlyToTheDashAndArePaid) {
    struct Case {
        float perc;
        int hints, shuffles;
        bool isGlow;
    };
    // A marker exactly at the end of the bar counts as reached: 0.5 pays the hint placed at 0.5,
    // while 0.4 pays nothing. Only the full bar brings the glow and the confetti.
    for (const Case c : {Case{1.0f, 1, 1, true}, Case{0.5f, 1, 0, false}, Case{0.4f, 0, 0, false}}) {
        DialogsFixture f;
        // Payments are measured as differences, so the test does not depend on the counts a new
        // fixture starts with.
        const int hints = f.data.GetHintCount(), shuffles = f.data.GetShuffleCount();
        LevelWinDialog& dialog = *f.host.GetLevelWinDialog();
        f.host.ShowLevelWinDialog(120, c.perc, HINT_AT_HALF_SHUFFLE_AT_END);
        ASSERT_EQ(dialog.progRewardsList.size(), 2u);
        f.Advance(0.25 + 0.5 + 0.5);  // pop-in, replay, flights
        EXPECT_FLOAT_EQ(dialog.GetProgBar().GetLocalScale().x, c.perc);
        EXPECT_EQ(f.data.GetHintCount() - hints, c.hints) << c.perc;
        EXPECT_EQ(f.data.GetShuffleCount() - shuffles, c.shuffles) << c.perc;
        // Paid markers leave the list and unreached ones stay. With the bar at 0.5 that is 2 - 1 -
        // 0 = 1 marker left.
        EXPECT_EQ(dialog.progRewardsList.size(), static_cast<size_t>(2 - c.hints - c.shuffles)) << c.perc;
        EXPECT_EQ(dialog.GetGlow().IsActive(), c.isGlow);
        EXPECT_EQ(f.host.CheckIfConfettiIsEnabled(), c.isGlow);
        EXPECT_EQ(f.Count(f.PlayedClips(), "earn"), c.hints + c.shuffles > 0 ? 1 : 0);  // the first reward only
        // The dash is given a count only when a reward lands on it, so there is nothing to compare
        // when none was paid.
        if (c.hints) {
            EXPECT_EQ(f.dash.hintText, f.data.GetHintCount());
        }
        if (c.shuffles) {
            EXPECT_EQ(f.dash.shuffleText, f.data.GetShuffleCount());
        }
    }
}

// The record as saved in its file.
nlohmann::json Saved(DialogsFixture& f) {
    std::ifstream in(f.StateFile());
    // With exceptions turned off, a file that is absent or malformed gives a discarded value
    // instead of throwing here.
    return nlohmann::json::parse(in, nullptr, false);
}

// Paying and saving happen at opening, and the flights only bring the dash up to date. The test
// walks through opening, a tap refused during the confetti, an accepted tap and the fade, and
// checks that the later steps leave the paid amounts and the save count alone.
TEST(LevelWinDialogTest, RewardsAreSavedAsTheDialogOpensAndClosingNeitherPaysNorSavesThemAgain) {
    DialogsFixture f;
    LevelWinDialog& dialog = *f.host.GetLevelWinDialog();
    const int hints = f.data.GetHintCount(), shuffles = f.data.GetShuffleCount();
    f.host.ShowLevelWinDialog(120, 1.0f, HINT_AT_HALF_SHUFFLE_AT_END);
    // Before anything flies the rewards are the player's, in the file too:
    // closing the game now keeps them. The dash counts them as they land.
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 1);
    ASSERT_TRUE(fs::exists(f.StateFile()));
    EXPECT_EQ(Saved(f)["hintCount"], hints + 1);
    EXPECT_EQ(Saved(f)["shuffleCount"], shuffles + 1);
    EXPECT_EQ(f.cloudSave.count, 1);
    // Still -1 because the dash has been given no count yet, although the record already holds the
    // new one.
    EXPECT_EQ(f.dash.hintText, -1);
    EXPECT_EQ(f.dash.shuffleText, -1);

    // At 0.85 s the pop-in and the replay are over and the confetti has begun, which is what makes
    // the dialog refuse the next tap.
    f.Advance(0.25 + 0.5 + 0.1);
    ASSERT_TRUE(f.host.CheckIfConfettiIsEnabled());
    f.Tap(dialog.GetNextLevelButton());
    EXPECT_TRUE(dialog.isShowing);  // refused, not queued
    f.Advance(1.8);
    EXPECT_FALSE(f.host.CheckIfConfettiIsEnabled());
    EXPECT_EQ(f.dash.hintText, hints + 1);
    EXPECT_EQ(f.dash.shuffleText, shuffles + 1);
    f.Tap(dialog.GetNextLevelButton());
    EXPECT_FALSE(dialog.isShowing);
    f.Advance(0.3);
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 1);
    EXPECT_EQ(Saved(f)["hintCount"], hints + 1);
    // Still the single save from the opening.
    EXPECT_EQ(f.cloudSave.count, 1);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
    EXPECT_TRUE(dialog.progRewardsList.empty());
    EXPECT_FALSE(dialog.GetGlow().IsActive());
}

// The list is not sorted by position. With the bar at 0.6 the first entry, at 1.0, is out of
// reach, and the search must go on past it to the hint at 0.5.
TEST(LevelWinDialogTest, AReachedMarkerListedAfterAnUnreachedOneIsPaid) {
    DialogsFixture f;
    const int hints = f.data.GetHintCount(), shuffles = f.data.GetShuffleCount();
    f.host.ShowLevelWinDialog(120, 0.6f, {{2, 1.0f}, {1, 0.5f}});
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    f.Advance(1.5);
    // Unchanged after the flight, so landing on the dash does not pay a second time.
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles);
    EXPECT_EQ(f.dash.hintText, hints + 1);
    ASSERT_EQ(f.host.GetLevelWinDialog()->progRewardsList.size(), 1u);
    EXPECT_EQ(f.host.GetLevelWinDialog()->progRewardsList.front()->rewardType, 2);
}

TEST(LevelWinDialogTest, NoRewardMeansNoSaveOnClose) {
    DialogsFixture f;
    f.host.ShowLevelWinDialog(120, 0.4f, HINT_AT_HALF_SHUFFLE_AT_END);
    f.Advance(1.0);
    f.Tap(f.host.GetLevelWinDialog()->GetExitButton());
    f.Advance(0.3);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
    // No state file exists until something saves, so its absence shows that neither opening nor
    // closing wrote the record.
    EXPECT_FALSE(fs::exists(f.StateFile()));
    EXPECT_EQ(f.cloudSave.count, 0);
}

// Equal positions must not hide one another: both markers sit at 1.0 and each pays its own reward.
TEST(LevelWinDialogTest, TwoMarkersAtTheEndOfTheBarAreBothPaid) {
    DialogsFixture f;
    const int hints = f.data.GetHintCount(), shuffles = f.data.GetShuffleCount();
    f.host.ShowLevelWinDialog(120, 1.0f, {{1, 1.0f}, {2, 1.0f}});
    f.Advance(1.5);
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 1);
}

// Type 7 lies before the hint on the bar, so it must not stop the hint behind it from being paid.
// The list ends empty because both markers are removed, though only one of them pays.
TEST(LevelWinDialogTest, UnknownRewardTypeIsDroppedUnpaid) {
    DialogsFixture f;
    const int hints = f.data.GetHintCount(), shuffles = f.data.GetShuffleCount();
    f.host.ShowLevelWinDialog(120, 1.0f, {{7, 0.3f}, {1, 0.6f}});
    f.Advance(1.5);
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles);
    EXPECT_TRUE(f.host.GetLevelWinDialog()->progRewardsList.empty());
}

// The bar moves from the previous level's share to this level's, measured against the last level
// of the row. Level 5 belongs to the row ending at 8, so it goes from 4/8 = 0.5 to 5/8 = 0.625,
// and level 19 goes from 18/100 to 19/100. A new row therefore does not start at zero. After level
// 100 there is no row.
TEST(LevelWinDialogTest, AchievementRowsByLevel) {
    struct Case {
        int level;
        RewardType type;
        float startScale, target;
        bool isShown;
    };
    const Case cases[] = {
        {1, RewardType::WALLPAPER, 0.0f, 0.25f, true},     {4, RewardType::WALLPAPER, 0.75f, 1.0f, true},
        {5, RewardType::HINT, 0.5f, 0.625f, true},         {8, RewardType::HINT, 7 / 8.0f, 1.0f, true},
        {18, RewardType::SHUFFLE, 17 / 18.0f, 1.0f, true}, {19, RewardType::WALLPAPER, 0.18f, 0.19f, true},
        {100, RewardType::WALLPAPER, 0.99f, 1.0f, true},   {101, RewardType::NONE, 0, 0, false},
    };
    for (const Case& c : cases) {
        DialogsFixture f;
        LevelWinDialog& dialog = *f.host.GetLevelWinDialog();
        f.host.ShowLevelWinDialog(c.level, 0.2f, {});
        EXPECT_EQ(dialog.achIndicatorRewardType, c.type) << c.level;
        EXPECT_EQ(dialog.GetAchIndicator().IsActive(), c.isShown) << c.level;
        // The panel is raised only to make room for the achievement row, and sits at 0 without
        // one.
        EXPECT_FLOAT_EQ(dialog.GetRoot().GetLocalPosition().y, c.isShown ? LevelWinDialog::ACH_LIFT : 0) << c.level;
        if (!c.isShown) continue;
        EXPECT_FLOAT_EQ(dialog.GetAchBar().GetLocalScale().x, c.startScale) << c.level;
        EXPECT_FLOAT_EQ(dialog.achIndicatorTargetPerc, c.target) << c.level;
    }
}

TEST(LevelWinDialogTest, WallpaperRowPaysAShuffleOnceEveryBasicWallpaperIsUnlocked) {
    DialogsFixture f;
    // Level 4 offers a wallpaper in a new fixture, as the table above shows. With this index
    // recorded as unlocked, the same level offers a shuffle instead.
    f.data.AddToBasicWallpaperUnlockedIndex(65);
    f.host.ShowLevelWinDialog(4, 0.2f, {});
    EXPECT_EQ(f.host.GetLevelWinDialog()->achIndicatorRewardType, RewardType::SHUFFLE);
}

TEST(LevelWinDialogTest, LevelFourUnlocksAWallpaperAndClosesByItself) {
    DialogsFixture f;
    const int unlocked = f.data.GetBasicWallpaperUnlockedIndex();
    f.host.ShowLevelWinDialog(4, 0.2f, {});
    // Pop-in 0.25, the achievement bar after 0.5 for 0.5, then the close.
    ASSERT_TRUE(f.RunUntil([&] { return f.host.GetLevelWinDialog()->isShowing; }, 1));
    // The wait has two stages because a dialog that has not opened yet is not showing either. Only
    // after it has been seen open does this condition mean that it is closing.
    ASSERT_TRUE(f.RunUntil(
        [&] { return !f.host.GetLevelWinDialog()->isShowing && f.host.GetLevelWinDialog()->isTransitioning; }, 3));
    EXPECT_NEAR(f.clock.GetGameTime(), 1.25, 0.1);
    EXPECT_EQ(f.data.GetBasicWallpaperUnlockedIndex(), unlocked + 1);
    // The unlock dialog is queued as the close begins and waits there for the fade to end.
    EXPECT_EQ(f.host.pendingDialogList, (std::vector<Constants::DialogType>{Constants::DialogType::WP_UNLOCK}));
    EXPECT_EQ(f.host.wpUnlockDialogIndex, unlocked + 1);
    EXPECT_TRUE(fs::exists(f.StateFile()));
    // After the fade the wallpaper unlock dialog comes up and only its close
    // starts the next level.
    f.Advance(0.6);
    EXPECT_TRUE(f.host.wpUnlockDialog->isShowing);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 0);
    f.host.HideWPUnlockDialog(false);
    f.Advance(0.3);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
    EXPECT_FALSE(f.host.isShowing);
}

// A shuffle reward flies to the dash and leaves the dialog open, unlike the wallpaper at level 4,
// which has a dialog of its own to make way for.
TEST(LevelWinDialogTest, LevelEighteenFliesAShuffleAndStaysOpen) {
    DialogsFixture f;
    const int shuffles = f.data.GetShuffleCount();
    f.host.ShowLevelWinDialog(18, 0.2f, {});
    // Pop-in 0.25, then 0.5 of waiting and 0.5 of bar movement, then 0.5 for the flight.
    f.Advance(0.25 + 1.0 + 0.5);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 1);
    EXPECT_EQ(f.dash.shuffleText, shuffles + 1);
    EXPECT_FALSE(f.host.GetLevelWinDialog()->GetRewardIcon().IsActive());
    const auto names = f.AnalyticsNames();
    EXPECT_EQ(f.Count(names, "reward_2_earned"), 1);
    EXPECT_EQ(f.Count(names, "shuffle_hint_earned"), 1);
    const auto events = f.AnalyticsEvents();
    EXPECT_EQ(events.back()["params"]["puzzle_number"], 18);
    EXPECT_EQ(events.back()["params"]["icon_type_count"], 12);
    f.Advance(2.0);
    EXPECT_TRUE(f.host.GetLevelWinDialog()->isShowing);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 0);
    // Closed, the icon is back for the next showing.
    f.Tap(f.host.GetLevelWinDialog()->GetNextLevelButton());
    f.Advance(0.3);
    // The flight left the icon hidden, so closing has to restore it, scale included, or the next
    // row would open without its picture.
    EXPECT_TRUE(f.host.GetLevelWinDialog()->GetRewardIcon().IsActive());
    EXPECT_FLOAT_EQ(f.host.GetLevelWinDialog()->GetRewardIcon().GetLocalScale().x, 1.0f);
    EXPECT_EQ(f.host.GetLevelWinDialog()->achIndicatorRewardType, RewardType::NONE);
}

TEST(LevelWinDialogTest, LevelEightLogsTheHintReward) {
    DialogsFixture f;
    const int hints = f.data.GetHintCount();
    f.host.ShowLevelWinDialog(8, 0.2f, {});
    f.Advance(2.0);
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(f.Count(f.AnalyticsNames(), "reward_1_earned"), 1);
}

TEST(LevelWinDialogTest, ButtonsStayLockedWhileTheNextIconSetLoads) {
    DialogsFixture f;
    LevelWinDialog& dialog = *f.host.GetLevelWinDialog();
    // Stopping the polling holds the load unfinished for as long as the test needs.
    f.isPollingAssets = false;
    f.assets.ClearIconSetSprites();
    f.assets.LoadIconSetSprites(121);
    ASSERT_TRUE(f.assets.GetIsLoadingIconSetSprites());
    f.host.ShowLevelWinDialog(120, 0.3f, {});
    // Well past the opening animations, so the pending load is the only thing still locking the
    // buttons.
    f.Advance(3.0);
    EXPECT_FALSE(dialog.GetNextLevelButton().IsInteractable());
    EXPECT_FALSE(dialog.GetExitButton().IsInteractable());
    f.Tap(dialog.GetNextLevelButton());
    EXPECT_TRUE(dialog.isShowing);

    f.isPollingAssets = true;
    ASSERT_TRUE(f.RunUntil([&] { return !f.assets.GetIsLoadingIconSetSprites(); }, 2));
    // The dialog needs a frame after the load has finished to notice it and unlock the buttons.
    f.Frame();
    EXPECT_TRUE(dialog.GetNextLevelButton().IsInteractable());
    f.Tap(dialog.GetNextLevelButton());
    EXPECT_FALSE(dialog.isShowing);
}

// The countdown starts when the buttons unlock, not when the dialog opens, so the time spent
// loading does not shorten it.
TEST(LevelWinDialogTest, AutoNextClosesFourSecondsAfterTheIconSetLoaded) {
    FixtureOptions options;
    options.remoteValues = {{"auto_next", 1}};
    DialogsFixture f(options);
    LevelWinDialog& dialog = *f.host.GetLevelWinDialog();
    ASSERT_TRUE(dialog.isAutoNextEnabled);
    EXPECT_TRUE(dialog.GetAutoNextMask().IsActive());
    f.isPollingAssets = false;
    f.assets.ClearIconSetSprites();
    f.assets.LoadIconSetSprites(121);
    f.host.ShowLevelWinDialog(120, 0.3f, {});
    f.Advance(1.0);
    f.isPollingAssets = true;
    ASSERT_TRUE(f.RunUntil([&] { return dialog.GetNextLevelButton().IsInteractable(); }, 2));
    // Taken at the moment of unlocking, as the zero point for the countdown.
    const double unlockedAt = f.clock.GetGameTime();
    f.Advance(2.0);
    // Two of the four seconds have passed, so the mask has half its width.
    EXPECT_NEAR(dialog.GetAutoNextMask().GetLocalScale().x, 0.5f, 0.05f);
    ASSERT_TRUE(f.RunUntil([&] { return !dialog.isShowing; }, 3));
    EXPECT_NEAR(f.clock.GetGameTime() - unlockedAt, LevelWinDialog::AUTO_NEXT_SECONDS, 0.05);
    f.Advance(0.3);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
}

TEST(LevelWinDialogTest, AutoNextIsOffByDefault) {
    DialogsFixture f;
    EXPECT_FALSE(f.host.GetLevelWinDialog()->isAutoNextEnabled);
    EXPECT_FALSE(f.host.GetLevelWinDialog()->GetAutoNextMask().IsActive());
    f.host.ShowLevelWinDialog(120, 0.3f, {});
    // Longer than the whole countdown, so a dialog still showing means that none was running.
    f.Advance(6.0);
    EXPECT_TRUE(f.host.GetLevelWinDialog()->isShowing);
}

}  // namespace
}  // namespace Vandelorp::Testing
