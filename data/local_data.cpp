#include "data/local_data.h"

#include <algorithm>
#include <limits>
#include <variant>

namespace Vandelorp::Data {

namespace {

using Member = std::variant<std::int32_t LocalData::*, std::int64_t LocalData::*, bool LocalData::*,
                            std::string LocalData::*, std::vector<std::int32_t> LocalData::*>;

struct Field {
    std::string_view name;
    Member member;
};

// Field order here is the key order of the state file.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields{
        {"levelIndex", &LocalData::levelIndex},
        {"hintCount", &LocalData::hintCount},
        {"shuffleCount", &LocalData::shuffleCount},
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
        {"keyCount", &LocalData::keyCount},
        {"freeGiftShowCount", &LocalData::freeGiftShowCount},
        {"basicWallpaperUnlockedIndex", &LocalData::basicWallpaperUnlockedIndex},
        {"wallpaperIndex", &LocalData::wallpaperIndex},
        {"newWallpaperIndexList", &LocalData::newWallpaperIndexList},
        {"isExclusiveAdWallpaperUnlocked", &LocalData::isExclusiveAdWallpaperUnlocked},
        {"exclusiveAdTotalShowCount", &LocalData::exclusiveAdTotalShowCount},
        {"exclusiveAdWallpaperIndex", &LocalData::exclusiveAdWallpaperIndex},
        {"dailyRewardReceivedTime", &LocalData::dailyRewardReceivedTime},
        {"customizeTipShowCount", &LocalData::customizeTipShowCount},
        {"outOfMovesTipShowCount", &LocalData::outOfMovesTipShowCount},
        {"isTutorialDone", &LocalData::isTutorialDone},
        {"userID", &LocalData::userID},
        {"authP", &LocalData::authP},
        {"email", &LocalData::email},
        {"langCode", &LocalData::langCode},
        {"isSFXOn", &LocalData::isSFXOn},
        {"sessionCount", &LocalData::sessionCount},
        {"firstSessionTime", &LocalData::firstSessionTime},
        {"appOpenAdShownTime", &LocalData::appOpenAdShownTime},
        {"installTime", &LocalData::installTime},
        {"isConsentDone", &LocalData::isConsentDone},
        {"isDataSharingAllowed", &LocalData::isDataSharingAllowed},
        {"localDataLastSaveTime", &LocalData::localDataLastSaveTime},
    };
    return fields;
}

std::optional<std::int64_t> ReadInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max) {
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

std::string TypeName(const nlohmann::json& value) {
    if (value.is_number_integer()) return "an integer out of range";
    return std::string("a ") + value.type_name();
}

// Reads one field's value into the record; false when it has the wrong type.
bool ReadField(LocalData& record, const Field& field, const nlohmann::json& value, std::vector<std::string>* warnings) {
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                auto v = ReadInteger(value, INT32_LOW, INT32_HIGH);
                if (!v) return false;
                record.*member = static_cast<std::int32_t>(*v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                auto v = ReadInteger(value, INT64_LOW, INT64_HIGH);
                if (!v) return false;
                record.*member = *v;
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return false;
                record.*member = value.get<bool>();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string()) return false;
                record.*member = value.get<std::string>();
            } else {
                if (!value.is_array()) return false;
                std::vector<std::int32_t> list;
                for (const auto& element : value) {
                    auto v = ReadInteger(element, INT32_LOW, INT32_HIGH);
                    if (!v) {
                        if (warnings)
                            warnings->push_back(std::string(field.name) + ": dropped an entry that is " +
                                                TypeName(element));
                        continue;
                    }
                    const auto index = static_cast<std::int32_t>(*v);
                    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
                }
                record.*member = std::move(list);
            }
            return true;
        },
        field.member);
}

}  // namespace

nlohmann::ordered_json LocalData::ToJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Field& field : Fields()) {
        std::visit([&](auto member) { object[std::string(field.name)] = this->*member; }, field.member);
    }
    return object;
}

std::string LocalData::ToJsonText() const {
    return ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<LocalData> LocalData::FromJsonText(std::string_view text, std::string* error,
                                                 std::vector<std::string>* warnings) {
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
    for (const Field& field : Fields()) {
        auto it = document.find(field.name);
        if (it == document.end()) continue;
        if (!ReadField(record, field, *it, warnings) && warnings)
            warnings->push_back(std::string(field.name) + " is " + TypeName(*it) + "; the default is kept");
    }
    return record;
}

std::vector<std::string_view> LocalData::FieldNames() {
    std::vector<std::string_view> names;
    for (const Field& field : Fields()) names.push_back(field.name);
    return names;
}

}  // namespace Vandelorp::Data
