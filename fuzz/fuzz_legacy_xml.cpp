// Feeds arbitrary bytes to the earlier edition's preferences parser: no crash,
// and whatever it takes over stays inside the ranges the migration allows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/constants.h"
#include "data/legacy_data_reader.h"

// Parses the input once as preferences text and traps when accepted data breaks a limit. A result
// without data ends the run early; otherwise the numbers, the language code and authP are tested
// separately, and one failure is enough to trap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Data::LegacyDataReader;
    using Vandelorp::Utils::Constants;
    const auto result =
        LegacyDataReader::ParseAndroidPreferences(std::string_view(reinterpret_cast<const char*>(data), size));
    // A refusal passes here with or without an error text.
    if (!result.data) return 0;
    if (!result.error.empty()) __builtin_trap();  // data and an error never come together
    const auto& d = *result.data;
    // Each number has a floor of 0, but only keyCount and exclusiveAdWallpaperIndex have a ceiling
    // too: an index of 6 passes, 7 traps.
    const bool inRange = d.levelIndex >= 0 && d.hintCount >= 0 && d.shuffleCount >= 0 && d.keyCount >= 0 &&
                         d.keyCount <= Constants::KEY_COUNT_MAX && d.freeGiftShowCount >= 0 &&
                         d.basicWallpaperUnlockedIndex >= 0 && d.wallpaperIndex >= 0 &&
                         d.exclusiveAdTotalShowCount >= 0 && d.exclusiveAdWallpaperIndex >= 0 &&
                         d.exclusiveAdWallpaperIndex <= 6 && d.customizeTipShowCount >= 0 &&
                         d.outOfMovesTipShowCount >= 0 && d.sessionCount >= 0;
    // An empty langCode gets no exemption; it must be in the array like any other.
    const bool knownLanguage = std::find(Constants::LANG_CODES_ARRAY.begin(), Constants::LANG_CODES_ARRAY.end(),
                                         d.langCode) != Constants::LANG_CODES_ARRAY.end();
    // Empty is accepted for authP, besides the three constants.
    const bool knownProvider = d.authP.empty() || d.authP == Constants::AUTH_P_FACEBOOK ||
                               d.authP == Constants::AUTH_P_GOOGLE || d.authP == Constants::AUTH_P_APPLE;
    if (!inRange || !knownLanguage || !knownProvider) __builtin_trap();
    return 0;
}
