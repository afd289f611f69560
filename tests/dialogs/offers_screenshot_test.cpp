// Renders the offer dialogs, the customise and wallpaper unlock dialogs and
// the shuffle toast headless over a wallpaper (PNG files in
// $VANDELORP_DIALOG_SHOTS, by default /tmp/dialogs), and checks what must be
// true of every picture: the screen round the dialog is dimmed and the
// dialog's panel is drawn where it should be.
#include "dialog_shots.h"
#include "dialogs/customize_dialog.h"
#include "dialogs/pack_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs/wp_unlock_dialog.h"

namespace Vandelorp::Testing {
namespace {

using OffersScreenshotTest = DialogShotTest;

// Three requests of each kind walk through both layouts: the first two open the single one and the
// third the multi one. The hint and shuffle requests are counted apart, so the second loop starts
// again from a first request.
TEST_F(OffersScreenshotTest, HintAndShuffleOffersInBothLayouts) {
    DialogsFixture f;
    AddWallpaper(f);
    const char* names[] = {"hint", "hint_again", "hint_multi"};
    for (const char* name : names) {
        f.host.ShowHintDialog();
        f.Advance(0.6);
        // The second request still has to be opened and closed, because it moves the count on to
        // the multi layout. Only its picture is left out, as it would show the single layout
        // again.
        if (std::string(name) != "hint_again") Shoot(f, name, {-330, -100});
        f.host.HideHintDialog(Constants::HintDialogOnHideAction::SEARCH_PACK);
        f.Advance(0.6);
    }
    // Turned off before the first shuffle offer opens, so that one is drawn with no video to
    // watch. The end of the loop's first pass turns it on again for the other two.
    f.ads.isReady = false;
    const char* shuffleNames[] = {"shuffle_no_video", "shuffle_again", "shuffle_multi"};
    for (const char* name : shuffleNames) {
        f.host.ShowShuffleDialog();
        f.Advance(0.6);
        if (std::string(name) != "shuffle_again") Shoot(f, name, {-330, -100});
        f.host.HideShuffleDialog(Constants::ShuffleDialogOnHideAction::REFRESH_PACK);
        f.Advance(0.6);
        f.ads.isReady = true;
    }
}

TEST_F(OffersScreenshotTest, ExclusiveAdOfferAndCustomize) {
    ShootEach({
        {"pack",
         [](DialogsFixture& f) {
             // ShowPackDialog counts its own show on top of these three. The picture moves on
             // every three shows, so show 4 gives (4 - 1) / 3 = 1.
             for (int i = 0; i < 3; ++i) f.data.IncrementExclusiveAdTotalShowCount();  // the 4th show: picture 1
             f.host.ShowPackDialog(Constants::PackDialogType::EXCLUSIVE_AD);
         },
         0.8,
         {-400, -300}},
        {"customize", [](DialogsFixture& f) { f.host.ShowCustomizeDialog(); }, 0.6, {-400, 0}},
    });
}

TEST_F(OffersScreenshotTest, WallpaperUnlockAfterALevelWinAndAfterSignIn) {
    DialogsFixture f;
    AddWallpaper(f);
    // ShowWPUnlockDialog takes no index, so the wallpaper has to be set before each show.
    f.host.SetWPUnlockDialogIndex(5);
    f.host.ShowWPUnlockDialog();
    f.Advance(0.8);
    Shoot(f, "wpunlock", {-380, -250});
    f.host.HideWPUnlockDialog(false);
    // Lets the first dialog go before the second one opens, so the sign-in picture holds one
    // dialog only.
    f.Advance(0.6);
    f.host.SetWPUnlockDialogIndex(Constants::WALLPAPER_SIGN_IN_INDEX);
    f.host.ShowWPUnlockDialog();
    f.Advance(0.8);
    Shoot(f, "wpunlock_signin", {-380, -250});
}

TEST_F(OffersScreenshotTest, ShuffleToast) {
    FixtureOptions options;
    // The remote values go in through the options because the fixture takes them when it is built.
    options.remoteValues = {{"message_text", "Out of shuffles? Watch a short video and get 3 free shuffles!"},
                            {"message_reward", 3}};
    DialogsFixture f(options);
    AddWallpaper(f);
    f.host.ShowShuffleToast();
    f.Advance(0.6);
    // Read after the 0.6 s wait, which is longer than the slide, so the position is where the
    // toast came to rest and not a point on its way up.
    const Engine::Vec2 toast = f.host.GetShuffleToast()->GetRoot().GetWorldPosition();
    Shoot(f, "toast", {toast.x - 100, toast.y - 100});
}

TEST_F(OffersScreenshotTest, OffersInTheUnicodeFace) {
    // Each language gets a fresh fixture, so no open dialog or earlier language carries over into
    // its pictures.
    for (const char* code : {"ar", "ja", "th", "ru"}) {
        DialogsFixture f;
        AddWallpaper(f);
        f.assets.SetCurrentLanguage(code);
        // The assets switch language first and the host is told afterwards. The flag is true for
        // ar, ja and th and false for ru.
        f.host.OnLanguageChanged(std::string(code) != "ru");
        f.host.ShowCustomizeDialog();
        f.Advance(0.6);
        Shoot(f, std::string("customize_") + code, {-400, 0});
        f.host.HideCustomizeDialog(Constants::CustomizeDialogOnHideAction::NONE);
        f.Advance(0.6);
        f.host.ShowPackDialog(Constants::PackDialogType::EXCLUSIVE_AD);
        f.Advance(0.8);
        Shoot(f, std::string("pack_") + code, {-400, -300});
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
