/*
 * Turns JSON into a map of integers and texts and reads it back in either form. Parse() only
 * handles the syntax and leaves the choice of values to FromJson(), which can also take part of a
 * larger document. Both getters go through Find() and convert on reading, so the stored type stays
 * as it was set.
 */
#include "content/remote_config_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Vandelorp::CloudServices {

namespace {
// Accepts the whole text or nothing: "+12" gives 12, while "12a", " 12", a lone "+" and numbers
// beyond int64 give nullopt.
std::optional<std::int64_t> ParseWholeInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // std::from_chars accepts a leading minus but not a plus.
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<RemoteConfigValues> RemoteConfigValues::Parse(std::string_view jsonText, std::string* error,
                                                            std::vector<std::string>* warnings) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(jsonText.begin(), jsonText.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return FromJson(document, error, warnings);
}

std::optional<RemoteConfigValues> RemoteConfigValues::FromJson(const nlohmann::json& object, std::string* error,
                                                               std::vector<std::string>* warnings) {
    if (!object.is_object()) {
        if (error) *error = std::string("remote configuration must be a JSON object, not ") + object.type_name();
        return std::nullopt;
    }
    RemoteConfigValues result;
    for (const auto& [key, value] : object.items()) {
        // Unsigned is tested first because is_number_integer() is also true for it, and a value
        // above the int64 maximum has to reach the warning below.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                result.Set(key, static_cast<std::int64_t>(u));
                continue;
            }
        } else if (value.is_number_integer()) {
            result.Set(key, value.get<std::int64_t>());
            continue;
        } else if (value.is_number_float()) {
            // 3.0 is stored as 3, while 3.5 and 1e19 fall through to the warning. The range test
            // must come before the cast, which is undefined for values that do not fit.
            const double d = value.get<double>();
            // 2^63 itself is not representable as int64; stay strictly below it.
            if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) {
                result.Set(key, static_cast<std::int64_t>(d));
                continue;
            }
        } else if (value.is_boolean()) {
            result.Set(key, static_cast<std::int64_t>(value.get<bool>() ? 1 : 0));
            continue;
        } else if (value.is_string()) {
            result.Set(key, value.get<std::string>());
            continue;
        }
        // Reached by null, arrays, nested objects and numbers that do not fit; one such value does
        // not reject the others.
        if (warnings) warnings->push_back("remote value \"" + key + "\" (" + value.type_name() + ") is left out");
    }
    return result;
}

nlohmann::json RemoteConfigValues::ToJson() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        // Each alternative is written as its own JSON type, so the text "5" stays a string and
        // does not come back as a number.
        std::visit([&](const auto& v) { object[key] = v; }, entry.second);
    }
    return object;
}

// The pointer refers into the map, so it must not outlive this set.
const RemoteValue* RemoteConfigValues::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Nullopt covers both a missing key and text that is not an integer; callers cannot tell them
// apart.
std::optional<std::int64_t> RemoteConfigValues::GetLong(std::string_view key) const {
    const RemoteValue* value = Find(key);
    if (!value) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(value)) return *i;
    return ParseWholeInteger(std::get<std::string>(*value));
}

std::optional<std::string> RemoteConfigValues::GetString(std::string_view key) const {
    const RemoteValue* value = Find(key);
    if (!value) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(value)) return std::to_string(*i);
    return std::get<std::string>(*value);
}

}  // namespace Vandelorp::CloudServices
