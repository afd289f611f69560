#include "data/data_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "content/cloud_services_manager.h"
#include "content/event_log.h"
#include "core/constants.h"
#include "core/helper.h"
#include "core/log.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "data/cloud_sync.h"
#include "data/fixed_offset_time_zone.h"
#include "harness/file_writes_fail.h"
#include "harness/temp_dir.h"

using namespace Vandelorp;
using Data::DataManager;
using Data::LocalData;
using Data::LocalDataFile;
using Utils::Constants;
using Utils::Helper;
using Utils::Log;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the comparisons with a damaged file need. A file
// that cannot be opened reads as an empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Unix time of a UTC wall-clock reading.
std::int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
    // tm counts years from 1900 and months from 0, so March 2024 is year 124, month 2. timegm
    // reads the fields as UTC, whereas mktime would use the time zone of the machine running the
    // test.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(timegm(&tm));
}

// Keeps the completion callback and does not call it, so a test can look at the manager in the
// middle of the merge and end the merge when it chooses.
class RecordingCloudSync : public Data::ICloudSync {
public:
    void MergeAtStartUp(DataManager& dataManager, std::function<void()> onDone) override {
        calls++;
        seenUserID = dataManager.GetUserID();
        done = std::move(onDone);
    }
    int calls = 0;
    std::string seenUserID;
    std::function<void()> done;
};

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Vandelorp::Testing::FreshTempDir("vandelorp_data_manager_");
        // The clock and the log hooks belong to the process, not to this object, and their lambdas
        // capture `this`. TearDown has to take them out again before the fixture is gone.
        Helper::SetUnixTimeSource([this] { return now; });
        Log::SetQuiet(true);
        Log::SetSink([this](Log::Level, std::string_view message) { logs.emplace_back(message); });
        // The draws differ from run to run unless VANDELORP_TEST_SEED is set. The seed is printed
        // so that a failing run can be repeated; checks on drawn levels therefore test ranges, not
        // single values, unless the range holds just one.
        const char* seedText = std::getenv("VANDELORP_TEST_SEED");
        const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                       : static_cast<unsigned>(std::random_device{}());
        rng.Seed(seed);
        std::cout << "random seed " << seed << " (set VANDELORP_TEST_SEED to repeat)\n";
    }
    void TearDown() override {
        Helper::SetUnixTimeSource(nullptr);
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }

    // Starts the game's data layer over `dir` as the app does at start-up.
    DataManager& Start() {
        // May be called several times in one test. Each call replaces the managers but keeps the
        // folder, settings, clock and collected logs. A reference returned by an earlier call is
        // then dangling, so tests end its scope or stop using it.
        events.Open((dir / "events.jsonl").string());
        cloud = std::make_unique<CloudServices::CloudServicesManager>();
        CloudServices::CloudServicesManager::Dependencies cloudDeps;
        cloudDeps.settings = &settings;
        cloudDeps.dataDir = dir.string();
        cloudDeps.eventLog = &events;
        cloud->Init(cloudDeps);
        data = std::make_unique<DataManager>();
        DataManager::Dependencies deps;
        deps.dataDir = dir.string();
        deps.cloudServicesManager = cloud.get();
        deps.settings = &settings;
        deps.localTimeZone = &zone;
        deps.randomSource = &rng;
        // Null unless the test has set it before calling Start; a later change reaches only the
        // next manager.
        deps.cloudSync = cloudSync;
        data->Init(deps);
        // With no merge to wait for, start-up is finished when this call returns, so tests use the
        // record at once.
        data->InitLocalAndCloudDataAsync();
        return *data;
    }
    fs::path StatePath() const { return dir / "sdata" / "state.json"; }
    bool Logged(const std::string& text) const {
        // Looks for a part of a message, since many messages end in details that vary.
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& m) { return m.find(text) != m.npos; });
    }
    void WriteLegacyPrefs(const std::string& body) {
        const fs::path path = dir / "legacy_prefs.xml";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a Start reads it.
        std::ofstream(path) << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
                            << body << "</map>\n";
        // Without this setting there is no earlier file to migrate, so only tests that call this
        // helper or set the path themselves can cause a migration.
        settings.Set("legacyPrefsPath", path.string());
    }

    fs::path dir;
    std::int64_t now = Utc(2024, 3, 10, 12, 0, 0);
    // The manager gets a pointer to this zone, so changing the offset takes effect without another
    // Start.
    Data::FixedOffsetTimeZone zone{0};
    Utils::RandomSource rng;
    Utils::Settings settings;
    Content::EventLog events;
    Data::ICloudSync* cloudSync = nullptr;
    std::unique_ptr<CloudServices::CloudServicesManager> cloud;
    // Declared after the objects it points to, so it is destroyed before them.
    std::unique_ptr<DataManager> data;
    std::vector<std::string> logs;
};

