// Deployment and desktop settings: DATA_DIR/settings.json, overridden by
// VANDELORP_* environment variables. Service hosts, credentials, ad unit ids,
// attribution tokens and store links live here, never in the code.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Vandelorp::Utils {

class Settings {
public:
    Settings() = default;

    // Takes the settings file's text (read by the app, which knows what a file
    // may be); `origin` names it in the message. A malformed text is reported
    // once through the returned message and ignored. Returns the problem, or
    // an empty string when the text was fine.
    std::string LoadText(std::string_view text, const std::string& origin);
    // Takes environment overrides: the key "ads.fillRate" is overridden by
    // VANDELORP_ADS_FILLRATE (dots become underscores, letters upper case).
    void ApplyEnvironment(char** environ);
    void ApplyEnvironment();

    // Typed reads of a dotted key ("ads.fillRate"); a missing key or a value of
    // the wrong kind gives the fallback.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    double GetDouble(const std::string& key, double fallback) const;
    std::int64_t GetInt(const std::string& key, std::int64_t fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;
    // A number that must lie in [min, max] (a setting the game waits on, sizes
    // or shares by). A missing key gives the fallback; so does a value that is
    // not a finite number (or, for GetIntInRange, not a whole one) or lies out
    // of the range, which is also reported once as a warning in the log.
    double GetDoubleInRange(const std::string& key, double fallback, double min, double max) const;
    std::int64_t GetIntInRange(const std::string& key, std::int64_t fallback, std::int64_t min, std::int64_t max) const;
    bool Has(const std::string& key) const;
    // The raw JSON under a dotted key, or null.
    nlohmann::json GetJson(const std::string& key) const;

    // Sets a value (tests, command-line options).
    void Set(const std::string& key, nlohmann::json value);

    // Keys whose values are secrets: they are never logged or echoed.
    static bool IsSecretKey(const std::string& key);

private:
    const nlohmann::json* Find(const std::string& key) const;
    std::optional<std::string> EnvOverride(const std::string& key) const;
    // The value as a number, or nullopt when it is missing or not one.
    std::optional<double> ReadDouble(const std::string& key) const;
    std::optional<std::int64_t> ReadInt(const std::string& key) const;
    // Logs that `key` holds no usable value and `fallback` is used, once per key.
    void WarnUnusable(const std::string& key, const std::string& range, const std::string& fallback) const;

    nlohmann::json root = nlohmann::json::object();
    std::map<std::string, std::string> envValues;  // upper-case env name -> value
    mutable std::mutex warnedMutex;
    mutable std::set<std::string> warnedKeys;
};

}  // namespace Vandelorp::Utils
