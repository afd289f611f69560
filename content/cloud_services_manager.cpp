/*
 * Brings up the game's cloud services one step at a time, records analytics events and acts on
 * incoming links. Init copies in the dependencies and configures the remote configuration,
 * InitCloudServices arms the state machine, and Update then moves `step` from the dependency check
 * through fetch and messaging to READY or FAILED. A failed fetch does not stop this sequence, but
 * a failed dependency check does. The analytics methods all build a JSON object and pass it to
 * WriteAnalytics. Links follow their own path, independent of `step`: they queue until
 * InitDynamicLinks and then reach HandleDynamicLink.
 */
#include "content/cloud_services_manager.h"

#include <ctime>
#include <filesystem>

#include "content/app_link.h"
#include "core/constants.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/special_tiles.h"

namespace Vandelorp::CloudServices {

using Utils::Constants;
using Utils::Log;

namespace {
std::string LocalTimeText(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    char text[64] = "?";
    // localtime_r returns null when the time cannot be converted; the text then stays "?".
    if (localtime_r(&t, &tm)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

RemoteConfigValues MakeBuiltInDefaults() {
    RemoteConfigValues d;
    // A special tile with an empty frequency key gets no entry, so its frequency cannot be looked
    // up in these defaults.
    for (const Utils::SpecialTile& tile : Utils::SpecialTiles::ALL) {
        if (!tile.showFrequencyKey.empty()) {
            d.Set(std::string(tile.showFrequencyKey), std::int64_t{tile.showFrequency});
        }
    }
    // Numbers go in as std::int64_t, the type RemoteConfigGetLongValue returns.
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SEARCH), std::int64_t{0});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SHUFFLE), std::int64_t{0});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_REWARD_SEARCH), std::int64_t{1});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_REWARD_SHUFFLE), std::int64_t{1});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_TIME_PER_MATCH), std::int64_t{4});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_STARS_PER_MATCH), std::int64_t{6});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_FREE_SHUFFLE), std::int64_t{0});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_CHEERS_CHANCE), std::int64_t{20});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_CHEERS_LENGTH), std::int64_t{8});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_MORE_TIME_COUNTDOWN), std::int64_t{5});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_AUTO_NEXT), std::int64_t{0});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_SHOW_EXCLUSIVE_AD_DIALOG), std::int64_t{0});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_SHOW_HIGHLIGHTER_MESSAGE), std::int64_t{-1});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_MESSAGE_TEXT), std::string());
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_MESSAGE_REWARD), std::int64_t{1});
    d.Set(std::string(Constants::REMOTE_CONFIG_KEY_CRITICAL_UPDATE), std::int64_t{0});
    return d;
}
}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// C++ makes the initialisation of a local static happen once even if threads race to it.
const RemoteConfigValues& CloudServicesManager::GetBuiltInDefaults() {
    static const RemoteConfigValues defaults = MakeBuiltInDefaults();
    return defaults;
}

// Registers the defaults already here, so they are in place before Init has run.
CloudServicesManager::CloudServicesManager() {
    remoteConfig.SetDefaults(GetBuiltInDefaults());
}

// Returns the manager to its starting state and configures it, but starts nothing: no check or
// fetch runs until InitCloudServices and Update. Calling it again is the only way out of READY or
// FAILED.
void CloudServicesManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    step = Step::NOT_STARTED;
    isRemoteConfigReady = isMessagingReady = isCloudServicesReady = isMessagingRequested = false;
    messagingRegistrationToken.clear();
    isDynamicLinksInitialised = isDynamicLinkSubscribed = false;
    waitingLinks.clear();

    // A fresh object drops the source and pinned values of an earlier Init. It also drops the
    // defaults the constructor registered, so they are set again.
    remoteConfig = RemoteConfig();
    remoteConfig.SetDefaults(GetBuiltInDefaults());
    RemoteConfig::Source source;
    source.isLoopbackHttpAllowed = deps.isLoopbackHttpAllowed;
    source.outsideWork = deps.outsideWork;
    if (const Utils::Settings* settings = deps.settings) {
        source.filePath = settings->GetString("remoteConfig.file");
        // Only a non-empty relative path is joined to the data dir: "rc.json" with data dir
        // "/data" becomes "/data/rc.json". An empty path must stay empty, since joining it would
        // turn "no file" into the directory itself.
        if (!source.filePath.empty() && std::filesystem::path(source.filePath).is_relative() && !deps.dataDir.empty())
            source.filePath = (std::filesystem::path(deps.dataDir) / source.filePath).string();
        source.url = settings->GetString("remoteConfig.url");
        const nlohmann::json pinned = settings->GetJson("remoteConfig.values");
        // A null value means nothing to pin and is passed over without a warning.
        if (!pinned.is_null()) {
            std::string error;
            std::vector<std::string> warnings;
            // A rejected object pins nothing and costs only a log line, so a bad setting does not
            // stop start-up. An accepted one may still carry warnings, which are logged one by
            // one.
            if (auto values = RemoteConfigValues::FromJson(pinned, &error, &warnings)) {
                for (const std::string& w : warnings) Log::Warning("settings remoteConfig.values: " + w);
                remoteConfig.SetPinnedValues(std::move(*values));
            } else {
                Log::Warning("settings remoteConfig.values ignored: " + error);
            }
        }
        appLinkPrefix = settings->GetString("dynamicLinks.appLinkPrefix");
    }
    remoteConfig.SetSource(std::move(source));
    // Without a data dir no cache path is set and no cache is loaded. The path has to be set
    // before LoadCache.
    if (!deps.dataDir.empty()) {
        remoteConfig.SetCacheFilePath(
            (std::filesystem::path(deps.dataDir) / std::string(REMOTE_CONFIG_CACHE_FILE_NAME)).string());
        remoteConfig.LoadCache();
    }
}

