// Renders the offer dialogs, the customise and wallpaper unlock dialogs and
// the shuffle toast headless over a wallpaper (PNG files in
// $VANDELORP_DIALOG_SHOTS, by default /tmp/dialogs), and checks what must be
// true of every picture: the screen round the dialog is dimmed and the
// dialog's panel is drawn where it should be.
#include "dialogs_fixture.h"

#include "dialogs/customize_dialog.h"
#include "dialogs/pack_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs/wp_unlock_dialog.h"
#include "engine/screenshot.h"
#include "engine/sprite_node.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Vandelorp::Testing {
namespace {

int BrightnessAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return (r + g + b) / 3;
}

class OffersScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VANDELORP_DIALOG_SHOTS");
        outDir = dir && *dir ? dir : "/tmp/dialogs";
        fs::create_directories(outDir);
    }

    void AddWallpaper(DialogsFixture& f) {
        auto result = f.assets.LoadWallpaperSprite(12);
        for (int i = 0; i < 100 && !result->isDone; ++i) f.PollAssets();
        f.scene.SetBackgroundColor(Engine::Color::FromBytes(219, 231, 240));
        if (!result->isOk) return;
        auto* wallpaper =
            f.scene.GetWorldRoot().CreateChild<Engine::SpriteNode>("Wallpaper", f.assets.GetWallpaperSprite());
        wallpaper->SetSize({13.5f, 24});
    }

    // Saves the frame and checks it: the corner dimmed, the panel bright at panelCanvasPoint.
    void Shoot(DialogsFixture& f, const std::string& name, Engine::Vec2 panelCanvasPoint,
               Engine::Vec2 cornerPixel = {4, 4}) {
        const std::string path = (outDir / (name + ".png")).string();
        std::string error;
        ASSERT_TRUE(Engine::Screenshot::Save(f.scene, 540, 960, path, &error)) << error;
        SDL_Surface* shot = Engine::Screenshot::Render(f.scene, 540, 960, &error);
        ASSERT_NE(shot, nullptr) << error;
        const Engine::Vec2 p = f.scene.GetCamera().CanvasToScreen(panelCanvasPoint);
        const int corner = BrightnessAt(shot, static_cast<int>(cornerPixel.x), static_cast<int>(cornerPixel.y));
        const int panel = BrightnessAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
        SDL_FreeSurface(shot);
        EXPECT_LT(corner, 170) << name << ": the dimmer is missing";
        EXPECT_GT(panel, 200) << name << ": the panel is missing";
    }

    fs::path outDir;
};

TEST_F(OffersScreenshotTest, HintAndShuffleOffersInBothLayouts) {
    DialogsFixture f;
    AddWallpaper(f);
    const char* names[] = {"hint", "hint_again", "hint_multi"};
    for (const char* name : names) {
        f.host.ShowHintDialog();
        f.Advance(0.6);
        if (std::string(name) != "hint_again") Shoot(f, name, {-330, -100});
        f.host.HideHintDialog(Constants::HintDialogOnHideAction::SEARCH_PACK);
        f.Advance(0.6);
    }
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

TEST_F(OffersScreenshotTest, ExclusiveAdOffer) {
    DialogsFixture f;
    AddWallpaper(f);
    for (int i = 0; i < 3; ++i) f.data.IncrementExclusiveAdTotalShowCount();  // the 4th show: picture 1
    f.host.ShowPackDialog(Constants::PackDialogType::EXCLUSIVE_AD);
    f.Advance(0.8);
    Shoot(f, "pack", {-400, -300});
}

TEST_F(OffersScreenshotTest, Customize) {
    DialogsFixture f;
    AddWallpaper(f);
    f.host.ShowCustomizeDialog();
    f.Advance(0.6);
    Shoot(f, "customize", {-400, 0});
}

TEST_F(OffersScreenshotTest, WallpaperUnlockAfterALevelWinAndAfterSignIn) {
    DialogsFixture f;
    AddWallpaper(f);
    f.host.SetWPUnlockDialogIndex(5);
    f.host.ShowWPUnlockDialog();
    f.Advance(0.8);
    Shoot(f, "wpunlock", {-380, -250});
    f.host.HideWPUnlockDialog(false);
    f.Advance(0.6);
    f.host.SetWPUnlockDialogIndex(Constants::WALLPAPER_SIGN_IN_INDEX);
    f.host.ShowWPUnlockDialog();
    f.Advance(0.8);
    Shoot(f, "wpunlock_signin", {-380, -250});
}

TEST_F(OffersScreenshotTest, ShuffleToast) {
    FixtureOptions options;
    options.remoteValues = {{"message_text", "Out of shuffles? Watch a short video and get 3 free shuffles!"},
                            {"message_reward", 3}};
    DialogsFixture f(options);
    AddWallpaper(f);
    f.host.ShowShuffleToast();
    f.Advance(0.6);
    const Engine::Vec2 toast = f.host.GetShuffleToast()->GetRoot().GetWorldPosition();
    Shoot(f, "toast", {toast.x - 100, toast.y - 100});
}

TEST_F(OffersScreenshotTest, OffersInTheUnicodeFace) {
    for (const char* code : {"ar", "ja", "th", "ru"}) {
        DialogsFixture f;
        AddWallpaper(f);
        f.assets.SetCurrentLanguage(code);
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
