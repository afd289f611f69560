// The times-up continue dialog: the dial's countdown and rotations, the
// continue press with every order of the video's events (the 1.5 s grace for
// a reward that arrives after the close), and the button's readiness.
#include "dialogs/times_up_continue_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/dial_half_node.h"
#include "dialogs/dialog_button.h"
#include "dialogs/level_lose_dialog.h"
#include "dialogs_fixture.h"
#include "engine/text_node.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreen::DialHalfNode;
using DialogsScreen::TimesUpContinueDialog;

// Returns how much of a dial half is showing, in degrees. The start of the arc is dropped because
// the tests check the half's rotation separately.
float VisibleDegrees(const DialHalfNode& half) {
    float start = 0, length = 0;
    half.GetVisibleArc(start, length);
    return length;
}

TEST(TimesUpContinueDialogTest, DialCountsDownAndTheLoseDialogFollowsAheadOfTheQueue) {
    DialogsFixture f;
    TimesUpContinueDialog& dialog = *f.host.GetTimesUpContinueDialog();
    // Queued first, so the checks below can show that the lose dialog goes in front of a request
    // that was already waiting.
    f.host.AddToPendingDialogList(Constants::DialogType::WP_UNLOCK, false);
    f.host.ShowTimesUpContinueDialog();
    EXPECT_EQ(f.Count(f.PlayedClips(), "nope"), 1);
    EXPECT_EQ(dialog.GetCountText().GetText(), "5");
    // The countdown does not start with the show call, so the timing is measured from the moment
    // it becomes active.
    ASSERT_TRUE(f.RunUntil([&] { return dialog.isCountdownActive; }, 1));
    const double start = f.clock.GetGameTime();
    // The dial runs for 6 s while the text goes from 5 to 0. The 0 appears after about 5 s and
    // stays for the last second, then the dialog closes.
    EXPECT_FLOAT_EQ(dialog.initialCountdownSeconds, 6);
    EXPECT_FLOAT_EQ(VisibleDegrees(dialog.GetRightElapsed()), 0);

    f.Advance(1.5);  // a quarter of the dial
    // 1.5 s of 6 s is 90 of 360 degrees. The right half covers the first 180 degrees, so the left
    // half still shows nothing elapsed.
    EXPECT_NEAR(dialog.GetRightElapsed().GetLocalRotation(), -270, 2);
    EXPECT_NEAR(VisibleDegrees(dialog.GetRightElapsed()), 90, 2);
    EXPECT_FLOAT_EQ(VisibleDegrees(dialog.GetLeftElapsed()), 0);
    EXPECT_EQ(dialog.GetCountText().GetText(), "4");
    f.Advance(3.0);  // three quarters: the right half is all elapsed, the left half half
    // 4.5 s of 6 s is 270 degrees: 180 fill the right half, which stops at -360, and the remaining
    // 90 belong to the left half.
    EXPECT_FLOAT_EQ(dialog.GetRightElapsed().GetLocalRotation(), -360);
    EXPECT_NEAR(dialog.GetLeftElapsed().GetLocalRotation(), 90, 2);
    EXPECT_NEAR(VisibleDegrees(dialog.GetLeftElapsed()), 90, 2);
    ASSERT_TRUE(f.RunUntil([&] { return dialog.GetCountText().GetText() == "0"; }, 2));
    EXPECT_NEAR(f.clock.GetGameTime() - start, 5.0, 0.05);

    // Stops while the dialog is on its way out, when the lose dialog is already at the front of
    // the queue but has not yet been taken from it.
    ASSERT_TRUE(f.RunUntil([&] { return dialog.isTransitioning && !dialog.isShowing; }, 2));
    EXPECT_NEAR(f.clock.GetGameTime() - start, 6.0, 0.05);
    EXPECT_EQ(f.host.pendingDialogList.front(), Constants::DialogType::LEVEL_LOSE);
    f.Advance(0.3);
    EXPECT_TRUE(f.host.GetLevelLoseDialog()->IsActive());
    // Only the lose dialog has left the queue; the earlier request keeps waiting behind it.
    EXPECT_EQ(f.host.pendingDialogList, (std::vector<Constants::DialogType>{Constants::DialogType::WP_UNLOCK}));
    EXPECT_TRUE(f.gameScreen.calls.empty());
}

// One order of video events, played after the continue press. isExtended says whether the level
// goes on; if not, the lose dialog must come up.
struct AdStory {
    const char* name;
    std::function<void(DialogsFixture&)> play;
    bool isExtended;
};

