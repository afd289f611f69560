// The game executable as a person or a script runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/asset_catalogue.h"
#include "harness/temp_dir.h"

namespace {
int RunGame(const std::string& args) {
    const std::string command = std::string(VANDELORP_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// CPU seconds (user and system) the process has used: unlike the time on the
// wall it grows only while the process runs, however busy the machine is.
double CpuSeconds(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15: utime, stime
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Starts the game with `args`, its output going to `outFile`.
pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& outFile) {
    std::vector<char*> argv{const_cast<char*>(VANDELORP_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execv(VANDELORP_EXE, argv.data());
        ::_exit(127);
    }
    ::close(fd);
    return pid;
}

// Waits at most a minute on the wall clock for `condition`.
bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
}  // namespace

TEST(ExecutableTest, HeadlessScreenshotIsAPortraitPictureOfARealFrame) {
    const auto dir = Vandelorp::Testing::FreshTempDir("vandelorp_exe_test_");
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
    const auto dir = Vandelorp::Testing::FreshTempDir("vandelorp_exe_settings_test_");
    { std::ofstream(dir / "settings.json") << "{ this is not json"; }
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.string() + " --frames 30"), 0);
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, SigtermSavesTheRecordAndEndsTheGameCleanly) {
    const auto dir = Vandelorp::Testing::FreshTempDir("vandelorp_exe_sigterm_", false);
    std::filesystem::create_directories(dir / "data" / "sdata");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream(dir / "data" / "sdata" / "state.json")
        << nlohmann::json{{"isTutorialDone", true}, {"isConsentDone", true}, {"dailyRewardReceivedTime", now}};
    // Level 1 is won with a full bar; its two progress rewards land on the
    // win dialog, which nobody closes, so the record holds them and the file
    // (written by the win) does not yet.
    const pid_t pid = StartGame({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(), "--show", "win"},
                                dir / "out.txt");
    ASSERT_GT(pid, 0);
    const bool isWon = WaitFor(
        [&] { return ReadFile(dir / "data" / "events.jsonl").find("100 Percent Completed") != std::string::npos; });
    // The rewards fly for a few seconds of game time; a second of the
    // game's own CPU time is thousands of headless frames.
    const double cpuAtWin = CpuSeconds(pid);
    const bool isRunLongEnough = isWon && WaitFor([&] { return CpuSeconds(pid) >= cpuAtWin + 1.0; });
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(isWon) << ReadFile(dir / "out.txt");
    ASSERT_TRUE(isRunLongEnough);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadFile(dir / "out.txt");

    const nlohmann::json saved = nlohmann::json::parse(std::ifstream(dir / "data" / "sdata" / "state.json"));
    EXPECT_EQ(saved.value("levelIndex", -1), 1) << "the win";
    EXPECT_EQ(saved.value("hintCount", -1), 6) << "and both of its rewards";
    EXPECT_EQ(saved.value("shuffleCount", -1), 6);
    std::filesystem::remove_all(dir);
}

// A picture that cannot be written is a failure: status 1, and no empty or
// partial file is left where the picture should be.
TEST(ExecutableTest, AScreenshotThatCannotBeWrittenExitsOneAndLeavesNoPicture) {
    const auto dir = Vandelorp::Testing::FreshTempDir("vandelorp_exe_screenshot_fails_");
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
