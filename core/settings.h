// Deployment and desktop settings: DATA_DIR/settings.json, overridden by
// VANDELORP_* environment variables. Service hosts, credentials, ad unit ids,
// attribution tokens and store links live here, never in the code.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vandelorp::Utils {

class Settings {
public:
    Settings() = default;

    // Reads `path` (a missing file is not an error: the game runs on defaults).
    // A malformed file is reported once through the returned message and ignored.
    // Returns the problem, or an empty string when the file was fine or absent.
    std::string LoadFile(const std::string& path);
    // The same for settings text already read; `origin` names it in the message.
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

    nlohmann::json root = nlohmann::json::object();
    std::map<std::string, std::string> envValues;  // upper-case env name -> value
};

}  // namespace Vandelorp::Utils
