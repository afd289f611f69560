// The main screens on today's phone and tablet shapes, rendered through the
// whole headless game (PNG files in $VANDELORP_SHAPE_SHOTS, by default
// /tmp/shapes): the scene reaches every edge of the window, with no black
// bar above, below or beside it, and touches land on what is drawn there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/language_screen_manager.h"
#include "app/splash_screen_manager.h"
#include "app/terms_screen_manager.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/paused_dialog.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/screenshot.h"
#include "game_screen/game_screen_manager.h"
#include "harness/scenario.h"
#include "harness/surface_pixels.h"
#include "menus/nav_screen_manager.h"
#include "menus/side_menu_manager.h"
#include "menus/wp_select_screen_manager.h"

namespace Vandelorp::Testing {
namespace {

namespace fs = std::filesystem;
using Utils::Constants;
using ScreenState = Constants::ScreenState;

// What a window shows where the scene does not reach: the cleared black.
bool IsBarColour(Rgb c) {
    return c == Rgb{0, 0, 0};
}

// The edge lines (the outermost rows and columns, and a few inside them)
// on which more than a sliver is bar-coloured.
std::vector<std::string> BarredEdges(SDL_Surface* s) {
    std::vector<std::string> barred;
    const auto check = [&](const std::string& name, int count, const std::function<Rgb(int)>& pixel) {
        int bar = 0;
        for (int i = 0; i < count; ++i) bar += IsBarColour(pixel(i)) ? 1 : 0;
        if (bar * 50 > count)
            barred.push_back(name + " (" + std::to_string(bar) + " of " + std::to_string(count) + ")");
    };
    for (int d : {0, 3, 12}) {
        const std::string in = d ? std::string(" ").append(std::to_string(d)).append(" px in") : std::string();
        check("top row" + in, s->w, [&](int x) { return PixelAt(s, x, d); });
        check("bottom row" + in, s->w, [&](int x) { return PixelAt(s, x, s->h - 1 - d); });
        check("left column" + in, s->h, [&](int y) { return PixelAt(s, d, y); });
        check("right column" + in, s->h, [&](int y) { return PixelAt(s, s->w - 1 - d, y); });
    }
    return barred;
}

struct ScreenCase {
    const char* name;
    std::string showName;
    bool isTutorialDone = true;
    // The screen is up (the picture shows what the case says).
    std::function<bool(App::Game&)> isShown;
};

std::vector<ScreenCase> MainScreens() {
    return {
        {"game", "", true,
         [](App::Game& g) {
             return Parts(g).GetNavScreenManager().GetScreenState() == ScreenState::GAME &&
                    Parts(g).GetGameScreenManager().IsGameActive();
         }},
        {"splash", "splash", false, [](App::Game& g) { return Parts(g).GetSplashScreenManager().isShowing; }},
        {"terms", "terms", false, [](App::Game& g) { return Parts(g).GetTermsScreenManager().IsShowing(); }},
        {"language", "language", true,
         [](App::Game& g) { return Parts(g).GetLanguageScreenManager().CheckIfShowing(); }},
        {"pause", "pause", true,
         [](App::Game& g) { return Parts(g).GetDialogsScreenManager().GetPausedDialog()->isShowing; }},
        {"sidemenu", "sidemenu", true,
         [](App::Game& g) { return Parts(g).GetNavScreenManager().GetSideMenuManager().isShown; }},
        {"wallpapers", "wallpapers", true,
         [](App::Game& g) { return Parts(g).GetNavScreenManager().GetScreenState() == ScreenState::WALLPAPER_SELECT; }},
        {"chest_room", "chest", true,
         [](App::Game& g) { return Parts(g).GetGameScreenManager().GetScreenState() == ScreenState::GAME_CHEST_ROOM; }},
    };
}

class ScreenShapesTest : public testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VANDELORP_SHAPE_SHOTS");
        outDir = dir && *dir ? dir : "/tmp/shapes";
        fs::create_directories(outDir);
    }

    static ScenarioOptions Options(const ScreenCase& c, int width, int height) {
        ScenarioOptions options = c.isTutorialDone ? TutorialDone() : ScenarioOptions{};
        options.windowWidth = width;
        options.windowHeight = height;
        options.showName = c.showName;
        options.state["isConsentDone"] = c.showName != "terms";
        // No daily reward over the screens.
        options.state["dailyRewardReceivedTime"] = 4102444800;
        return options;
    }