TEST(TimesUpContinueDialogTest, VideoOutcomesDecideExactlyOnce) {
    const AdStory stories[] = {
        {"reward then close",
         [](DialogsFixture& f) {
             f.ads.DeliverReward();
             f.Advance(0.1);
             f.ads.Close();
         },
         true},
        {"closed early", [](DialogsFixture& f) { f.ads.Close(); }, false},
        {"reward one second after the close",
         [](DialogsFixture& f) {
             f.ads.Close();
             f.Advance(1.0);
             f.ads.DeliverReward();
         },
         true},
        {"reward after the grace is over",
         [](DialogsFixture& f) {
             // 1.6 s is just past the 1.5 s grace, so the loss is already decided and the late
             // reward must not extend the level as well.
             f.ads.Close();
             f.Advance(1.6);
             f.ads.DeliverReward();
         },
         false},
    };
    for (const AdStory& story : stories) {
        // A new fixture for each story, so that calls and placements are counted from zero.
        DialogsFixture f;
        TimesUpContinueDialog& dialog = *f.host.GetTimesUpContinueDialog();
        f.host.ShowTimesUpContinueDialog();
        f.Advance(0.4);
        f.Tap(dialog.GetContinueButton());
        ASSERT_EQ(f.ads.placements, (std::vector<std::string>{"TIMES_UP"})) << story.name;
        EXPECT_FALSE(dialog.isCountdownActive) << story.name;
        story.play(f);
        // Longer than the 1.5 s grace, so a video closed without a reward has also reached its
        // outcome before the checks.
        f.Advance(2.0);
        // An exact count catches a reward and a close that each continue the level. The next check
        // ties the lose dialog to the opposite outcome, so exactly one of the two happens.
        EXPECT_EQ(f.gameScreen.Count("ExtendTimeAndContinueLevel"), story.isExtended ? 1 : 0) << story.name;
        EXPECT_EQ(f.host.GetLevelLoseDialog()->IsActive(), !story.isExtended) << story.name;
        EXPECT_FALSE(dialog.IsActive()) << story.name;
    }
}

TEST(TimesUpContinueDialogTest, ClosedEarlyLosesOnlyAfterTheGrace) {
    DialogsFixture f;
    TimesUpContinueDialog& dialog = *f.host.GetTimesUpContinueDialog();
    f.host.ShowTimesUpContinueDialog();
    f.Advance(0.4);
    f.Tap(dialog.GetContinueButton());
    f.ads.Close();
    // 1.4 s and then 0.2 s more lie on either side of the 1.5 s grace: the dialog must still show
    // at 1.4 s and be gone at 1.6 s.
    f.Advance(1.4);
    EXPECT_TRUE(dialog.isShowing);
    f.Advance(0.2);
    EXPECT_FALSE(dialog.isShowing);
}

TEST(TimesUpContinueDialogTest, FailedVideoResumesTheDialWhereItStopped) {
    DialogsFixture f;
    TimesUpContinueDialog& dialog = *f.host.GetTimesUpContinueDialog();
    f.host.ShowTimesUpContinueDialog();
    f.Advance(0.4);
    f.Advance(2.0);
    f.Tap(dialog.GetContinueButton());
    // Taken right after the press, which stops the dial. The 3 s that follow must not change it at
    // all, and after the failure the countdown goes on from this value.
    const float left = dialog.currentCountdownSeconds;
    f.Advance(3.0);  // the video is being asked for
    EXPECT_FLOAT_EQ(dialog.currentCountdownSeconds, left);
    f.ads.FailToDisplay();
    // A video that could not be shown restarts the countdown at once, with no grace period, unlike
    // one that was closed early.
    EXPECT_TRUE(dialog.isCountdownActive);
    f.Advance(1.0);
    EXPECT_NEAR(dialog.currentCountdownSeconds, left - 1.0f, 0.05f);
    EXPECT_TRUE(dialog.isShowing);
    EXPECT_TRUE(f.gameScreen.calls.empty());
}

TEST(TimesUpContinueDialogTest, ContinueButtonFollowsVideoReadiness) {
    DialogsFixture f;
    TimesUpContinueDialog& dialog = *f.host.GetTimesUpContinueDialog();
    f.ads.isReady = false;
    f.host.ShowTimesUpContinueDialog();
    f.Advance(0.4);
    EXPECT_FALSE(dialog.GetContinueButton().IsInteractable());
    EXPECT_EQ(dialog.GetContinueButton().GetColor(), TimesUpContinueDialog::NOT_INTERACTABLE_COLOR);
    // A tap on the grey button must not ask for a video.
    f.Tap(dialog.GetContinueButton());
    EXPECT_TRUE(f.ads.placements.empty());

    f.ads.isReady = true;
    // The open dialog updates its button on this notification, without being shown again.
    f.host.OnRAAvailabilityChanged(true);
    EXPECT_TRUE(dialog.GetContinueButton().IsInteractable());
    EXPECT_EQ(dialog.GetContinueButton().GetColor(), TimesUpContinueDialog::INTERACTABLE_COLOR);
    f.Tap(dialog.GetContinueButton());
    EXPECT_EQ(f.ads.placements.size(), 1u);
    // A second press while the video is up does nothing.
    f.Tap(dialog.GetContinueButton());
    EXPECT_EQ(f.ads.placements.size(), 1u);
}

TEST(TimesUpContinueDialogTest, PressDuringThePopInIsIgnored) {
    DialogsFixture f;
    f.host.ShowTimesUpContinueDialog();
    // Far less than the 0.4 s the other tests wait, so the dialog is still popping in.
    f.Frames(5);
    f.Tap(f.host.GetTimesUpContinueDialog()->GetContinueButton());
    EXPECT_TRUE(f.ads.placements.empty());
    // An ignored press gives no haptic feedback either, so the player is not told that it counted.
    EXPECT_EQ(f.device.GetHapticCount(), 0);
}

}  // namespace
}  // namespace Vandelorp::Testing
