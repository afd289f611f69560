// Owns the player's record: loads it at start (state file, its backup, the
// earlier edition's preferences, or defaults), saves it so that no crash can
// lose progress, offers every typed operation on it, and collects the values
// that changed since the last cloud save (the pending cloud changes).
// No operation saves by itself: callers change the record, then SaveLocalData().
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/legacy_data.h"
#include "data/local_data.h"
#include "data/local_data_file.h"
#include "data/local_data_saver.h"
#include "data/local_paths.h"

namespace Vandelorp::Utils {
class RandomSource;
class Settings;
}  // namespace Vandelorp::Utils
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}

namespace Vandelorp::Data {

struct CloudCopy;
class ICloudSync;
class ILocalTimeZone;
class WebReqManager;

class DataManager {
public:
    struct Dependencies {
        std::string dataDir;  // DATA_DIR (from --data-dir or the platform); the record is DATA_DIR/sdata/state.json
        CloudServices::CloudServicesManager* cloudServicesManager = nullptr;  // remote frequencies, analytics
        const Utils::Settings* settings = nullptr;                            // legacyPrefsPath
        const ILocalTimeZone* localTimeZone = nullptr;                        // null: the machine's zone
        Utils::RandomSource* randomSource = nullptr;                          // null: the shared source
        ICloudSync* cloudSync = nullptr;                                      // null: no cloud copy to merge
        // Saves are written by a background writer (LocalDataSaver) and
        // reported done by PollSaves; false: each save is written inside SaveLocalData.
        bool isSavingInBackground = false;
    };

    DataManager();
    ~DataManager();

    // Caches the services and gives the record its defaults, so every getter works before loading.
    void Init(Dependencies dependencies);
    void SetCloudSync(ICloudSync* cloudSync) { deps.cloudSync = cloudSync; }

    // Loads or creates the record, then (signed in) merges the cloud copy;
    // onDone runs when all of that has finished. Start-up waits for it.
    void InitLocalAndCloudDataAsync(std::function<void()> onDone = {});
    bool GetIsInitDone() const { return isInitDone; }
    // Where the record came from at start.
    LocalDataFile::LoadSource GetLoadSource() const { return loadSource; }
    // What the player must be told about their saved record after start-up.
    enum class RecordRecovery {
        NONE,         // read as saved (or a first start)
        FROM_BACKUP,  // the state file was damaged or missing: the backup was loaded
        LOST,         // the state file and the backup were damaged: a fresh record
    };
    RecordRecovery GetRecordRecovery() const { return recordRecovery; }

    // Stamps localDataLastSaveTime and writes the record. False (logged once
    // per run of identical failures) when it could not be written; the file on
    // disk then is as it was and the next save tries again. Saving in the
    // background, the record is queued for the writer and the result is that
    // of the last save the writer finished (a failure shows at PollSaves).
    bool SaveLocalData();
    // Takes in the writer's finished saves (every frame): failures are logged
    // and make IsSaveOutstanding true until a save works again.
    void PollSaves();
    // Blocks until every queued save is on disk, then polls (before quitting
    // and when the app goes to the background).
    void FlushSaves();
    // The newest record a finished save put on disk (or found there), with
    // its save number; empty before the first.
    const std::optional<LocalData>& GetLastDoneSave() const { return lastDoneSave; }
    std::uint64_t GetLastDoneSaveSequence() const { return lastDoneSequence; }
    // How many times the state file was written in this run (tests).
    std::uint64_t GetStateFileWriteCount() const { return saver ? saver->GetWriteCount() : 0; }
    // True after a save that failed, until one works: the record in memory holds
    // changes the file on disk lacks.
    bool IsSaveOutstanding() const { return !lastSaveError.empty(); }
    // The record in memory differs from the state file on disk (its save time
    // stamp aside): it was changed since it was last written or read, or it
    // came from elsewhere than the state file. False before the record is loaded.
    bool HasUnsavedChanges() const;
    // Saves only when HasUnsavedChanges(), so that the save time stamp, which
    // the cloud merge compares, moves only when something did change. True
    // when the file on disk now holds the record.
    bool SaveLocalDataIfChanged();

