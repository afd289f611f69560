#include "data/local_data_file.h"

#include "core/helper.h"
#include "core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Vandelorp::Data::LocalData;
using Vandelorp::Data::LocalDataFile;
using Vandelorp::Utils::Helper;
using Vandelorp::Utils::Log;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class LocalDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vandelorp_local_data_file_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Helper::SetUnixTimeSource([this] { return now; });
        Log::SetQuiet(true);
    }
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
        LocalDataFile file(dir.string());
        file.Load();
        for (int level : levels) {
            std::string error;
            ASSERT_TRUE(file.Save(AtLevel(level), &error)) << error;
        }
    }
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                names.push_back(entry.path().filename().string());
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
    SaveLevels({1, 2, 3});
    std::string error;
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 3);
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json.bak"), &error)->levelIndex, 2);
    EXPECT_FALSE(fs::exists(dir / "state.json.tmp"));
    EXPECT_FALSE(fs::exists(dir / "state.json.bak.tmp"));

    LocalDataFile again(dir.string());
    auto result = again.Load();
    ASSERT_TRUE(result.record);
    EXPECT_EQ(result.source, LocalDataFile::LoadSource::STATE_FILE);
    EXPECT_EQ(result.record->levelIndex, 3);
}

TEST_F(LocalDataFileTest, DamagedStateFileIsKeptAsideAndTheBackupLoaded) {
    SaveLevels({11, 12});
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
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json.bak"), &error)->levelIndex, 11);
}

TEST_F(LocalDataFileTest, AnEarlierDamagedCopyIsNeverOverwritten) {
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
    ASSERT_TRUE(file.Load().record);
    // A folder where the work file should go makes the write fail, as a full disk would.
    fs::create_directories(dir / "state.json.tmp" / "blocker");
    std::string error;
    EXPECT_FALSE(file.Save(AtLevel(9), &error));
    EXPECT_NE(error.find("state.json.tmp"), std::string::npos) << error;
    EXPECT_EQ(ReadText(dir / "state.json"), before);
    EXPECT_EQ(ReadText(dir / "state.json.bak"), backupBefore);

    fs::remove_all(dir / "state.json.tmp");
    ASSERT_TRUE(file.Save(AtLevel(9), &error)) << error;
    EXPECT_EQ(LocalData::FromJsonText(ReadText(dir / "state.json"), &error)->levelIndex, 9);
    EXPECT_EQ(ReadText(dir / "state.json.bak"), before);
}

TEST_F(LocalDataFileTest, AStateFileThatAppearedUncheckedIsKeptAsideBeforeSaving) {
    LocalDataFile file(dir.string());
    EXPECT_FALSE(file.Load().record);
    WriteText(dir / "state.json", "not ours");
    std::string error;
    ASSERT_TRUE(file.Save(AtLevel(2), &error)) << error;
    EXPECT_EQ(ReadText(dir / "state.json.corrupt-1700000000"), "not ours");
    EXPECT_FALSE(fs::exists(dir / "state.json.bak"));
}

}  // namespace
