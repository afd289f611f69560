/*
 * Runs rewarded videos and app-open ads over one ad network and turns its events into callbacks,
 * ready broadcasts, reloads and analytics. Init comes first, as it supplies the network and the ad
 * units; InitAdSdk starts the SDK, and the two ad set-up methods subscribe to events before asking
 * for a first ad. A show request parks its callbacks in member slots, and the later network events
 * empty those slots, lower the showing flag and usually load the next ad. Without a network the
 * requests do nothing or report failure or completion at once.
 */
#include "services/ads_manager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "content/cloud_services_manager.h"
#include "core/constants.h"
#include "core/deployment_config.h"
#include "core/helper.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/data_manager.h"
#include "engine/routine_scheduler.h"
#include "services/ad_network.h"
#include "services/ad_privacy_settings.h"
#include "services/attribution_events.h"
#include "services/rewarded_ad_availability_listener.h"
#include "services/social_events.h"

namespace Vandelorp::Ads {

using Utils::Constants;
using Utils::Log;

namespace {
// A one-shot slot: the callback leaves its slot before it runs, so a callback
// that starts a new request keeps the new request's callbacks.
AdsManager::Callback Take(AdsManager::Callback& slot) {
    // A moved-from std::function has an unspecified state, so the slot is set to null explicitly;
    // a repeated event then finds it empty and calls nothing.
    AdsManager::Callback callback = std::move(slot);
    slot = nullptr;
    return callback;
}

bool IsBlank(const std::string& text) {
    // all_of holds for an empty range, so "" counts as blank just as "  " does. The unsigned char
    // parameter matters because isspace is undefined for negative values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void AdsManager::Init(Dependencies dependencies) {
    // Stops a delayed reload left from an earlier Init before the dependencies it would use are
    // replaced.
    routines.StopAll();
    deps = std::move(dependencies);
    // The scheduler is attached once; a later Init keeps the first one.
    if (deps.routines && !isRoutineSchedulerSet) {
        routines.SetScheduler(*deps.routines);
        isRoutineSchedulerSet = true;
    }

    // The phone builds take their platform's ad units; the desktop build
    // stands in for the Android one and takes its units.
    adUnitIDAppOpen.clear();
    adUnitIDRewarded.clear();
    if (deps.settings) {
        const Utils::DeploymentConfig config(*deps.settings);
        if (Utils::Helper::GetPlatformName() == "iOS") {
            adUnitIDAppOpen = config.GetAdUnitAppOpenIos();
            adUnitIDRewarded = config.GetAdUnitRewardedIos();
        } else {
            adUnitIDAppOpen = config.GetAdUnitAppOpenAndroid();
            adUnitIDRewarded = config.GetAdUnitRewardedAndroid();
        }
    }

    // Requests still open from an earlier Init are forgotten here: their callbacks are dropped
    // without being called.
    isAdSdkInitialized = false;
    onOALoadedCallback = nullptr;
    onOADisplayFailedCallback = nullptr;
    onOAHiddenCallback = nullptr;
    isLoadingAppOpenAd = false;
    isShowingAppOpenAd = false;
    raLoadAttemptCount = 0;
    onRAReceivedCallback = nullptr;
    onRAFailedCallback = nullptr;
    onRAHiddenCallback = nullptr;
    isShowingRewardedAd = false;
}

// Returns the key only if it has exactly 86 characters, all letters, digits or hyphens. A missing
// key gives an empty string silently, while a malformed one, say of 85 characters, also logs a
// warning that leaves the key itself out.
std::string AdsManager::ReadSdkKey() const {
    if (!deps.settings) return "";
    const std::string key = deps.settings->GetString(std::string(SETTING_SDK_KEY));
    if (key.empty()) return "";
    const bool isValid = key.size() == 86 && std::all_of(key.begin(), key.end(),
                                                         [](unsigned char c) { return std::isalnum(c) || c == '-'; });
    if (!isValid) {
        Log::Warning("setting ads.sdkKey is not an 86-character SDK key; ignored");
        return "";
    }
    return key;
}

// ---------------------------------------------------------------- SDK start-up

void AdsManager::InitAdSdk(const std::string& userId) {
    if (!deps.adNetwork) {
        Log::Warning("no ad network: ads stay off");
        return;
    }
    // The handler, key and user id are all passed before InitializeSdk, so start-up already has
    // them. isAdSdkInitialized turns true in the handler, not in this call.
    deps.adNetwork->SetSdkInitializedHandler([this] { OnSdkInitializedEvent(); });
    AdPrivacySettings::SetDataProcessingOptions({});
    deps.adNetwork->SetSdkKey(ReadSdkKey());
    if (!IsBlank(userId)) deps.adNetwork->SetUserId(userId);
    deps.adNetwork->InitializeSdk();
}

void AdsManager::OnSdkInitializedEvent() {
    // An age flag the network already holds is kept; false is filled in only where none was set.
    if (!deps.adNetwork->IsAgeRestrictedUserSet()) deps.adNetwork->SetIsAgeRestrictedUser(false);
    isAdSdkInitialized = true;
}

// The tracking option is passed on even when there is no network to receive the consent.
void AdsManager::SetHasUserConsent(bool hasUserConsent) {
    if (deps.adNetwork) deps.adNetwork->SetHasUserConsent(hasUserConsent);
    AdPrivacySettings::SetAdvertiserTrackingEnabled(hasUserConsent);
}

// ---------------------------------------------------------------- rewarded videos

void AdsManager::InitAndLoadRewardedAds() {
    if (!deps.adNetwork) return;
    IAdNetwork::RewardedAdEvents events;
    events.onLoaded = [this](const std::string& id, const AdInfo& info) { OnRewardedAdLoadedEvent(id, info); };
    events.onLoadFailed = [this](const std::string& id, const AdError& e) { OnRewardedAdLoadFailedEvent(id, e); };
    events.onHidden = [this](const std::string& id, const AdInfo& info) { OnRewardedAdHiddenEvent(id, info); };
    events.onDisplayFailed = [this](const std::string& id, const AdError& e, const AdInfo& info) {
        OnRewardedAdFailedToDisplayEvent(id, e, info);
    };
    events.onReceivedReward = [this](const std::string& id, const AdInfo& info) {
        OnRewardedAdReceivedRewardEvent(id, info);
    };
    events.onRevenuePaid = [this](const std::string& id, const AdInfo& info) { OnAdRevenuePaidEvent(id, info); };
    // Subscribes before the load, so that its result finds the handlers in place.
    deps.adNetwork->SetRewardedAdEvents(std::move(events));
    LoadRewardedAd();
}

bool AdsManager::CheckIfRewardedAdReady() const {
    return deps.adNetwork && deps.adNetwork->IsRewardedAdReady(adUnitIDRewarded);
}

void AdsManager::ShowRewardedAd(std::string_view placement, Callback onReceivedCallback, Callback onFailCallback,
                                Callback onHiddenCallback) {
    if (isShowingRewardedAd) {
        // A video is on screen: its callbacks and its showing flag stay as they
        // are (dropping them would leave its caller waiting for ever and let
        // the game run under the video); this request fails at once.
        if (onFailCallback) onFailCallback();
        BroadcastRewardedAdReadyStatus();
        return;
    }
    isShowingRewardedAd = true;
    // A watched video leaves its fail callback unused in the slot. Clearing all three removes such
    // leftovers even when no video is ready for this request.
    onRAReceivedCallback = nullptr;
    onRAFailedCallback = nullptr;
    onRAHiddenCallback = nullptr;
    if (CheckIfRewardedAdReady()) {
        onRAReceivedCallback = std::move(onReceivedCallback);
        onRAFailedCallback = std::move(onFailCallback);
        onRAHiddenCallback = std::move(onHiddenCallback);
        deps.adNetwork->ShowRewardedAd(adUnitIDRewarded, std::string(placement));
    } else {
        // The flag falls before the callback runs; otherwise a callback that asks for a video
        // again would be refused as if one were on screen.
        isShowingRewardedAd = false;
        if (onFailCallback) onFailCallback();
    }
    // A showing video is no longer ready: the offers dim their buttons.
    BroadcastRewardedAdReadyStatus();
}

void AdsManager::BroadcastRewardedAdReadyStatus() {
    const bool isReady = CheckIfRewardedAdReady();
    if (deps.gameScreenManager) deps.gameScreenManager->OnRAAvailabilityChanged(isReady);
    if (deps.dialogsScreenManager) deps.dialogsScreenManager->OnRAAvailabilityChanged(isReady);
}

void AdsManager::LoadRewardedAd() {
    if (deps.adNetwork) deps.adNetwork->LoadRewardedAd(adUnitIDRewarded);
}

void AdsManager::LoadRewardedAdWithDelay(float secondsDelay) {
    // Without a scheduler the wait cannot run, so the retry is dropped and logged.
    if (!isRoutineSchedulerSet) {
        Log::Error("AdsManager has no routine scheduler: the rewarded reload is not scheduled");
        return;
    }
    routines.Start(LoadRewardedAdAfter(std::max(0.0f, secondsDelay)));
}

// The delay is taken by value, so it lives in the coroutine's own frame across the wait.
Engine::Routine AdsManager::LoadRewardedAdAfter(float secondsDelay) {
    co_await Engine::WaitSeconds(secondsDelay);
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    BroadcastRewardedAdReadyStatus();
    // The next failure starts again from the shortest wait.
    raLoadAttemptCount = 0;
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
    BroadcastRewardedAdReadyStatus();
    // Counting up before the delay is worked out makes the first failure wait 1 << 1 = 2 s, not 1
    // s. The bound keeps the signed counter from overflowing.
    if (raLoadAttemptCount < INT_MAX) ++raLoadAttemptCount;
    // Retries after 2, 4, 8, 16, 32 s and then every 64 s until a load succeeds.
    const int exponent = std::min(RA_LOAD_RETRY_MAX_EXPONENT, raLoadAttemptCount);
    LoadRewardedAdWithDelay(static_cast<float>(1 << exponent));
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    // Lowered before the callback, so that the callback may request another video at once.
    isShowingRewardedAd = false;
    if (Callback callback = Take(onRAFailedCallback)) callback();
    BroadcastRewardedAdReadyStatus();
    LoadRewardedAd();
}

// Leaves the showing flag alone, since the hidden event lowers it. Each event takes its own slot,
// so the two can come in either order. The report follows the callback and therefore reads the
// level and board as the callback left them.
void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdInfo& adInfo) {
    if (Callback callback = Take(onRAReceivedCallback)) callback();
    // What the network says the view is worth is ignored: the caller decides.
    ReportVideoAdView(adInfo.placement);
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    isShowingRewardedAd = false;
    if (Callback callback = Take(onRAHiddenCallback)) callback();
    BroadcastRewardedAdReadyStatus();
    LoadRewardedAd();  // the next video
}

// Each of the three receivers is optional and served on its own. Where a source of game state is
// absent, the event still goes out with level 0, icon set 0 or a "0x0" grid.
void AdsManager::ReportVideoAdView(const std::string& placement) {
    if (deps.cloudServicesManager) {
        const int levelNum = deps.dataManager ? deps.dataManager->GetLevelNum() : 0;
        const int iconSetNum = deps.getIconSetNum ? deps.getIconSetNum() : 0;
        const std::string gridSize = deps.getBoardSize ? deps.getBoardSize() : "0x0";
        deps.cloudServicesManager->AnalyticsLogCustomEvent(VIDEO_AD_VIEW_EVENT,
                                                           {{"puzzle_number", std::int64_t{levelNum}},
                                                            {"placement", placement},
                                                            {"icon_set", std::int64_t{iconSetNum}},
                                                            {"grid_size", gridSize}});
    }
    if (deps.attributionManager) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        params["Placement"] = placement;
        deps.attributionManager->TrackEvent(Constants::ATTRIBUTION_EVENT_VIDEO_AD_VIEW, params);
    }
    if (deps.socialSdkManager) deps.socialSdkManager->LogEvent(SOCIAL_EVENT_VIDEO_AD_VIEW);
}