// Works only from NOT_STARTED, so repeated calls neither restart a running sequence nor revive a
// failed one.
void CloudServicesManager::InitCloudServices() {
    if (step != Step::NOT_STARTED) return;
    // The check's answer arrives as a continuation on the next frame.
    step = Step::CHECKING_DEPENDENCIES;
}

// Does at most a small piece of start-up per call and returns. With no permission to ask for and a
// fetch that ends at once, the first call after InitCloudServices does the check and the second
// runs all the way to READY.
void CloudServicesManager::Update() {
    switch (step) {
        case Step::NOT_STARTED:
        case Step::READY:
        case Step::FAILED:
            return;
        case Step::CHECKING_DEPENDENCIES: {
            // A supplied check replaces the built-in one entirely; the TLS test runs only when
            // none was given.
            const std::string status = deps.checkDependencies
                                           ? deps.checkDependencies()
                                           : (HttpsRequest::IsTlsAvailable() ? std::string(DEPENDENCY_STATUS_AVAILABLE)
                                                                             : std::string("tls_unavailable"));
            if (status != DEPENDENCY_STATUS_AVAILABLE) {
                // Set before the alert is shown, so an Update made while the alert is open returns
                // at once instead of repeating the check. The ready flags stay false.
                step = Step::FAILED;
                Log::Error("Could not resolve all cloud services dependencies: " + status);
                if (deps.showAlert)
                    deps.showAlert("Error",
                                   "Cloud services failed to initialise because not all of their dependencies could "
                                   "be resolved. Dependency status: " +
                                       status + ". If issue persists, contact support.",
                                   "OK");
                return;
            }
            Log::Info("cloud services available; analytics collection enabled");
            InitRemoteConfig();
            return;
        }
        case Step::REGISTERING_DEFAULTS:
            // Defaults are registered; now fetch, unless the cache is fresh.
            step = Step::FETCHING;
            remoteConfig.Fetch(RemoteConfig::DEFAULT_CACHE_EXPIRATION_SECONDS);
            // A fetch can be over as soon as Fetch returns; checking here moves on in this frame
            // instead of the next.
            if (!remoteConfig.IsFetchRunning()) OnFetchEnded();
            return;
        case Step::FETCHING:
            // Advances the fetch first, then looks whether it ended, so the end is handled in the
            // frame in which it happens.
            remoteConfig.Update();
            if (!remoteConfig.IsFetchRunning()) OnFetchEnded();
            return;
        case Step::MESSAGING:
            // The flag may be set by the permission callback between frames, so it is looked at
            // again on each call until it is true.
            if (isMessagingReady) {
                isCloudServicesReady = true;
                step = Step::READY;
                Log::Info("cloud services ready");
            }
            return;
    }
}

// Only moves the step on; the fetch itself begins with the next Update.
void CloudServicesManager::InitRemoteConfig() {
    remoteConfig.SetDefaults(GetBuiltInDefaults());
    step = Step::REGISTERING_DEFAULTS;
}

// Runs once the fetch is no longer running, whatever its outcome, and carries on to messaging in
// each case. Only the outcome SUCCESS activates values; otherwise the ones already in force
// remain.
void CloudServicesManager::OnFetchEnded() {
    switch (remoteConfig.GetLastFetchStatus()) {
        case RemoteConfig::FetchStatus::SUCCESS:
            remoteConfig.Activate();
            Log::Info("Remote config data loaded and ready. Last fetch time: " +
                      LocalTimeText(remoteConfig.GetLastFetchTime()));
            break;
        case RemoteConfig::FetchStatus::FAILURE:
            Log::Warning("Remote config fetch failed: " + remoteConfig.GetLastFetchError() +
                         "; using defaults and earlier values");
            break;
        case RemoteConfig::FetchStatus::PENDING:
        case RemoteConfig::FetchStatus::NONE:
            Log::Info("Remote config fetch call still pending");
            break;
    }
    // Set after Activate, so whoever sees the flag true reads the newly activated values.
    isRemoteConfigReady = true;
    InitMessaging();
}

