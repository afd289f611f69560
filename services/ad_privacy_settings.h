// The social network ad SDK's data-processing and advertiser-tracking options.
// The desktop has no such SDK: the values are kept here, where the start-up
// and the tests read what was last passed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vandelorp::Ads {

class AdPrivacySettings {
public:
    AdPrivacySettings() = delete;

    // The game always passes an empty list: no restricted data processing.
    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions);
    // The same with the SDK's country and state codes (the game does not call it).
    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions, int country, int state);
    // Ignored on Android, where the SDK has no such setting.
    static void SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled);

    // What was last passed; nothing before the first call.
    static std::optional<std::vector<std::string>> GetDataProcessingOptions();
    static std::optional<std::pair<int, int>> GetDataProcessingCountryAndState();
    static std::optional<bool> GetIsAdvertiserTrackingEnabled();
    // Forgets every value (tests).
    static void Reset();
};

}  // namespace Vandelorp::Ads
