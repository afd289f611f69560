// A damaged or hostile saved record launched twice through the whole headless
// game: the game reaches the game screen both times, without an alert that
// locks it at the splash, the player is told once when their record came from
// the backup or could not be recovered, the record on disk is mended, and the
// level is the backup's or better, never lower.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "data/data_manager.h"
#include "device/alerts_manager.h"
#include "game_screen/game_screen_manager.h"
#include "menus/nav_screen_manager.h"
#include "shell_fixture.h"

namespace Vandelorp::Testing {
namespace {

namespace fs = std::filesystem;
using Recovery = Data::DataManager::RecordRecovery;

// The level as the player counts it. The record stores a zero-based index, so Backup() writes 39
// for level 40, and Changed() starts from index 40, which is level 41.
constexpr int BACKUP_LEVEL_NUM = 40;

// A language table's text, as the player reads it.
std::string LanguageText(const std::string& code, const std::string& key) {
    std::ifstream in(fs::path(VANDELORP_SOURCE_DIR) / "assets" / "Languages" / (code + ".json"));
    // With exceptions switched off, a missing or malformed table parses to a discarded value,
    // which is not an object, so the caller gets an empty text instead of a throw. A key absent
    // from a good table gives an empty text too.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    return table.is_object() ? table.value(key, std::string()) : std::string();
}

std::string ReadText(const fs::path& path) {
    // Binary mode keeps line ends as they are, since the tests compare the backup byte for byte. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last good save: a returning player on level 40, in `langCode`.
Data::LocalData Backup(const std::string& langCode = "en") {
    Data::LocalData data = ReturningPlayer();
    data.levelIndex = BACKUP_LEVEL_NUM - 1;
    data.hintCount = 9;
    data.basicWallpaperUnlockedIndex = 12;
    data.wallpaperIndex = 12;
    data.langCode = langCode;
    return data;
}

// The backup's record as text, changed: what a damaged state file holds.
std::string Changed(const std::function<void(nlohmann::ordered_json&)>& change) {
    Data::LocalData newer = Backup();
    newer.levelIndex += 1;  // saved after the backup
    // The ordered JSON type keeps keys in insertion order, where the plain type would sort them,
    // so the damaged text stays laid out as ToJson() gave it. That matters for the case that cuts
    // the text after 120 characters.
    nlohmann::ordered_json json = newer.ToJson();
    change(json);
    return json.dump();
}

// What one launch left behind, copied out of the game because LaunchOnce destroys its Scenario
// before returning. The level and wallpaper defaults, 0 and -1, differ from the values the tests
// expect, so a field that was not filled in cannot pass for a result.
struct Launch {
    int levelNum = 0;
    std::vector<Device::Alert> alerts;
    Recovery recovery = Recovery::NONE;
    int wallpaperIndex = -1;
};

// One launch of the game on `dir` up to the game screen (false: it never got there).
bool LaunchOnce(const fs::path& dir, Launch& out, nlohmann::json settings = nlohmann::json::object()) {
    ScenarioOptions options;
    options.dataDir = dir;
    options.settings = std::move(settings);
    // The game lives only inside this function. Its destructor has run by the time the caller
    // reads the files or launches again on the same folder, so a second launch knows only what the
    // first one left on disk.
    Scenario s(options);
    if (!RunUntilGameScreen(s)) return false;
    s.Frames(2);
    Data::DataManager& data = s.Parts().GetDataManager();
    out.levelNum = data.GetLevelNum();
    out.alerts = s.GetShownAlerts();
    out.recovery = data.GetRecordRecovery();
    out.wallpaperIndex = data.GetWallpaperIndex();
    // The saved level is being played (a fresh record has the tutorial room over it).
    const auto state = s.Parts().GetNavScreenManager().GetScreenState();
    // EXPECT is used here because the ASSERT macros return void and cannot stand in a function
    // that returns bool. The tutorial room counts as success only while the tutorial is still
    // undone.
    EXPECT_TRUE(state == Utils::Constants::ScreenState::GAME ||
                (state == Utils::Constants::ScreenState::GAME_TUTORIAL_ROOM && !data.GetIsTutorialDone()));
    EXPECT_TRUE(s.Parts().GetGameScreenManager().IsElementsInit());
    return true;
}

// The state file reads back as the game wrote it: whole, and clean.
void ExpectStateFileClean(const fs::path& dir) {
    std::string error;
    std::vector<std::string> repairs;
    // A record can parse and still have needed mending, so both outputs are checked: the error for
    // a record that was refused, and the repairs for one that was accepted with changes. The first
    // repair is read for the message only when the check fails, so an empty list is not touched.
    const auto record = Data::LocalData::FromJsonText(ReadText(dir / "sdata" / "state.json"), &error, &repairs);
    ASSERT_TRUE(record) << error;
    EXPECT_TRUE(repairs.empty()) << repairs.front();
}

// Looks for one phrase in the alerts rather than demanding that there are none, because a
// recovered launch does show its recovery alert.
void ExpectNoLockOut(const Launch& launch) {
    for (const Device::Alert& alert : launch.alerts)
        EXPECT_EQ(alert.message.find("failed to load"), std::string::npos) << alert.message;
}

TEST(RecordRecoveryTest, ADamagedRecordIsReplacedByTheBackupAndThePlayerIsToldOnce) {
    // Each case damages the state file in one way and leaves the backup whole. The number past 32
    // bits is 2^32 + 40, which would pass for a believable 40 if it were cut down to 32 bits, so
    // it must be refused before any narrowing.
    const struct Case {
        const char* name;
        std::string stateText;
    } cases[] = {
        {"levelIndex misspelt", Changed([](auto& j) {
             // The value is copied under the wrong name before the right one goes, so the file
             // stays valid JSON and merely lacks a field.
             j["levelIndax"] = j["levelIndex"];
             j.erase("levelIndex");
         })},
        {"level as a text", Changed([](auto& j) { j["levelIndex"] = "40"; })},
        {"level as a fraction", Changed([](auto& j) { j["levelIndex"] = 40.5; })},
        {"level as an array", Changed([](auto& j) { j["levelIndex"] = {40}; })},
        {"level as an object", Changed([](auto& j) {
             j["levelIndex"] = {{"n", 40}};
         })},
        {"level null", Changed([](auto& j) { j["levelIndex"] = nullptr; })},
        {"level a boolean", Changed([](auto& j) { j["levelIndex"] = true; })},
        {"level past 32 bits", Changed([](auto& j) { j["levelIndex"] = 4294967336LL; })},
        {"level at the 32-bit end",
         Changed([](auto& j) { j["levelIndex"] = std::numeric_limits<std::int32_t>::max(); })},
        {"level negative", Changed([](auto& j) { j["levelIndex"] = -5; })},
        {"shuffles past their bound", Changed([](auto& j) { j["shuffleCount"] = 2147483647; })},
        {"an empty object", "{}"},
        {"cut short", Changed([](auto&) {}).substr(0, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("recovery");
        // An output stream does not create folders, so the folder has to exist before the two
        // files are written. Each stream is a temporary that closes at the end of its statement,
        // which puts the whole text on disk before the launch.
        fs::create_directories(dir.Get() / "sdata");
        const std::string backupText = Backup().ToJsonText();
        std::ofstream(dir.Get() / "sdata" / "state.json.bak") << backupText;
        std::ofstream(dir.Get() / "sdata" / "state.json") << c.stateText;

        Launch first;
        ASSERT_TRUE(LaunchOnce(dir.Get(), first)) << "the first launch reached the game screen";
        ExpectNoLockOut(first);
        EXPECT_EQ(first.recovery, Recovery::FROM_BACKUP);
        EXPECT_GE(first.levelNum, BACKUP_LEVEL_NUM);
        // Stops here on any other count, because the next lines read the first alert.
        ASSERT_EQ(first.alerts.size(), 1u) << "told once";
        EXPECT_EQ(first.alerts[0].title, LanguageText("en", "kProgressRestored"));
        EXPECT_EQ(first.alerts[0].message, LanguageText("en", "kProgressRestoredTxt"));
        // LanguageText gives an empty string for a missing key, so the two comparisons above could
        // agree on nothing at all. This rules that out.
        EXPECT_FALSE(first.alerts[0].message.empty());
        // The backup is still the last clean save; the damaged file is kept aside.
        EXPECT_EQ(ReadText(dir.Get() / "sdata" / "state.json.bak"), backupText);
        // Finding the prefix at position 0 is a starts-with test, and its true or false is added
        // as 1 or 0.
        int keptAside = 0;
        for (const auto& entry : fs::directory_iterator(dir.Get() / "sdata"))
            keptAside += entry.path().filename().string().rfind("state.json.corrupt-", 0) == 0;
        EXPECT_EQ(keptAside, 1);
        ExpectStateFileClean(dir.Get());

        // The second launch must find a mended record: no recovery, no alert and the same level,
        // which shows that the recovery was written to disk and not only held in memory.
        Launch second;
        ASSERT_TRUE(LaunchOnce(dir.Get(), second)) << "the second launch reached the game screen";
        EXPECT_EQ(second.recovery, Recovery::NONE);
        EXPECT_TRUE(second.alerts.empty()) << second.alerts.front().message;
        EXPECT_GE(second.levelNum, BACKUP_LEVEL_NUM);
        EXPECT_EQ(second.levelNum, first.levelNum);
        ExpectStateFileClean(dir.Get());
        const std::string bakAfter = ReadText(dir.Get() / "sdata" / "state.json.bak");
        std::string error;
        // After a clean second launch the backup may have been rewritten, so its text is no longer
        // compared. It has to parse, and its zero-based index plus one must be at least 40.
        const auto bak = Data::LocalData::FromJsonText(bakAfter, &error);
        ASSERT_TRUE(bak) << error;
        EXPECT_GE(bak->levelIndex + 1, BACKUP_LEVEL_NUM) << "the backup never holds less";
    }
}

TEST(RecordRecoveryTest, TheRecoveryAlertSpeaksThePlayersLanguage) {
    TempDir dir("recovery_de");
    fs::create_directories(dir.Get() / "sdata");
    std::ofstream(dir.Get() / "sdata" / "state.json.bak") << Backup("de").ToJsonText();
    // The broken record carries no language at all, so German can only have come from the backup.
    std::ofstream(dir.Get() / "sdata" / "state.json") << "{\"levelIndex\": \"40\"}";
    Launch launch;
    ASSERT_TRUE(LaunchOnce(dir.Get(), launch));
    ASSERT_EQ(launch.alerts.size(), 1u);
    EXPECT_EQ(launch.alerts[0].title, LanguageText("de", "kProgressRestored"));
    EXPECT_EQ(launch.alerts[0].message, LanguageText("de", "kProgressRestoredTxt"));
    // Guards against a German table that merely repeats the English text, and against both lookups
    // coming back empty.
    EXPECT_NE(launch.alerts[0].message, LanguageText("en", "kProgressRestoredTxt"));
}

TEST(RecordRecoveryTest, BothFilesDamagedStartAFreshRecordAndSaySo) {
    TempDir dir("recovery_both");
    fs::create_directories(dir.Get() / "sdata");
    std::ofstream(dir.Get() / "sdata" / "state.json") << Changed([](auto& j) { j["levelIndex"] = "41"; });
    // The backup still holds a usable level number and lacks only its hint count. Level 1 is
    // expected below all the same, so a damaged file must be refused as a whole and not mined for
    // its good fields.
    std::ofstream(dir.Get() / "sdata" / "state.json.bak") << Changed([](auto& j) { j.erase("hintCount"); });

    Launch first;
    ASSERT_TRUE(LaunchOnce(dir.Get(), first));
    ExpectNoLockOut(first);
    EXPECT_EQ(first.recovery, Recovery::LOST);
    EXPECT_EQ(first.levelNum, 1);
    // The alert is searched for among those shown, so another alert at the start of a fresh record
    // does not fail the test.
    const bool isLostAlertShown = std::any_of(first.alerts.begin(), first.alerts.end(), [](const Device::Alert& a) {
        return a.title == LanguageText("en", "kProgressLost") && a.message == LanguageText("en", "kProgressLostTxt");
    });
    EXPECT_TRUE(isLostAlertShown);
    // Both damaged files are kept aside for support, not deleted.
    int keptAside = 0;
    // The mark is looked for anywhere in the name, because the two files set aside come from
    // different original names.
    for (const auto& entry : fs::directory_iterator(dir.Get() / "sdata"))
        keptAside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(keptAside, 2);

    Launch second;
    ASSERT_TRUE(LaunchOnce(dir.Get(), second));
    EXPECT_EQ(second.recovery, Recovery::NONE);
    EXPECT_TRUE(std::none_of(second.alerts.begin(), second.alerts.end(), [](const Device::Alert& a) {
        return a.title == LanguageText("en", "kProgressLost") || a.title == LanguageText("en", "kProgressRestored");
    }));
    ExpectStateFileClean(dir.Get());
}

// A wallpaper without a picture once locked the game at the splash behind
// "Wallpaper asset failed to load." on every launch.
TEST(RecordRecoveryTest, AWallpaperWithoutAPictureFallsBackToTheFirstAndTheRecordIsMended) {
    // Apart from the wallpaper the record is whole, so it has to be kept. The values include a
    // negative number and the largest 32-bit one beside ordinary-looking indices.
    for (int stored : {80, 69, 99, 110, -7, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE("wallpaper " + std::to_string(stored));
        TempDir dir("recovery_wallpaper");
        fs::create_directories(dir.Get() / "sdata");
        const std::string backupText = Backup().ToJsonText();
        std::ofstream(dir.Get() / "sdata" / "state.json.bak") << backupText;
        std::ofstream(dir.Get() / "sdata" / "state.json") << Changed([&](auto& j) { j["wallpaperIndex"] = stored; });

        Launch first;
        ASSERT_TRUE(LaunchOnce(dir.Get(), first)) << "no lock-out at the splash";
        EXPECT_TRUE(first.alerts.empty()) << first.alerts.front().message;
        EXPECT_EQ(first.recovery, Recovery::NONE) << "the record is mended, not replaced";
        EXPECT_EQ(first.wallpaperIndex, 0);
        // Level 41 is the newer state file's own level. Level 40 would mean that the backup had
        // been used in its place.
        EXPECT_EQ(first.levelNum, BACKUP_LEVEL_NUM + 1);
        EXPECT_EQ(ReadSavedState(dir.Get())["wallpaperIndex"], 0) << "mended on disk";
        EXPECT_EQ(ReadText(dir.Get() / "sdata" / "state.json.bak"), backupText)
            << "a record that needed mending never becomes the backup";

        Launch second;
        ASSERT_TRUE(LaunchOnce(dir.Get(), second));
        EXPECT_TRUE(second.alerts.empty());
        EXPECT_EQ(second.wallpaperIndex, 0);
        EXPECT_EQ(second.levelNum, BACKUP_LEVEL_NUM + 1);
        ExpectStateFileClean(dir.Get());
    }
}

// The earlier edition knew wallpapers this one has no picture for.
TEST(RecordRecoveryTest, AMigratedWallpaperWithoutAPictureFallsBackToTheFirst) {
    TempDir dir("recovery_migrated");
    const fs::path prefs = dir.Get() / "legacy_prefs.xml";
    // The stored position is zero-based, so 33 becomes level 34. No saved record is written beside
    // this file, so the first launch has only these old preferences to start from.
    std::ofstream(prefs) << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
                            "    <int name=\"level_pos\" value=\"33\" />\n"
                            "    <int name=\"last_bg_unlocked_idx\" value=\"20\" />\n"
                            "    <int name=\"current_bg\" value=\"84\" />\n"
                            "    <boolean name=\"tutorial\" value=\"false\" />\n"
                            "</map>\n";
    const nlohmann::json settings = {{"legacyPrefsPath", prefs.string()}};
    Launch first;
    ASSERT_TRUE(LaunchOnce(dir.Get(), first, settings)) << "no lock-out at the splash";
    EXPECT_TRUE(first.alerts.empty()) << first.alerts.front().message;
    EXPECT_EQ(first.levelNum, 34);
    EXPECT_EQ(first.wallpaperIndex, 0);
    EXPECT_EQ(ReadSavedState(dir.Get())["wallpaperIndex"], 0);

    // The old preferences are still there and still name wallpaper 84. The second launch must go
    // by the mended record and show no alert.
    Launch second;
    ASSERT_TRUE(LaunchOnce(dir.Get(), second, settings));
    EXPECT_TRUE(second.alerts.empty());
    EXPECT_EQ(second.levelNum, 34);
    ExpectStateFileClean(dir.Get());
}

}  // namespace
}  // namespace Vandelorp::Testing
