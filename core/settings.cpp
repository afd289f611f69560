/*
 * Answers dotted keys from two layers: a map of environment overrides, which is asked first, and a
 * JSON tree. The typed getters share the same two lookups and differ in how strictly they convert
 * what was found. Loading a text replaces the whole tree, so values stored earlier with Set are
 * lost and must be set after it. Only the record of issued warnings is locked; loading, applying
 * the environment and Set must not overlap with reads from other threads.
 */
#include "core/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/log.h"

namespace Vandelorp::Utils {

namespace {
// Used for warning texts only, since %g keeps six significant digits: 0.25 stays "0.25", but
// 1234567 becomes "1.23457e+06".
std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The mapping is not reversible: "a.b" and "a_b" both give VANDELORP_A_B and so share one
// override.
std::string EnvNameFor(const std::string& key) {
    std::string name = "VANDELORP_";
    for (char c : key) name.push_back(c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return name;
}
}  // namespace

std::string Settings::LoadText(std::string_view text, const std::string& origin) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return "settings file " + origin + " is not valid JSON; using defaults";
    if (!parsed.is_object()) return "settings file " + origin + " does not hold a JSON object; using defaults";
    // Reached only after both checks, so a rejected text leaves the previous tree untouched.
    root = std::move(parsed);
    return "";
}

void Settings::ApplyEnvironment(char** env) {
    if (!env) return;
    for (char** e = env; *e; ++e) {
        std::string entry(*e);
        if (entry.rfind("VANDELORP_", 0) != 0) continue;
        // Splitting at the first '=' keeps any later ones in the value. "VANDELORP_X=" stores an
        // empty string, which still counts as an override.
        auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        std::string name = entry.substr(0, eq);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        envValues[name] = entry.substr(eq + 1);
    }
}

void Settings::ApplyEnvironment() {
    ApplyEnvironment(::environ);
}

// Descends one object per dotted part: "ads.fillRate" looks up "ads" in the root, then "fillRate"
// inside it. A missing part, or a non-object with parts still to go, gives nullptr. The pointer
// refers into root, so it must not be kept across LoadText or Set.
const nlohmann::json* Settings::Find(const std::string& key) const {
    const nlohmann::json* node = &root;
    std::size_t start = 0;
    while (true) {
        auto dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

std::optional<std::string> Settings::EnvOverride(const std::string& key) const {
    auto it = envValues.find(EnvNameFor(key));
    if (it == envValues.end()) return std::nullopt;
    return it->second;
}

// Tells only whether something is there; a JSON null or a value of the wrong kind also counts.
bool Settings::Has(const std::string& key) const {
    return EnvOverride(key) || Find(key);
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    if (auto env = EnvOverride(key)) return *env;
    const nlohmann::json* v = Find(key);
    // Nothing is converted: a JSON number under the key gives the fallback, not its digits.
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

std::optional<double> Settings::ReadDouble(const std::string& key) const {
    if (auto env = EnvOverride(key)) {
        try {
            std::size_t used = 0;
            double d = std::stod(*env, &used);
            // std::stod stops at the first character it can't use, so "1.5x" has used 3 of 4
            // characters and is refused.
            if (used == env->size()) return d;
        } catch (...) {
        }
        // An unusable override does not fall through to the value in the tree; the caller sees no
        // number at all.
        return std::nullopt;
    }
    const nlohmann::json* v = Find(key);
    if (v && v->is_number()) return v->get<double>();
    return std::nullopt;
}

std::optional<std::int64_t> Settings::ReadInt(const std::string& key) const {
    if (auto env = EnvOverride(key)) {
        try {
            std::size_t used = 0;
            long long i = std::stoll(*env, &used);
            if (used == env->size()) return i;
        } catch (...) {
        }
        return std::nullopt;
    }
    const nlohmann::json* v = Find(key);
    // A JSON number written as 5.0 is a floating-point value and is refused here, though
    // ReadDouble takes both kinds.
    if (!v || !v->is_number_integer()) return std::nullopt;
    // 18446744073709551615 is no 64-bit signed number (it would wrap to -1).
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return v->get<std::int64_t>();
}

double Settings::GetDouble(const std::string& key, double fallback) const {
    return ReadDouble(key).value_or(fallback);
}

std::int64_t Settings::GetInt(const std::string& key, std::int64_t fallback) const {
    return ReadInt(key).value_or(fallback);
}

void Settings::WarnUnusable(const std::string& key, const std::string& range, const std::string& fallback) const {
    {
        std::lock_guard lock(warnedMutex);
        // insert reports false for a key already in the set, which limits the warning to one per
        // key and Settings object. The lock ends with this block, before the log takes its own
        // mutex.
        if (!warnedKeys.insert(key).second) return;
    }
    // The value itself is not echoed: settings may hold secrets.
    Log::Warning("setting " + key + " is not a number in " + range + "; the default " + fallback + " is used");
}

double Settings::GetDoubleInRange(const std::string& key, double fallback, double min, double max) const {
    // Checked first so that a missing key stays silent; past this point, failing to get a number
    // means a value is present but unusable.
    if (!Has(key)) return fallback;
    const std::optional<double> value = ReadDouble(key);
    // std::stod also reads "inf" and "nan", which isfinite rejects. Both ends of the range are
    // allowed, and the fallback itself is not checked against them.
    if (value && std::isfinite(*value) && *value >= min && *value <= max) return *value;
    WarnUnusable(key, FormatNumber(min) + " to " + FormatNumber(max), FormatNumber(fallback));
    return fallback;
}

std::int64_t Settings::GetIntInRange(const std::string& key, std::int64_t fallback, std::int64_t min,
                                     std::int64_t max) const {
    if (!Has(key)) return fallback;
    const std::optional<std::int64_t> value = ReadInt(key);
    if (value && *value >= min && *value <= max) return *value;
    WarnUnusable(key, std::to_string(min) + " to " + std::to_string(max), std::to_string(fallback));
    return fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    if (auto env = EnvOverride(key)) {
        if (*env == "1" || *env == "true" || *env == "yes") return true;
        if (*env == "0" || *env == "false" || *env == "no") return false;
        // The words are matched exactly, so "TRUE" lands here and gives the fallback, even if the
        // tree holds a boolean.
        return fallback;
    }
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

nlohmann::json Settings::GetJson(const std::string& key) const {
    if (auto env = EnvOverride(key)) {
        nlohmann::json parsed = nlohmann::json::parse(*env, nullptr, false);
        // Override text that parses as JSON keeps its type, so "5" becomes a number and "[1,2]" an
        // array; other text, such as "hello", becomes a JSON string.
        return parsed.is_discarded() ? nlohmann::json(*env) : parsed;
    }
    const nlohmann::json* v = Find(key);
    return v ? *v : nlohmann::json();
}

void Settings::Set(const std::string& key, nlohmann::json value) {
    nlohmann::json* node = &root;
    std::size_t start = 0;
    while (true) {
        auto dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A plain value in the middle of the path is replaced: if "ads" holds 5, setting
        // "ads.fillRate" drops the 5 and makes "ads" an object.
        if (!node->is_object()) *node = nlohmann::json::object();
        if (dot == std::string::npos) {
            (*node)[part] = std::move(value);
            // Without this, an override from the environment would keep hiding the new value.
            envValues.erase(EnvNameFor(key));
            return;
        }
        // Indexing creates a missing member as null, which the next round turns into an object.
        node = &(*node)[part];
        start = dot + 1;
    }
}

// Looks for the words anywhere in the key, whatever the case, so "attribution.tokens.x" is secret
// because it contains "token".
bool Settings::IsSecretKey(const std::string& key) {
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"password", "salt", "token", "secret", "user", "host", "auth"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace Vandelorp::Utils
