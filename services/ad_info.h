// What the ad network reports about one ad: the unit and format it belongs
// to, the network that served it, the placement it was shown for and the
// revenue it earned; and why a load or a display failed.
#pragma once

#include <string>

namespace Vandelorp::Ads {

enum class AdFormat { REWARDED, APP_OPEN };

struct AdInfo {
    std::string adUnitId;     // the ad unit the network reports the ad under
    std::string adFormat;     // "REWARDED" or "APP_OPEN"
    std::string networkName;  // the network that served the ad
    std::string placement;    // the placement passed with the show request (rewarded videos), else empty
    double revenue = 0.0;     // what the impression earned, in US dollars
};

// The network's reason for a failed load or display. The game does not act
// on the details: a failure only changes readiness.
struct AdError {
    int code = 0;
    std::string message;
};

}  // namespace Vandelorp::Ads
