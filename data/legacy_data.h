// The values taken over from the game's earlier edition (in memory only).
#pragma once

#include <cstdint>
#include <string>

#include "data/local_data.h"

namespace Vandelorp::Data {

// The defaults match those of the same fields in LocalData, so a preference the reader never meets
// leaves a new player's value: 5 hints, 5 shuffles, language "en", sound on. Keep both sets equal
// when changing one.
struct LegacyData {
    std::int32_t levelIndex = 0;
    std::int32_t hintCount = 5;
    std::int32_t shuffleCount = 5;
    std::int32_t keyCount = 0;
    std::int32_t freeGiftShowCount = 0;
    std::int32_t basicWallpaperUnlockedIndex = 0;
    std::int32_t wallpaperIndex = 0;
    bool isExclusiveAdWallpaperUnlocked = false;
    std::int32_t exclusiveAdTotalShowCount = 0;
    std::int32_t exclusiveAdWallpaperIndex = 0;
    std::int32_t customizeTipShowCount = 0;
    std::int32_t outOfMovesTipShowCount = 0;
    bool isTutorialDone = false;
    std::string userID;
    std::string authP;
    std::string langCode = "en";
    bool isSFXOn = true;
    std::int64_t sessionCount = 0;

    bool operator==(const LegacyData&) const = default;

    // A new player's record with these values taken over (not yet checked).
    LocalData ToLocalData() const {
        // Fields without a counterpart here keep LocalData's defaults, such as -1 for the show
        // levels and 0 for the times, the save's time stamp included.
        LocalData record;
        record.levelIndex = levelIndex;
        record.hintCount = hintCount;
        record.shuffleCount = shuffleCount;
        record.keyCount = keyCount;
        record.freeGiftShowCount = freeGiftShowCount;
        record.basicWallpaperUnlockedIndex = basicWallpaperUnlockedIndex;
        record.wallpaperIndex = wallpaperIndex;
        record.isExclusiveAdWallpaperUnlocked = isExclusiveAdWallpaperUnlocked;
        record.exclusiveAdTotalShowCount = exclusiveAdTotalShowCount;
        record.exclusiveAdWallpaperIndex = exclusiveAdWallpaperIndex;
        record.customizeTipShowCount = customizeTipShowCount;
        record.outOfMovesTipShowCount = outOfMovesTipShowCount;
        record.isTutorialDone = isTutorialDone;
        record.userID = userID;
        record.authP = authP;
        record.langCode = langCode;
        record.isSFXOn = isSFXOn;
        // The copy is written out by hand, so a field added to this struct compiles without a line
        // here but never reaches the player's record.
        record.sessionCount = sessionCount;
        return record;
    }
};

}  // namespace Vandelorp::Data