    // Renders the window as players see it, keeps the PNG and names the barred edges.
    std::vector<std::string> Shoot(Scenario& s, const std::string& name) {
        const Engine::Camera& camera = s.GetEngine().GetScene().GetCamera();
        const int w = camera.GetWindowWidth(), h = camera.GetWindowHeight();
        std::string error;
        SDL_Surface* shot = Engine::Screenshot::Render(s.GetEngine().GetScene(), w, h, &error);
        if (!shot) {
            ADD_FAILURE() << error;
            return {};
        }
        const std::string path =
            (outDir / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        std::vector<std::string> barred = BarredEdges(shot);
        SDL_FreeSurface(shot);
        EXPECT_TRUE(Engine::Screenshot::Save(s.GetEngine().GetScene(), w, h, path, &error)) << error;
        return barred;
    }

    fs::path outDir;
};

TEST_F(ScreenShapesTest, EveryMainScreenReachesTheEdgesOfTallAndWideWindows) {
    for (const auto& [width, height] : {std::pair{1080, 2400}, std::pair{1200, 1600}}) {
        for (const ScreenCase& c : MainScreens()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + "x" + std::to_string(height));
            Scenario s(Options(c, width, height));
            ASSERT_TRUE(s.RunUntil([&] { return c.isShown(s.GetGame()); }, 12));
            s.Advance(1.0);  // the show animations end
            ASSERT_TRUE(c.isShown(s.GetGame()));
            const std::vector<std::string> barred = Shoot(s, c.name);
            EXPECT_TRUE(barred.empty()) << testing::PrintToString(barred);
        }
    }
}

// A tall phone: the header hangs from the window's top and the button bar
// stands on its bottom, the board between them at its 9:16 size; and the
// drawn header button is the one a finger finds.
TEST_F(ScreenShapesTest, OnATallPhoneTheHeaderAndTheButtonBarReachTheWindowsEdges) {
    auto sizesOf = [](int width, int height) {
        Scenario s(Options(MainScreens()[0], width, height));
        EXPECT_TRUE(s.RunUntil([&] { return MainScreens()[0].isShown(s.GetGame()); }, 12));
        const Engine::Camera& camera = s.GetEngine().GetScene().GetCamera();
        Engine::SceneNode* menu = s.Find(NavScreen::NavScreenManager::MENU_BUTTON_NAME);
        Engine::SceneNode* pause = s.Find("DashButtonPause");
        Engine::SceneNode* board = s.Find("Board");
        EXPECT_TRUE(menu && pause && board);
        struct Measures {
            float menuTop, pauseBottom, boardY, boardScale;
        } m{s.ScreenPositionOf(*menu).y / height, 1 - s.ScreenPositionOf(*pause).y / height,
            camera.WorldToScreen(board->GetWorldPosition()).y / camera.GetWorldPixelsPerUnit(),
            board->GetLocalScale().x};
        // The menu button opens the side menu where it is drawn.
        s.TapNode(*menu);
        s.Advance(0.5);
        EXPECT_TRUE(s.Parts().GetNavScreenManager().GetSideMenuManager().isShown);
        return m;
    };
    const auto design = sizesOf(1080, 1920);
    const auto tall = sizesOf(1080, 2400);
    // The header's button and the button bar keep their distance from the window's edges ...
    EXPECT_NEAR(tall.menuTop * 2400, design.menuTop * 1920, 2.0f);
    EXPECT_NEAR(tall.pauseBottom * 2400, design.pauseBottom * 1920, 2.0f);
    // ... and the board keeps its size, centred between them (the window's middle).
    EXPECT_FLOAT_EQ(tall.boardScale, design.boardScale);
    EXPECT_NEAR(tall.boardY - 2400 / 80.0f / 2, design.boardY - 1920 / 80.0f / 2, 0.01f);
}

// The desktop window dragged to other shapes, landscape too: the scene
// still reaches every edge, nothing laid out is cut off, and a touch in the
// margin lands on the dimmer drawn there.
TEST_F(ScreenShapesTest, AResizedWindowIsStillFilled) {
    ScreenCase pause = MainScreens()[4];
    Scenario s(Options(pause, 1080, 2400));
    ASSERT_TRUE(s.RunUntil([&] { return pause.isShown(s.GetGame()); }, 12));
    Engine::Camera& camera = s.GetEngine().GetScene().GetCamera();
    for (const auto& [width, height] : {std::pair{1200, 1600}, std::pair{1600, 900}, std::pair{540, 1400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        camera.SetWindowSize(width, height);
        s.GetEngine().GetInput().SetWindowSize(width, height);
        s.Frames(2);
        const std::vector<std::string> barred = Shoot(s, "pause_resized");
        EXPECT_TRUE(barred.empty()) << testing::PrintToString(barred);
        // The header and the button bar are inside the window.
        for (const char* name : {NavScreen::NavScreenManager::MENU_BUTTON_NAME, "DashButtonPause"}) {
            const Engine::Vec2 p = s.ScreenPositionOf(*s.Find(name));
            EXPECT_TRUE(p.x > 0 && p.x < width && p.y > 0 && p.y < height) << name;
        }
        // A tap at the window's very left edge hits the dimmer.
        const Engine::SceneNode* hit = s.GetEngine().GetScene().HitTest({1, height / 2.0f});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetName(), "Background");
        EXPECT_EQ(hit->GetParent(), s.Parts().GetDialogsScreenManager().GetRootNode());
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
