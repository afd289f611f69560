// The surprise unlock dialog: a watched video opens the surprise room,
// declining continues the level, a video that fails changes nothing, and a
// request while another dialog is up waits in the queue.
#include "dialogs/surprise_unlock_dialog.h"

#include "dialogs/dialog_button.h"
#include "dialogs_fixture.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreen::SurpriseUnlockDialog;

// Adds a surprise unlock dialog to the shared dialogs fixture, with helpers that step game time
// past the dialog's opening and closing.
class SurpriseUnlockFixture : public DialogsFixture {
public:
    // Uses the host's own dialog if it has one of this type. Otherwise it builds one under the
    // safe area, initialises it and registers it, so that the host's show calls reach it.
    SurpriseUnlockFixture() {
        dialog = dynamic_cast<SurpriseUnlockDialog*>(host.GetSurpriseUnlockDialog());
        if (!dialog) {
            owned = std::make_unique<SurpriseUnlockDialog>(*host.GetSafeAreaNode(), host.GetArt(), host.GetCatalogue());
            owned->Init(host);
            owned->OnLanguageChanged(false);
            host.SetSurpriseUnlockDialog(owned.get());
            dialog = owned.get();
        }
    }
    // The body runs before the members are destroyed, so the host drops its pointer while the
    // dialog in owned still exists.
    ~SurpriseUnlockFixture() { host.SetSurpriseUnlockDialog(nullptr); }

    void ShowAndSettle() {
        host.ShowSurpriseUnlockDialog();
        Advance(0.3);
    }
    void WaitForFadeOut() {
        // A failed ASSERT here returns from this helper only; the calling test goes on to its next
        // line.
        ASSERT_TRUE(RunUntil([this] { return !host.isShowing; }, 2));
    }

    // Stays null when the host supplied the dialog; the raw pointer below is what the tests use in
    // both cases.
    std::unique_ptr<SurpriseUnlockDialog> owned;
    SurpriseUnlockDialog* dialog = nullptr;
};

TEST(SurpriseUnlockDialogTest, AWatchedVideoOpensTheRoomAfterTheFadeOut) {
    SurpriseUnlockFixture f;
    f.ShowAndSettle();
    f.Tap(f.dialog->GetWatchVideoButton());
    ASSERT_EQ(f.ads.placements, std::vector<std::string>{"SURPRISE_TILE"});
    f.ads.DeliverReward();
    f.ads.Close();
    // The reward and the close have both arrived, yet the game screen hears nothing until the
    // dialog has faded out.
    EXPECT_EQ(f.gameScreen.Count("OnHideSurpriseUnlockDialog(true)"), 0);
    f.WaitForFadeOut();
    EXPECT_EQ(f.gameScreen.calls, std::vector<std::string>{"OnHideSurpriseUnlockDialog(true)"});
}

TEST(SurpriseUnlockDialogTest, DecliningLosesTheSurprise) {
    SurpriseUnlockFixture f;
    f.ShowAndSettle();
    f.Tap(f.dialog->GetLoseRewardsButton());
    f.WaitForFadeOut();
    EXPECT_EQ(f.gameScreen.calls, std::vector<std::string>{"OnHideSurpriseUnlockDialog(false)"});
    EXPECT_TRUE(f.ads.placements.empty());
}

// Neither a close without a reward nor a failed display ends the dialog. The two placements at the
// end show that the button worked again after the first attempt.
TEST(SurpriseUnlockDialogTest, AVideoClosedEarlyOrNotShownLeavesTheDialogOpen) {
    SurpriseUnlockFixture f;
    f.ShowAndSettle();
    f.Tap(f.dialog->GetWatchVideoButton());
    f.ads.Close();
    f.Advance(2);
    f.Tap(f.dialog->GetWatchVideoButton());
    f.ads.FailToDisplay();
    f.Advance(2);
    EXPECT_TRUE(f.dialog->isShowing);
    EXPECT_TRUE(f.gameScreen.calls.empty());
    EXPECT_EQ(f.ads.placements.size(), 2u);
}

TEST(SurpriseUnlockDialogTest, ARewardThatComesAfterTheVideoClosedStillOpensTheRoom) {
    SurpriseUnlockFixture f;
    f.ShowAndSettle();
    f.Tap(f.dialog->GetWatchVideoButton());
    f.ads.Close();
    f.Tap(f.dialog->GetLoseRewardsButton());  // the player gives up while the reward is on its way
    f.Advance(0.8);
    // The decline tapped just after the close has not hidden the dialog 0.8 s later, so the late
    // reward can still win. The single call with true shows that the decline did not count as
    // well.
    EXPECT_TRUE(f.dialog->isShowing);
    EXPECT_TRUE(f.gameScreen.calls.empty());
    f.ads.DeliverReward();
    f.WaitForFadeOut();
    EXPECT_EQ(f.gameScreen.calls, std::vector<std::string>{"OnHideSurpriseUnlockDialog(true)"});
}

TEST(SurpriseUnlockDialogTest, WithoutAVideoTheButtonIsGreyUntilOneIsReady) {
    SurpriseUnlockFixture f;
    f.ads.isReady = false;
    f.ShowAndSettle();
    EXPECT_FALSE(f.dialog->GetWatchVideoButton().IsInteractable());
    // Calls the handler directly, past the grey button, to show that the handler itself asks for
    // no video when none is ready.
    f.dialog->OnWatchVideoButtonClicked();
    EXPECT_TRUE(f.ads.placements.empty());
    f.ads.isReady = true;
    // Setting the flag changes only what the ads fake reports; this notification makes the open
    // dialog refresh its button.
    f.host.OnRAAvailabilityChanged(true);
    EXPECT_TRUE(f.dialog->GetWatchVideoButton().IsInteractable());
    EXPECT_EQ(f.dialog->GetWatchVideoButton().GetColor(), SurpriseUnlockDialog::INTERACTABLE_COLOR);
}

TEST(SurpriseUnlockDialogTest, RequestedWhileAnotherDialogIsUpItShowsAfterThatOneCloses) {
    SurpriseUnlockFixture f;
    f.host.ShowPausedDialog();
    f.Advance(0.3);
    // What the board does while a dialog is up.
    f.host.AddToPendingDialogList(Constants::DialogType::SURPRISE_UNLOCK, false);
    // The request has only been queued: the dialog stays inactive until the paused dialog is
    // hidden.
    EXPECT_FALSE(f.dialog->IsActive());
    f.host.HidePausedDialog(false);
    ASSERT_TRUE(f.RunUntil([&] { return f.dialog->isShowing; }, 2));
}

}  // namespace
}  // namespace Vandelorp::Testing