TEST_F(DataManagerTest, FirstStartWritesANewPlayersRecord) {
    DataManager& dm = Start();
    EXPECT_TRUE(dm.GetIsInitDone());
    EXPECT_EQ(dm.GetLevelNum(), 1);
    EXPECT_EQ(dm.GetHintCount(), 5);
    EXPECT_EQ(dm.GetShuffleCount(), 5);
    EXPECT_EQ(dm.GetLangCode(), "en");
    EXPECT_TRUE(dm.GetIsSFXOn());
    EXPECT_TRUE(dm.CheckIfCanShowDailyReward());
    EXPECT_EQ(dm.GetLocalData().installTime, now);
    EXPECT_EQ(dm.GetLocalData().localDataLastSaveTime, now);
    // A new record counts its last reward as received a day ago, which is why the first reward is
    // due at once.
    EXPECT_EQ(dm.GetLocalData().dailyRewardReceivedTime, now - 86400);
    EXPECT_TRUE(dm.GetPendingCloudChanges().empty());

    // Show levels drawn in [1, 1 + f) with the built-in frequencies; the rewards' f = 0 gives level 1.
    const std::pair<int, int> tiles[] = {{Constants::TILE_TYPE_KEY, 8},        {Constants::TILE_TYPE_CHEST, 8},
                                         {Constants::TILE_TYPE_CLOCK, 8},      {Constants::TILE_TYPE_BOMB, 10},
                                         {Constants::TILE_TYPE_LIGHTNING, 10}, {Constants::TILE_TYPE_SURPRISE, 20},
                                         {Constants::TILE_TYPE_FIRE, 10},      {Constants::TILE_TYPE_ICE, 10}};
    // With f = 8 the draw is one of 1 to 8, so 9 is already out of range.
    for (auto [tileType, f] : tiles) {
        EXPECT_GE(dm.GetSpecialTileShowLevel(tileType), 1) << tileType;
        EXPECT_LT(dm.GetSpecialTileShowLevel(tileType), 1 + f) << tileType;
    }
    EXPECT_EQ(dm.GetProgRewardShowLevel(Constants::PROG_REWARD_TYPE_HINT), 1);
    EXPECT_EQ(dm.GetProgRewardShowLevel(Constants::PROG_REWARD_TYPE_SHUFFLE), 1);

    // The file is one object with the record's keys in order and the same values.
    const auto json = nlohmann::ordered_json::parse(ReadText(StatePath()));
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    const auto names = LocalData::FieldNames();
    EXPECT_TRUE(std::equal(keys.begin(), keys.end(), names.begin(), names.end()));
    std::string error;
    EXPECT_EQ(*LocalData::FromJsonText(ReadText(StatePath()), &error), dm.GetLocalData());
}

TEST_F(DataManagerTest, ReturningPlayerWithADamagedFileKeepsTheirLevel) {
    {
        DataManager& dm = Start();
        dm.SetLevelNum(12);
        ASSERT_TRUE(dm.SaveLocalData());
        dm.AddToHintCount(3);
        ASSERT_TRUE(dm.SaveLocalData());
    }
    // Forty bytes end in the middle of the object, as after an interrupted write.
    const std::string damaged = ReadText(StatePath()).substr(0, 40);
    std::ofstream(StatePath(), std::ios::trunc) << damaged;
    // Moves the clock so that the name of the set-aside file and the install time can be told
    // apart from those of the first start.
    now += 3600;

    DataManager& dm = Start();
    EXPECT_EQ(dm.GetLoadSource(), LocalDataFile::LoadSource::BACKUP_FILE);
    EXPECT_EQ(dm.GetLevelNum(), 12);
    EXPECT_EQ(dm.GetHintCount(), 5);  // the last good copy is the save before the damaged one
    // The damaged file is not thrown away: its bytes are kept under a name that carries the time
    // of this start.
    const fs::path kept = dir / "sdata" / ("state.json.corrupt-" + std::to_string(now));
    EXPECT_EQ(ReadText(kept), damaged);
    EXPECT_TRUE(Logged("Unable to retrieve local saved data - Message: "));
    // A record read from a file is used as it is: no new install time.
    EXPECT_EQ(dm.GetLocalData().installTime, now - 3600);
}

TEST_F(DataManagerTest, RecordReadFromTheFileIsUsedAsItIs) {
    fs::create_directories(dir / "sdata");
    LocalData saved;
    saved.levelIndex = 30;
    saved.levelShowKey = 2;
    nlohmann::ordered_json json = saved.ToJson();
    // A key the record does not know is ignored and does not count as damage, so the file is still
    // used and the backup is not needed.
    json["extra"] = 1;
    std::ofstream(StatePath()) << json.dump();
    DataManager& dm = Start();
    EXPECT_EQ(dm.GetLoadSource(), LocalDataFile::LoadSource::STATE_FILE);
    EXPECT_EQ(dm.GetRecordRecovery(), DataManager::RecordRecovery::NONE);
    EXPECT_EQ(dm.GetLevelNum(), 31);
    // The 2 lies far behind level 31, yet loading does not draw again. The install time stays at
    // the saved 0 for the same reason.
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 2);  // not redrawn
    EXPECT_EQ(dm.GetLocalData().installTime, 0);
}

