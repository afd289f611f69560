#include "data/data_manager.h"

#include <algorithm>
#include <limits>

#include "content/cloud_services_manager.h"
#include "core/constants.h"
#include "core/helper.h"
#include "core/log.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "core/special_tiles.h"
#include "data/cloud_copy.h"
#include "data/cloud_sync.h"
#include "data/legacy_data_reader.h"
#include "data/record_check.h"
#include "data/system_local_time_zone.h"
#include "data/web_req_manager.h"

namespace Vandelorp::Data {

using Utils::Constants;
using Utils::Log;

namespace {
constexpr std::int64_t SECONDS_PER_DAY = 24 * 60 * 60;
constexpr std::int64_t SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;

// Counters never wrap: a sum beyond the 32-bit range stops at its end.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A sum kept within [low, high]: what the record's check accepts, so the game
// never saves a value its own loader would refuse.
std::int32_t AddWithin(std::int32_t a, std::int64_t b, std::int64_t low, std::int64_t high) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, low, high));
}

// later - earlier in seconds, stopping at the ends of the 64-bit range.
std::int64_t SecondsBetween(std::int64_t later, std::int64_t earlier) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(later, earlier, &difference))
        return later > earlier ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return difference;
}

const std::string KEY_LEVEL(Constants::DB_KEY_LEVEL_INDEX);
const std::string KEY_HINT(Constants::DB_KEY_HINT_COUNT);
const std::string KEY_SHUFFLE(Constants::DB_KEY_SHUFFLE_COUNT);
const std::string KEY_BACKGROUNDS(Constants::DB_KEY_BASIC_WP_UNLOCKED_INDEX);
}  // namespace

DataManager::DataManager() = default;
DataManager::~DataManager() {
    // What is queued goes to disk before the file it writes through is gone.
    saver.reset();
}

void DataManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    paths = LocalPaths::FromDataDir(deps.dataDir);
    saver.reset();
    file = std::make_unique<LocalDataFile>(paths.saveDir);
    saver = std::make_unique<LocalDataSaver>(*file, deps.isSavingInBackground);
    lastDoneSave.reset();
    lastDoneSequence = 0;
    localData = LocalData();
    cloudData = nlohmann::json::object();
    loadSource = LocalDataFile::LoadSource::NONE;
    recordRecovery = RecordRecovery::NONE;
    isSaveDueAfterInit = false;
    isInitDone = false;
    lastSaveError.clear();
    savedRecord.reset();
    isRecordLoaded = false;
}

std::int64_t DataManager::Now() const {
    return Utils::Helper::GetUnixTimeSeconds();
}

std::int64_t DataManager::RemoteLong(std::string_view key) const {
    if (deps.cloudServicesManager) return deps.cloudServicesManager->RemoteConfigGetLongValue(key);
    return CloudServices::CloudServicesManager::GetBuiltInDefaults().GetLong(key).value_or(0);
}

// ---------------------------------------------------------------- life cycle