// ---------------------------------------------------------------- app-open ads

void AdsManager::InitAppOpenAds(bool isLoadAndShowColdAd) {
    if (!deps.adNetwork) return;
    IAdNetwork::AppOpenAdEvents events;
    events.onLoadFailed = [this](const std::string& id, const AdError& e) { OnAppOpenAdLoadFailedEvent(id, e); };
    events.onLoaded = [this](const std::string& id, const AdInfo& info) { OnAppOpenAdLoadedEvent(id, info); };
    events.onHidden = [this](const std::string& id, const AdInfo& info) { OnAppOpenAdHiddenEvent(id, info); };
    events.onDisplayFailed = [this](const std::string& id, const AdError& e, const AdInfo& info) {
        OnAppOpenAdFailedToDisplayEvent(id, e, info);
    };
    events.onRevenuePaid = [this](const std::string& id, const AdInfo& info) { OnAdRevenuePaidEvent(id, info); };
    deps.adNetwork->SetAppOpenAdEvents(std::move(events));
    // Set before the load so that the loaded event finds it. It fires once: the load that follows
    // a hidden ad finds the slot empty and shows nothing.
    if (isLoadAndShowColdAd) onOALoadedCallback = [this] { ShowAppOpenAd(); };
    LoadAppOpenAd();
}

