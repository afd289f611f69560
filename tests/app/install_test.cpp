#include "harness/temp_dir.h"
// `cmake --install` lays the game out as a desktop expects it: the program,
// its content where the program looks for it, a desktop entry and its icon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto read32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {read32(16), read32(20)};
}

TEST(InstallTest, TheGameItsContentItsDesktopEntryAndItsIcon) {
    const fs::path buildDir = fs::path(VANDELORP_EXE).parent_path().parent_path();
    const fs::path prefix = Vandelorp::Testing::FreshTempDir("vandelorp_install_", false);
    const std::string command =
        "cmake --install '" + buildDir.string() + "' --prefix '" + prefix.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_TRUE(fs::exists(prefix / "bin" / "vandelorp"));
    // The program looks for its content at <prefix>/share/vandelorp/assets.
    EXPECT_TRUE(fs::exists(prefix / "share" / "vandelorp" / "assets" / "LevelsConfig" / "first-levels.json"));
    EXPECT_TRUE(fs::exists(prefix / "share" / "vandelorp" / "assets" / "UI" / "shell.png"));

    const std::string entry = ReadFile(prefix / "share" / "applications" / "vandelorp.desktop");
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=Vandelorp", "Exec=vandelorp",
                             "Icon=vandelorp", "Categories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;

    const std::string icon = ReadFile(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "vandelorp.png");
    EXPECT_EQ(PngSize(icon), (std::pair<int, int>{256, 256}));
    fs::remove_all(prefix);
}

}  // namespace
