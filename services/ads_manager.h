// The game's one gateway to the ad network: starts the SDK and passes the
// player's consent to it, keeps one rewarded video and one app-open ad
// loaded (a failed rewarded load is retried after 2, 4, 8, 16, 32 and then
// every 64 s), shows them on request, tells the offers when a video becomes
// ready or stops being ready, and reports video views and paid impressions
// to analytics, attribution and the social network.
//
// A rewarded show reports back through one-shot callbacks: a video watched
// to the end calls onReceived and, when closed, onHidden (in either order: a
// caller that must act on a video closed without reward waits a moment after
// onHidden for a late onReceived); a video closed early calls only onHidden;
// a video that cannot be shown calls only onFail. Rewards are granted in
// onReceived only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "services/ad_info.h"

namespace Vandelorp::Engine {
class RoutineScheduler;
}
namespace Vandelorp::Utils {
class Settings;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Attribution {
class IAttributionEvents;
}
namespace Vandelorp::SocialSdk {
class ISocialEvents;
}

namespace Vandelorp::Ads {

class IAdNetwork;
class IRewardedAdAvailabilityListener;

class AdsManager {
public:
    using Callback = std::function<void()>;

    // The settings key of the mediation account's SDK key (86 letters, digits and "-").
    static constexpr std::string_view SETTING_SDK_KEY = "ads.sdkKey";
    static constexpr std::string_view VIDEO_AD_VIEW_EVENT = "video_ad_view";
    static constexpr std::string_view SOCIAL_EVENT_VIDEO_AD_VIEW = "Video Ad View";
    // The longest wait between rewarded load attempts: 2^6 s.
    static constexpr int RA_LOAD_RETRY_MAX_EXPONENT = 6;

    struct Dependencies {
        IAdNetwork* adNetwork = nullptr;               // the mediation SDK (SimulatedAdNetwork on the desktop)
        Engine::RoutineScheduler* routines = nullptr;  // the delayed rewarded reloads run here (game time)
        const Utils::Settings* settings = nullptr;     // ad unit ids (ads.units.*), the SDK key
        Data::DataManager* dataManager = nullptr;      // level number, app-open show time, saving
        CloudServices::CloudServicesManager* cloudServicesManager = nullptr;  // analytics
        Attribution::IAttributionEvents* attributionManager = nullptr;
        SocialSdk::ISocialEvents* socialSdkManager = nullptr;
        // Receivers of the readiness broadcast, in this order; either may be set later.
        IRewardedAdAvailabilityListener* gameScreenManager = nullptr;
        IRewardedAdAvailabilityListener* dialogsScreenManager = nullptr;
        // The current icon set number (AssetsManager.iconSetNum); null: 0.
        std::function<int()> getIconSetNum;
        // The board's playable size as "{cols}x{rows}" (Board.GetBoardSize); null: "0x0".
        std::function<std::string()> getBoardSize;
    };

    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Caches the services, picks the ad unit ids for the platform and resets
    // every flag and callback slot. Shows nothing and calls no SDK.
    void Init(Dependencies dependencies);
    void SetGameScreenManager(IRewardedAdAvailabilityListener* listener) { deps.gameScreenManager = listener; }
    void SetDialogsScreenManager(IRewardedAdAvailabilityListener* listener) { deps.dialogsScreenManager = listener; }

    // SDK start-up: subscribes to the initialised event, clears the social ad
    // SDK's data-processing options, passes the SDK key and the user id
    // (unless blank), and starts initialising.
    void InitAdSdk(const std::string& userId);
    bool GetIsAdSdkInitialized() const { return isAdSdkInitialized; }
    // Passes the player's data-sharing choice to the SDK and the social ad SDK.
    void SetHasUserConsent(bool hasUserConsent);

    // Rewarded videos.
    void InitAndLoadRewardedAds();
    bool CheckIfRewardedAdReady() const;
    void ShowRewardedAd(std::string_view placement, Callback onReceivedCallback, Callback onFailCallback,
                        Callback onHiddenCallback);
    void BroadcastRewardedAdReadyStatus();
    void LoadRewardedAd();
    void LoadRewardedAdWithDelay(float secondsDelay);
    bool GetIsShowingRewardedAd() const { return isShowingRewardedAd; }
    int GetRaLoadAttemptCount() const { return raLoadAttemptCount; }

    // App-open ads. InitAppOpenAds(true) shows the ad as soon as it has loaded (cold start).
    void InitAppOpenAds(bool isLoadAndShowColdAd);
    // Start-up stopped waiting for the cold-start ad: a load that ends later
    // only marks the ad ready (it is not shown over the game).
    void CancelColdStartAppOpenAd() { onOALoadedCallback = nullptr; }
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void ShowSoftAppOpenAd(Callback onDoneCallback);
    bool GetIsLoadingAppOpenAd() const { return isLoadingAppOpenAd; }
    bool GetIsShowingAppOpenAd() const { return isShowingAppOpenAd; }

    // A rewarded video or an app-open ad is up: the game screen reads no
    // touches and its countdown stops.
    bool IsShowingFullScreenAd() const;

    // A paid impression (either format): attribution first, then analytics.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    const std::string& GetAdUnitIDRewarded() const { return adUnitIDRewarded; }
    const std::string& GetAdUnitIDAppOpen() const { return adUnitIDAppOpen; }

private:
    void OnSdkInitializedEvent();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAppOpenAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAppOpenAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnAppOpenAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& adInfo);
    void OnAppOpenAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void ReportVideoAdView(const std::string& placement);
    Engine::Routine LoadRewardedAdAfter(float secondsDelay);
    std::string ReadSdkKey() const;

    Dependencies deps;
    Engine::RoutineOwner routines;
    bool isRoutineSchedulerSet = false;

    bool isAdSdkInitialized = false;
    std::string adUnitIDAppOpen;
    std::string adUnitIDRewarded;

    Callback onOALoadedCallback;
    Callback onOADisplayFailedCallback;
    Callback onOAHiddenCallback;
    bool isLoadingAppOpenAd = false;
    bool isShowingAppOpenAd = false;

    int raLoadAttemptCount = 0;
    Callback onRAReceivedCallback;
    Callback onRAFailedCallback;
    Callback onRAHiddenCallback;
    bool isShowingRewardedAd = false;
};

}  // namespace Vandelorp::Ads