void AdsManager::LoadAppOpenAd() {
    if (!deps.adNetwork) return;
    isLoadingAppOpenAd = true;
    deps.adNetwork->LoadAppOpenAd(adUnitIDAppOpen);
}

// Does not check readiness itself: the cold start calls it from the loaded event, and
// ShowSoftAppOpenAd asks the network first.
void AdsManager::ShowAppOpenAd() {
    if (!deps.adNetwork) return;
    isShowingAppOpenAd = true;
    // The time is recorded and saved when the ad is requested, so an ad that then fails to display
    // counts as well.
    if (deps.dataManager) {
        deps.dataManager->SetAppOpenAdShownTime();
        deps.dataManager->SaveLocalData();
    }
    deps.adNetwork->ShowAppOpenAd(adUnitIDAppOpen);
}

// Runs the callback whether the ad is hidden, fails to display or is not ready. In the last case
// it runs inside this call, after a load has been started for a later request.
void AdsManager::ShowSoftAppOpenAd(Callback onDoneCallback) {
    onOADisplayFailedCallback = nullptr;
    onOAHiddenCallback = nullptr;
    if (deps.adNetwork && deps.adNetwork->IsAppOpenAdReady(adUnitIDAppOpen)) {
        // Copied here and moved only on the next line; moving first would leave this slot empty.
        onOADisplayFailedCallback = onDoneCallback;
        onOAHiddenCallback = std::move(onDoneCallback);
        ShowAppOpenAd();
        return;
    }
    LoadAppOpenAd();
    if (onDoneCallback) onDoneCallback();
}

