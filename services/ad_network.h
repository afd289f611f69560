// The ad-mediation SDK as the game sees it: start-up, privacy flags, and
// loading and showing rewarded videos and app-open ads with their events.
// The desktop runs SimulatedAdNetwork; a phone build implements this over its
// mediation SDK. No SDK type appears here. Every event is delivered on the
// frame thread, in a later frame than the call that caused it.
#pragma once

#include <functional>
#include <string>

#include "services/ad_info.h"

namespace Vandelorp::Ads {

class IAdNetwork {
public:
    using AdEvent = std::function<void(const std::string& adUnitId, const AdInfo& adInfo)>;
    using AdFailedEvent = std::function<void(const std::string& adUnitId, const AdError& error)>;
    using AdDisplayFailedEvent =
        std::function<void(const std::string& adUnitId, const AdError& error, const AdInfo& adInfo)>;

    // The rewarded-video events. A video watched to the end raises the reward
    // event and, when the player closes it, the hidden event, in either order.
    struct RewardedAdEvents {
        AdEvent onLoaded;
        AdFailedEvent onLoadFailed;
        AdDisplayFailedEvent onDisplayFailed;
        AdEvent onReceivedReward;
        AdEvent onHidden;
        AdEvent onRevenuePaid;
    };
    struct AppOpenAdEvents {
        AdEvent onLoaded;
        AdFailedEvent onLoadFailed;
        AdDisplayFailedEvent onDisplayFailed;
        AdEvent onHidden;
        AdEvent onRevenuePaid;
    };

    virtual ~IAdNetwork() = default;

    // The mediation platform's name, as analytics reports it ("ad_platform").
    virtual std::string GetMediationPlatformName() const = 0;

    // Start-up: the handler runs once the SDK has finished initialising.
    virtual void SetSdkInitializedHandler(std::function<void()> handler) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsSdkInitialized() const = 0;

    // Privacy flags.
    virtual bool IsAgeRestrictedUserSet() const = 0;
    virtual void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;

    // Rewarded videos. Setting the events replaces the earlier subscription.
    virtual void SetRewardedAdEvents(RewardedAdEvents events) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    // App-open ads.
    virtual void SetAppOpenAdEvents(AppOpenAdEvents events) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

    // A full-screen ad covers the game and takes every touch.
    virtual bool IsShowingFullScreenAd() const = 0;
};

}  // namespace Vandelorp::Ads
