// Values issued by outside services for one deployment of the game: ad unit
// ids, attribution event tokens and the store page link. They come from the
// settings (settings.json or VANDELORP_* variables), never from the code; a
// value that is missing or malformed reads as empty (the service then stays off).
#pragma once

#include <string>

#include "core/constants.h"

namespace Vandelorp::Utils {

class Settings;

class DeploymentConfig {
public:
    explicit DeploymentConfig(const Settings& settings) : settings(settings) {}

    // 16 lowercase hexadecimal characters, or empty.
    std::string GetAdUnitAppOpenAndroid() const { return AdUnit("ads.units.appOpenAndroid"); }
    std::string GetAdUnitRewardedAndroid() const { return AdUnit("ads.units.rewardedAndroid"); }
    std::string GetAdUnitAppOpenIos() const { return AdUnit("ads.units.appOpenIos"); }
    std::string GetAdUnitRewardedIos() const { return AdUnit("ads.units.rewardedIos"); }

    // The 6-character token of an attribution event ("attribution.tokens.<name>"), or empty.
    std::string GetAttributionToken(Constants::AttributionEvent event) const;

    // The iOS store page link ("store.iosLink", https only), or empty.
    std::string GetIosStoreLink() const;

private:
    std::string AdUnit(const char* key) const;

    const Settings& settings;
};

}  // namespace Vandelorp::Utils
