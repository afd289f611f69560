// Renders every dialog of the level cycle headless over a wallpaper, the way
// a person looks at them (PNG files in $VANDELORP_DIALOG_SHOTS, by default
// /tmp/dialogs), and checks what must be true of every picture: the dimmer
// darkens the screen round the dialog and the dialog's panel is drawn.
#include "dialog_shots.h"
#include "dialogs/level_win_dialog.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreenshotTest = DialogShotTest;

TEST_F(DialogsScreenshotTest, LevelWinAfterLevelOneWithBothRewards) {
    DialogsFixture f;
    AddWallpaper(f);
    f.host.ShowLevelWinDialog(1, 1.0f, {{1, 0.5f}, {2, 1.0f}});
    f.Advance(0.55);
    Shoot(f, "win_replay", {0, 208 - 150});
    f.Advance(0.75);
    EXPECT_TRUE(f.host.GetLevelWinDialog()->GetGlow().IsActive());
    Shoot(f, "win_full", {0, 208 - 150});
}

TEST_F(DialogsScreenshotTest, TheOtherDialogsOfTheLevelCycle) {
    ShootEach({
        {"continue", [](DialogsFixture& f) { f.host.ShowTimesUpContinueDialog(); }, 2.3, {0, -200}},
        {"continue_no_video",
         [](DialogsFixture& f) {
             f.ads.isReady = false;
             f.host.ShowTimesUpContinueDialog();
         },
         4.4,
         {0, -200}},
        {"lose", [](DialogsFixture& f) { f.host.ShowLevelLoseDialog(); }, 0.5, {300, -100}},
        {"pause", [](DialogsFixture& f) { f.host.ShowPausedDialog(); }, 0.5, {300, 20}},
        {"level_jump",
         [](DialogsFixture& f) {
             f.data.SetLevelNum(57);
             f.host.ShowPausedTempDialog();
         },
         0.5,
         {0, -70}},
    });
}

TEST_F(DialogsScreenshotTest, DialogsInTheUnicodeFace) {
    for (const char* code : {"ar", "ja", "th"}) {
        DialogsFixture f;
        AddWallpaper(f);
        f.assets.SetCurrentLanguage(code);
        f.host.OnLanguageChanged(true);
        f.host.ShowPausedDialog();
        f.Advance(0.5);
        Shoot(f, std::string("pause_") + code, {300, 20});
        f.host.HidePausedDialog(false);
        f.Advance(0.5);
        f.host.ShowTimesUpContinueDialog();
        f.Advance(0.5);
        Shoot(f, std::string("continue_") + code, {380, -300});
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
