// The player's persistent record and its one JSON form: the state file is this
// record written as one object whose keys are the field names, in field order.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::Data {

struct LocalData {
    std::int32_t levelIndex = 0;  // zero-based; the level number is levelIndex + 1
    std::int32_t hintCount = 5;
    std::int32_t shuffleCount = 5;
    std::int32_t levelShowHint = -1;
    std::int32_t levelShowShuffle = -1;
    std::int32_t levelShowKey = -1;
    std::int32_t levelShowChest = -1;
    std::int32_t levelShowClock = -1;
    std::int32_t levelShowBomb = -1;
    std::int32_t levelShowLightning = -1;
    std::int32_t levelShowSurprise = -1;
    std::int32_t levelShowFire = -1;
    std::int32_t levelShowIce = -1;
    std::int32_t keyCount = 0;
    std::int32_t freeGiftShowCount = 0;
    std::int32_t basicWallpaperUnlockedIndex = 0;
    std::int32_t wallpaperIndex = 0;
    std::vector<std::int32_t> newWallpaperIndexList;
    bool isExclusiveAdWallpaperUnlocked = false;
    std::int32_t exclusiveAdTotalShowCount = 0;
    std::int32_t exclusiveAdWallpaperIndex = 0;
    std::int64_t dailyRewardReceivedTime = 0;
    std::int32_t customizeTipShowCount = 0;
    std::int32_t outOfMovesTipShowCount = 0;
    bool isTutorialDone = false;
    std::string userID;
    std::string authP;
    std::string email;
    std::string langCode = "en";
    bool isSFXOn = true;
    std::int64_t sessionCount = 0;
    std::int64_t firstSessionTime = 0;
    std::int64_t appOpenAdShownTime = 0;
    std::int64_t installTime = 0;
    bool isConsentDone = false;
    bool isDataSharingAllowed = false;
    std::int64_t localDataLastSaveTime = 0;

    bool operator==(const LocalData&) const = default;

    // The record as the state file's object, keys in field order.
    nlohmann::ordered_json ToJson() const;
    // The state file's text (indented; text that is not valid UTF-8 is replaced).
    std::string ToJsonText() const;

    // The one reader of the state file (and its backup). It builds a complete,
    // checked record or nothing. Nothing (nullopt, the reason in `error`) for
    // text that is not a JSON object, and for a damaged record: a value of the
    // wrong JSON type (a number for a text, a fraction or a number past its
    // field's integer range, null...), a missing key that every version of the
    // record has held (IsKeyAlwaysPresent), or a value RecordCheck finds out of
    // range beyond repair. Keys added to the record later may be missing and
    // keep their defaults; unknown keys are ignored. Values RecordCheck puts
    // right are described in `repairs` (none: the record was read clean).
    static std::optional<LocalData> FromJsonText(std::string_view text, std::string* error,
                                                 std::vector<std::string>* repairs = nullptr);

    // The keys the record has held since its first version: the values taken
    // over from the earlier edition (the first record of a returning player had
    // to hold them) and the save's time stamp, which every save has written and
    // the cloud merge compares. Missing, the record is damaged. The rest (show
    // levels, the daily reward, the e-mail, the other times, consent, the
    // new-wallpaper list) keep their defaults when an older record lacks them.
    static bool IsKeyAlwaysPresent(std::string_view key);

    // The field names in record order (the state file's keys).
    static std::vector<std::string_view> FieldNames();
};

}  // namespace Vandelorp::Data