void DataManager::InitLocalAndCloudDataAsync(std::function<void()> onDone) {
    if (!file) Init(deps);
    isInitDone = false;
    // The file is the writer's while a save is under way.
    saver->Flush();
    PollSaves();
    LocalDataFile::LoadResult loaded = file->Load();
    loadSource = loaded.source;
    recordRecovery = loaded.source == LocalDataFile::LoadSource::BACKUP_FILE ? RecordRecovery::FROM_BACKUP
                     : !loaded.record && loaded.isDamageFound                ? RecordRecovery::LOST
                                                                             : RecordRecovery::NONE;
    isSaveDueAfterInit = loaded.record && (loaded.isRepaired || loaded.source != LocalDataFile::LoadSource::STATE_FILE);
    if (loaded.record) {
        // A record read from a file is used as it is: no draws, no times set.
        localData = std::move(*loaded.record);
        // (read from the backup, it is not what the state file holds)
        if (loadSource == LocalDataFile::LoadSource::STATE_FILE) savedRecord = localData;
    } else {
        LocalData fresh;
        if (std::optional<LegacyData> legacy = RetrieveLegacyData()) {
            LocalData migrated = legacy->ToLocalData();
            // The earlier edition's values pass the same check as a saved
            // record (a wallpaper it had that this edition has no picture for
            // becomes wallpaper 0); values beyond repair abandon the migration
            // as a bad number in the preferences does.
            const RecordCheck::Report report = RecordCheck::CheckValues(migrated, Now());
            std::string notes;
            for (const std::string& note : report.notes) notes += (notes.empty() ? "" : "; ") + note;
            if (report.IsDamaged()) {
                Log::Error("Error retrieving legacy data - Message: " + notes +
                           " - Stacktrace: checking the values taken over");
            } else {
                if (!notes.empty()) Log::Warning("values taken over from the earlier edition put right: " + notes);
                fresh = std::move(migrated);
                Log::Info("player data taken over from the earlier edition");
            }
        }
        localData = std::move(fresh);
        const std::int64_t now = Now();
        localData.installTime = now;
        SetProgRewardShowLevel(true);
        SetSpecialTilesShowLevels(true);
        localData.dailyRewardReceivedTime = SecondsBetween(now, SECONDS_PER_DAY);  // the daily reward is due at once
        SaveLocalData();
    }
    isRecordLoaded = true;
    cloudData = nlohmann::json::object();

    if (CheckIfAuthPropsSet() && deps.cloudSync) {
        deps.cloudSync->MergeAtStartUp(*this, [this, onDone] { CompleteInit(onDone); });
        return;
    }
    if (CheckIfAuthPropsSet()) Log::Info("signed in, but no cloud save is attached: the local record stands");
    CompleteInit(onDone);
}

void DataManager::CompleteInit(const std::function<void()>& onDone) {
    // The backup's record, or one whose values were put right, goes to the
    // state file now (not before the merge: the save's new stamp would have
    // beaten a newer cloud copy).
    if (isSaveDueAfterInit) SaveLocalData();
    isSaveDueAfterInit = false;
    isInitDone = true;
    if (onDone) onDone();
}

bool DataManager::SaveLocalData() {
    if (!file) Init(deps);
    // A save in the same second as the cloud copy's time stamp must still
    // count as newer, or the next start would see equal stamps and never
    // send it: the stamp then moves one second past the cloud's.
    const std::int64_t now = Now();
    localData.localDataLastSaveTime =
        knownCloudStamp > 0 && now <= knownCloudStamp && knownCloudStamp < std::numeric_limits<std::int64_t>::max()
            ? knownCloudStamp + 1
            : now;
    // What the state file holds once the writer is done; a failure shows in
    // lastSaveError (IsSaveOutstanding), which HasUnsavedChanges reads too.
    savedRecord = localData;
    saver->Queue(localData);
    // Inline, the save has finished by now.
    PollSaves();
    return lastSaveError.empty();
}

void DataManager::PollSaves() {
    if (!saver) return;
    for (LocalDataSaver::Outcome& outcome : saver->TakeOutcomes()) {
        if (outcome.isOk) {
            if (!lastSaveError.empty()) Log::Info("SaveLocalData succeeded again");
            lastSaveError.clear();
            lastDoneSequence = outcome.sequence;
            lastDoneSave = std::move(outcome.record);
            continue;
        }
        // A full disk fails every save the same way: say so once, not every time.
        if (outcome.error != lastSaveError) Log::Error("SaveLocalData failed - " + outcome.error);
        lastSaveError = outcome.error;
    }
}

void DataManager::FlushSaves() {
    if (!saver) return;
    saver->Flush();
    PollSaves();
}

bool DataManager::HasUnsavedChanges() const {
    if (!isRecordLoaded) return false;  // the defaults of Init are nobody's progress
    if (!savedRecord || IsSaveOutstanding()) return true;
    LocalData saved = *savedRecord;
    saved.localDataLastSaveTime = localData.localDataLastSaveTime;
    return !(saved == localData);
}

bool DataManager::SaveLocalDataIfChanged() {
    if (!HasUnsavedChanges()) return !IsSaveOutstanding();
    return SaveLocalData();
}

