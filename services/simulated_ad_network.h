// The desktop's ad network: a stand-in for a mediation SDK that behaves like
// one. Loads take time and fail at a configured rate; a show can fail to
// display; a rewarded "video" is a full-screen overlay with a countdown and a
// close button (closing it before the end gives no reward) whose reward event
// comes before or after its hidden event; an app-open ad is a full-screen
// overlay with a close button; every shown ad pays a (made-up) revenue.
// Events are raised from Update, once per frame on the engine's clock, never
// inside the call that caused them. Rolls come from the random source it is
// given, so a seeded run is repeatable.
//
// Settings (all optional): ads.fillRate (share of loads that deliver an ad,
// 0..1, default 1), ads.loadSeconds (1), ads.displayFailRate (0..1, 0),
// ads.videoSeconds (5), ads.rewardAfterHidden (share of watched videos whose
// reward comes after the hidden event, 0..1, 0.5), ads.initSeconds (SDK
// start-up, 0.5). It needs no SDK key and no real ad unit id: it serves any
// unit, and its revenue events name its own units ("sim-rewarded",
// "sim-app-open"), so no configured id reaches the events file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ad_network.h"
#include "services/simulated_ad_overlay.h"

namespace Vandelorp::Engine {
class FontFace;
class Input;
class Scene;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Utils {
class RandomSource;
class Settings;
}  // namespace Vandelorp::Utils

namespace Vandelorp::Ads {

class SimulatedAdNetwork : public IAdNetwork {
public:
    static constexpr std::string_view MEDIATION_PLATFORM_NAME = "Vandelorp simulated mediation";
    static constexpr std::string_view NETWORK_NAME = "Simulated Ad Network";
    static constexpr std::string_view SIM_AD_UNIT_REWARDED = "sim-rewarded";
    static constexpr std::string_view SIM_AD_UNIT_APP_OPEN = "sim-app-open";
    // A reward that comes after the hidden event arrives this long after it
    // (real seconds), inside the 1.5 s that the continue dialog waits for it.
    static constexpr float LATE_REWARD_MIN_SECONDS = 0.1f;
    static constexpr float LATE_REWARD_MAX_SECONDS = 1.0f;

    // Error codes of the failures it reports.
    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_NOT_INITIALIZED = -1;
    static constexpr int ERROR_NOT_READY = -24;
    static constexpr int ERROR_FULL_SCREEN_AD_SHOWING = -23;
    static constexpr int ERROR_DISPLAY_FAILED = -4205;

    struct Config {
        double fillRate = 1.0;
        double loadSeconds = 1.0;
        double displayFailRate = 0.0;
        double videoSeconds = 5.0;
        double rewardAfterHidden = 0.5;
        double initSeconds = 0.5;
        // Reads the ads.* settings: rates 0 to 1, a load or the SDK's start 0 to
        // MAX_WAIT_SECONDS, a video 0 to MAX_VIDEO_SECONDS. A value that is not
        // a number in its range keeps its default, with a warning in the log.
        static Config FromSettings(const Utils::Settings& settings);
        static constexpr double MAX_WAIT_SECONDS = 60;
        static constexpr double MAX_VIDEO_SECONDS = 300;
    };

    SimulatedAdNetwork() = default;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // scene may be null (nothing is drawn and no ad can be closed by touch).
    void Init(Config config, Utils::RandomSource& random, Engine::Scene* scene,
              std::shared_ptr<Engine::FontFace> regularFont, std::shared_ptr<Engine::FontFace> boldFont);
    // Once per frame, with the frame's real seconds: advances the SDK start,
    // loads, the video and its animation, then raises the events that are due.
    void Update(float realDeltaSeconds);
    // While an ad is shown, consumes the frame's touches (true); a finger down
    // and up on the close button closes the ad.
    bool HandleTouches(const Engine::Input& input);
    // Closes the shown ad as its close button does (tools, tests without a scene).
    void CloseAd();

