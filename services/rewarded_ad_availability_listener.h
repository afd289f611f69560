// Receives the ads manager's rewarded-video readiness broadcast: the game
// screen and the dialog host implement it and forward it to their offers,
// which enable or disable their watch-video controls.
#pragma once

namespace Vandelorp::Ads {

class IRewardedAdAvailabilityListener {
public:
    virtual ~IRewardedAdAvailabilityListener() = default;
    virtual void OnRAAvailabilityChanged(bool isAvailable) = 0;
};

}  // namespace Vandelorp::Ads