std::optional<LegacyData> DataManager::RetrieveLegacyData() const {
    const std::string path = deps.settings ? deps.settings->GetString("legacyPrefsPath") : std::string();
    if (path.empty()) return std::nullopt;
    LegacyDataReader::Result result = LegacyDataReader::ReadAndroidPreferencesFile(path);
    if (!result.error.empty()) {
        Log::Error("Error retrieving legacy data - Message: " + result.error + " - Stacktrace: " + result.where);
        return std::nullopt;
    }
    return result.data;
}

// ---------------------------------------------------------------- level, hints, shuffles

// Levels stay within 1..LEVEL_NUM_MAX and the counts within 0..COUNT_MAX:
// the ranges the record's check accepts.
void DataManager::IncrementLevelNum() {
    localData.levelIndex = AddWithin(localData.levelIndex, 1, 0, RecordCheck::LEVEL_INDEX_MAX);
    cloudData[KEY_LEVEL] = localData.levelIndex;
}

void DataManager::SetLevelNum(int value) {
    localData.levelIndex = AddWithin(value, -1, 0, RecordCheck::LEVEL_INDEX_MAX);
}

int DataManager::AddToHintCount(int value) {
    localData.hintCount = AddWithin(localData.hintCount, value, 0, RecordCheck::COUNT_MAX);
    cloudData[KEY_HINT] = localData.hintCount;
    return localData.hintCount;
}

int DataManager::AddToShuffleCount(int value) {
    localData.shuffleCount = AddWithin(localData.shuffleCount, value, 0, RecordCheck::COUNT_MAX);
    cloudData[KEY_SHUFFLE] = localData.shuffleCount;
    return localData.shuffleCount;
}

// ---------------------------------------------------------------- show levels

void DataManager::DrawShowLevel(std::int32_t& showLevel, std::int64_t levelNum, std::int64_t frequency,
                                bool isForceSet) {
    // A negative frequency (never expected from configuration) draws like 0;
    // one beyond the number of levels draws like one that spans them all.
    const std::int64_t f = std::clamp<std::int64_t>(frequency, 0, Constants::LEVEL_NUM_MAX);
    // A block of f levels starts at every level L with L = 1 (mod f); written as
    // (L - 1) mod f = 0 so that f = 1 starts a block at every level.
    const bool isBlockStart = f > 0 && (levelNum - 1) % f == 0;
    if (!isForceSet && !isBlockStart) return;
    if (showLevel < levelNum || showLevel - levelNum > f) {
        // Show levels are level numbers: the draw stays within the last level.
        const std::int64_t high = Constants::LEVEL_NUM_MAX;
        const int low = static_cast<int>(std::min(levelNum, high));
        const int upper = static_cast<int>(std::min(levelNum + f, high + 1));
        Utils::RandomSource& rng = deps.randomSource ? *deps.randomSource : Utils::RandomSource::Shared();
        showLevel = rng.Range(low, upper);
    }
}

void DataManager::SetProgRewardShowLevel(bool isForceSet) {
    const std::int64_t levelNum = static_cast<std::int64_t>(localData.levelIndex) + 1;
    DrawShowLevel(localData.levelShowHint, levelNum, RemoteLong(Constants::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SEARCH),
                  isForceSet);
    DrawShowLevel(localData.levelShowShuffle, levelNum,
                  RemoteLong(Constants::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SHUFFLE), isForceSet);
}

int DataManager::GetProgRewardShowLevel(int rewardType) const {
    if (rewardType == Constants::PROG_REWARD_TYPE_HINT) return localData.levelShowHint;
    if (rewardType == Constants::PROG_REWARD_TYPE_SHUFFLE) return localData.levelShowShuffle;
    Log::Warning("GetProgRewardShowLevel reward type not implemented");
    return -1;
}

namespace {
// The show-level field of a special tile type, for a const or a mutable record.
template <class Record>
auto ShowLevelOf(Record& record, int tileType) -> decltype(&record.levelShowKey) {
    switch (tileType) {
        case Constants::TILE_TYPE_KEY:
            return &record.levelShowKey;
        case Constants::TILE_TYPE_CHEST:
            return &record.levelShowChest;
        case Constants::TILE_TYPE_CLOCK:
            return &record.levelShowClock;
        case Constants::TILE_TYPE_BOMB:
            return &record.levelShowBomb;
        case Constants::TILE_TYPE_LIGHTNING:
            return &record.levelShowLightning;
        case Constants::TILE_TYPE_SURPRISE:
            return &record.levelShowSurprise;
        case Constants::TILE_TYPE_FIRE:
            return &record.levelShowFire;
        case Constants::TILE_TYPE_ICE:
            return &record.levelShowIce;
        default:
            return nullptr;
    }
}
}  // namespace

