// Kills a process that saves in a loop at random moments, 200 times, and
// checks that what loads afterwards never holds less progress than the last
// save the process reported as completed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "content/cloud_services_manager.h"
#include "core/log.h"
#include "core/random_source.h"
#include "data/data_manager.h"
#include "data/fixed_offset_time_zone.h"
#include "data/local_data_file.h"
#include "harness/temp_dir.h"

using namespace Vandelorp;
namespace fs = std::filesystem;

namespace {

// The child: starts the data layer as the game does, then wins level after
// level, saving each time and reporting every save that returned true (on
// the frame thread) or that the background writer reported done.
[[noreturn]] void SaveLoop(const std::string& dataDir, int reportFd, bool isInBackground) {
    Utils::Log::SetQuiet(true);
    CloudServices::CloudServicesManager cloud;
    cloud.Init({});
    Data::FixedOffsetTimeZone zone;
    Utils::RandomSource rng(7);
    Data::DataManager data;
    Data::DataManager::Dependencies deps;
    deps.dataDir = dataDir;
    deps.cloudServicesManager = &cloud;
    deps.localTimeZone = &zone;
    deps.randomSource = &rng;
    deps.isSavingInBackground = isInBackground;
    data.Init(deps);
    data.InitLocalAndCloudDataAsync();
    std::uint64_t reported = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        data.IncrementLevelNum();
        data.AddToHintCount(1);
        const bool isOk = data.SaveLocalData();
        if (!isInBackground && isOk) {
            const std::int32_t level = data.GetLocalData().levelIndex;
            if (::write(reportFd, &level, sizeof level) != sizeof level) break;
        }
        // A frame's worth of other work, then the writer's news, as the game polls it.
        if (isInBackground) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            data.PollSaves();
            if (data.GetLastDoneSaveSequence() != reported) {
                reported = data.GetLastDoneSaveSequence();
                const std::int32_t level = data.GetLastDoneSave()->levelIndex;
                if (::write(reportFd, &level, sizeof level) != sizeof level) break;
            }
        }
    }
    ::_exit(0);
}

class SaveCrashTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Writers, SaveCrashTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InTheBackground" : "OnTheFrameThread"; });

TEST_P(SaveCrashTest, KillingTheGameDuringSavesNeverLosesACompletedSave) {
    const char* seedText = std::getenv("VANDELORP_TEST_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(std::random_device{}());
    std::cout << "random seed " << seed << " (set VANDELORP_TEST_SEED to repeat)\n";
    std::mt19937 random(seed);

    const fs::path dir =
        Vandelorp::Testing::FreshTempDir(std::string("vandelorp_save_crash_") + (GetParam() ? "bg_" : ""), false);
    const fs::path saveDir = dir / "sdata";
    std::int32_t lastCompleted = -1;
    int killsAfterASave = 0;

    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveLoop(dir.string(), fds[1], GetParam());
        }
        ::close(fds[1]);
        std::int32_t level = 0;
        int reports = 0;
        // One round in four kills at any moment from the start (loading, the
        // first save); the others wait for a completed save so the kill lands
        // inside the loop of saves however fast this build runs.
        const bool isAnyMoment = round % 4 == 0;
        if (!isAnyMoment && ::read(fds[0], &level, sizeof level) == sizeof level) {
            ASSERT_GT(level, lastCompleted) << "round " << round << ", seed " << seed;
            lastCompleted = level;
            ++reports;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        while (::read(fds[0], &level, sizeof level) == sizeof level) {
            ASSERT_GT(level, lastCompleted) << "round " << round << ", seed " << seed;
            lastCompleted = level;
            ++reports;
        }
        ::close(fds[0]);
        if (reports > 0) ++killsAfterASave;

        if (!fs::exists(saveDir / "state.json") && lastCompleted < 0) continue;  // killed before the first save
        Data::LocalDataFile file(saveDir.string());
        Utils::Log::SetQuiet(true);
        auto loaded = file.Load();
        Utils::Log::SetQuiet(false);
        ASSERT_TRUE(loaded.record) << "round " << round << ", seed " << seed;
        // The state file itself is always complete; the backup is never needed after a kill.
        EXPECT_EQ(loaded.source, Data::LocalDataFile::LoadSource::STATE_FILE) << "round " << round;
        ASSERT_GE(loaded.record->levelIndex, lastCompleted) << "round " << round << ", seed " << seed;
        lastCompleted = loaded.record->levelIndex;  // the next child continues from here
        for (const auto& entry : fs::directory_iterator(saveDir))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    std::cout << "200 kills, " << killsAfterASave << " after at least one save; level index reached " << lastCompleted
              << "\n";
    // The kills must have hit running save loops, not only starting processes.
    EXPECT_GE(killsAfterASave, 150) << "seed " << seed;
    fs::remove_all(dir);
}

}  // namespace
