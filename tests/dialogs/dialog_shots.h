// The dialogs' screenshot tests: each picture is rendered headless over a
// wallpaper, saved where a person can look at it ($VANDELORP_DIALOG_SHOTS, by
// default /tmp/dialogs) and checked for what must be true of every picture:
// the screen round the dialog is dimmed and the dialog's panel is drawn.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "engine/screenshot.h"
#include "engine/sprite_node.h"
#include "harness/surface_pixels.h"

namespace Vandelorp::Testing {

class DialogShotTest : public testing::Test {
protected:
    // One picture of a table: what to set up and show in a fresh fixture, how
    // long to let it settle, and a point of the panel in canvas units.
    struct Shot {
        const char* name;
        std::function<void(DialogsFixture&)> show;
        double seconds;
        Engine::Vec2 panelCanvasPoint;
    };

    void SetUp() override {
        const char* dir = std::getenv("VANDELORP_DIALOG_SHOTS");
        outDir = dir && *dir ? dir : "/tmp/dialogs";
        fs::create_directories(outDir);
    }

    static int BrightnessAt(SDL_Surface* s, int x, int y) {
        const Rgb c = PixelAt(s, x, y);
        return (c.r + c.g + c.b) / 3;
    }

    // A wallpaper behind the host, as the game screen shows it.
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

    // Each shot of the table in a fresh fixture over the wallpaper.
    void ShootEach(const std::vector<Shot>& shots) {
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            DialogsFixture f;
            AddWallpaper(f);
            shot.show(f);
            f.Advance(shot.seconds);
            Shoot(f, shot.name, shot.panelCanvasPoint);
        }
    }

    fs::path outDir;
};

}  // namespace Vandelorp::Testing
