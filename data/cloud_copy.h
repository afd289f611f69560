// The one reader of a cloud copy, the cloud-save service's answer to
// "/getData": the text must be a JSON object, and the values the game takes
// from it must pass the same ranges as the record's own (RecordCheck): "lvl"
// a level index of 0..9,999,999, "hint" and "shuffle" counts of
// 0..COUNT_MAX, "backgrounds" not negative (above the last wallpaper it is
// capped to it), each a JSON integer or a text holding one; and
// "lastUpdatedtime", when present, a moment from the game's first release to
// a day past now. A copy with any other value is refused whole, so a damaged
// or hostile copy is never half applied and its stamp is never compared.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vandelorp::Data {

struct CloudCopy {
    nlohmann::json values = nlohmann::json::object();  // the object as it came
    std::optional<std::int64_t> lastUpdatedTime;       // "lastUpdatedtime", when present
    // The progress values it holds, checked (none: the key is absent).
    std::optional<std::int32_t> levelIndex;
    std::optional<std::int32_t> hintCount;
    std::optional<std::int32_t> shuffleCount;
    std::optional<std::int32_t> basicWallpaperUnlockedIndex;
    bool isWallpaperProgressCapped = false;  // "backgrounds" was above the last wallpaper

    bool HasEntries() const { return !values.empty(); }

    // nullopt for the empty text, a text that is not a JSON object, or a copy
    // whose values fail the checks; `problem` (when given) then says which, and
    // `isRefused` (when given) is true for the last of these.
    static std::optional<CloudCopy> Parse(std::string_view text, std::string* problem = nullptr,
                                          bool* isRefused = nullptr);
    // The checks alone, on an object already parsed (nullopt for anything else).
    static std::optional<CloudCopy> FromJson(const nlohmann::json& object, std::string* problem = nullptr);
};

}  // namespace Vandelorp::Data
