// The dialog host: one dialog at a time, the queues and their order, the
// continuations after the fade-out, the click guard and the shuffle-toast check.
#include <gtest/gtest.h>

#include "dialogs/dialog_button.h"
#include "dialogs/hint_multi_dialog.h"
#include "dialogs/level_lose_dialog.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/pack_dialog.h"
#include "dialogs/paused_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs/times_up_continue_dialog.h"
#include "dialogs/wp_unlock_dialog.h"
#include "dialogs_fixture.h"

namespace Vandelorp::Testing {
namespace {

using DialogType = Constants::DialogType;

// Every case gets a fresh fixture, because the pending list would otherwise carry over. In the
// last case the queue is already LEVEL_LOSE, WP_UNLOCK when WP_UNLOCK is added again with the
// front flag. The duplicate check wins over the flag, so the order stays as it was.
TEST(DialogsScreenManagerTest, PendingDialogsAreUniqueAndOrderedAsAsked) {
    struct Case {
        const char* name;
        std::vector<std::pair<DialogType, bool>> adds;
        std::vector<DialogType> expected;
    };
    const Case cases[] = {
        {"first in first out",
         {{DialogType::WP_UNLOCK, false}, {DialogType::DAILY_REWARD, false}},
         {DialogType::WP_UNLOCK, DialogType::DAILY_REWARD}},
        {"a duplicate is dropped",
         {{DialogType::WP_UNLOCK, false}, {DialogType::WP_UNLOCK, false}},
         {DialogType::WP_UNLOCK}},
        {"the lose dialog goes to the front",
         {{DialogType::WP_UNLOCK, false}, {DialogType::SURPRISE_UNLOCK, false}, {DialogType::LEVEL_LOSE, true}},
         {DialogType::LEVEL_LOSE, DialogType::WP_UNLOCK, DialogType::SURPRISE_UNLOCK}},
        {"a queued entry does not move to the front",
         {{DialogType::LEVEL_LOSE, false}, {DialogType::WP_UNLOCK, false}, {DialogType::WP_UNLOCK, true}},
         {DialogType::LEVEL_LOSE, DialogType::WP_UNLOCK}},
    };
    for (const Case& c : cases) {
        DialogsFixture f;
        for (auto [type, isFront] : c.adds) f.host.AddToPendingDialogList(type, isFront);
        EXPECT_EQ(f.host.pendingDialogList, c.expected) << c.name;
    }
}

// Fixes the order on closing: fade-out, then the continuation of the pressed button, then the next
// queued dialog.
TEST(DialogsScreenManagerTest, ContinuationRunsAfterTheFadeOutThenTheNextQueuedDialogShows) {
    DialogsFixture f;
    f.host.ShowPausedDialog();
    EXPECT_TRUE(f.host.isShowing);
    f.Advance(0.4);
    // Queued while the paused dialog is up, so it has to wait for that dialog to close.
    f.host.AddToPendingDialogList(DialogType::LEVEL_LOSE, false);

    f.Tap(f.host.GetPausedDialog()->GetStartOverButton());
    // The two advances bracket the end of the fade. At 0.2 s the level must not have restarted,
    // and at 0.3 s in total it must have.
    f.Advance(0.2);  // still fading out
    EXPECT_TRUE(f.host.isShowing);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 0);
    f.Advance(0.1);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
    // The queued lose dialog came straight after the continuation.
    EXPECT_TRUE(f.host.isShowing);
    EXPECT_TRUE(f.host.GetLevelLoseDialog()->IsActive());
    EXPECT_FALSE(f.host.GetPausedDialog()->IsActive());
    EXPECT_TRUE(f.host.pendingDialogList.empty());
    EXPECT_EQ(f.Count(f.PlayedClips(), "uiHide"), 1);
    // This clip belongs to the lose dialog's opening, so a count of one shows that the dialog
    // opened once.
    EXPECT_EQ(f.Count(f.PlayedClips(), "nope"), 1);
}

// Taps are tried in both animations, pop-in and hide, with one accepted tap between them to show
// that the same button does work once the dialog is at rest.
TEST(DialogsScreenManagerTest, ButtonsIgnoreClicksWhileTheirDialogAnimates) {
    DialogsFixture f;
    f.host.ShowPausedDialog();
    f.Frames(6);  // pop-in under way
    // Asserted first, so that the refused tap below is known to fall inside the animation and not
    // before or after it.
    ASSERT_TRUE(f.host.GetPausedDialog()->isTransitioning);
    f.Tap(f.host.GetPausedDialog()->GetResumeButton());
    EXPECT_EQ(f.device.GetHapticCount(), 0);
    EXPECT_EQ(f.gameScreen.Count("OnShowOrHideUI(false)"), 0);

    f.Advance(0.3);
    ASSERT_TRUE(f.host.GetPausedDialog()->isShowing);
    f.Tap(f.host.GetPausedDialog()->GetResumeButton());
    EXPECT_EQ(f.device.GetHapticCount(), 1);  // the accepted click vibrates, then acts
    EXPECT_EQ(f.gameScreen.Count("OnShowOrHideUI(false)"), 1);
    ASSERT_TRUE(f.host.GetPausedDialog()->isTransitioning);
    f.Advance(0.1);
    // The resume tap has already started the hide. A second button accepted now could give one
    // closing two continuations, so the count must stay at one.
    f.Tap(f.host.GetPausedDialog()->GetExitButton());  // during the hide animation
    EXPECT_EQ(f.gameScreen.Count("OnShowOrHideUI(false)"), 1);
    f.Advance(0.3);
    EXPECT_FALSE(f.host.isShowing);
    EXPECT_FALSE(f.host.GetPausedDialog()->IsActive());
}

// The return value says whether the host claims the touch. The same kind of frame is tried without
// a dialog and then with one, so only the showing state differs.
TEST(DialogsScreenManagerTest, HostTakesTouchesOnlyWhileShowing) {
    DialogsFixture f;
    f.input.InjectTap({270, 480});
    f.Frame();
    EXPECT_FALSE(f.host.HandleTouches(f.input));
    f.host.ShowPausedDialog();
    f.Frame();
    EXPECT_TRUE(f.host.HandleTouches(f.input));
    // A tap on the dimmer, away from every button, does nothing.
    f.Advance(0.3);
    // The dialog is fully open by now, so the tap is ignored because it hits no button and not
    // because of the animation guard. Tapping outside the panel does not dismiss it.
    f.input.InjectTap({20, 20});
    f.Frames(2);
    EXPECT_TRUE(f.host.GetPausedDialog()->isShowing);
    EXPECT_EQ(f.device.GetHapticCount(), 0);
}

// Both requests are made while another dialog is up, so they meet in the queue, where the second
// is dropped.
TEST(DialogsScreenManagerTest, WallpaperUnlockQueuedTwiceShowsOnce) {
    DialogsFixture f;
    f.host.ShowPausedDialog();
    f.Advance(0.3);
    f.host.AddToPendingDialogList(DialogType::WP_UNLOCK, false);
    f.host.AddToPendingDialogList(DialogType::WP_UNLOCK, false);
    f.host.HidePausedDialog(false);
    f.Advance(0.6);
    EXPECT_TRUE(f.host.wpUnlockDialog->isShowing);
    EXPECT_TRUE(f.host.pendingDialogList.empty());
    f.host.HideWPUnlockDialog(false);
    // Long enough for a second copy to fade in if one had stayed in the queue. The host being idle
    // afterwards shows there was none.
    f.Advance(1.5);
    EXPECT_FALSE(f.host.isShowing);
}

// The count goes 1, 2, and the third request shows the multi dialog and sets it back to 0, so the
// fourth starts again at 1 with a single dialog.
TEST(DialogsScreenManagerTest, HintAndShuffleRequestsAlternateSingleAndMultiDialogs) {
    DialogsFixture f;
    std::vector<int> hintCounts;
    std::vector<bool> isMulti;
    for (int i = 0; i < 4; ++i) {
        f.host.ShowHintDialog();
        // Read straight after the request, because the count and the choice of dialog are settled
        // as the dialog is shown and not when it is hidden.
        hintCounts.push_back(f.host.GetHintDialogShowCount());
        isMulti.push_back(f.host.hintMultiDialog->IsActive());
        f.Advance(0.3);
        f.host.HideHintDialog(Constants::HintDialogOnHideAction::SEARCH_PACK);
        f.Advance(0.3);
    }
    EXPECT_EQ(hintCounts, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(isMulti, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(f.host.GetShuffleDialogShowCount(), 0);  // the counters are independent
}

// Each refused case differs from an accepted setup in what its name says. Levels 31 and 32 with
// the same other values pin the lower limit as inclusive.
TEST(DialogsScreenManagerTest, ShuffleToastIsQueuedOnlyWhenItsConditionsHold) {
    struct Case {
        const char* name;
        int highlighter;
        int level;
        bool isAdReady;
        bool isQueued;
    };
    const Case cases[] = {
        {"default -1 never", -1, 40, true, false},
        {"0 from level 32 with a video", 0, 32, true, true},
        {"below level 32", 0, 31, true, false},
        {"no video ready", 0, 40, false, false},
        {"not long enough since the last toast", 600, 40, true, false},
    };
    for (const Case& c : cases) {
        FixtureOptions options;
        // The remote values go in through the options, so they are in place when the fixture is
        // built.
        options.remoteValues = {{"show_highlighter_message", c.highlighter}};
        DialogsFixture f(options);
        f.data.SetLevelNum(c.level);
        f.ads.isReady = c.isAdReady;
        f.host.ShowLevelLoseDialog();
        f.Advance(0.3);
        f.Tap(f.host.GetLevelLoseDialog()->GetStartOverButton());
        // Checked before time moves on: the toast is queued by the tap itself and becomes active
        // only after the dialog has faded out.
        EXPECT_EQ(f.host.pendingToastList.size(), c.isQueued ? 1u : 0u) << c.name;
        f.Advance(0.3);
        EXPECT_EQ(f.host.GetShuffleToast()->IsActive(), c.isQueued) << c.name;
    }
}

TEST(DialogsScreenManagerTest, ExclusiveOfferFollowsTheThirdWinAfterTheNextLevelStarts) {
    FixtureOptions options;
    options.remoteValues = {{"video_background", 1}, {"show_highlighter_message", 0}};
    DialogsFixture f(options);
    f.gameScreen.winCount = 3;
    f.data.SetLevelNum(10);  // the level that starts next
    f.host.ShowLevelWinDialog(9, 0.3f, {});
    f.Advance(1.5);
    f.Tap(f.host.GetLevelWinDialog()->GetNextLevelButton());
    // The tap queues the offer at once, while the win dialog is still fading. The checks after the
    // fade then find the level started and the offer up.
    EXPECT_EQ(f.host.pendingDialogList, (std::vector<DialogType>{DialogType::PACK_EXCLUSIVE_AD}));
    EXPECT_TRUE(f.host.pendingToastList.empty());  // the offer replaces the toast
    f.Advance(0.3);
    EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
    EXPECT_TRUE(f.host.packDialog->IsActive());
}

// No time passes between showing the dialog and reading the events, so the reports have to be sent
// as it opens. The analytics check looks at the last event, while the attribution and social lists
// must hold exactly one entry.
TEST(DialogsScreenManagerTest, LoseDialogReportsTheFailedPuzzle) {
    DialogsFixture f;
    f.data.SetLevelNum(7);
    f.host.ShowLevelLoseDialog();
    const auto events = f.AnalyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["name"], "puzzle_failed");
    EXPECT_EQ(events.back()["params"]["puzzle_number"], 7);
    EXPECT_EQ(events.back()["params"]["grid_size"], "10x5");
    EXPECT_EQ(f.attribution.events, (std::vector<std::string>{"PUZZLE_FAILED"}));
    EXPECT_EQ(f.social.events, (std::vector<std::string>{"Puzzle Failed"}));
    EXPECT_EQ(f.Count(f.PlayedClips(), "nope"), 1);
}

TEST(DialogsScreenManagerTest, LoseDialogButtonsReplayTheLevelAndOnlyExitReportsIt) {
    for (bool isExit : {true, false}) {
        DialogsFixture f;
        f.host.ShowLevelLoseDialog();
        // Opening the dialog already reports the failure, so those entries are cleared to leave
        // only what the button adds.
        f.attribution.events.clear();
        f.social.events.clear();
        f.Advance(0.3);
        // The cast gives both arms of the conditional one common type, SceneNode&, which Tap
        // accepts.
        f.Tap(isExit ? static_cast<Engine::SceneNode&>(f.host.GetLevelLoseDialog()->GetExitButton())
                     : f.host.GetLevelLoseDialog()->GetStartOverButton());
        f.Advance(0.3);
        EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
        EXPECT_EQ(f.attribution.events.size(), isExit ? 1u : 0u);
        EXPECT_EQ(f.social.events,
                  isExit ? std::vector<std::string>{"Start Over Dialog Shown"} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
