/*
 * Converts the player's record to and from JSON through one table, Fields(), that pairs each key
 * with a pointer to its member. Writing walks the table and stores each member; reading walks the
 * same table, looks up each key and lets ReadField choose the check from the member's type.
 * Problems with keys and types are collected for the whole table before the record is refused.
 * RecordCheck sees only a record that passed this stage, and its notes become either damage or
 * repairs.
 */
#include "data/local_data.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "core/helper.h"
#include "data/record_check.h"

namespace Vandelorp::Data {

namespace {

using Member = std::variant<std::int32_t LocalData::*, std::int64_t LocalData::*, bool LocalData::*,
                            std::string LocalData::*, std::vector<std::int32_t> LocalData::*>;

// The variant remembers the member's type as well as its place, so std::visit can pick the
// matching code without a separate type tag.
struct Field {
    std::string_view name;
    Member member;
    bool isAlwaysPresent = false;  // see LocalData::IsKeyAlwaysPresent
};

constexpr bool ALWAYS = true;

// Field order here is the key order of the state file.
const std::vector<Field>& Fields() {
    // Built once, on the first call. A member of LocalData without a row here is neither saved nor
    // loaded, and nothing reports it. Mark a new row ALWAYS only if older state files hold the
    // key, since those lacking it would be refused as damaged.
    static const std::vector<Field> fields{
        {"levelIndex", &LocalData::levelIndex, ALWAYS},
        {"hintCount", &LocalData::hintCount, ALWAYS},
        {"shuffleCount", &LocalData::shuffleCount, ALWAYS},
        {"levelShowHint", &LocalData::levelShowHint},
        {"levelShowShuffle", &LocalData::levelShowShuffle},
        {"levelShowKey", &LocalData::levelShowKey},
        {"levelShowChest", &LocalData::levelShowChest},
        {"levelShowClock", &LocalData::levelShowClock},
        {"levelShowBomb", &LocalData::levelShowBomb},
        {"levelShowLightning", &LocalData::levelShowLightning},
        {"levelShowSurprise", &LocalData::levelShowSurprise},
        {"levelShowFire", &LocalData::levelShowFire},
        {"levelShowIce", &LocalData::levelShowIce},
        {"keyCount", &LocalData::keyCount, ALWAYS},
        {"freeGiftShowCount", &LocalData::freeGiftShowCount, ALWAYS},
        {"basicWallpaperUnlockedIndex", &LocalData::basicWallpaperUnlockedIndex, ALWAYS},
        {"wallpaperIndex", &LocalData::wallpaperIndex, ALWAYS},
        {"newWallpaperIndexList", &LocalData::newWallpaperIndexList},
        {"isExclusiveAdWallpaperUnlocked", &LocalData::isExclusiveAdWallpaperUnlocked, ALWAYS},
        {"exclusiveAdTotalShowCount", &LocalData::exclusiveAdTotalShowCount, ALWAYS},
        {"exclusiveAdWallpaperIndex", &LocalData::exclusiveAdWallpaperIndex, ALWAYS},
        {"dailyRewardReceivedTime", &LocalData::dailyRewardReceivedTime},
        {"customizeTipShowCount", &LocalData::customizeTipShowCount, ALWAYS},
        {"outOfMovesTipShowCount", &LocalData::outOfMovesTipShowCount, ALWAYS},
        {"isTutorialDone", &LocalData::isTutorialDone, ALWAYS},
        {"userID", &LocalData::userID, ALWAYS},
        {"authP", &LocalData::authP, ALWAYS},
        {"email", &LocalData::email},
        {"langCode", &LocalData::langCode, ALWAYS},
        {"isSFXOn", &LocalData::isSFXOn, ALWAYS},
        {"sessionCount", &LocalData::sessionCount, ALWAYS},
        {"firstSessionTime", &LocalData::firstSessionTime},
        {"appOpenAdShownTime", &LocalData::appOpenAdShownTime},
        {"installTime", &LocalData::installTime},
        {"isConsentDone", &LocalData::isConsentDone},
        {"isDataSharingAllowed", &LocalData::isDataSharingAllowed},
        {"localDataLastSaveTime", &LocalData::localDataLastSaveTime, ALWAYS},
    };
    return fields;
}

std::optional<std::int64_t> ReadInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max) {
    // The parser stores a number without a minus sign as unsigned, and is_number_integer is true
    // for that kind too, so this test must come first. Read as signed, 18446744073709551615 would
    // wrap to -1 and pass the range check. The lower limit is not tested here because the callers
    // pass negative minimums.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t INT64_LOW = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t INT64_HIGH = std::numeric_limits<std::int64_t>::max();

// Called once a value has been refused; its words follow "is" in the damage message. 5.0 is stored
// as a float, so it is refused for an integer field and named a fraction.
std::string TypeName(const nlohmann::json& value) {
    if (value.is_number_integer()) return "an integer out of its range";
    if (value.is_number_float()) return "a fraction";
    return std::string("a ") + value.type_name();
}

// Reads one field's value into the record; false (and why) when the value has
// the wrong JSON type for it.
bool ReadField(LocalData& record, const Member& member, const nlohmann::json& value, std::string& why) {
    auto wrongType = [&](std::string what) {
        why = std::move(what);
        return false;
    };
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                auto v = ReadInteger(value, INT32_LOW, INT32_HIGH);
                if (!v) return wrongType(TypeName(value));
                record.*member = static_cast<std::int32_t>(*v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                auto v = ReadInteger(value, INT64_LOW, INT64_HIGH);
                if (!v) return wrongType(TypeName(value));
                record.*member = *v;
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return wrongType(TypeName(value));
                record.*member = value.get<bool>();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string()) return wrongType(TypeName(value));
                record.*member = value.get<std::string>();
            } else {
                if (!value.is_array()) return wrongType(TypeName(value));
                // Filled apart from the record, so a bad element leaves the member as it was: [1,
                // 2.5] is reported as a list holding a fraction.
                std::vector<std::int32_t> list;
                for (const auto& element : value) {
                    auto v = ReadInteger(element, INT32_LOW, INT32_HIGH);
                    if (!v) return wrongType("a list holding " + TypeName(element));
                    list.push_back(static_cast<std::int32_t>(*v));
                }
                record.*member = std::move(list);
            }
            return true;
        },
        member);
}

}  // namespace