TEST_F(DataManagerTest, SpecialTileDrawsAtIntroLevelsAndBlockStarts) {
    DataManager& dm = Start();
    const std::pair<int, int> intros[] = {{3, Constants::TILE_TYPE_KEY},    {6, Constants::TILE_TYPE_BOMB},
                                          {10, Constants::TILE_TYPE_CHEST}, {13, Constants::TILE_TYPE_LIGHTNING},
                                          {15, Constants::TILE_TYPE_CLOCK}, {17, Constants::TILE_TYPE_SURPRISE}};
    // None of these levels starts a block for its tile: for the key, 3 - 1 = 2 is no multiple of
    // 8. The exact level thus comes from the introduction rule, with or without forcing, and not
    // from a random draw.
    for (auto [level, tileType] : intros) {
        for (bool isForced : {true, false}) {
            dm.SetLevelNum(level);
            // The reset clears what an earlier round left, which could otherwise be kept and hide
            // a missing draw.
            dm.ResetSpecialTileShowLevel(tileType);
            dm.SetSpecialTilesShowLevels(isForced);
            EXPECT_EQ(dm.GetSpecialTileShowLevel(tileType), level) << level << (isForced ? " forced" : "");
        }
    }

    // Key frequency 8: level 9 starts a block, level 10 does not.
    dm.SetLevelNum(9);
    dm.ResetSpecialTileShowLevel(Constants::TILE_TYPE_KEY);
    dm.SetSpecialTilesShowLevels(false);
    const int drawn = dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY);
    EXPECT_GE(drawn, 9);
    EXPECT_LT(drawn, 17);
    dm.SetLevelNum(10);
    dm.ResetSpecialTileShowLevel(Constants::TILE_TYPE_KEY);
    dm.SetSpecialTilesShowLevels(false);
    // -1 means that no show level is set. Outside a block start an unforced call leaves it so.
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), -1);
    // A draw that still lies ahead within reach is kept at the next block start.
    dm.SetLevelNum(17);
    for (int i = 0; i < 22; ++i) dm.IncrementSpecialTileShowLevel(Constants::TILE_TYPE_KEY);  // -1 -> 21
    // Level 17 starts a block, because 16 is a multiple of 8, and a new draw would lie in 17 to
    // 24. 21 is within that reach and is kept; a redraw could match it only by chance.
    dm.SetSpecialTilesShowLevels(false);
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 21);
    // Fire and ice: every tenth level from 1 on; 31 starts a block.
    dm.SetLevelNum(31);
    dm.SetSpecialTilesShowLevels(false);
    for (int tileType : {Constants::TILE_TYPE_FIRE, Constants::TILE_TYPE_ICE}) {
        EXPECT_GE(dm.GetSpecialTileShowLevel(tileType), 31);
        EXPECT_LT(dm.GetSpecialTileShowLevel(tileType), 41);
    }
}

TEST_F(DataManagerTest, RemoteFrequenciesDriveTheDraws) {
    // Set before Start, because Start already makes the first draws. A frequency of 1 leaves only
    // level 1 to draw, and 4 leaves levels 1 to 4.
    settings.Set("remoteConfig.values", {{"keys_per_stage", 1}, {"search_per_stage", 4}, {"shuffles_per_stage", -3}});
    DataManager& dm = Start();
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 1);
    const int hint = dm.GetProgRewardShowLevel(Constants::PROG_REWARD_TYPE_HINT);
    EXPECT_GE(hint, 1);
    EXPECT_LT(hint, 5);
    // A range of no width, or less, gives the current level itself.
    EXPECT_EQ(dm.GetProgRewardShowLevel(Constants::PROG_REWARD_TYPE_SHUFFLE), 1);  // negative draws like 0
    // A frequency of 1 starts a block at every level.
    dm.SetLevelNum(8);
    dm.SetSpecialTilesShowLevels(false);
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 8);
    // Hint frequency 4: level 5 starts a block.
    dm.SetLevelNum(5);
    // 5 - 1 = 4 is a multiple of 4, so the hint is drawn again in 5 to 8. The first draw, at most
    // 4, lies behind the player and is not kept.
    dm.SetProgRewardShowLevel(false);
    EXPECT_GE(dm.GetProgRewardShowLevel(Constants::PROG_REWARD_TYPE_HINT), 5);
    EXPECT_LT(dm.GetProgRewardShowLevel(Constants::PROG_REWARD_TYPE_HINT), 9);
}

TEST_F(DataManagerTest, UnknownTypesAreLoggedAndIgnored) {
    DataManager& dm = Start();
    // A copy, not a reference: it has to stay as it was while the calls below are made.
    const LocalData before = dm.GetLocalData();
    // An unknown type gives -1, the same value as a show level that is not set, so a caller cannot
    // tell the two apart by the result; only the log shows the difference.
    EXPECT_EQ(dm.GetProgRewardShowLevel(3), -1);
    EXPECT_EQ(dm.GetSpecialTileShowLevel(0), -1);
    EXPECT_EQ(dm.GetSpecialTileShowLevel(5), -1);
    dm.IncrementSpecialTileShowLevel(-9);
    dm.ResetSpecialTileShowLevel(1);
    EXPECT_EQ(dm.GetLocalData(), before);
    for (const char* message :
         {"GetProgRewardShowLevel reward type not implemented", "GetSpecialTileShowLevel tile type not implemented",
          "IncrementSpecialTileShowLevel tile type not implemented", "ResetSpecialTile tile type not implemented"})
        EXPECT_TRUE(Logged(message)) << message;
}

