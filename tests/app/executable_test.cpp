// The game executable as a person or a script runs it.
#include "engine/asset_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <set>
#include <string>

namespace {
int RunGame(const std::string& args) {
    const std::string command = std::string(VANDELORP_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ExecutableTest, HeadlessScreenshotIsAPortraitPictureOfARealFrame) {
    const auto dir = std::filesystem::temp_directory_path() / "vandelorp_exe_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto png = dir / "out.png";
    ASSERT_EQ(RunGame("--headless --data-dir " + (dir / "data").string() + " --seed 1 --screenshot " + png.string() +
                  " --at 4"),
              0);

    Vandelorp::Engine::AssetCatalogue catalogue(dir, 1);
    auto image = catalogue.LoadImage("out.png");
    ASSERT_TRUE(image.isOk) << image.error;
    SDL_Surface* s = image.value.get();
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // A drawn frame has many colours (tiles, icons, text), not one flat fill.
    std::set<std::uint32_t> colours;
    const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7) {
            const std::uint8_t* p = pixels + y * s->pitch + x * 4;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "sdata" / "state.json")) << "the player record was written";
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, BadOptionsExitWithStatusTwo) {
    EXPECT_EQ(RunGame("--no-such-option"), 2);
    EXPECT_EQ(RunGame("--seed banana"), 2);
    EXPECT_EQ(RunGame("--screenshot x.png --at never"), 2);
    EXPECT_EQ(RunGame("--headless --balance 9-3"), 2);
    EXPECT_EQ(RunGame("--headless --balance 1-2 --runs 0"), 2);
    EXPECT_EQ(RunGame("--help"), 0);
}

TEST(ExecutableTest, AMalformedSettingsFileIsNotFatal) {
    const auto dir = std::filesystem::temp_directory_path() / "vandelorp_exe_settings_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "settings.json") << "{ this is not json"; }
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.string() + " --frames 30"), 0);
    std::filesystem::remove_all(dir);
}

// A picture that cannot be written is a failure: status 1, and no empty or
// partial file is left where the picture should be.
TEST(ExecutableTest, AScreenshotThatCannotBeWrittenExitsOneAndLeavesNoPicture) {
    const auto dir = std::filesystem::temp_directory_path() / "vandelorp_exe_screenshot_fails";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string common = "--headless --data-dir " + (dir / "data").string() + " --seed 1 --at 1 --screenshot ";
    // A full device.
    EXPECT_EQ(RunGame(common + "/dev/full"), 1);
    // A file on a disk that fills up during the write (the file-size limit
    // stands in for it; the signal it raises is ignored, as writes then fail).
    const auto png = dir / "out.png";
    const std::string command = "trap '' XFSZ; ulimit -f 8; exec " + std::string(VANDELORP_EXE) + " " + common +
                                png.string() + " >/dev/null 2>&1";
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_FALSE(std::filesystem::exists(png)) << std::filesystem::file_size(png) << " bytes were left";
    std::filesystem::remove_all(dir);
}
