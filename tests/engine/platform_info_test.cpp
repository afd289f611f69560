/*
 * Checks how the platform layer finds the assets folder and the user's data folder, and what it
 * answers when a display's resolution can't be read. The folder tests build throwaway directory
 * trees and remove them at the end. Tests that depend on environment variables set them through a
 * scope guard, because the environment is shared by the whole process and a leftover value would
 * reach later tests.
 */
#include "engine/platform_info.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "harness/temp_dir.h"

using namespace Vandelorp::Engine;
namespace fs = std::filesystem;

namespace {
// Sets an environment variable for the scope of a test, then puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable is overwritten, since the pointer
    // from SDL_getenv may not survive that.
    ScopedEnv(const char* name, const std::string& value) : key(name) {
        if (const char* old = SDL_getenv(name)) saved = old;
        SDL_setenv(name, value.c_str(), 1);
    }
    // A variable that wasn't set before is removed rather than set to an empty string, which is a
    // different state.
    ~ScopedEnv() {
        if (saved)
            SDL_setenv(key, saved->c_str(), 1);
        else
            unsetenv(key);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a literal does.
    const char* key;
    std::optional<std::string> saved;
};
}  // namespace

TEST(PlatformInfoTest, AssetsRootIsFoundInTheDocumentedOrder) {
    const fs::path base = Vandelorp::Testing::FreshTempDir("vandelorp_roots_", false);
    // `install` has assets both beside and inside its bin folder, which shows which one wins;
    // `solo` has them only inside. "missing" and "nowhere" are left out on purpose.
    for (const char* dir :
         {"explicit", "env", "install/assets", "install/bin/assets", "solo/bin/assets", "source/assets"})
        fs::create_directories(base / dir);
    const fs::path exeDir = base / "install" / "bin";
    const std::string missing = (base / "missing").string();

    struct Case {
        const char* name;
        AssetsRootCandidates candidates;
        fs::path expected;  // empty: an error is expected
    };
    // Candidates are listed as explicit path, environment path, executable's folder and source
    // tree. Later ones are often filled in too, so that a wrong order would find them instead.
    const std::vector<Case> cases = {
        {"explicit first",
         {(base / "explicit").string(), (base / "env").string(), exeDir, base / "source/assets"},
         base / "explicit"},
        {"a wrong explicit path is an error, not a guess", {missing, (base / "env").string(), exeDir, {}}, {}},
        {"then the environment", {"", (base / "env").string(), exeDir, base / "source/assets"}, base / "env"},
        {"a wrong environment path is an error", {"", missing, exeDir, {}}, {}},
        {"then next to the executable's folder", {"", "", exeDir, base / "source/assets"}, base / "install/assets"},
        {"then inside it", {"", "", base / "solo" / "bin", base / "source/assets"}, base / "solo/bin/assets"},
        {"then the source tree", {"", "", base / "nowhere", base / "source/assets"}, base / "source/assets"},
        {"nothing", {"", "", base / "nowhere", {}}, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const fs::path found = PlatformInfo::FindAssetsRoot(c.candidates, &error);
        if (c.expected.empty()) {
            EXPECT_TRUE(found.empty()) << c.name << ": " << found;
            EXPECT_FALSE(error.empty()) << c.name;
        } else {
            // Both sides are normalised, so a result spelled with ".." or through a symbolic link
            // still matches.
            EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(c.expected)) << c.name << ": " << error;
        }
    }
    fs::remove_all(base);
}

TEST(PlatformInfoTest, ThisBuildFindsTheSourceTreesAssets) {
    // The developer build knows the source tree; the environment variable overrides it.
    const AssetsRootCandidates candidates = PlatformInfo::GetAssetsRootCandidates("");
    EXPECT_EQ(candidates.sourceTreeAssetsDir, fs::path(VANDELORP_SOURCE_DIR) / "assets");
    EXPECT_FALSE(candidates.executableDir.empty());
    // The source tree's assets exist, yet the bad override must fail rather than fall back to
    // them, and the error must name the variable to correct.
    ScopedEnv env(PlatformInfo::ASSETS_DIR_VARIABLE, "/nonexistent/vandelorp-assets");
    std::string error;
    EXPECT_TRUE(PlatformInfo::FindAssetsRoot("", &error).empty());
    EXPECT_NE(error.find("VANDELORP_ASSETS_DIR"), std::string::npos) << error;
}

TEST(PlatformInfoTest, DataDirIsTheUsersPrefPath) {
    const fs::path home = Vandelorp::Testing::FreshTempDir("vandelorp_home_");
    fs::create_directories(home);
    {
        // The inner block restores the variable before the folder it points to is deleted.
        ScopedEnv env("XDG_DATA_HOME", home.string());
        std::string error;
        const fs::path dir = PlatformInfo::GetDefaultDataDir(&error);
        EXPECT_EQ(fs::weakly_canonical(dir), fs::weakly_canonical(home / "Vandelorp" / "vandelorp")) << error;
        // The test made only `home`, so the two levels below it were created by the call.
        EXPECT_TRUE(fs::is_directory(dir));
    }
    fs::remove_all(home);
}

TEST(PlatformInfoTest, DpiFallsBackWhenTheDisplayCannotSay) {
    // No video subsystem here (as in the headless game): the query fails.
    EXPECT_FALSE(PlatformInfo::QueryDisplayDpi(0).has_value());
    EXPECT_EQ(PlatformInfo::GetDisplayDpi(0, 123.0f), 123.0f);
    // There is no display 99, and no fallback is passed, so the default applies.
    EXPECT_EQ(PlatformInfo::GetDisplayDpi(99), PlatformInfo::DEFAULT_DPI);
    EXPECT_EQ(PlatformInfo::GetPlatformName(), "Linux");
}
