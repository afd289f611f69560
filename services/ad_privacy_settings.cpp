/*
 * Keeps the last privacy options in one process-wide record that the static setters write and the
 * getters copy out. An empty optional means not set since the start or the last Reset, so an empty
 * list or a false flag still counts as a passed value.
 */
#include "services/ad_privacy_settings.h"

#include "core/helper.h"

namespace Vandelorp::Ads {

namespace {
struct Values {
    std::optional<std::vector<std::string>> dataProcessingOptions;
    std::optional<std::pair<int, int>> countryAndState;
    std::optional<bool> isAdvertiserTrackingEnabled;
};
// Frame thread only, like every ad call.
Values& Current() {
    static Values values;
    return values;
}
}  // namespace

void AdPrivacySettings::SetDataProcessingOptions(const std::vector<std::string>& options) {
    Current().dataProcessingOptions = options;
    // Codes from an earlier call belong to that call's list; left in place, they would be read
    // together with the new one.
    Current().countryAndState.reset();
}

void AdPrivacySettings::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    Current().dataProcessingOptions = options;
    Current().countryAndState = std::pair{country, state};
}

void AdPrivacySettings::SetAdvertiserTrackingEnabled(bool isEnabled) {
    // Returns before the write, so on Android the getter stays empty even after a call.
    if (Utils::Helper::GetPlatformName() == "Android") return;
    Current().isAdvertiserTrackingEnabled = isEnabled;
}

std::optional<std::vector<std::string>> AdPrivacySettings::GetDataProcessingOptions() {
    return Current().dataProcessingOptions;
}

std::optional<std::pair<int, int>> AdPrivacySettings::GetDataProcessingCountryAndState() {
    return Current().countryAndState;
}

std::optional<bool> AdPrivacySettings::GetIsAdvertiserTrackingEnabled() {
    return Current().isAdvertiserTrackingEnabled;
}

void AdPrivacySettings::Reset() {
    Current() = Values{};
}

}  // namespace Vandelorp::Ads
