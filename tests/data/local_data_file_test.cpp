/*
 * Exercises saving and loading a LocalData record on a real folder, including damaged files,
 * failed writes, overlapping saves and leftovers of a crash. A save turns the previous state.json
 * into state.json.bak, and a load falls back to that backup when the main file is missing or
 * unusable, moving an unusable file to a ".corrupt-<time>" name. The fixture supplies the folder
 * and a fixed clock, which makes those names predictable. Tests call Load before Save on a file
 * object, and tell records apart by levelIndex alone.
 */
#include "data/local_data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/helper.h"
#include "core/log.h"
#include "harness/file_writes_fail.h"
#include "harness/temp_dir.h"

using Vandelorp::Data::LocalData;
using Vandelorp::Data::LocalDataFile;
using Vandelorp::Testing::FileWritesFail;
using Vandelorp::Utils::Helper;
using Vandelorp::Utils::Log;
namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that can't be opened, so missing and empty look alike to
// callers. Binary mode keeps the bytes exact for comparisons.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any existing content. The temporary stream closes at the end of the statement, so the
// text is on file when this returns. The folder has to exist already.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class LocalDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Vandelorp::Testing::FreshTempDir("vandelorp_local_data_file_", false);
        // The lambda reads `now` through the fixture on every call, so TearDown has to unset it
        // before the fixture is destroyed.
        Helper::SetUnixTimeSource([this] { return now; });
        Log::SetQuiet(true);
    }
    // gtest runs this even after a failed ASSERT in the test body, so the process-wide clock and
    // log settings don't leak into the next test.
    void TearDown() override {
        Helper::SetUnixTimeSource(nullptr);
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }

    static LocalData AtLevel(int levelIndex) {
        LocalData record;
        record.levelIndex = levelIndex;
        return record;
    }
    // Saves records at the given levels through one file object, as one run of the game does.
    void SaveLevels(std::initializer_list<int> levels) {
        // A failed ASSERT in here leaves only this helper, not the calling test. After it, the
        // last level is in state.json and the one before in the backup.
        LocalDataFile file(dir.string());
        file.Load();
        for (int level : levels) {
            std::string error;
            ASSERT_TRUE(file.Save(AtLevel(level), &error)) << error;
        }
    }
    // Matches ".tmp" anywhere in the name, which catches the work files of both the state file and
    // the backup. The folder must exist, or the iterator throws.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so sorting lets tests compare against a fixed list;
        // "state.json.bak..." comes before "state.json.corrupt...".
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::int64_t now = 1'700'000'000;
};

TEST_F(LocalDataFileTest, MissingFolderIsCreatedAndHoldsNoRecord) {
    LocalDataFile file(dir.string());
    auto result = file.Load();
    EXPECT_FALSE(result.record);
    EXPECT_EQ(result.source, LocalDataFile::LoadSource::NONE);
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(LocalDataFileTest, EachSaveKeepsThePreviousOneAsBackup) {
    // Save 1 writes the state file, save 2 moves 1 to the backup, and save 3 replaces that with 2,
    // leaving 3 and 2.
    SaveLevels({1, 2, 3});
    std::string error;
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 3);
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json.bak"), &error)->levelIndex, 2);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << "no work file is left behind";

    LocalDataFile again(dir.string());
    auto result = again.Load();
    ASSERT_TRUE(result.record);
    EXPECT_EQ(result.source, LocalDataFile::LoadSource::STATE_FILE);
    EXPECT_EQ(result.record->levelIndex, 3);
}

TEST_F(LocalDataFileTest, DamagedStateFileIsKeptAsideAndTheBackupLoaded) {
    SaveLevels({11, 12});
    // A record cut off in the middle of a key, so it can't be parsed although its level is
    // readable.
    const std::string damaged = "{\"levelIndex\": 12, \"hintCo";
    WriteText(dir / "state.json", damaged);

    LocalDataFile file(dir.string());
    auto result = file.Load();
    ASSERT_TRUE(result.record);
    EXPECT_EQ(result.source, LocalDataFile::LoadSource::BACKUP_FILE);
    EXPECT_EQ(result.record->levelIndex, 11);
    EXPECT_EQ(CorruptFiles(), std::vector<std::string>{"state.json.corrupt-1700000000"});
    EXPECT_EQ(ReadText(dir / "state.json.corrupt-1700000000"), damaged);
    EXPECT_FALSE(fs::exists(dir / "state.json"));

    // The next save writes a new state file and leaves the good backup in place.
    std::string error;
    ASSERT_TRUE(file.Save(AtLevel(13), &error)) << error;
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 13);
    // With the damaged file moved away, there is no state file to turn into a backup, so level 11
    // survives.
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json.bak"), &error)->levelIndex, 11);
}