    // IAdNetwork.
    std::string GetMediationPlatformName() const override { return std::string(MEDIATION_PLATFORM_NAME); }
    void SetSdkInitializedHandler(std::function<void()> handler) override { onSdkInitialized = std::move(handler); }
    void SetSdkKey(const std::string& sdkKey) override { isSdkKeySet = !sdkKey.empty(); }
    void SetUserId(const std::string& id) override { userId = id; }
    void InitializeSdk() override;
    bool IsSdkInitialized() const override { return isSdkInitialized; }
    bool IsAgeRestrictedUserSet() const override { return isAgeRestrictedUser.has_value(); }
    void SetIsAgeRestrictedUser(bool isRestricted) override { isAgeRestrictedUser = isRestricted; }
    void SetHasUserConsent(bool hasConsent) override { hasUserConsent = hasConsent; }
    void SetRewardedAdEvents(RewardedAdEvents events) override { rewardedEvents = std::move(events); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(rewardedSlot, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void SetAppOpenAdEvents(AppOpenAdEvents events) override { appOpenEvents = std::move(events); }
    void LoadAppOpenAd(const std::string& adUnitId) override { Load(appOpenSlot, adUnitId); }
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void ShowAppOpenAd(const std::string& adUnitId) override;
    bool IsShowingFullScreenAd() const override { return showing.has_value(); }

    // What it was told and what it shows (tests, the autoplay bot).
    const Config& GetConfig() const { return config; }
    bool GetIsSdkKeySet() const { return isSdkKeySet; }
    const std::string& GetUserId() const { return userId; }
    std::optional<bool> GetIsAgeRestrictedUser() const { return isAgeRestrictedUser; }
    std::optional<bool> GetHasUserConsent() const { return hasUserConsent; }
    bool IsShowingRewardedVideo() const { return showing && showing->format == AdFormat::REWARDED; }
    bool IsShowingAppOpenAd() const { return showing && showing->format == AdFormat::APP_OPEN; }
    // The shown video's seconds left (0 once it has played to its end, or when none shows).
    float GetVideoSecondsLeft() const;
    bool IsVideoComplete() const { return showing && showing->isComplete; }
    // Load requests received so far, per format.
    int GetLoadRequestCount(AdFormat format) const;
    SimulatedAdOverlay& GetOverlay() { return overlay; }

private:
    struct LoadSlot {
        enum class State { IDLE, LOADING, READY };
        AdFormat format = AdFormat::REWARDED;
        State state = State::IDLE;
        std::string adUnitId;
        double secondsLeft = 0;
        int requestCount = 0;
    };
    static LoadSlot MakeSlot(AdFormat format) {
        LoadSlot slot;
        slot.format = format;
        return slot;
    }
    struct ShownAd {
        AdFormat format = AdFormat::REWARDED;
        std::string adUnitId;  // as requested
        AdInfo info;           // as reported
        double secondsLeft = 0;
        bool isComplete = false;
        bool isRewardAfterHidden = false;
    };
    struct PendingEvent {
        double secondsLeft = 0;
        std::function<void()> raise;
    };

    void Load(LoadSlot& slot, const std::string& adUnitId);
    void FinishLoad(LoadSlot& slot);
    void Show(LoadSlot& slot, const std::string& adUnitId, const std::string& placement);
    AdInfo MakeInfo(AdFormat format, const std::string& placement) const;
    bool Roll(double probability);
    void Raise(double delaySeconds, std::function<void()> raise);
    void RaiseDisplayFailed(AdFormat format, const std::string& adUnitId, int code, std::string message, AdInfo info);

    Config config;
    Utils::RandomSource* random = nullptr;
    SimulatedAdOverlay overlay;

    std::function<void()> onSdkInitialized;
    RewardedAdEvents rewardedEvents;
    AppOpenAdEvents appOpenEvents;
    bool isSdkKeySet = false;
    std::string userId;
    std::optional<bool> isAgeRestrictedUser;
    std::optional<bool> hasUserConsent;
    bool isSdkInitializing = false;
    bool isSdkInitialized = false;
    double initSecondsLeft = 0;

    LoadSlot rewardedSlot = MakeSlot(AdFormat::REWARDED);
    LoadSlot appOpenSlot = MakeSlot(AdFormat::APP_OPEN);
    std::optional<ShownAd> showing;
    std::vector<PendingEvent> pendingEvents;
};

}  // namespace Vandelorp::Ads
