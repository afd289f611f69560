/*
 * Holds the attribution service's state for one run and passes game events on to a sink. The
 * service's own records go straight to the event log, while milestone events and ad revenue are
 * handed to deps.events unchanged. Init comes first, since it replaces the dependencies and clears
 * the state. Session parameters added before InitAttribution end up in its session record; those
 * added afterwards are logged just as single entries. The advertising id needs a request followed
 * by an Update, whereas the device id is looked up on first use and cached.
 */
#include "services/attribution_manager.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "content/event_log.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/file_access.h"

namespace Vandelorp::Attribution {

using Utils::Log;

namespace {
// 32 lowercase hexadecimal digits, like the service's device ids.
std::string NewDeviceId() {
    std::random_device source;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string id;
    // Each digit takes its own draw, and 16 divides the 32-bit range evenly, so all digits are
    // equally likely.
    for (int i = 0; i < 32; ++i) id += DIGITS[source() % 16];
    return id;
}

bool IsDeviceId(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

void AttributionManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    isInitialized = false;
    advertisingID.clear();
    isAdvertisingIDRequested = false;
    adId.clear();
    sessionParameters.clear();
}

void AttributionManager::Record(const char* name, const nlohmann::ordered_json& params) {
    if (deps.eventLog) deps.eventLog->Append(Content::EventLog::SINK_ATTRIBUTION, name, params);
}

void AttributionManager::InitAttribution() {
    // A repeated call adds no second session record until Init resets the flag.
    if (isInitialized) return;
    Record(RECORD_STARTED, {{"environment", "production"}, {"logLevel", "info"}});
    Record(RECORD_THIRD_PARTY_SHARING, {{"isEnabled", "true"}});
    nlohmann::ordered_json session = nlohmann::ordered_json::object();
    for (const auto& [key, value] : sessionParameters) session[key] = value;
    Record(RECORD_SESSION, session);
    isInitialized = true;
}

void AttributionManager::UpdateAdvertisingID() {
    isAdvertisingIDRequested = true;
}

void AttributionManager::Update() {
    if (!isAdvertisingIDRequested) return;
    // One request gives one read: a setting changed later is not seen until UpdateAdvertisingID is
    // called again.
    isAdvertisingIDRequested = false;
    advertisingID = deps.settings ? deps.settings->GetString("attribution.advertisingId") : std::string();
}

std::string AttributionManager::GetAdId() {
    if (!adId.empty()) return adId;
    if (deps.settings) adId = deps.settings->GetString("attribution.adId");
    // Without a setting or a data folder the result is empty, and the next call looks again.
    if (!adId.empty() || deps.dataDir.empty()) return adId;
    // The service keeps its id for the install: read it back, or make it once.
    const std::string file = (std::filesystem::path(deps.dataDir) / DEVICE_ID_FILE).string();
    const Engine::FileReadResult stored =
        Engine::ReadRegularFile(file, MAX_DEVICE_ID_FILE_BYTES, Engine::FileLinks::REFUSE);
    if (stored.IsOk()) {
        // Exceptions are turned off here, so damaged JSON gives a value that is not an object and
        // ends in the warning below.
        const nlohmann::json object = nlohmann::json::parse(stored.bytes, nullptr, false);
        if (object.is_object() && object.contains("adid") && object["adid"].is_string() &&
            IsDeviceId(object["adid"].get<std::string>()))
            adId = object["adid"].get<std::string>();
        else
            Log::Warning("the attribution device id in " + file + " is not usable; a new one is made");
    } else if (stored.status != Engine::FileReadStatus::MISSING) {
        Log::Warning("the attribution device id cannot be read (" + stored.error + "); a new one is made");
    }
    if (adId.empty()) {
        adId = NewDeviceId();
        std::string error;
        // When writing fails, the new id still serves this run, but the next launch will not find
        // it.
        if (!Engine::ReplaceFileAtomically(file, nlohmann::json{{"adid", adId}}.dump() + "\n", error))
            Log::Warning("the attribution device id could not be kept: " + error);
    }
    return adId;
}

void AttributionManager::TrackEvent(Utils::Constants::AttributionEvent event, const nlohmann::ordered_json& params) {
    if (deps.events) deps.events->TrackEvent(event, params);
}

void AttributionManager::TrackAdRevenue(const Ads::AdInfo& adInfo) {
    if (deps.events) deps.events->TrackAdRevenue(adInfo);
}

void AttributionManager::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    sessionParameters[key] = value;
    Record(RECORD_SESSION_PARAMETER, {{"key", key}, {"value", value}});
}

}  // namespace Vandelorp::Attribution
