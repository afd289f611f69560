// The background writer of the state file: the newest queued record wins,
// nothing unchanged is written twice, and nothing queued is lost at the end.
#include "data/local_data_saver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/log.h"
#include "data/local_data_file.h"

using Vandelorp::Data::LocalData;
using Vandelorp::Data::LocalDataFile;
using Vandelorp::Data::LocalDataSaver;
using Vandelorp::Utils::Log;
namespace fs = std::filesystem;

namespace {

// Holds the writer at its first write until Release.
class Gate {
public:
    // The flag is set and announced before blocking, and both waits test a flag under the mutex,
    // so it does not matter which thread arrives first. The gate opens once and stays open: a Wait
    // after Release returns at once.
    void Wait() {
        std::unique_lock lock(mutex);
        isWaiting = true;
        changed.notify_all();
        changed.wait(lock, [this] { return isOpen; });
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return isWaiting; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        isOpen = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool isWaiting = false;
    bool isOpen = false;
};

class LocalDataSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep folders apart, so tests running at the same time
        // in several processes do not touch each other's files.
        dir = fs::temp_directory_path() / ("vandelorp_saver_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    static LocalData AtLevel(int levelIndex) {
        LocalData record;
        record.levelIndex = levelIndex;
        return record;
    }
    // Reads through a new LocalDataFile, so the answer comes from the disk and not from what the
    // saver's own file object remembers. The expectation on the source fails if the record came
    // from anywhere but the state file; without a record the level is -1.
    int LevelOnDisk() const {
        LocalDataFile reader(dir.string());
        auto loaded = reader.Load();
        EXPECT_EQ(loaded.source, LocalDataFile::LoadSource::STATE_FILE);
        return loaded.record ? loaded.record->levelIndex : -1;
    }
    fs::path dir;
};

TEST_F(LocalDataSaverTest, SavesQueuedFasterThanWrittenEndWithTheNewestAndSkipTheOnesBetween) {
    LocalDataFile file(dir.string());
    file.Load();
    LocalDataSaver saver(file, true);
    ASSERT_TRUE(saver.IsInBackground());
    Gate gate;
    bool isFirst = true;
    saver.SetBeforeWrite([&] {
        if (isFirst) gate.Wait();
        isFirst = false;
    });
    saver.Queue(AtLevel(1));
    gate.WaitUntilHeld();  // the writer is inside the first save
    std::uint64_t last = 0;
    // The writer is still held on level 1, so these 49 records pile up behind it and each replaces
    // the one before. After the release only level 50 is left to write: two outcomes, two writes,
    // and the second outcome carries the sequence number of the last Queue call.
    for (int level = 2; level <= 50; ++level) last = saver.Queue(AtLevel(level));
    gate.Release();
    saver.Flush();

    const auto outcomes = saver.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].record.levelIndex, 1);
    EXPECT_EQ(outcomes[1].sequence, last);
    EXPECT_EQ(outcomes[1].record.levelIndex, 50);
    EXPECT_TRUE(outcomes[1].isOk && outcomes[1].isWritten);
    EXPECT_EQ(saver.GetWriteCount(), 2u);
    EXPECT_EQ(LevelOnDisk(), 50);
}

TEST_F(LocalDataSaverTest, ARecordTheFileAlreadyHoldsIsNotWrittenAgain) {
    for (const bool isInBackground : {true, false}) {
        fs::remove_all(dir);
        LocalDataFile file(dir.string());
        file.Load();
        LocalDataSaver saver(file, isInBackground);
        // Each Queue is followed by a Flush, because in the background a waiting record could
        // otherwise be replaced by the next one and give no outcome. Levels 7, 7, 8 thus give
        // three outcomes but two writes; the middle one is ok without being written.
        saver.Queue(AtLevel(7));
        saver.Flush();
        saver.Queue(AtLevel(7));
        saver.Flush();
        saver.Queue(AtLevel(8));
        saver.Flush();
        const auto outcomes = saver.TakeOutcomes();
        ASSERT_EQ(outcomes.size(), 3u) << isInBackground;
        EXPECT_TRUE(outcomes[1].isOk);
        EXPECT_FALSE(outcomes[1].isWritten) << isInBackground;
        EXPECT_EQ(saver.GetWriteCount(), 2u) << isInBackground;
        EXPECT_EQ(LevelOnDisk(), 8);
        // The save replaced is the backup, as with saves on the frame thread.
        LocalDataFile backup(dir.string());
        EXPECT_TRUE(fs::exists(backup.GetBackupFilePath()));
    }
}

TEST_F(LocalDataSaverTest, TheEndOfTheSaverWaitsForTheQueuedRecord) {
    {
        // The file is declared before the saver and so outlives it, which the destructor needs for
        // its last write. The pause before each write makes it likely that level 4 is still queued
        // when the block ends.
        LocalDataFile file(dir.string());
        file.Load();
        LocalDataSaver saver(file, true);
        saver.SetBeforeWrite([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        saver.Queue(AtLevel(3));
        saver.Queue(AtLevel(4));
    }
    EXPECT_EQ(LevelOnDisk(), 4);
}

TEST_F(LocalDataSaverTest, AFailedWriteIsReportedAndTheSameRecordIsWrittenOnceTheFolderTakesWritesAgain) {
    LocalDataFile file(dir.string());
    file.Load();
    LocalDataSaver saver(file, true);
    // A file where the save folder should be: every write fails.
    fs::remove_all(dir);
    { std::ofstream(dir) << "x"; }
    saver.Queue(AtLevel(5));
    saver.Flush();
    auto outcomes = saver.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].isOk);
    EXPECT_FALSE(outcomes[0].error.empty());
    fs::remove(dir);
    // The same record goes in again. It must be written this time, so a failed save may not count
    // as what the file holds. Nothing in the test recreates the folder, so the save has to do that
    // too.
    saver.Queue(AtLevel(5));
    saver.Flush();
    outcomes = saver.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].isOk && outcomes[0].isWritten);
    EXPECT_EQ(LevelOnDisk(), 5);
}

}  // namespace