TEST_F(DataManagerTest, BasicWallpaperProgressStopsAtTheLastWallpaper) {
    DataManager& dm = Start();
    EXPECT_TRUE(dm.AddToBasicWallpaperUnlockedIndex(3));
    EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), 3);
    // Each wallpaper passed on the way is marked as new, not just the last one reached.
    for (int i : {1, 2, 3}) EXPECT_TRUE(dm.CheckIfWallpaperIsNew(i));
    EXPECT_EQ(dm.GetPendingCloudChanges().at("backgrounds"), 3);

    EXPECT_TRUE(dm.AddToBasicWallpaperUnlockedIndex(61));  // 64
    // One short of the end: 3 + 61 is 64, and the event for having them all must not be sent yet.
    dm.RemoveFromNewWallpaperIndexList(64);
    EXPECT_FALSE(ReadText(dir / "events.jsonl").find("all_backgrounds_unlocked") != std::string::npos);
    EXPECT_TRUE(dm.AddToBasicWallpaperUnlockedIndex(3));
    // 64 + 3 would be 67 but stops at 65, and only the wallpaper really gained is marked as new.
    // The pending cloud value is the capped one too.
    EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), 65);
    EXPECT_TRUE(dm.CheckIfWallpaperIsNew(65));
    EXPECT_FALSE(dm.CheckIfWallpaperIsNew(66));
    EXPECT_EQ(dm.GetPendingCloudChanges().at("backgrounds"), 65);
    // Parsing the whole file as one value works only if it holds a single line, so this also shows
    // that the event was sent exactly once.
    const auto line = nlohmann::json::parse(ReadText(dir / "events.jsonl"));
    EXPECT_EQ(line.at("sink"), "analytics");
    EXPECT_EQ(line.at("name"), "all_backgrounds_unlocked");

    const LocalData before = dm.GetLocalData();
    // At the end the call returns false and changes nothing, so it neither marks wallpapers as new
    // nor leaves another change to save.
    EXPECT_FALSE(dm.AddToBasicWallpaperUnlockedIndex(3));
    EXPECT_FALSE(dm.AddToBasicWallpaperUnlockedIndex(1));
    EXPECT_EQ(dm.GetLocalData(), before);
}

TEST_F(DataManagerTest, WallpaperListsAndTheExclusiveAdWallpaper) {
    DataManager& dm = Start();
    dm.AddToNewWallpaperIndexList(101);
    // Adding an index twice keeps one entry; otherwise a single removal would leave it marked as
    // new.
    dm.AddToNewWallpaperIndexList(101);
    EXPECT_EQ(dm.GetLocalData().newWallpaperIndexList, std::vector<std::int32_t>{101});
    // Unlocking also marks this wallpaper as new, and locking it again takes that mark away
    // without touching the other entries.
    dm.SetIsExclusiveAdWallpaperUnlocked(true);
    EXPECT_TRUE(dm.CheckIfWallpaperIsNew(Constants::WALLPAPER_EXCLUSIVE_AD_INDEX));
    dm.SetIsExclusiveAdWallpaperUnlocked(false);
    EXPECT_FALSE(dm.CheckIfWallpaperIsNew(Constants::WALLPAPER_EXCLUSIVE_AD_INDEX));
    EXPECT_TRUE(dm.CheckIfWallpaperIsNew(101));
    // Values outside 0 to 6 are moved to the nearer end: 9 is stored as 6 and -2 as 0.
    for (auto [value, stored] : {std::pair{9, 6}, {-2, 0}, {4, 4}, {6, 6}, {0, 0}}) {
        dm.SetExclusiveAdWallpaperIndex(value);
        EXPECT_EQ(dm.GetExclusiveAdWallpaperIndex(), stored) << value;
    }
    // The chosen wallpaper is separate from the unlock progress: it may lie above the last basic
    // index, 65, and choosing it makes nothing pending for the cloud.
    dm.SetWallpaperIndex(67);
    EXPECT_EQ(dm.GetWallpaperIndex(), 67);
    EXPECT_FALSE(dm.GetPendingCloudChanges().contains("backgrounds"));
}

TEST_F(DataManagerTest, DailyRewardFollowsLocalDates) {
    DataManager& dm = Start();
    zone.SetOffsetSeconds(2 * 3600);  // UTC+02:00
    // Received at 23:59 local time on 10 March 2024 (21:59 UTC).
    now = Utc(2024, 3, 10, 21, 59, 0);
    // Stores the moment, not a date. The date is worked out in the zone in force at each check, as
    // the changes of zone below show.
    dm.SetDailyRewardReceivedDate();
    struct Case {
        std::int64_t at;
        bool isDue;
        const char* what;
    };
    // The reward is due when the local date is later than the date of receipt, not after 24 hours:
    // at UTC+02:00 one minute is enough, from 21:59 to 22:00 UTC. An earlier date is not due, so
    // turning the clock back gains nothing.
    const Case cases[] = {
        {Utc(2024, 3, 10, 21, 59, 0), false, "the same moment"},
        {Utc(2024, 3, 10, 21, 59, 59), false, "23:59:59 the same day"},
        {Utc(2024, 3, 10, 22, 0, 0), true, "00:00 the next day"},
        {Utc(2024, 3, 11, 21, 0, 0), true, "later the next day"},
        {Utc(2024, 3, 9, 12, 0, 0), false, "the clock went back a day"},
        // 10 March is day 70 of 2024 and day 69 of 2025; 11 March 2025 is day 70.
        {Utc(2025, 3, 11, 12, 0, 0), true, "the same day of the year, a year later"},
        {Utc(2025, 3, 10, 12, 0, 0), true, "the same date a year later"},
    };
    for (const Case& c : cases) {
        now = c.at;
        EXPECT_EQ(dm.CheckIfCanShowDailyReward(), c.isDue) << c.what;
    }
    // The same instants in another zone: at UTC 22:00 it is still 10 March in UTC.
    zone.SetOffsetSeconds(0);
    now = Utc(2024, 3, 10, 22, 0, 0);
    EXPECT_FALSE(dm.CheckIfCanShowDailyReward());
    zone.SetOffsetSeconds(-5 * 3600);   // received 16:59 local, 10 March
    now = Utc(2024, 3, 11, 4, 59, 59);  // 23:59:59 local, still 10 March
    EXPECT_FALSE(dm.CheckIfCanShowDailyReward());
    now = Utc(2024, 3, 11, 5, 0, 0);
    EXPECT_TRUE(dm.CheckIfCanShowDailyReward());
}

