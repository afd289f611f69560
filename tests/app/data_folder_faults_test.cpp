// A data folder that stops taking writes during play (a full disk, a folder
// made read-only): the game goes on, says so once, and the record is written
// again as soon as the folder takes writes, so a restart loses nothing. And a
// data folder holding what it should not (a FIFO or a link where a file
// belongs, a huge file), or in use by another copy of the game.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>

#include "app/game.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "devtools/autoplay_bot.h"
#include "devtools/game_dev_tools.h"
#include "harness/file_writes_fail.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"

using namespace Vandelorp;
using Testing::FileWritesFail;
using Testing::Scenario;
using Testing::ScenarioOptions;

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
    const Data::DataManager& d = Parts(game).GetDataManager();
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
    const std::filesystem::path dataDir = Vandelorp::Testing::FreshTempDir("vandelorp-faults-", false);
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
        EXPECT_EQ(DevTools::GameDevTools::Of(game)->GetAutoplayBot()->GetStats().levels, 2)
            << "the game went on through the failure";
        EXPECT_TRUE(DevTools::GameDevTools::Of(game)->GetAutoplayBot()->IsSucceeded());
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

// ---- files that are not what they should be, and a second copy of the game ----

namespace {

namespace fs = std::filesystem;

// A file's bytes; nothing for what is not a regular file (a FIFO would block the test).
std::string FileText(const fs::path& path) {
    if (!fs::is_regular_file(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry under a folder: its kind, and a regular file's bytes and change time.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::path relative = fs::relative(entry.path(), dir);
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::string& value = entries[relative.string()];
        if (S_ISREG(st.st_mode))
            value = "file " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                    FileText(entry.path());
        else
            value = "kind " + std::to_string(st.st_mode & S_IFMT);
    }
    return entries;
}

// Runs the game's executable, its output kept in `output`; the exit status,
// or 124 when it did not end within `seconds`.
int RunGame(const std::string& args, const fs::path& output, int seconds = 60) {
    const std::string command = "timeout -k 5 " + std::to_string(seconds) + " " + std::string(VANDELORP_EXE) + " " +
                                args + " >" + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json Parsed(const fs::path& path) {
    return nlohmann::json::parse(FileText(path), nullptr, false);
}

// A field of a file's JSON object, or null.
nlohmann::json Field(const fs::path& path, const char* key) {
    const nlohmann::json object = Parsed(path);
    return object.is_object() && object.contains(key) ? object[key] : nlohmann::json();
}

class FolderFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = Vandelorp::Testing::FreshTempDir("vandelorp_folder_faults_", false);
        dataDir = base / "data";
        fs::create_directories(dataDir / "sdata");
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base, dataDir;
};

}  // namespace

// One copy of the game per data folder. A second one on a folder in use says
// so in the player's language and ends (status 1 headless), and writes not a
// byte into the folder; the first one plays on.
TEST_F(FolderFaultsTest, ASecondCopyOnAFolderInUseSaysSoAndTouchesNothing) {
    ScenarioOptions options;
    options.dataDir = dataDir;
    options.state = {{"levelIndex", 6}, {"isTutorialDone", true}, {"langCode", "de"}};
    Scenario first(options);
    ASSERT_TRUE(first.RunUntil([&] { return first.GetGame().IsGameScreenStarted(); }, 30));
    const std::string record = FileText(dataDir / "sdata" / "state.json");
    const auto before = Snapshot(dataDir);

    EXPECT_EQ(RunGame("--headless --data-dir " + dataDir.string() + " --frames 600", base / "second.txt"), 1);
    EXPECT_NE(FileText(base / "second.txt").find("in use by another copy"), std::string::npos)
        << FileText(base / "second.txt");
    {
        ScenarioOptions again;  // no settings or record of its own to write
        again.dataDir = dataDir;
        Scenario second(again);
        App::Game& game = second.GetGame();
        EXPECT_TRUE(game.IsDataFolderInUse());
        const nlohmann::json german = Parsed(fs::path(VANDELORP_SOURCE_DIR) / "assets/Languages/de.json");
        ASSERT_EQ(second.GetShownAlerts().size(), 1u);
        EXPECT_EQ(second.GetShownAlerts()[0].message, german.at(App::Game::DATA_FOLDER_IN_USE_KEY));
        EXPECT_TRUE(game.IsFinished()) << "headless nobody closes the alert";
        EXPECT_EQ(game.GetExitCode(), 1);
        second.Advance(2);
    }
    EXPECT_EQ(FileText(dataDir / "sdata" / "state.json"), record) << "the record, byte for byte";
    EXPECT_EQ(Snapshot(dataDir), before) << "no file of the folder was written";

    // The first copy still holds the folder and saves as before.
    first.Parts().GetDataManager().AddToHintCount(1);
    EXPECT_TRUE(first.Parts().GetDataManager().SaveLocalData());
    first.Parts().GetDataManager().FlushSaves();  // written by the background writer
    EXPECT_EQ(Field(dataDir / "sdata" / "state.json", "hintCount"), 6);
}

// The folder is free again as soon as the copy that held it ends.
TEST_F(FolderFaultsTest, TheFolderIsFreeOnceTheCopyHoldingItHasEnded) {
    {
        ScenarioOptions options;
        options.dataDir = dataDir;
        Scenario first(options);
        first.Advance(1);
    }
    EXPECT_EQ(RunGame("--headless --data-dir " + dataDir.string() + " --frames 300", base / "next.txt"), 0)
        << FileText(base / "next.txt");
}

// Something other than a plain file (a FIFO, a link, a huge file) where the
// game reads or writes one of its files: the game starts and plays without
// waiting on it, never writes through a link, and the record comes out whole.
TEST_F(FolderFaultsTest, FilesThatAreNotPlainFilesNeitherHangTheGameNorAreWrittenThrough) {
    const fs::path victim = base / "victim.txt";
    // A loopback port whose connections the system takes and nobody answers.
    struct Listener {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int port = 0;
        Listener() {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof address;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd, 16) == 0 &&
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
                port = ntohs(address.sin_port);
        }
        ~Listener() { ::close(fd); }
    } listener;
    ASSERT_NE(listener.port, 0);
    auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p; };
    auto link = [&](const fs::path& p) { fs::create_symlink(victim, p); };
    auto settings = [&](const nlohmann::json& s) { std::ofstream(dataDir / "settings.json") << s.dump(); };
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void()> check;  // beyond a whole record and an untouched victim
    };
    const Case cases[] = {
        {"settings.json is a FIFO", [&] { fifo(dataDir / "settings.json"); }, nullptr},
        {"settings.json is 200 MB",
         [&] {
             std::ofstream(dataDir / "settings.json") << "{";
             fs::resize_file(dataDir / "settings.json", 200u << 20);  // sparse: no disk is used
         },
         [&] { EXPECT_NE(FileText(base / "out.txt").find("too large"), std::string::npos); }},
        {"state.json is a FIFO, the backup holds the progress",
         [&] {
             fifo(dataDir / "sdata" / "state.json");
             nlohmann::json backup = nlohmann::json(Data::LocalData().ToJson());  // a whole record
             backup["levelIndex"] = 7;
             backup["isTutorialDone"] = true;
             std::ofstream(dataDir / "sdata" / "state.json.bak") << backup.dump();
         },
         [&] { EXPECT_EQ(Field(dataDir / "sdata" / "state.json", "levelIndex"), 7); }},
        {"boardsizes.json is a FIFO", [&] { fifo(dataDir / "sdata" / "boardsizes.json"); },
         [&] {
             const nlohmann::json list = Parsed(dataDir / "sdata" / "boardsizes.json");
             EXPECT_TRUE(list.is_array() && list.size() == 100u);
         }},
        {"attribution.json is a FIFO", [&] { fifo(dataDir / "attribution.json"); },
         [&] { EXPECT_TRUE(Field(dataDir / "attribution.json", "adid").is_string()); }},
        {"events.jsonl is a FIFO", [&] { fifo(dataDir / "events.jsonl"); },
         [&] { EXPECT_TRUE(fs::is_fifo(dataDir / "events.jsonl")); }},
        {"the remote values file is a FIFO",
         [&] {
             settings({{"remoteConfig", {{"file", "remote.json"}}}});
             fifo(dataDir / "remote.json");
         },
         nullptr},
        {"the earlier edition's preferences are a FIFO",
         [&] {
             settings({{"legacyPrefsPath", (dataDir / "prefs.xml").string()}});
             fifo(dataDir / "prefs.xml");
         },
         nullptr},
        {"the certificates file is a FIFO",
         [&] {
             // A port that takes connections, so the request gets as far as its certificates.
             settings({{"cloud",
                        {{"saveHost", "https://127.0.0.1:" + std::to_string(listener.port)},
                         {"user", "u"},
                         {"password", "p"},
                         {"caFile", "ca.pem"}}}});
             fifo(dataDir / "ca.pem");
             std::ofstream(dataDir / "sdata" / "state.json") << R"({"userID": "u-1", "authP": "g"})";
         },
         nullptr},
        {"a link where the record's work file was named", [&] { link(dataDir / "sdata" / "state.json.tmp"); }, nullptr},
        {"events.jsonl is a link", [&] { link(dataDir / "events.jsonl"); }, nullptr},
        {"attribution.json is a link", [&] { link(dataDir / "attribution.json"); }, nullptr},
        {"boardsizes.json is a link", [&] { link(dataDir / "sdata" / "boardsizes.json"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir / "sdata");
        std::ofstream(victim) << "someone else's file";
        c.make();
        const int status =
            RunGame("--headless --seed 3 --data-dir " + dataDir.string() + " --frames 900", base / "out.txt", 30);
        EXPECT_EQ(status, 0) << (status == 124 ? "the game hung" : FileText(base / "out.txt"));
        EXPECT_TRUE(Parsed(dataDir / "sdata" / "state.json").is_object()) << "the record is whole";
        EXPECT_EQ(Field(dataDir / "sdata" / "state.json", "sessionCount"), 1) << "the game reached its first session";
        EXPECT_EQ(FileText(victim), "someone else's file") << "nothing is written through a link";
        if (c.check) c.check();
    }
}