int DataManager::GetSpecialTileShowLevel(int tileType) const {
    if (const std::int32_t* level = ShowLevelOf(localData, tileType)) return *level;
    Log::Warning("GetSpecialTileShowLevel tile type not implemented");
    return -1;
}

void DataManager::IncrementSpecialTileShowLevel(int tileType) {
    if (std::int32_t* level = ShowLevelOf(localData, tileType)) {
        *level = AddWithin(*level, 1, RecordCheck::SHOW_LEVEL_NONE, Constants::LEVEL_NUM_MAX);
        return;
    }
    Log::Warning("IncrementSpecialTileShowLevel tile type not implemented");
}

void DataManager::ResetSpecialTileShowLevel(int tileType) {
    if (std::int32_t* level = ShowLevelOf(localData, tileType)) {
        *level = -1;
        return;
    }
    Log::Warning("ResetSpecialTile tile type not implemented");
}

void DataManager::SetSpecialTilesShowLevels(bool isForceSet) {
    const std::int64_t levelNum = static_cast<std::int64_t>(localData.levelIndex) + 1;
    for (const Utils::SpecialTile& tile : Utils::SpecialTiles::ALL) {
        std::int32_t& showLevel = *ShowLevelOf(localData, tile.type);
        if (tile.introLevel > 0 && levelNum == tile.introLevel) {
            showLevel = tile.introLevel;  // the introduction level shows its tile exactly there
            continue;
        }
        const std::int64_t frequency =
            tile.showFrequencyKey.empty() ? tile.showFrequency : RemoteLong(tile.showFrequencyKey);
        DrawShowLevel(showLevel, levelNum, frequency, isForceSet);
    }
}

// ---------------------------------------------------------------- keys, gifts, wallpapers

void DataManager::IncrementKeyCount() {
    localData.keyCount = SaturatingAdd(localData.keyCount, 1);
}

void DataManager::IncrementFreeGiftShowCount() {
    localData.freeGiftShowCount = AddWithin(localData.freeGiftShowCount, 1, 0, RecordCheck::COUNT_MAX);
}

bool DataManager::AddToBasicWallpaperUnlockedIndex(int value) {
    const std::int32_t unlocked = localData.basicWallpaperUnlockedIndex;
    if (unlocked > Constants::WALLPAPER_BASIC_MAX_INDEX - 1) return false;
    if (value < 0) {
        Log::Warning("AddToBasicWallpaperUnlockedIndex ignores a negative step");
        return false;
    }
    const std::int64_t step = std::min<std::int64_t>(value, Constants::WALLPAPER_BASIC_MAX_INDEX - unlocked);
    for (std::int64_t i = 1; i <= step; ++i) AddToNewWallpaperIndexList(static_cast<int>(unlocked + i));
    localData.basicWallpaperUnlockedIndex = static_cast<std::int32_t>(unlocked + step);
    cloudData[KEY_BACKGROUNDS] = localData.basicWallpaperUnlockedIndex;
    if (localData.basicWallpaperUnlockedIndex == Constants::WALLPAPER_BASIC_MAX_INDEX && deps.cloudServicesManager)
        deps.cloudServicesManager->AnalyticsLogCustomEvent("all_backgrounds_unlocked");
    return true;
}

void DataManager::SetWallpaperIndex(int index) {
    if (!Constants::IsWallpaperIndexWithPicture(index)) {
        Log::Warning("wallpaper " + std::to_string(index) + " has no picture; wallpaper 0 is stored");
        index = Constants::WALLPAPER_BASIC_MIN_INDEX;
    }
    localData.wallpaperIndex = index;
}