TEST_F(DataManagerTest, TipLimits) {
    DataManager& dm = Start();
    // This tip may be shown three times, the customize tip once. The check itself does not count;
    // only the increment does.
    for (int shown = 0; shown < 3; ++shown) {
        EXPECT_TRUE(dm.CheckIfCanShowOutOfMovesTip()) << shown;
        dm.IncrementOutOfMovesTipShowCount();
    }
    EXPECT_FALSE(dm.CheckIfCanShowOutOfMovesTip());
    EXPECT_TRUE(dm.CheckIfCanShowCustomizeTip());
    dm.IncrementCustomizeTipShowCount();
    EXPECT_FALSE(dm.CheckIfCanShowCustomizeTip());
}

TEST_F(DataManagerTest, AppOpenAdPacingAndRecentInstall) {
    DataManager& dm = Start();
    const std::int64_t start = now;
    // Both times are set to the same moment, so the waiting time below runs from one known start.
    dm.SetFirstSessionTime();
    dm.SetAppOpenAdShownTime();
    for (int i = 0; i < 2; ++i) dm.IncrementSessionCount();
    now = start + 10 * 86400;
    // Ten days have passed, so only the number of sessions holds the ad back; the third session is
    // enough.
    EXPECT_FALSE(dm.CheckIfCanShowAppOpenAd());  // two sessions only
    dm.IncrementSessionCount();
    EXPECT_TRUE(dm.CheckIfCanShowAppOpenAd());
    // The clock goes back to one second short of a day. With enough sessions, time alone now
    // decides.
    now = start + 86400 - 1;
    EXPECT_FALSE(dm.CheckIfCanShowAppOpenAd());
    now = start + 86400;  // 24.0 hours counts as passed
    EXPECT_TRUE(dm.CheckIfCanShowAppOpenAd());
    dm.SetAppOpenAdShownTime();
    now += 3600;
    // More than a day after the first session, but only an hour after the last ad, which starts
    // the wait anew.
    EXPECT_FALSE(dm.CheckIfCanShowAppOpenAd());

    // 604800 seconds are seven days. Here the limit itself already counts as past: the last second
    // before it is still recent, the limit is not.
    now = start + 604800 - 1;
    EXPECT_TRUE(dm.CheckIfRecentInstall());
    now = start + 604800;
    EXPECT_FALSE(dm.CheckIfRecentInstall());
}

TEST_F(DataManagerTest, PendingCloudChangesRecordProgressOnly) {
    DataManager& dm = Start();
    dm.IncrementLevelNum();
    // Only a level reached by winning is made pending. Setting it directly changes the record but
    // leaves the pending lvl at 1, the index of level 2.
    dm.SetLevelNum(40);                   // not pending
    // 5 - 7 stops at 0, and the next call counts from there: 0 + 2 is 2, not a debt of -2 plus 2.
    EXPECT_EQ(dm.AddToHintCount(-7), 0);  // never below none
    EXPECT_EQ(dm.AddToHintCount(2), 2);
    EXPECT_EQ(dm.AddToShuffleCount(2), 7);
    dm.SetWallpaperIndex(3);
    dm.IncrementKeyCount();
    // The chosen wallpaper and the key count are kept on the device and never become pending here.
    EXPECT_EQ(dm.GetPendingCloudChanges(), (nlohmann::json{{"lvl", 1}, {"hint", 2}, {"shuffle", 7}}));

    // A save sent {lvl 1, hint 2}; the hint changed while it was in flight.
    const nlohmann::json sent = {{"lvl", 1}, {"hint", 2}};
    dm.AddToHintCount(1);
    // An entry is dropped only if it still has the value that was sent. lvl is still 1 and goes;
    // hint was sent as 2 but is now 3 and stays; shuffle was not part of the save and stays.
    dm.RemoveSentPendingCloudChanges(sent);
    EXPECT_EQ(dm.GetPendingCloudChanges(), (nlohmann::json{{"hint", 3}, {"shuffle", 7}}));

    // Reads the record as it now stands, so the level set directly to 40 is included as index 39,
    // and so is an unlock progress of 0.
    dm.AddAllProgressToPendingCloudChanges();
    EXPECT_EQ(dm.GetPendingCloudChanges(),
              (nlohmann::json{{"lvl", 39}, {"hint", 3}, {"shuffle", 7}, {"backgrounds", 0}}));
}

TEST_F(DataManagerTest, CloudValuesOverwriteProgress) {
    DataManager& dm = Start();
    dm.SetLevelNum(5);
    // The cloud's level is counted from 0, so 199 becomes level 200. The 70 is capped at 65, and
    // as the cloud still holds 70, the corrected value becomes pending; values taken over
    // unchanged do not.
    EXPECT_TRUE(dm.OverwriteLocalGamePropsWithCloudData({{"lvl", 199}, {"hint", 2}, {"backgrounds", 70}}));
    EXPECT_EQ(dm.GetLevelNum(), 200);
    EXPECT_EQ(dm.GetHintCount(), 2);
    EXPECT_EQ(dm.GetShuffleCount(), 5);  // absent: the local value stays
    EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), 65);
    EXPECT_EQ(dm.GetPendingCloudChanges(), (nlohmann::json{{"backgrounds", 65}}));
    // All or nothing: one value that is no count keeps every local value.
    EXPECT_FALSE(dm.OverwriteLocalGamePropsWithCloudData({{"shuffle", "x"}, {"hint", "12"}}));
    EXPECT_EQ(dm.GetShuffleCount(), 5);
    EXPECT_EQ(dm.GetHintCount(), 2);
    EXPECT_TRUE(dm.OverwriteLocalGamePropsWithCloudData({{"hint", "12"}}));  // a text holding a number is one
    EXPECT_EQ(dm.GetHintCount(), 12);
}

