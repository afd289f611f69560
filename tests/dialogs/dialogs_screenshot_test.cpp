// Renders every dialog of the level cycle headless over a wallpaper, the way
// a person looks at them (PNG files in $VANDELORP_DIALOG_SHOTS, by default
// /tmp/dialogs), and checks what must be true of every picture: the dimmer
// darkens the screen round the dialog and the dialog's panel is drawn.
#include "dialogs_fixture.h"

#include "dialogs/level_win_dialog.h"
#include "engine/screenshot.h"
#include "engine/sprite_node.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Vandelorp::Testing {
namespace {

struct Pixel {
    int r, g, b;
    int Brightness() const { return (r + g + b) / 3; }
};

Pixel PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

class DialogsScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VANDELORP_DIALOG_SHOTS");
        outDir = dir && *dir ? dir : "/tmp/dialogs";
        fs::create_directories(outDir);
    }

    // A wallpaper behind the host, as the game screen shows it.
    void AddWallpaper(DialogsFixture& f) {
        auto result = f.assets.LoadWallpaperSprite(12);
        for (int i = 0; i < 100 && !result->isDone; ++i) f.PollAssets();
        f.scene.SetBackgroundColor(Engine::Color::FromBytes(219, 231, 240));
        if (!result->isOk) return;
        auto* wallpaper = f.scene.GetWorldRoot().CreateChild<Engine::SpriteNode>("Wallpaper", f.assets.GetWallpaperSprite());
        wallpaper->SetSize({13.5f, 24});
    }

    // Saves the frame and checks it: the corner dimmed, the panel's centre bright.
    void Shoot(DialogsFixture& f, const std::string& name, Engine::Vec2 panelCanvasPoint) {
        const std::string path = (outDir / (name + ".png")).string();
        std::string error;
        ASSERT_TRUE(Engine::Screenshot::Save(f.scene, 540, 960, path, &error)) << error;
        SDL_Surface* shot = Engine::Screenshot::Render(f.scene, 540, 960, &error);
        ASSERT_NE(shot, nullptr) << error;
        const Pixel corner = PixelAt(shot, 4, 4);
        const Engine::Vec2 p = f.scene.GetCamera().CanvasToScreen(panelCanvasPoint);
        const Pixel panel = PixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
        SDL_FreeSurface(shot);
        EXPECT_LT(corner.Brightness(), 170) << name << ": the dimmer is missing";
        EXPECT_GT(panel.Brightness(), 200) << name << ": the panel is missing";
    }

    fs::path outDir;
};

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

TEST_F(DialogsScreenshotTest, TimesUpContinue) {
    DialogsFixture f;
    AddWallpaper(f);
    f.host.ShowTimesUpContinueDialog();
    f.Advance(2.3);
    Shoot(f, "continue", {0, -200});
}

TEST_F(DialogsScreenshotTest, TimesUpContinueWithoutAVideo) {
    DialogsFixture f;
    AddWallpaper(f);
    f.ads.isReady = false;
    f.host.ShowTimesUpContinueDialog();
    f.Advance(4.4);
    Shoot(f, "continue_no_video", {0, -200});
}

TEST_F(DialogsScreenshotTest, LevelLose) {
    DialogsFixture f;
    AddWallpaper(f);
    f.host.ShowLevelLoseDialog();
    f.Advance(0.5);
    Shoot(f, "lose", {300, -100});
}

TEST_F(DialogsScreenshotTest, Paused) {
    DialogsFixture f;
    AddWallpaper(f);
    f.host.ShowPausedDialog();
    f.Advance(0.5);
    Shoot(f, "pause", {300, 20});
}

TEST_F(DialogsScreenshotTest, LevelJump) {
    DialogsFixture f;
    AddWallpaper(f);
    f.data.SetLevelNum(57);
    f.host.ShowPausedTempDialog();
    f.Advance(0.5);
    Shoot(f, "level_jump", {0, -70});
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