TEST_F(LocalDataFileTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    // The clock stands still, so the names collide: the plain name and "-1" are taken, and the
    // third copy must get "-2".
    SaveLevels({1, 2});
    WriteText(dir / "state.json.corrupt-1700000000", "first");
    WriteText(dir / "state.json.corrupt-1700000000-1", "second");
    WriteText(dir / "state.json", "third");
    LocalDataFile file(dir.string());
    EXPECT_TRUE(file.Load().record);
    EXPECT_EQ(ReadText(dir / "state.json.corrupt-1700000000"), "first");
    EXPECT_EQ(ReadText(dir / "state.json.corrupt-1700000000-1"), "second");
    EXPECT_EQ(ReadText(dir / "state.json.corrupt-1700000000-2"), "third");
}

TEST_F(LocalDataFileTest, BothFilesDamagedGivesNoRecordAndKeepsBoth) {
    fs::create_directories(dir);
    // Valid JSON that isn't an object counts as damage just like a file of zero bytes.
    WriteText(dir / "state.json", "[1]");
    WriteText(dir / "state.json.bak", "");
    LocalDataFile file(dir.string());
    auto result = file.Load();
    EXPECT_FALSE(result.record);
    EXPECT_EQ(CorruptFiles(),
              (std::vector<std::string>{"state.json.bak.corrupt-1700000000", "state.json.corrupt-1700000000"}));
}

TEST_F(LocalDataFileTest, MissingStateFileFallsBackToTheBackup) {
    SaveLevels({4, 5});
    fs::remove(dir / "state.json");
    LocalDataFile file(dir.string());
    auto result = file.Load();
    ASSERT_TRUE(result.record);
    EXPECT_EQ(result.source, LocalDataFile::LoadSource::BACKUP_FILE);
    EXPECT_EQ(result.record->levelIndex, 4);
}

TEST_F(LocalDataFileTest, FailedWriteLeavesTheOldFilesAndTheNextSaveTriesAgain) {
    SaveLevels({7, 8});
    const std::string before = ReadText(dir / "state.json");
    const std::string backupBefore = ReadText(dir / "state.json.bak");
    LocalDataFile file(dir.string());
    // Loading first lets this object accept the existing state file as its own; the last test of
    // this kind below shows what happens to an unchecked one.
    ASSERT_TRUE(file.Load().record);
    std::string error;
    {
        // Every write fails, as on a full disk (even for root).
        FileWritesFail failing;
        // If the guard weren't active, Save would succeed and the next check would blame the wrong
        // thing.
        ASSERT_TRUE(failing.IsActive());
        EXPECT_FALSE(file.Save(AtLevel(9), &error));
    }
    EXPECT_NE(error.find("state.json"), std::string::npos) << error;
    EXPECT_EQ(ReadText(dir / "state.json"), before);
    EXPECT_EQ(ReadText(dir / "state.json.bak"), backupBefore);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << "the failed work file is removed";

    // The same object must recover once writes work again. Level 8, still in state.json, then
    // becomes the backup byte for byte.
    ASSERT_TRUE(file.Save(AtLevel(9), &error)) << error;
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 9);
    EXPECT_EQ(ReadText(dir / "state.json.bak"), before);
}

TEST_F(LocalDataFileTest, AStateFileThatAppearedUncheckedIsKeptAsideBeforeSaving) {
    // The load finds nothing, and the file appears afterwards. Save must not take it for the
    // previous record, so it is set aside and no backup arises from it.
    LocalDataFile file(dir.string());
    EXPECT_FALSE(file.Load().record);
    WriteText(dir / "state.json", "not ours");
    std::string error;
    ASSERT_TRUE(file.Save(AtLevel(2), &error)) << error;
    EXPECT_EQ(ReadText(dir / "state.json.corrupt-1700000000"), "not ours");
    EXPECT_FALSE(fs::exists(dir / "state.json.bak"));
}

}  // namespace

namespace {

// Runs `work` on a thread and waits at most `seconds` for it. A thread stuck
// in open() or read() on a FIFO is freed by opening the FIFO for writing and
// closing it again (the reader then sees its end), so a fault fails the test
// instead of hanging it. True when `work` finished in time.
bool FinishesWithin(double seconds, const std::function<void()>& work, const fs::path& fifo) {
    std::atomic<bool> isDone{false};
    std::thread worker([&] {
        work();
        isDone = true;
    });
    // The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!isDone && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Taken before the loop below, because a worker freed by it also sets isDone and would
    // otherwise look punctual.
    const bool isInTime = isDone;
    while (!isDone) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader has it open, so
        // this thread can't get stuck itself. The loop repeats because the worker may open it
        // again.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The work uses references into the caller's stack, so the thread has to end before this
    // returns.
    worker.join();
    return isInTime;
}

}  // namespace

