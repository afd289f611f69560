/*
 * Turns a cloud answer into a set of checked, optional progress values. Raw text enters at Parse,
 * which settles whether it is a JSON object at all and passes it on to FromJson; a caller that
 * already holds parsed JSON starts at FromJson. There the time stamp is checked first, then the
 * progress values, and the first failure ends the work with a reason and no copy.
 */
#include "data/cloud_copy.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "core/constants.h"
#include "core/helper.h"
#include "data/record_check.h"

namespace Vandelorp::Data {

using Utils::Constants;

namespace {

// A cloud value as a 64-bit integer: a JSON integer or a text holding one
// (decimal digits with an optional minus sign, nothing else).
std::optional<std::int64_t> ReadInteger(const nlohmann::json& stamp) {
    // Unsigned numbers go first because is_number_integer is true for them as well.
    // 9223372036854775808 fits 64 unsigned bits but not signed ones, so it is refused here instead
    // of wrapping to a negative value.
    if (stamp.is_number_unsigned())
        return stamp.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::nullopt
                   : std::optional<std::int64_t>(static_cast<std::int64_t>(stamp.get<std::uint64_t>()));
    if (stamp.is_number_integer()) return stamp.get<std::int64_t>();
    if (!stamp.is_string()) return std::nullopt;
    const std::string& s = stamp.get_ref<const std::string&>();
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end test refuses text with a tail: "12.5" parses as 12 and stops at the point. A number
    // too large for 64 bits shows in ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CloudCopy> CloudCopy::Parse(std::string_view text, std::string* problem, bool* isRefused) {
    if (isRefused) *isRefused = false;
    auto fail = [&](const char* why) -> std::optional<CloudCopy> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("no cloud copy (empty answer)");
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next line tests.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return fail("the cloud answer is not a JSON object");
    std::optional<CloudCopy> copy = FromJson(parsed, problem);
    // Reached only with a JSON object, so the flag separates bad values from an answer that held
    // no copy.
    if (!copy && isRefused) *isRefused = true;
    return copy;
}

std::optional<CloudCopy> CloudCopy::FromJson(const nlohmann::json& object, std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<CloudCopy> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (!object.is_object()) return fail("the cloud copy is not a JSON object");
    const std::int64_t now = Utils::Helper::GetUnixTimeSeconds();
    CloudCopy copy;

    const auto stamp = object.find(std::string(Constants::DB_KEY_LAST_UPDATE_TIME));
    if (stamp != object.end()) {
        const std::optional<std::int64_t> value = ReadInteger(*stamp);
        if (!value) return fail("the cloud copy's time stamp is not an integer");
        if (!RecordCheck::IsTimeStamp(*value, now))
            return fail("the cloud copy's time stamp " + std::to_string(*value) + " is not a time the game saved at");
        copy.lastUpdatedTime = value;
    }

    // Each progress value: present, it must be an integer in its range.
    auto read = [&](std::string_view key, std::optional<std::int32_t>& field, auto isInRange) -> bool {
        const auto it = object.find(std::string(key));
        // An absent key is no failure: the field stays empty, and adopting the copy then leaves
        // the local value alone.
        if (it == object.end()) return true;
        const std::optional<std::int64_t> value = ReadInteger(*it);
        // The range is tested on the 64-bit value, before narrowing, so 4294967297 cannot pass as
        // 1.
        if (!value || !isInRange(*value)) return false;
        // Every range lies within 32 bits but the wallpaper's, which is capped below.
        field = static_cast<std::int32_t>(std::min<std::int64_t>(*value, std::numeric_limits<std::int32_t>::max()));
        return true;
    };
    const auto isCount = [](std::int64_t v) { return RecordCheck::IsCount(v); };
    const char* bad = nullptr;
    if (!read(Constants::DB_KEY_LEVEL_INDEX, copy.levelIndex,
              [](std::int64_t v) { return RecordCheck::IsLevelIndex(v); }))
        bad = "level";
    else if (!read(Constants::DB_KEY_HINT_COUNT, copy.hintCount, isCount))
        bad = "hint count";
    else if (!read(Constants::DB_KEY_SHUFFLE_COUNT, copy.shuffleCount, isCount))
        bad = "shuffle count";
    else if (!read(Constants::DB_KEY_BASIC_WP_UNLOCKED_INDEX, copy.basicWallpaperUnlockedIndex,
                   [](std::int64_t v) { return v >= 0; }))
        bad = "wallpaper progress";
    if (bad) return fail(std::string("the cloud copy's ") + bad + " is not an integer in its range");
    // Too high a wallpaper value is lowered, not refused, and the flag lets the adopter queue the
    // lowered value for the cloud.
    if (copy.basicWallpaperUnlockedIndex && *copy.basicWallpaperUnlockedIndex > Constants::WALLPAPER_BASIC_MAX_INDEX) {
        copy.basicWallpaperUnlockedIndex = Constants::WALLPAPER_BASIC_MAX_INDEX;
        copy.isWallpaperProgressCapped = true;
    }
    // The object is kept unchanged, uncapped wallpaper value included; the checked values are in
    // the fields.
    copy.values = object;
    return copy;
}

}  // namespace Vandelorp::Data
