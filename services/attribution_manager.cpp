#include "services/attribution_manager.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "content/event_log.h"
#include "core/log.h"
#include "core/settings.h"

namespace Vandelorp::Attribution {

using Utils::Log;

namespace {
// 32 lowercase hexadecimal digits, like the service's device ids.
std::string NewDeviceId() {
    std::random_device source;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += DIGITS[source() % 16];
    return id;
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
    isAdvertisingIDRequested = false;
    advertisingID = deps.settings ? deps.settings->GetString("attribution.advertisingId") : std::string();
}

std::string AttributionManager::GetAdId() {
    if (!adId.empty()) return adId;
    if (deps.settings) adId = deps.settings->GetString("attribution.adId");
    if (!adId.empty() || deps.dataDir.empty()) return adId;
    // The service keeps its id for the install: read it back, or make it once.
    const std::filesystem::path file = std::filesystem::path(deps.dataDir) / DEVICE_ID_FILE;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
    if (stored.is_object() && stored.contains("adid") && stored["adid"].is_string())
        adId = stored["adid"].get<std::string>();
    if (adId.empty()) {
        adId = NewDeviceId();
        std::ofstream out(file, std::ios::trunc);
        out << nlohmann::json{{"adid", adId}}.dump() << "\n";
        if (!out) Log::Warning("the attribution device id could not be kept in " + file.string());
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