    // The earlier edition's values, from the preferences file named by the
    // setting "legacyPrefsPath"; none without the setting, without the file,
    // with an empty file or after any error (which abandons the whole migration).
    std::optional<LegacyData> RetrieveLegacyData() const;

    // Level progress.
    int GetLevelNum() const { return localData.levelIndex + 1; }
    void IncrementLevelNum();
    void SetLevelNum(int value);

    int GetHintCount() const { return localData.hintCount; }
    int AddToHintCount(int value);
    int GetShuffleCount() const { return localData.shuffleCount; }
    int AddToShuffleCount(int value);

    // Show levels of the progress rewards (hint, shuffle) and the special tiles.
    void SetProgRewardShowLevel(bool isForceSet);
    int GetProgRewardShowLevel(int rewardType) const;
    int GetSpecialTileShowLevel(int tileType) const;
    void IncrementSpecialTileShowLevel(int tileType);
    void ResetSpecialTileShowLevel(int tileType);
    void SetSpecialTilesShowLevels(bool isForceSet);

    int GetKeyCount() const { return localData.keyCount; }
    void IncrementKeyCount();
    void ResetKeyCount() { localData.keyCount = 0; }
    int GetFreeGiftShowCount() const { return localData.freeGiftShowCount; }
    void IncrementFreeGiftShowCount();

    // Wallpapers.
    int GetBasicWallpaperUnlockedIndex() const { return localData.basicWallpaperUnlockedIndex; }
    bool AddToBasicWallpaperUnlockedIndex(int value);
    int GetWallpaperIndex() const { return localData.wallpaperIndex; }
    // An index the game has no picture for stores wallpaper 0.
    void SetWallpaperIndex(int index);
    void AddToNewWallpaperIndexList(int index);
    void RemoveFromNewWallpaperIndexList(int index);
    bool CheckIfWallpaperIsNew(int index) const;
    bool GetIsExclusiveAdWallpaperUnlocked() const { return localData.isExclusiveAdWallpaperUnlocked; }
    void SetIsExclusiveAdWallpaperUnlocked(bool value);
    int GetExclusiveAdTotalShowCount() const { return localData.exclusiveAdTotalShowCount; }
    void IncrementExclusiveAdTotalShowCount();
    int GetExclusiveAdWallpaperIndex() const { return localData.exclusiveAdWallpaperIndex; }
    void SetExclusiveAdWallpaperIndex(int value);

    // Daily reward, tips, tutorial.
    void SetDailyRewardReceivedDate();
    bool CheckIfCanShowDailyReward() const;
    bool CheckIfCanShowCustomizeTip() const { return localData.customizeTipShowCount <= 0; }
    void IncrementCustomizeTipShowCount();
    bool CheckIfCanShowOutOfMovesTip() const { return localData.outOfMovesTipShowCount < 3; }
    void IncrementOutOfMovesTipShowCount();
    bool GetIsTutorialDone() const { return localData.isTutorialDone; }
    void SetTutorialAsDone() { localData.isTutorialDone = true; }

    // Settings of the player.
    const std::string& GetLangCode() const { return localData.langCode; }
    void SetLangCode(const std::string& code) { localData.langCode = code; }
    bool GetIsSFXOn() const { return localData.isSFXOn; }
    void SetIsSFXOn(bool value) { localData.isSFXOn = value; }

    // Sessions, app-open ads, install age.
    std::int64_t GetSessionCount() const { return localData.sessionCount; }
    void IncrementSessionCount();
    std::int64_t GetFirstSessionTime() const { return localData.firstSessionTime; }
    void SetFirstSessionTime();
    void SetAppOpenAdShownTime();
    bool CheckIfCanShowAppOpenAd() const;
    bool CheckIfRecentInstall() const;

    // Consent.
    bool GetIsConsentDone() const { return localData.isConsentDone; }
    void SetConsentAsDone() { localData.isConsentDone = true; }
    bool GetIsDataSharingAllowed() const { return localData.isDataSharingAllowed; }
    void SetIsDataSharingAllowed(bool value) { localData.isDataSharingAllowed = value; }

