// A data folder that stops taking writes during play (a full disk, a folder
// made read-only): the game goes on, says so once, and the record is written
// again as soon as the folder takes writes, so a restart loses nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <mutex>

#include "app/game.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "game_screen/autoplay_bot.h"
#include "harness/file_writes_fail.h"
#include "harness/scenario.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;
using Testing::FileWritesFail;

namespace {

// Every message the game logs while it lives.
class LogRecorder {
public:
    LogRecorder() {
        Utils::Log::SetSink([this](Utils::Log::Level, std::string_view m) {
            std::lock_guard lock(mutex);
            messages.emplace_back(m);
        });
    }
    ~LogRecorder() { Utils::Log::SetSink(nullptr); }
    int Count(std::string_view part) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const std::string& m : messages) n += m.find(part) != std::string::npos;
        return n;
    }

private:
    std::mutex mutex;
    std::vector<std::string> messages;
};

nlohmann::json SavedState(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "sdata" / "state.json");
    return nlohmann::json::parse(in, nullptr, false);
}

struct Progress {
    int level = 0, hints = 0, shuffles = 0;
    std::int64_t sessions = 0;
    bool operator==(const Progress&) const = default;
};

Progress InMemory(App::Game& game) {
    const Data::DataManager& d = game.GetDataManager();
    return {d.GetLevelNum(), d.GetHintCount(), d.GetShuffleCount(), d.GetSessionCount()};
}

Progress OnDisk(const std::filesystem::path& dataDir) {
    const nlohmann::json s = SavedState(dataDir);
    if (!s.is_object()) return {};
    return {s.value("levelIndex", -1) + 1, s.value("hintCount", -1), s.value("shuffleCount", -1),
            s.value("sessionCount", std::int64_t{-1})};
}

}  // namespace

TEST(DataFolderFaultsTest, SavesThatFailDuringPlayWarnOnceAndTheRecordIsWrittenWhenTheFolderTakesWritesAgain) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("vandelorp-faults-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    LogRecorder logs;
    Progress played;
    {
        ScenarioOptions options;
        options.seed = 11;
        options.dataDir = dataDir;
        options.autoplayAttempts = 2;
        options.isAutoplayHints = true;  // hints and shuffles change the record too
        Scenario s(options);
        App::Game& game = s.GetGame();
        ASSERT_TRUE(s.RunUntil([&] { return game.IsGameScreenStarted(); }, 30));
        const Progress atStart = InMemory(game);
        ASSERT_EQ(OnDisk(dataDir), atStart) << "start-up saved while the folder still took writes";

        // Both attempts are played on a folder that takes no writes.
        FileWritesFail failing;
        ASSERT_TRUE(failing.IsActive());
        ASSERT_TRUE(s.RunUntil([&] { return game.IsFinished(); }, 300));
        EXPECT_EQ(game.GetAutoplayBot()->GetStats().levels, 2) << "the game went on through the failure";
        EXPECT_TRUE(game.GetAutoplayBot()->IsSucceeded());
        s.Advance(30);  // retries keep failing: still said once
        played = InMemory(game);
        EXPECT_NE(played, atStart) << "the attempts changed the record";
        EXPECT_EQ(OnDisk(dataDir), atStart) << "the file on disk stays as the last good save left it";
        EXPECT_EQ(logs.Count("SaveLocalData failed"), 1) << "every failed save fails alike: said once";
        EXPECT_TRUE(s.GetShownAlerts().empty()) << "a failed save stops no one playing";

        // The folder takes writes again: with nothing more played, the record is written within seconds.
        failing.Stop();
        ASSERT_TRUE(s.RunUntil([&] { return OnDisk(dataDir) == played; }, 15));
        EXPECT_EQ(logs.Count("SaveLocalData succeeded again"), 1);
        EXPECT_EQ(logs.Count("SaveLocalData failed"), 1);
    }
    {
        // A restart reads what was played; its own session is the only change.
        ScenarioOptions options;
        options.dataDir = dataDir;
        Scenario s(options);
        ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 30));
        Progress expected = played;
        ++expected.sessions;
        EXPECT_EQ(InMemory(s.GetGame()), expected);
    }
    std::filesystem::remove_all(dataDir);
}
