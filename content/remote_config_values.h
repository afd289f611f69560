// A set of remote-configuration values (key -> integer or text) and the one
// parser of their JSON form: an object whose values are integers or strings.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vandelorp::CloudServices {

using RemoteValue = std::variant<std::int64_t, std::string>;

class RemoteConfigValues {
public:
    // Builds a complete set or nothing: text that is not a JSON object gives
    // nullopt and the reason in `error`. Inside the object, integers (and
    // floating numbers with no fraction) and strings are taken, true and false
    // read as 1 and 0, and any other value is left out and described in `warnings`.
    static std::optional<RemoteConfigValues> Parse(std::string_view jsonText, std::string* error,
                                                   std::vector<std::string>* warnings = nullptr);
    static std::optional<RemoteConfigValues> FromJson(const nlohmann::json& object, std::string* error,
                                                      std::vector<std::string>* warnings = nullptr);
    nlohmann::json ToJson() const;

    void Set(std::string key, RemoteValue value) { values[std::move(key)] = std::move(value); }
    const RemoteValue* Find(std::string_view key) const;
    // The value as an integer: an integer, or a string holding exactly one.
    std::optional<std::int64_t> GetLong(std::string_view key) const;
    // The value as text (an integer is written in decimal).
    std::optional<std::string> GetString(std::string_view key) const;

    std::size_t Size() const { return values.size(); }
    bool IsEmpty() const { return values.empty(); }
    bool operator==(const RemoteConfigValues&) const = default;

private:
    std::map<std::string, RemoteValue, std::less<>> values;
};

}  // namespace Vandelorp::CloudServices