    // Sign-in properties.
    void SetAuthProps(const std::string& userID, const std::string& authP);
    void ClearAuthProps();
    const std::string& GetUserID() const { return localData.userID; }
    const std::string& GetAuthP() const { return localData.authP; }
    void SetEmail(const std::string& email) { localData.email = email; }
    const std::string& GetEmail() const { return localData.email; }
    bool CheckIfAuthPropsSet() const { return !localData.userID.empty(); }

    // The pending cloud changes (key -> latest value): "lvl", "hint",
    // "shuffle", "backgrounds". Empty at each launch.
    const nlohmann::json& GetPendingCloudChanges() const { return cloudData; }
    // Writes all four progress values into the pending changes (a complete cloud save).
    void AddAllProgressToPendingCloudChanges();
    // After a successful cloud save: removes the entries that were sent,
    // except those that changed while the request was running.
    void RemoveSentPendingCloudChanges(const nlohmann::json& sent);
    // Copies the cloud values present in `props` into the record ("lvl",
    // "hint", "shuffle", "backgrounds"; a wallpaper value above 65 is capped and
    // the cap becomes a pending change), all or none: a copy that fails the
    // cloud copy's checks (CloudCopy) changes nothing and gives false.
    bool OverwriteLocalGamePropsWithCloudData(const nlohmann::json& props);
    // The same for a copy already read and checked. Always true.
    bool AdoptCloudCopy(const CloudCopy& copy);

    // The web requests the cloud saves go through (none: every cloud save is false).
    void SetWebReqManager(WebReqManager* manager) { webReqManager = manager; }
    // Sends the pending changes with the account and the local save's time
    // stamp ("lastUpdatedtime", "usrID", "authP", "appID"); false at once when
    // no one is signed in. On success the entries sent leave the pending
    // changes, except those changed while the save was on its way; on failure
    // they all stay for the next save. Callers change the record, save it
    // locally, then start this without waiting (onDone may be empty). One
    // save is on its way at a time; one asked for meanwhile follows it with
    // everything pending by then.
    void SaveCloudDataAsync(std::function<void(bool isSaved)> onDone = {});
    // The same after writing all four progress values into the pending changes.
    void SaveCompleteCloudDataAsync(std::function<void(bool isSaved)> onDone = {});
    int GetCloudSavesInFlight() const { return cloudSavesInFlight; }
    bool IsCloudSaveWaiting() const { return isCloudSaveWaiting; }
    // The cloud copy carries (or was sent) this time stamp: local saves from
    // now on are stamped later than it.
    void NoteCloudStamp(std::int64_t stamp) { knownCloudStamp = std::max(knownCloudStamp, stamp); }

    const LocalData& GetLocalData() const { return localData; }
    const LocalPaths& GetLocalPaths() const { return paths; }

private:
    void DrawShowLevel(std::int32_t& showLevel, std::int64_t levelNum, std::int64_t frequency, bool isForceSet);
    std::int64_t RemoteLong(std::string_view key) const;
    std::int64_t Now() const;
    void CompleteInit(const std::function<void()>& onDone);
    void SendPendingCloudChanges(std::vector<std::function<void(bool)>> callbacks);

    Dependencies deps;
    LocalPaths paths;
    std::unique_ptr<LocalDataFile> file;
    std::unique_ptr<LocalDataSaver> saver;  // after file: it writes through it
    std::optional<LocalData> lastDoneSave;
    std::uint64_t lastDoneSequence = 0;
    LocalData localData;
    nlohmann::json cloudData = nlohmann::json::object();
    LocalDataFile::LoadSource loadSource = LocalDataFile::LoadSource::NONE;
    RecordRecovery recordRecovery = RecordRecovery::NONE;
    // The record was not read clean from the state file: it is written once
    // start-up's cloud merge has compared the stamps as they were read.
    bool isSaveDueAfterInit = false;
    bool isInitDone = false;
    std::string lastSaveError;             // the failure last logged; empty after a successful save
    std::optional<LocalData> savedRecord;  // what the state file holds, when known
    bool isRecordLoaded = false;           // the record was read or made at start-up
    WebReqManager* webReqManager = nullptr;
    int cloudSavesInFlight = 0;
    std::int64_t knownCloudStamp = 0;
    bool isCloudSaveWaiting = false;
    std::vector<std::function<void(bool)>> waitingCloudSaveCallbacks;
};

}  // namespace Vandelorp::Data