// Something other than a plain file where the record should be: it is never
// waited on, it is kept aside like a damaged file, and the previous save is
// loaded from the backup.
TEST_F(LocalDataFileTest, AStateFileThatIsNoPlainFileIsKeptAsideAndTheBackupLoaded) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO for reading blocks until a writer comes, /dev/zero has no end, and a folder
    // with something inside can't be deleted by a plain remove.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts over for each kind, so files set aside in the previous round don't affect this
        // one.
        fs::remove_all(dir);
        SaveLevels({20, 21});
        // mkfifo and create_symlink fail if the name is taken, so the regular file goes first.
        // Level 20 remains in the backup.
        fs::remove(dir / "state.json");
        c.make(dir / "state.json");
        LocalDataFile file(dir.string());
        // Lives outside the lambda, which fills it on the worker thread; reading it is fine once
        // FinishesWithin has joined that thread.
        LocalDataFile::LoadResult result;
        const auto load = [&] { result = file.Load(); };
        ASSERT_TRUE(FinishesWithin(5, load, dir / "state.json")) << "the load waited on it";
        ASSERT_TRUE(result.record);
        EXPECT_EQ(result.source, LocalDataFile::LoadSource::BACKUP_FILE);
        EXPECT_EQ(result.record->levelIndex, 20);
        std::string error;
        ASSERT_TRUE(file.Save(AtLevel(22), &error)) << error;
        // symlink_status doesn't follow links, so a leftover link to some regular file would not
        // pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "state.json")));
        EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 22);
    }
}

// A link planted under a work file's old fixed name (state.json.tmp) is never
// written through: the file it points to keeps its contents.
TEST_F(LocalDataFileTest, ALinkWhereAWorkFileWasNamedIsNeverWrittenThrough) {
    SaveLevels({1});
    // Sits beside the test folder rather than in it, so TearDown doesn't remove it and the test
    // does so itself.
    const fs::path victim = dir.string() + "-victim";
    WriteText(victim, "someone else's file");
    fs::create_symlink(victim, dir / "state.json.tmp");
    fs::create_symlink(victim, dir / "state.json.bak.tmp");
    LocalDataFile file(dir.string());
    ASSERT_TRUE(file.Load().record);
    std::string error;
    // Two saves write both the state file and the backup twice, giving either planted link a
    // chance to be followed. They end at 3 and 2.
    for (int level : {2, 3}) ASSERT_TRUE(file.Save(AtLevel(level), &error)) << error;
    EXPECT_EQ(ReadText(victim), "someone else's file");
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 3);
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json.bak"), &error)->levelIndex, 2);
    fs::remove(victim);
}

// Saves that overlap (two copies of the game, or two saves at once) each use
// a work file of their own: a reader only ever sees one whole record.
TEST_F(LocalDataFileTest, OverlappingSavesNeverLeaveATornStateFile) {
    // Puts a whole record in place before the reader starts.
    SaveLevels({0});
    std::atomic<bool> isSaving{true};
    // Every thread gets its own file object, as separate copies of the game would. The level
    // ranges, such as 1000 to 1299, don't overlap.
    auto saver = [&](int first) {
        LocalDataFile file(dir.string());
        file.Load();
        for (int i = 0; i < 300; ++i) {
            std::string error;
            EXPECT_TRUE(file.Save(AtLevel(first + i), &error)) << error;
        }
    };
    int reads = 0, torn = 0;
    std::thread reader([&] {
        while (isSaving) {
            const std::string text = ReadText(dir / "state.json");
            std::string error;
            ++reads;
            // Empty text is skipped because ReadText also returns it for a missing file; anything
            // else must parse as a full record.
            if (!text.empty() && !LocalData::FromJsonText(text, &error)) ++torn;
        }
    });
    std::thread a(saver, 1000), b(saver, 2000), c(saver, 3000);
    a.join();
    b.join();
    c.join();
    // Cleared after the savers have ended, so the reader covers their whole run. The plain
    // counters are read only after its join.
    isSaving = false;
    reader.join();
    // Without any reads, a count of zero torn records would prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

// Work files of saves that a crash cut short are removed at the next start;
// one of a process that still runs is left alone.
TEST_F(LocalDataFileTest, WorkFilesOfEndedProcessesAreRemovedAtStart) {
    SaveLevels({5});
    // The first number in the name is the process id. Using this test's own id makes the file
    // belong to a running process.
    const std::string live = "state.json.tmp-" + std::to_string(::getpid()) + "-0-00000000";
    // The id is far above those Linux hands out, so no such process runs. The content is an
    // unfinished record with level 9, which must not be loaded in place of level 5.
    for (const char* name : {"state.json.tmp-2147483646-3-1a2b3c4d", "state.json.bak.tmp-2147483646-4-1a2b3c4d"})
        WriteText(dir / name, "{\"levelIndex\": 9");
    WriteText(dir / live, "in progress");
    LocalDataFile file(dir.string());
    EXPECT_EQ(file.Load().record->levelIndex, 5);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{live});
}