TEST_F(DataManagerTest, FailedSaveIsLoggedOnceAndRetried) {
    DataManager& dm = Start();
    dm.SetLevelNum(8);
    ASSERT_TRUE(dm.SaveLocalData());
    const std::string before = ReadText(StatePath());
    dm.SetLevelNum(9);
    now += 10;
    {
        // Writing fails for as long as this object lives, so the block's end makes the later save
        // possible again.
        Testing::FileWritesFail failing;  // as a full disk
        // Shows that the failure is really in force, so that the results below are not judged on a
        // disk that works.
        ASSERT_TRUE(failing.IsActive());
        EXPECT_FALSE(dm.SaveLocalData());
        // The second failure repeats the first. It returns false again but adds no line to the
        // log, which the count below checks.
        EXPECT_FALSE(dm.SaveLocalData());
    }
    EXPECT_EQ(dm.GetLocalData().localDataLastSaveTime, now);  // stamped even when the write fails
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& m) { return m.rfind("SaveLocalData failed - ", 0) == 0; }),
              1);
    // The earlier file survives a failed save byte for byte, so the player loses only the latest
    // changes.
    EXPECT_EQ(ReadText(StatePath()), before);
    EXPECT_TRUE(dm.SaveLocalData());
    std::string error;
    EXPECT_EQ(LocalData::FromJsonText(ReadText(StatePath()), &error)->levelIndex, 8);
}

TEST_F(DataManagerTest, LegacyPreferencesBecomeTheFirstRecordOnce) {
    // level_pos counts from 0, so 41 is level 42. The tutorial value has the opposite sense: false
    // there means the tutorial is done. There is no entry for shuffles, which leaves the new
    // player's 5.
    WriteLegacyPrefs(R"(
    <int name="level_pos" value="41" />
    <int name="user_hints_count" value="12" />
    <int name="keys" value="7" />
    <boolean name="tutorial" value="false" />
    <string name="cloud_user_id">user-77</string>
    <string name="cloud_auth_p">fb</string>
    <string name="language">ja</string>
    <boolean name="sound_enabled" value="false" />
    <int name="session_count" value="14" />
)");
    {
        DataManager& dm = Start();
        EXPECT_EQ(dm.GetLevelNum(), 42);
        EXPECT_EQ(dm.GetHintCount(), 12);
        EXPECT_EQ(dm.GetShuffleCount(), 5);
        EXPECT_EQ(dm.GetKeyCount(), 3);
        EXPECT_TRUE(dm.GetIsTutorialDone());
        EXPECT_EQ(dm.GetUserID(), "user-77");
        EXPECT_EQ(dm.GetAuthP(), "fb");
        // The user ID and the sign-in kind come over together. No cloud sync is attached in this
        // test, so the record stands as migrated.
        EXPECT_TRUE(dm.CheckIfAuthPropsSet());
        EXPECT_EQ(dm.GetLangCode(), "ja");
        EXPECT_FALSE(dm.GetIsSFXOn());
        EXPECT_EQ(dm.GetSessionCount(), 14);
        EXPECT_EQ(dm.GetLocalData().installTime, now);
        EXPECT_TRUE(dm.CheckIfCanShowDailyReward());
        // Forced draws for level 42: the key (f = 8) is drawn in [42, 50).
        EXPECT_GE(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 42);
        EXPECT_LT(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 50);
        EXPECT_TRUE(fs::exists(StatePath()));
    }
    // The earlier edition's file is only read, never changed; a second start does not read it.
    std::ofstream(dir / "legacy_prefs.xml", std::ios::trunc) << "<map><int name=\"level_pos\" value=\"x\"/></map>";
    // The file now holds a level that is no number and would be logged if it were read. The log
    // has to be emptied first, so that the check covers this start alone.
    logs.clear();
    DataManager& dm = Start();
    EXPECT_EQ(dm.GetLevelNum(), 42);
    EXPECT_FALSE(Logged("Error retrieving legacy data"));
}

TEST_F(DataManagerTest, ABadLegacyValueGivesAFreshRecord) {
    // The valid hint count stands before the bad level, yet it is not kept: values are not taken
    // over one by one, and a failure leaves the whole record as for a new player.
    WriteLegacyPrefs(R"(<int name="user_hints_count" value="30" /><int name="level_pos" value="abc" />)");
    DataManager& dm = Start();
    EXPECT_EQ(dm.GetLevelNum(), 1);
    EXPECT_EQ(dm.GetHintCount(), 5);
    EXPECT_TRUE(Logged("Error retrieving legacy data - Message: "));
    EXPECT_TRUE(Logged(" - Stacktrace: "));
}