void DataManager::AddToNewWallpaperIndexList(int index) {
    auto& list = localData.newWallpaperIndexList;
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

void DataManager::RemoveFromNewWallpaperIndexList(int index) {
    auto& list = localData.newWallpaperIndexList;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

bool DataManager::CheckIfWallpaperIsNew(int index) const {
    const auto& list = localData.newWallpaperIndexList;
    return std::find(list.begin(), list.end(), index) != list.end();
}

void DataManager::SetIsExclusiveAdWallpaperUnlocked(bool value) {
    localData.isExclusiveAdWallpaperUnlocked = value;
    if (value) {
        AddToNewWallpaperIndexList(Constants::WALLPAPER_EXCLUSIVE_AD_INDEX);
    } else {
        RemoveFromNewWallpaperIndexList(Constants::WALLPAPER_EXCLUSIVE_AD_INDEX);
    }
}

void DataManager::IncrementExclusiveAdTotalShowCount() {
    localData.exclusiveAdTotalShowCount = AddWithin(localData.exclusiveAdTotalShowCount, 1, 0, RecordCheck::COUNT_MAX);
}

void DataManager::SetExclusiveAdWallpaperIndex(int value) {
    localData.exclusiveAdWallpaperIndex =
        Utils::Helper::ClampInt(value, 0, Constants::EXCLUSIVE_AD_WALLPAPER_PICTURE_COUNT - 1);
}

// ---------------------------------------------------------------- daily reward, tips

void DataManager::SetDailyRewardReceivedDate() {
    localData.dailyRewardReceivedTime = Now();
}

bool DataManager::CheckIfCanShowDailyReward() const {
    const std::int64_t now = Now();
    if (now <= localData.dailyRewardReceivedTime) return false;
    const ILocalTimeZone& zone = deps.localTimeZone ? *deps.localTimeZone : SystemLocalTimeZone::Shared();
    // Due on any later local date. The whole date is compared, so a player who
    // returns on the same day of the year a year later is due again.
    return !zone.ToLocal(now).IsSameDate(zone.ToLocal(localData.dailyRewardReceivedTime));
}

void DataManager::IncrementCustomizeTipShowCount() {
    localData.customizeTipShowCount = AddWithin(localData.customizeTipShowCount, 1, 0, RecordCheck::COUNT_MAX);
}

void DataManager::IncrementOutOfMovesTipShowCount() {
    localData.outOfMovesTipShowCount = AddWithin(localData.outOfMovesTipShowCount, 1, 0, RecordCheck::COUNT_MAX);
}

// ---------------------------------------------------------------- sessions, app-open ads

void DataManager::IncrementSessionCount() {
    if (localData.sessionCount < RecordCheck::COUNT_MAX) ++localData.sessionCount;
}

void DataManager::SetFirstSessionTime() {
    localData.firstSessionTime = Now();
}

void DataManager::SetAppOpenAdShownTime() {
    localData.appOpenAdShownTime = Now();
}

bool DataManager::CheckIfCanShowAppOpenAd() const {
    if (localData.sessionCount <= 2) return false;
    const std::int64_t now = Now();
    const double hoursSinceFirstSession = static_cast<double>(SecondsBetween(now, localData.firstSessionTime)) / 3600.0;
    const double hoursSinceLastAd = static_cast<double>(SecondsBetween(now, localData.appOpenAdShownTime)) / 3600.0;
    return hoursSinceFirstSession >= 24.0 && hoursSinceLastAd >= 24.0;
}

bool DataManager::CheckIfRecentInstall() const {
    return SecondsBetween(Now(), localData.installTime) < SECONDS_PER_WEEK;
}

// ---------------------------------------------------------------- sign-in

void DataManager::SetAuthProps(const std::string& userID, const std::string& authP) {
    localData.userID = userID;
    localData.authP = authP;
}

void DataManager::ClearAuthProps() {
    localData.userID.clear();
    localData.authP.clear();
}

// ---------------------------------------------------------------- pending cloud changes

void DataManager::AddAllProgressToPendingCloudChanges() {
    cloudData[KEY_LEVEL] = localData.levelIndex;
    cloudData[KEY_HINT] = localData.hintCount;
    cloudData[KEY_SHUFFLE] = localData.shuffleCount;
    cloudData[KEY_BACKGROUNDS] = localData.basicWallpaperUnlockedIndex;
}

void DataManager::RemoveSentPendingCloudChanges(const nlohmann::json& sent) {
    if (!sent.is_object()) return;
    for (const auto& [key, value] : sent.items()) {
        auto it = cloudData.find(key);
        if (it != cloudData.end() && *it == value) cloudData.erase(it);
    }
}

bool DataManager::OverwriteLocalGamePropsWithCloudData(const nlohmann::json& props) {
    std::string problem;
    const std::optional<CloudCopy> copy = CloudCopy::FromJson(props, &problem);
    if (!copy) {
        Log::Warning("cloud copy not taken: " + problem + "; the local data stands");
        return false;
    }
    return AdoptCloudCopy(*copy);
}

bool DataManager::AdoptCloudCopy(const CloudCopy& copy) {
    if (copy.levelIndex) localData.levelIndex = *copy.levelIndex;
    if (copy.hintCount) localData.hintCount = *copy.hintCount;
    if (copy.shuffleCount) localData.shuffleCount = *copy.shuffleCount;
    if (copy.basicWallpaperUnlockedIndex) {
        localData.basicWallpaperUnlockedIndex = *copy.basicWallpaperUnlockedIndex;
        // The cloud's value above the last wallpaper was capped: the cloud gets the cap at the next save.
        if (copy.isWallpaperProgressCapped) cloudData[KEY_BACKGROUNDS] = localData.basicWallpaperUnlockedIndex;
    }
    return true;
}

// ---------------------------------------------------------------- cloud saves

void DataManager::SaveCloudDataAsync(std::function<void(bool)> onDone) {
    if (!CheckIfAuthPropsSet() || !webReqManager) {
        if (onDone) onDone(false);
        return;
    }
    // One save on its way at a time: saves that overtook one another on the
    // network would leave the cloud with the older values. A save asked for
    // meanwhile goes out when the running one has ended, with everything
    // pending by then.
    if (cloudSavesInFlight > 0) {
        waitingCloudSaveCallbacks.push_back(std::move(onDone));
        isCloudSaveWaiting = true;
        return;
    }
    SendPendingCloudChanges({std::move(onDone)});
}

void DataManager::SendPendingCloudChanges(std::vector<std::function<void(bool)>> callbacks) {
    if (!CheckIfAuthPropsSet() || !webReqManager) {  // signed out while a save was on its way
        for (auto& callback : callbacks)
            if (callback) callback(false);
        return;
    }
    // The account and the time stamp travel with every save; they are not
    // pending changes themselves, so only the progress values are sent ones.
    const nlohmann::json sent = cloudData;
    nlohmann::json body = cloudData;
    body[std::string(Constants::DB_KEY_LAST_UPDATE_TIME)] = localData.localDataLastSaveTime;
    body[std::string(Constants::DB_KEY_USER_ID)] = localData.userID;
    body[std::string(Constants::DB_KEY_AUTH_P)] = localData.authP;
    body[std::string(Constants::DB_KEY_APP_ID)] = std::string(Constants::DB_VALUE_APP_ID);
    NoteCloudStamp(localData.localDataLastSaveTime);
    ++cloudSavesInFlight;
    webReqManager->SaveCloudDataAsync(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                      [this, sent, callbacks = std::move(callbacks)](bool isSaved) {
                                          --cloudSavesInFlight;
                                          if (isSaved) RemoveSentPendingCloudChanges(sent);
                                          for (const auto& callback : callbacks)
                                              if (callback) callback(isSaved);
                                          if (isCloudSaveWaiting && cloudSavesInFlight == 0) {
                                              isCloudSaveWaiting = false;
                                              std::vector<std::function<void(bool)>> waiting;
                                              waiting.swap(waitingCloudSaveCallbacks);
                                              SendPendingCloudChanges(std::move(waiting));
                                          }
                                      });
}

void DataManager::SaveCompleteCloudDataAsync(std::function<void(bool)> onDone) {
    if (CheckIfAuthPropsSet()) AddAllProgressToPendingCloudChanges();
    SaveCloudDataAsync(std::move(onDone));
}

}  // namespace Vandelorp::Data