void CloudServicesManager::InitMessaging() {
    // The step changes before permission is requested, because the callback may run during that
    // call and the Update below must find MESSAGING.
    step = Step::MESSAGING;
    // Keeps the player from being asked twice; Init clears the flag.
    if (isMessagingRequested) return;
    isMessagingRequested = true;
    // The desktop has no push service: no registration token ever arrives, so
    // messagingRegistrationToken stays empty; incoming messages are not handled.
    if (!deps.requestNotificationPermission) {
        isMessagingReady = true;
    } else {
        // A refusal also makes messaging ready, since start-up waits for the answer and not for
        // consent. The callback holds a plain pointer to this manager, which must still exist when
        // the answer comes.
        deps.requestNotificationPermission([this](bool isGranted) {
            Log::Info(std::string("notification permission ") + (isGranted ? "granted" : "not granted"));
            isMessagingReady = true;
        });
    }
    // Reaches READY in the same frame if messaging is ready already. This call may be nested in an
    // outer Update, which returns straight after OnFetchEnded and so does not act on the changed
    // step.
    Update();
}

std::int64_t CloudServicesManager::RemoteConfigGetLongValue(std::string_view key) const {
    return remoteConfig.GetLong(key);
}

std::string CloudServicesManager::RemoteConfigGetStringValue(std::string_view key) const {
    return remoteConfig.GetString(key);
}

// The one way out for analytics events. The debug line is written even without an event log, and
// the result of Append is dropped, so a failed write does not disturb the game.
void CloudServicesManager::WriteAnalytics(std::string_view eventName, const nlohmann::ordered_json& params) {
    Log::Debug("analytics event " + std::string(eventName));
    if (deps.eventLog) deps.eventLog->Append(Content::EventLog::SINK_ANALYTICS, eventName, params);
}

void CloudServicesManager::AnalyticsLogCustomEvent(std::string_view eventName) {
    WriteAnalytics(eventName, nlohmann::ordered_json::object());
}

// Wraps the single parameter in an object: name "stars" with value 3 is written as {"stars":3}.
void CloudServicesManager::AnalyticsLogCustomEvent(std::string_view eventName, std::string_view paramName,
                                                   std::int64_t paramValue) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params[std::string(paramName)] = paramValue;
    WriteAnalytics(eventName, params);
}

void CloudServicesManager::AnalyticsLogCustomEvent(std::string_view eventName, std::string_view paramName,
                                                   std::string_view paramValue) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params[std::string(paramName)] = std::string(paramValue);
    WriteAnalytics(eventName, params);
}

void CloudServicesManager::AnalyticsLogCustomEvent(std::string_view eventName,
                                                   const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit stores each value with the type its variant holds, so numbers stay numbers. If a
    // name occurs twice the later value replaces the earlier; an empty list gives {}.
    for (const AnalyticsParameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    WriteAnalytics(eventName, params);
}

// The keys are written in the order they are set here, because ordered_json keeps insertion order.
void CloudServicesManager::AnalyticsLogAdImpression(const AdImpressionInfo& adInfo) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["ad_platform"] = adInfo.adPlatform;
    params["ad_source"] = adInfo.adSource;
    params["ad_unit_name"] = adInfo.adUnitName;
    params["ad_format"] = adInfo.adFormat;
    params["value"] = adInfo.value;
    params["currency"] = adInfo.currency;
    WriteAnalytics("ad_impression", params);
}

// Opens the gate for links and replays those that waited, in order of arrival. Later calls do
// nothing until Init resets the flag.
void CloudServicesManager::InitDynamicLinks() {
    if (isDynamicLinksInitialised) return;
    // Both flags must be set before the replay, or ReceiveLink would put the links back in the
    // queue.
    isDynamicLinksInitialised = true;
    isDynamicLinkSubscribed = true;
    // The replay walks a local list, so a link received during it cannot alter the vector being
    // iterated. The clear below is needed because a moved-from vector has no guaranteed content.
    std::vector<std::string> links = std::move(waitingLinks);
    waitingLinks.clear();
    for (const std::string& link : links) ReceiveLink(link);
}

// Queues, or routes by the subscription flag. With A and B waiting, the replay sends A through
// OnDynamicLinkReceived, which clears the flag, and B through OnDeepLinkActivated.
void CloudServicesManager::ReceiveLink(const std::string& link) {
    if (!isDynamicLinksInitialised) {
        waitingLinks.push_back(link);
        return;
    }
    if (isDynamicLinkSubscribed) {
        OnDynamicLinkReceived(link);
    } else {
        OnDeepLinkActivated(link);
    }
}

void CloudServicesManager::OnDynamicLinkReceived(const std::string& link) {
    // The first dynamic link switches over to the platform's deep-link events.
    isDynamicLinkSubscribed = false;
    HandleDynamicLink(link);
}

void CloudServicesManager::OnDeepLinkActivated(const std::string& link) {
    HandleDynamicLink(link);
}

// Returns true only after the grant callback was called; an unknown link and a missing callback
// both give false.
bool CloudServicesManager::HandleDynamicLink(const std::string& link) {
    if (!AppLink::IsFreeShuffle(link, appLinkPrefix)) {
        Log::Info("dynamic link ignored: not a link this game knows");
        return false;
    }
    if (!deps.onFreeShuffleLink) {
        Log::Warning("free-shuffle link received but nothing is wired to grant it");
        return false;
    }
    Log::Info("free-shuffle link: granting one shuffle");
    deps.onFreeShuffleLink();
    return true;
}

}  // namespace Vandelorp::CloudServices
