// Assets missing or damaged at start: each case removes, cuts short or
// garbles one file or folder of a copy of the game's assets and starts the
// whole game on it. The game must show that asset's alert and neither crash
// nor hang: start-up stops on the alert and the frames keep running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "device/alerts_manager.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;
namespace fs = std::filesystem;

namespace {

const fs::path SOURCE_ASSETS = fs::path(VANDELORP_SOURCE_DIR) / "assets";

void Remove(const fs::path& p) {
    fs::remove_all(p);
}

// Keeps the first half of the file's bytes, as an interrupted copy leaves it.
void Truncate(const fs::path& p) {
    fs::resize_file(p, fs::file_size(p) / 2);
}

void Overwrite(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The same number of bytes, none of them what was there.
void Garble(const fs::path& p) {
    std::string bytes(fs::file_size(p), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    Overwrite(p, bytes);
}

struct Case {
    const char* name;
    std::function<void(const fs::path& assets)> damage;
    const char* alert;  // none: nothing to tell, the game plays on without it
    // Without fonts the game still plays (its texts are blank); without any other named asset it stops on the alert.
    bool isStartUpStopped = true;
};

}  // namespace

TEST(AssetFaultsTest, EachDamagedAssetShowsItsAlertAndTheGameNeitherCrashesNorHangs) {
    const Case cases[] = {
        {"fonts manifest missing", [](const fs::path& a) { Remove(a / "Fonts/fonts.json"); },
         "Assets (fonts) failed to load.", false},
        {"fonts folder missing", [](const fs::path& a) { Remove(a / "Fonts"); }, "Assets (fonts) failed to load.",
         false},
        {"font file garbled", [](const fs::path& a) { Garble(a / "Fonts/Nunito-Black.ttf"); },
         "Assets (fonts) failed to load.", false},
        {"level configuration missing", [](const fs::path& a) { Remove(a / "LevelsConfig/first-levels.json"); },
         "Assets (config) failed to load."},
        {"level configuration cut short", [](const fs::path& a) { Truncate(a / "LevelsConfig/first-levels.json"); },
         "Assets (config) failed to load."},
        {"surprise icons missing", [](const fs::path& a) { Remove(a / "IconSetAtlases/iconset-surprise.png"); },
         "Assets (surprise) failed to load."},
        {"surprise index garbled", [](const fs::path& a) { Garble(a / "IconSetAtlases/iconset-surprise.json"); },
         "Assets (surprise) failed to load."},
        {"a language table cut short", [](const fs::path& a) { Truncate(a / "Languages/de.json"); },
         "Assets (languages) failed to load."},
        {"languages folder missing", [](const fs::path& a) { Remove(a / "Languages"); },
         "Assets (languages) failed to load."},
        {"first icon set picture cut short", [](const fs::path& a) { Truncate(a / "IconSetAtlases/iconset-1.png"); },
         "Assets (icon set) failed to load."},
        {"first icon set index with text coordinates",
         [](const fs::path& a) {
             Overwrite(a / "IconSetAtlases/iconset-1.json",
                       R"({"icon-1-1": {"x": "2", "y": "2", "w": "128", "h": "128"}})");
         },
         "Assets (icon set) failed to load."},
        {"first icon set index with overflowing rectangles",
         [](const fs::path& a) {
             std::string text = "{";
             for (int i = 1; i <= 40; ++i)
                 text += std::string(i > 1 ? "," : "") + "\"icon-1-" + std::to_string(i) +
                         R"(": {"x": 2147483647, "y": 2, "w": 2147483647, "h": 128})";
             Overwrite(a / "IconSetAtlases/iconset-1.json", text + "}");
         },
         "Assets (icon set) failed to load."},
        {"first wallpaper garbled", [](const fs::path& a) { Garble(a / "Wallpapers/0.bytes"); },
         "Wallpaper asset failed to load."},
        {"first wallpaper missing", [](const fs::path& a) { Remove(a / "Wallpapers/0.bytes"); },
         "Wallpaper asset failed to load."},
        {"game screen artwork missing", [](const fs::path& a) { Remove(a / "GameScreen/game-screen.png"); },
         "Assets (game screen) failed to load."},
        {"tile atlas index garbled", [](const fs::path& a) { Garble(a / "Tiles/tiles.json"); },
         "Assets (game screen) failed to load."},
        {"effects picture cut short", [](const fs::path& a) { Truncate(a / "Tiles/effects.png"); },
         "Assets (game screen) failed to load."},
        {"tile atlas index with text coordinates",
         [](const fs::path& a) {
             Overwrite(a / "Tiles/tiles.json", R"({"tile-bg": {"x": "0", "y": 0, "w": 8, "h": 8}})");
         },
         "Assets (game screen) failed to load."},
        {"game screen index garbled", [](const fs::path& a) { Garble(a / "GameScreen/game-screen.json"); },
         "Assets (game screen) failed to load."},
        // The bonus rooms are part of the game screen.
        {"rooms index garbled", [](const fs::path& a) { Garble(a / "Rooms/rooms.json"); },
         "Assets (game screen) failed to load."},
        // Artwork and sounds the game can do without.
        {"shell index garbled", [](const fs::path& a) { Garble(a / "UI/shell.json"); }, nullptr, false},
        {"sounds missing", [](const fs::path& a) { Remove(a / "Sounds"); }, nullptr, false},
    };

    const fs::path assets = Vandelorp::Testing::FreshTempDir("vandelorp-assets-", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(assets);
        fs::copy(SOURCE_ASSETS, assets, fs::copy_options::recursive);
        c.damage(assets);

        ScenarioOptions options;
        options.assetsDir = assets;
        Scenario s(options);
        if (!c.alert) {
            EXPECT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 30));
            s.Advance(5);
            EXPECT_TRUE(s.GetShownAlerts().empty());
            continue;
        }
        const auto timesShown = [&] {
            return std::count_if(s.GetShownAlerts().begin(), s.GetShownAlerts().end(),
                                 [&](const Device::Alert& a) { return a.message == c.alert; });
        };
        EXPECT_TRUE(s.RunUntil([&] { return timesShown() > 0; }, 30)) << "no alert \"" << c.alert << "\"";
        // The frames keep running on the alert; a stopped start-up opens no broken game screen.
        s.Advance(5);
        EXPECT_EQ(timesShown(), 1) << "the player is told once";
        EXPECT_EQ(s.GetGame().IsGameScreenStarted(), !c.isStartUpStopped);
        for (const Device::Alert& a : s.GetShownAlerts()) {
            EXPECT_EQ(a.title, std::optional<std::string>("Error")) << a.message;
            EXPECT_EQ(a.buttonTitle, std::optional<std::string>("OK")) << a.message;
        }
    }
    fs::remove_all(assets);
}
