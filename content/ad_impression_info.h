// What the ad layer reports about an ad that earned revenue.
#pragma once

#include <string>

namespace Vandelorp::CloudServices {

struct AdImpressionInfo {
    std::string adPlatform;  // the mediation platform's name
    std::string adSource;    // the network that served the ad
    std::string adUnitName;  // the ad unit id
    std::string adFormat;
    double value = 0.0;  // revenue in `currency`
    std::string currency = "USD";
};

}  // namespace Vandelorp::CloudServices
