// The pause dialog (resume without a restart, start over) and the level-jump
// dialog (clamped targets, the icon set's load before the restart).
#include <gtest/gtest.h>

#include "dialogs/dialog_button.h"
#include "dialogs/paused_dialog.h"
#include "dialogs/paused_temp_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs_fixture.h"
#include "engine/text_node.h"

namespace Vandelorp::Testing {
namespace {

// Resume works in two steps: the board is shown at the tap, but play goes on only when the dialog
// has faded out. The list of calls must hold that one entry from start to end.
TEST(PausedDialogTest, ResumeShowsTheBoardAtOnceAndPlayGoesOnAfterTheFade) {
    DialogsFixture f;
    f.host.ShowPausedDialog();
    EXPECT_EQ(f.Count(f.PlayedClips(), "click"), 1);
    f.Advance(0.5);
    f.Tap(f.host.GetPausedDialog()->GetResumeButton());
    // Checked with no time passed since the tap, so the call cannot have waited for the fade.
    EXPECT_EQ(f.gameScreen.calls, (std::vector<std::string>{"OnShowOrHideUI(false)"}));
    // The game screen reads no touches and runs no countdown while the host shows.
    EXPECT_TRUE(f.host.isShowing);
    const double hidden = f.clock.GetGameTime();
    ASSERT_TRUE(f.RunUntil([&] { return !f.host.isShowing; }, 1));
    // The fade takes 0.25 s of game time, and 0.04 s either way is allowed.
    EXPECT_NEAR(f.clock.GetGameTime() - hidden, 0.25, 0.04);
    f.Advance(1.0);
    EXPECT_EQ(f.gameScreen.calls, (std::vector<std::string>{"OnShowOrHideUI(false)"}));  // no restart
}

TEST(PausedDialogTest, StartOverRestartsTheLevelAndTheToastFollows) {
    FixtureOptions options;
    // An interval of 0 makes the toast due at once, and level 32 is one at which it may show.
    options.remoteValues = {{"show_highlighter_message", 0}};
    DialogsFixture f(options);
    f.data.SetLevelNum(32);
    f.host.ShowPausedDialog();
    f.Advance(0.5);
    f.Tap(f.host.GetPausedDialog()->GetStartOverButton());
    // The toast is queued at the tap, before the level restarts. After the 0.3 s below the 0.25 s
    // fade is over, the level has restarted and the toast has left the queue for the screen.
    EXPECT_EQ(f.host.pendingToastList.size(), 1u);
    f.Advance(0.3);
    EXPECT_EQ(f.gameScreen.calls, (std::vector<std::string>{"ClearAndStartLevel"}));
    EXPECT_TRUE(f.host.GetShuffleToast()->IsActive());
    EXPECT_TRUE(f.host.pendingToastList.empty());
}

// Levels run from 1 to 10,000,000: 5 - 10 = -5 becomes 1, and 9,999,995 + 10 = 10,000,005 becomes
// 10,000,000. The last two cases stay inside the range and are not changed.
TEST(PausedTempDialogTest, LevelJumpsAreClampedAndRestartPlayOnceTheIconSetLoaded) {
    struct Case {
        int level, skip, expected;
    };
    for (const Case c : {Case{5, -10, 1}, Case{9'999'995, 10, 10'000'000}, Case{12, 1, 13}, Case{40, -1, 39}}) {
        DialogsFixture f;
        f.data.SetLevelNum(c.level);
        f.host.ShowPausedTempDialog();
        f.Advance(0.5);
        EXPECT_EQ(f.host.pausedTempDialog->GetLevelNumText().GetText(), std::to_string(c.level));
        // With the polling off the load cannot finish, which holds the dialog in its loading state
        // for the checks below.
        f.isPollingAssets = false;
        f.Tap(f.host.pausedTempDialog->GetButton(c.skip));
        // The level changes and is saved at the tap, ahead of the load and the restart.
        EXPECT_EQ(f.data.GetLevelNum(), c.expected) << c.level << " " << c.skip;
        EXPECT_TRUE(fs::exists(f.StateFile()));
        EXPECT_TRUE(f.host.IsLevelJumpLoading());
        // While the icon set loads the dialog stays and further jumps wait.
        f.Tap(f.host.pausedTempDialog->GetButton(c.skip));
        // A second jump that got through would show here, for example as 14 instead of 13 for the
        // case that starts at 12.
        EXPECT_EQ(f.data.GetLevelNum(), c.expected);
        EXPECT_TRUE(f.host.pausedTempDialog->isShowing);
        f.isPollingAssets = true;
        f.Advance(0.5);
        EXPECT_FALSE(f.host.isShowing);
        EXPECT_EQ(f.gameScreen.calls, (std::vector<std::string>{"ClearLevel", "StartLevel"})) << c.level;
        // Levels count from 1 and the table from 0, and the order repeats after 32 levels: level
        // 13 uses entry 12, level 39 entry 38 % 32 = 6, and level 10,000,000 entry 31.
        EXPECT_EQ(f.assets.GetIconSetNum(), Constants::ICON_SET_ORDER_ARRAY[(c.expected - 1) % 32]);
    }
}

// Only the board is shown again: the level number is untouched and there is no ClearLevel or
// StartLevel.
TEST(PausedTempDialogTest, ExitJustResumes) {
    DialogsFixture f;
    f.data.SetLevelNum(12);
    f.host.ShowPausedTempDialog();
    f.Advance(0.5);
    f.Tap(f.host.pausedTempDialog->GetExitButton());
    f.Advance(0.3);
    EXPECT_EQ(f.data.GetLevelNum(), 12);
    EXPECT_EQ(f.gameScreen.calls, (std::vector<std::string>{"OnShowOrHideUI(false)"}));
}

TEST(PausedTempDialogTest, FailedIconSetLoadLeavesTheDialogOpenWithTheNewLevelSaved) {
    FixtureOptions options;
    options.assetsRoot = DialogsFixture::MakeTempDir();  // no icon sets at all
    DialogsFixture f(options);
    f.data.SetLevelNum(12);
    f.host.ShowPausedTempDialog();
    f.Advance(0.5);
    f.Tap(f.host.pausedTempDialog->GetButton(10));
    f.Advance(1.0);
    // 12 + 10 = 22 is kept although the load failed, since the level is stored before the load
    // starts.
    EXPECT_EQ(f.data.GetLevelNum(), 22);
    EXPECT_TRUE(f.host.pausedTempDialog->isShowing);
    // The running level is not cleared, because ClearLevel and StartLevel wait for a load that
    // succeeds.
    EXPECT_TRUE(f.gameScreen.calls.empty());
    // The loading state has to end on a failure too, as further jumps are ignored while it lasts.
    EXPECT_FALSE(f.host.IsLevelJumpLoading());
    EXPECT_EQ(f.Count(f.PlayedClips(), "uiHide"), 0);  // the sounds are missing from this folder too
    fs::remove_all(options.assetsRoot);
}

}  // namespace
}  // namespace Vandelorp::Testing
