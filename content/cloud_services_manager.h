// The game's cloud services: remote configuration (defaults, fetch with a
// 6-hour cache, activation), analytics events (written to the events file),
// push-messaging readiness and dynamic links. Start-up waits for
// GetIsCloudServicesReady(); Update() is called once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ad_impression_info.h"
#include "content/analytics_parameter.h"
#include "content/event_log.h"
#include "content/remote_config.h"

namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::CloudServices {

class CloudServicesManager {
public:
    using AlertFunction =
        std::function<void(const std::string& title, const std::string& message, const std::string& buttonTitle)>;
    // Asks the player for permission to show notifications; calls `done` when
    // the request has finished, however it ended.
    using PermissionRequestFunction = std::function<void(std::function<void(bool isGranted)> done)>;

    struct Dependencies {
        const Utils::Settings* settings = nullptr;
        std::string dataDir;                                      // cache file; relative remote-config file paths
        Content::EventLog* eventLog = nullptr;                    // analytics sink; null: events are only logged
        AlertFunction showAlert;                                  // native alert of the app layer
        PermissionRequestFunction requestNotificationPermission;  // null: nothing to ask on this device
        // Grants the "freeshuffle" link's shuffle: add it, show it, save locally and to the cloud.
        std::function<void()> onFreeShuffleLink;
        // The dependency check; null: the real one (libcurl with TLS). Returns
        // DEPENDENCY_STATUS_AVAILABLE or the name of what is missing.
        std::function<std::string()> checkDependencies;
        // Tests only: allow plain http to 127.0.0.1 for a loopback fetch.
        bool isLoopbackHttpAllowed = false;
        // Told of the remote configuration's fetch while it is on the network (may be null).
        Engine::OutsideWork* outsideWork = nullptr;
    };

    static constexpr std::string_view DEPENDENCY_STATUS_AVAILABLE = "available";
    static constexpr std::string_view REMOTE_CONFIG_CACHE_FILE_NAME = "remote_config_cache.json";

    CloudServicesManager();

    // Caches the services and reads the settings: remoteConfig.file (a JSON
    // file, relative to the data dir), remoteConfig.url (https), remoteConfig.values
    // (an object of pinned values) and dynamicLinks.appLinkPrefix. All flags false.
    void Init(Dependencies dependencies);

    // Starts the services (start-up step 1); the steps run in Update().
    void InitCloudServices();
    void Update();

    bool GetIsRemoteConfigReady() const { return isRemoteConfigReady; }
    bool GetIsMessagingReady() const { return isMessagingReady; }
    bool GetIsCloudServicesReady() const { return isCloudServicesReady; }
    const std::string& GetMessagingRegistrationToken() const { return messagingRegistrationToken; }

    // The active value of a key: pinned, else fetched and activated, else built-in default.
    std::int64_t RemoteConfigGetLongValue(std::string_view key) const;
    std::string RemoteConfigGetStringValue(std::string_view key) const;
    static const RemoteConfigValues& GetBuiltInDefaults();

    void AnalyticsLogCustomEvent(std::string_view eventName);
    void AnalyticsLogCustomEvent(std::string_view eventName, std::string_view paramName, std::int64_t paramValue);
    void AnalyticsLogCustomEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    void AnalyticsLogCustomEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters);
    void AnalyticsLogAdImpression(const AdImpressionInfo& adInfo);

    // Called when the game screen first opens: from then on links are handled.
    void InitDynamicLinks();
    // A link delivered by the platform (on the desktop: `vandelorp --link URL`).
    // Links that arrive before InitDynamicLinks wait for it.
    void ReceiveLink(const std::string& link);
    // Acts on a link; true when it was the free-shuffle link.
    bool HandleDynamicLink(const std::string& link);

    RemoteConfig& GetRemoteConfig() { return remoteConfig; }

private:
    enum class Step { NOT_STARTED, CHECKING_DEPENDENCIES, REGISTERING_DEFAULTS, FETCHING, MESSAGING, READY, FAILED };

    void InitRemoteConfig();
    void OnFetchEnded();
    void InitMessaging();
    void OnDynamicLinkReceived(const std::string& link);
    void OnDeepLinkActivated(const std::string& link);
    void WriteAnalytics(std::string_view eventName, const nlohmann::ordered_json& params);

    Dependencies deps;
    RemoteConfig remoteConfig;
    std::string appLinkPrefix;
    Step step = Step::NOT_STARTED;
    bool isRemoteConfigReady = false;
    bool isMessagingReady = false;
    bool isCloudServicesReady = false;
    bool isMessagingRequested = false;
    std::string messagingRegistrationToken;
    bool isDynamicLinksInitialised = false;
    bool isDynamicLinkSubscribed = false;  // until the first link, then deep links
    std::vector<std::string> waitingLinks;
};

}  // namespace Vandelorp::CloudServices