// The earlier edition's values pass the record's check: what can be put
// right is, and a value beyond repair abandons the migration like a bad number.
TEST_F(DataManagerTest, MigratedValuesPassTheRecordsCheck) {
    const struct Case {
        const char* prefs;
        int levelNum, wallpaper, unlocked;
        bool isAbandoned;
    } cases[] = {
        {R"(<int name="level_pos" value="33" /><int name="current_bg" value="84" />)", 34, 0, 0, false},
        {R"(<int name="last_bg_unlocked_idx" value="80" /><int name="current_bg" value="70" />)", 1, 0, 65, false},
        {R"(<int name="last_bg_unlocked_idx" value="20" /><int name="current_bg" value="104" />)", 1, 104, 20, false},
        {R"(<int name="level_pos" value="2147483647" /><int name="user_hints_count" value="9" />)", 1, 0, 0, true},
        {R"(<int name="user_hints_count" value="2147483647" />)", 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        // The migration runs only when there is no record yet, so the one written by the case
        // before has to go.
        fs::remove_all(dir / "sdata");
        logs.clear();
        WriteLegacyPrefs(c.prefs);
        DataManager& dm = Start();
        EXPECT_EQ(dm.GetLevelNum(), c.levelNum);
        EXPECT_EQ(dm.GetWallpaperIndex(), c.wallpaper);
        EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), c.unlocked);
        EXPECT_EQ(Logged("Error retrieving legacy data - Message: "), c.isAbandoned);
        // The case with 9 hints also ends with 5, so nothing from an abandoned migration is left
        // over.
        if (c.isAbandoned) {
            EXPECT_EQ(dm.GetHintCount(), 5);
        }
        // What was written reads back clean.
        std::string error;
        std::vector<std::string> repairs;
        // A file that loads may still have been mended on the way. The list of repairs must be
        // empty as well to show that the written values were already in range.
        EXPECT_TRUE(LocalData::FromJsonText(ReadText(StatePath()), &error, &repairs)) << error;
        EXPECT_TRUE(repairs.empty());
    }
}

// The game never stores a value its own loader would refuse or repair.
TEST_F(DataManagerTest, LevelsCountsAndShowLevelsStayInTheRangesTheLoaderAccepts) {
    // The largest and smallest 64-bit numbers as frequencies: adding either to a level has to be
    // avoided or limited, since the plain sum could overflow or be negative.
    settings.Set("remoteConfig.values", {{"keys_per_stage", std::numeric_limits<std::int64_t>::max()},
                                         {"search_per_stage", std::numeric_limits<std::int64_t>::min()}});
    DataManager& dm = Start();
    dm.SetLevelNum(std::numeric_limits<int>::max());
    EXPECT_EQ(dm.GetLevelNum(), Constants::LEVEL_NUM_MAX);
    dm.IncrementLevelNum();
    // At the last level a win changes nothing, so the number cannot run past what the loader
    // accepts.
    EXPECT_EQ(dm.GetLevelNum(), Constants::LEVEL_NUM_MAX);
    dm.SetSpecialTilesShowLevels(true);
    dm.SetProgRewardShowLevel(true);
    // The range would reach from the last level far beyond it. Limited to the last level, it
    // leaves one possible value, and the increment below stops there too.
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), Constants::LEVEL_NUM_MAX);
    dm.IncrementSpecialTileShowLevel(Constants::TILE_TYPE_KEY);
    EXPECT_EQ(dm.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), Constants::LEVEL_NUM_MAX);
    dm.AddToHintCount(std::numeric_limits<int>::max());
    // The plain sum of these two calls would not fit in 32 bits; the count stops at its limit
    // instead.
    dm.AddToHintCount(std::numeric_limits<int>::max());
    EXPECT_EQ(dm.GetHintCount(), 1'000'000'000);
    // The largest possible subtraction from 5 ends at 0 and does not wrap round.
    EXPECT_EQ(dm.AddToShuffleCount(std::numeric_limits<int>::min()), 0);
    dm.SetLevelNum(std::numeric_limits<int>::min());
    EXPECT_EQ(dm.GetLevelNum(), 1);
    ASSERT_TRUE(dm.SaveLocalData());
    std::string error;
    std::vector<std::string> repairs;
    EXPECT_TRUE(LocalData::FromJsonText(ReadText(StatePath()), &error, &repairs)) << error;
    // gtest evaluates what follows << only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(repairs.empty()) << repairs.front();
}

// The session, install and daily rules with the clock at either end of time:
// no signed overflow (the sanitizer build aborts on one).
TEST_F(DataManagerTest, TheTimeRulesSurviveAClockAtEitherEndOfTime) {
    DataManager& dm = Start();
    // More sessions than the ad rule asks for, so the results below depend on the clock alone.
    for (int i = 0; i < 5; ++i) dm.IncrementSessionCount();
    dm.SetFirstSessionTime();
    dm.SetAppOpenAdShownTime();
    now = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(dm.CheckIfCanShowAppOpenAd());
    EXPECT_FALSE(dm.CheckIfRecentInstall());
    // The answer is not checked here; the call only has to get through the date arithmetic at this
    // extreme.
    dm.CheckIfCanShowDailyReward();
    now = std::numeric_limits<std::int64_t>::min();
    // Subtracting a stored time from the smallest 64-bit number would overflow. A clock before the
    // stored times counts as no time passed: no ad, still a recent install and no daily reward.
    EXPECT_FALSE(dm.CheckIfCanShowAppOpenAd());
    EXPECT_TRUE(dm.CheckIfRecentInstall());
    EXPECT_FALSE(dm.CheckIfCanShowDailyReward());
}

TEST_F(DataManagerTest, NoLegacySettingOrAnEmptyFileMeansNoMigration) {
    EXPECT_FALSE(Start().RetrieveLegacyData());
    WriteLegacyPrefs("");
    // A file with no entries is valid but holds nothing to take over, so it gives false like a
    // missing file. Neither is an error, and the log stays free of one.
    EXPECT_FALSE(data->RetrieveLegacyData());
    settings.Set("legacyPrefsPath", (dir / "missing.xml").string());
    EXPECT_FALSE(data->RetrieveLegacyData());
    EXPECT_FALSE(Logged("Error retrieving legacy data"));
}