nlohmann::ordered_json LocalData::ToJson() const {
    // ordered_json keeps the order of insertion, whereas plain json would sort the keys by name.
    // Fields at their default value are written too.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Field& field : Fields()) {
        std::visit([&](auto member) { object[std::string(field.name)] = this->*member; }, field.member);
    }
    return object;
}

std::string LocalData::ToJsonText() const {
    // The false leaves non-ASCII text as it is instead of escaping it. With the default error
    // handler, dump would throw on invalid UTF-8 and the save would fail.
    return ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<LocalData> LocalData::FromJsonText(std::string_view text, std::string* error,
                                                 std::vector<std::string>* repairs) {
    // Plain json is enough for reading, because keys are looked up by name and their order in the
    // file does not matter.
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        if (error) *error = std::string("the state file holds ") + document.type_name() + ", not an object";
        return std::nullopt;
    }
    LocalData record;
    std::string damage;
    // Joins the findings into one message: a text in levelIndex and no hintCount give "levelIndex
    // is a string; hintCount is missing".
    auto addDamage = [&](const std::string& what) { damage += (damage.empty() ? "" : "; ") + what; };
    for (const Field& field : Fields()) {
        auto it = document.find(field.name);
        // Only an absent key can fall back to its default. A key that is present with null goes on
        // to ReadField and counts as damage.
        if (it == document.end()) {
            if (field.isAlwaysPresent) addDamage(std::string(field.name) + " is missing");
            continue;
        }
        std::string why;
        if (!ReadField(record, field.member, *it, why)) addDamage(std::string(field.name) + " is " + why);
    }
    // The value check needs a complete record, since a field that failed to read would still hold
    // its default and be judged by that.
    if (damage.empty()) {
        RecordCheck::Report report = RecordCheck::CheckValues(record, Utils::Helper::GetUnixTimeSeconds());
        if (report.IsDamaged()) {
            for (const std::string& note : report.notes) addDamage(note);
        } else if (repairs) {
            // Notes are appended, so what the caller's list already held stays. A refused record
            // adds nothing to it.
            repairs->insert(repairs->end(), report.notes.begin(), report.notes.end());
        }
    }
    if (!damage.empty()) {
        if (error) *error = "the record is damaged: " + damage;
        return std::nullopt;
    }
    return record;
}

bool LocalData::IsKeyAlwaysPresent(std::string_view key) {
    for (const Field& field : Fields())
        if (field.name == key) return field.isAlwaysPresent;
    return false;
}

std::vector<std::string_view> LocalData::FieldNames() {
    // The views point at the string literals in the table, so they stay valid after the returned
    // vector is gone.
    std::vector<std::string_view> names;
    for (const Field& field : Fields()) names.push_back(field.name);
    return names;
}

}  // namespace Vandelorp::Data
