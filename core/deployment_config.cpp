/*
 * Reads service identifiers from the settings afresh on each call and passes one on only when its
 * text has the expected shape. An unset value gives an empty string silently, while a malformed
 * one also logs a warning that names the key but leaves out the value.
 */
#include "core/deployment_config.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "core/settings.h"

namespace Vandelorp::Utils {

std::string DeploymentConfig::AdUnit(const char* key) const {
    const std::string value = settings.GetString(key);
    if (value.empty()) return "";
    // The parameter is unsigned char because std::isdigit is undefined for a negative char.
    // Uppercase A to F fails the check.
    const bool isValid = value.size() == 16 && std::all_of(value.begin(), value.end(), [](unsigned char c) {
                             return std::isdigit(c) || (c >= 'a' && c <= 'f');
                         });
    if (!isValid) {
        Log::Warning(std::string("setting ") + key + " is not a 16-digit lowercase hexadecimal ad unit id; ignored");
        return "";
    }
    return value;
}

std::string DeploymentConfig::GetAttributionToken(Constants::AttributionEvent event) const {
    // The range check must come before the event is used as an index into the name array.
    if (event < 0 || event >= Constants::ATTRIBUTION_EVENT_COUNT) return "";
    const std::string key = "attribution.tokens." + std::string(Constants::ATTRIBUTION_EVENT_NAMES[event]);
    const std::string value = settings.GetString(key);
    if (value.empty()) return "";
    const bool isValid =
        value.size() == 6 && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c); });
    if (!isValid) {
        Log::Warning("setting " + key + " is not a 6-character attribution token; ignored");
        return "";
    }
    return value;
}

std::string DeploymentConfig::GetIosStoreLink() const {
    const std::string value = settings.GetString("store.iosLink");
    if (value.empty()) return "";
    // With position 0, rfind can match only at the start, so this is a prefix test.
    if (value.rfind("https://", 0) != 0) {
        Log::Warning("setting store.iosLink is not an https address; ignored");
        return "";
    }
    return value;
}

}  // namespace Vandelorp::Utils