TEST_F(DataManagerTest, SignedInRecordWaitsForTheCloudMergeSeam) {
    RecordingCloudSync sync;
    {
        DataManager& dm = Start();
        dm.SetAuthProps("u-9", "g");
        dm.SetEmail("p@example.org");
        ASSERT_TRUE(dm.SaveLocalData());
        EXPECT_EQ(sync.calls, 0);  // signed out at start: no merge
    }
    // Attached only for the second start, which reads a signed-in record from the file.
    cloudSync = &sync;
    DataManager& dm = Start();
    // The merge is asked for once, after the record is loaded: the user ID it sees comes from the
    // file. Start-up counts as finished only when the merge calls back, not when the call returns.
    EXPECT_EQ(sync.calls, 1);
    EXPECT_EQ(sync.seenUserID, "u-9");
    EXPECT_FALSE(dm.GetIsInitDone());
    sync.done();
    EXPECT_TRUE(dm.GetIsInitDone());

    // Without a cloud save attached a signed-in record simply stands.
    cloudSync = nullptr;
    // The file still holds the signed-in record. This start also replaces the manager that points
    // to the local `sync`, so none is left holding it when the test ends.
    EXPECT_TRUE(Start().GetIsInitDone());
    EXPECT_TRUE(Logged("signed in, but no cloud save is attached"));
}

TEST_F(DataManagerTest, SignInPropertiesAndPlayerSettings) {
    DataManager& dm = Start();
    dm.SetAuthProps("id-1", "a");
    EXPECT_TRUE(dm.CheckIfAuthPropsSet());
    dm.ClearAuthProps();
    // Clearing empties the sign-in kind together with the user ID, since the two are valid only as
    // a pair.
    EXPECT_FALSE(dm.CheckIfAuthPropsSet());
    EXPECT_EQ(dm.GetAuthP(), "");
    dm.SetLangCode("ar");
    dm.SetIsSFXOn(false);
    dm.SetConsentAsDone();
    dm.SetIsDataSharingAllowed(true);
    dm.SetTutorialAsDone();
    dm.IncrementFreeGiftShowCount();
    dm.IncrementExclusiveAdTotalShowCount();
    ASSERT_TRUE(dm.SaveLocalData());
    // Copied by value, because the next Start destroys the manager that `dm` refers to. Comparing
    // the whole record then covers the fields that have no check of their own.
    const LocalData saved = dm.GetLocalData();
    DataManager& again = Start();
    EXPECT_EQ(again.GetLocalData(), saved);
    EXPECT_EQ(again.GetLangCode(), "ar");
    EXPECT_TRUE(again.GetIsDataSharingAllowed());
}

TEST_F(DataManagerTest, ASaveWhenChangedWritesOnlyARecordTheFileLacks) {
    {
        // Before start-up has the record there is nothing of the player's to write.
        DataManager early;
        DataManager::Dependencies deps;
        deps.dataDir = dir.string();
        early.Init(deps);
        // Init alone loads no record. A save asked for this early reports success, as there is
        // nothing to write, and must not create a file: the next start would take it for the
        // player's record.
        EXPECT_FALSE(early.HasUnsavedChanges());
        EXPECT_TRUE(early.SaveLocalDataIfChanged());
        EXPECT_FALSE(fs::exists(StatePath()));
    }
    {
        DataManager& dm = Start();  // a new player's record, written at once
        EXPECT_FALSE(dm.HasUnsavedChanges());
        dm.AddToHintCount(1);
        ASSERT_TRUE(dm.SaveLocalData());
    }
    // A later clock makes an unwanted save visible, because it would carry a new stamp.
    now += 600;
    DataManager& dm = Start();
    const std::int64_t stamp = dm.GetLocalData().localDataLastSaveTime;
    EXPECT_FALSE(dm.HasUnsavedChanges()) << "read from the state file, unchanged";
    now += 60;
    // Returns true without writing. A save here would make this device look newer than a copy that
    // another device has saved since.
    EXPECT_TRUE(dm.SaveLocalDataIfChanged());
    EXPECT_EQ(nlohmann::json::parse(ReadText(StatePath()))["localDataLastSaveTime"], stamp)
        << "nothing changed: the stamp the cloud merge compares stays";
    // One real change is enough for a write, and the write brings the new stamp with it.
    dm.IncrementKeyCount();
    EXPECT_TRUE(dm.HasUnsavedChanges());
    EXPECT_TRUE(dm.SaveLocalDataIfChanged());
    EXPECT_FALSE(dm.HasUnsavedChanges());
    const nlohmann::json saved = nlohmann::json::parse(ReadText(StatePath()));
    EXPECT_EQ(saved["keyCount"], 1);
    EXPECT_EQ(saved["localDataLastSaveTime"], now);

    // A record taken from the backup is not what the state file held: it is
    // written back once start-up is done, and then nothing is outstanding.
    std::ofstream(StatePath(), std::ios::trunc) << "{ damaged";
    DataManager& fromBackup = Start();
    ASSERT_EQ(fromBackup.GetLoadSource(), LocalDataFile::LoadSource::BACKUP_FILE);
    // Start-up itself has written the backup's values to the state file, so nothing is left to
    // save. Had it waited for the next change, a player who changed nothing would start from the
    // damaged file again.
    EXPECT_FALSE(fromBackup.HasUnsavedChanges());
    // accept only tests whether the text is valid JSON, which the damaged text above is not.
    EXPECT_TRUE(nlohmann::json::accept(ReadText(StatePath()))) << "the damaged file is replaced";
}

}  // namespace