void AdsManager::OnAppOpenAdLoadedEvent(const std::string&, const AdInfo&) {
    // The cold-start action shows the ad first, so a caller waiting for the
    // cold ad sees it showing before it sees the load end.
    if (Callback callback = Take(onOALoadedCallback)) callback();
    isLoadingAppOpenAd = false;
}

void AdsManager::OnAppOpenAdLoadFailedEvent(const std::string&, const AdError&) {
    isLoadingAppOpenAd = false;  // no retry: the next soft request loads again
}

// Loads nothing, unlike the hidden event; the next soft request that finds no ad ready does so.
void AdsManager::OnAppOpenAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    if (Callback callback = Take(onOADisplayFailedCallback)) callback();
    isShowingAppOpenAd = false;
}

void AdsManager::OnAppOpenAdHiddenEvent(const std::string&, const AdInfo&) {
    if (Callback callback = Take(onOAHiddenCallback)) callback();
    // Lowered after the callback, so IsShowingFullScreenAd still answers true inside it.
    isShowingAppOpenAd = false;
    LoadAppOpenAd();  // the next one
}

// ---------------------------------------------------------------- both formats

bool AdsManager::IsShowingFullScreenAd() const {
    // The two flags are raised before the network is asked to show, so they also cover the time
    // until it reports the ad itself.
    return isShowingRewardedAd || isShowingAppOpenAd || (deps.adNetwork && deps.adNetwork->IsShowingFullScreenAd());
}

// Serves both formats, which stay apart through adInfo.adFormat. Attribution receives the whole
// record, analytics a field-by-field copy whose currency is fixed because revenue is held in US
// dollars.
void AdsManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    if (deps.attributionManager) deps.attributionManager->TrackAdRevenue(adInfo);
    if (deps.cloudServicesManager) {
        CloudServices::AdImpressionInfo impression;
        impression.adPlatform = deps.adNetwork ? deps.adNetwork->GetMediationPlatformName() : "";
        impression.adSource = adInfo.networkName;
        impression.adUnitName = adInfo.adUnitId;
        impression.adFormat = adInfo.adFormat;
        impression.value = adInfo.revenue;
        impression.currency = "USD";
        deps.cloudServicesManager->AnalyticsLogAdImpression(impression);
    }
}

}  // namespace Vandelorp::Ads
