// The install-attribution service as the game uses it: started once at
// start-up (production environment, partner sharing on), the milestone events
// and ad revenue, session parameters (the signed-in player's hashed e-mail),
// the service's own device id and the device's advertising id. On the desktop
// the events go to the events file through an IAttributionEvents sink, the
// advertising id comes from the setting "attribution.advertisingId" and the
// device id is made once per data folder (or given as "attribution.adId").
#pragma once

#include <map>
#include <string>

#include "services/attribution_events.h"

namespace Vandelorp::Content {
class EventLog;
}
namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::Attribution {

class AttributionManager : public IAttributionEvents {
public:
    // The service's own records in the events file (sink "attribution").
    static constexpr const char* RECORD_STARTED = "SDK_STARTED";
    static constexpr const char* RECORD_THIRD_PARTY_SHARING = "THIRD_PARTY_SHARING";
    static constexpr const char* RECORD_SESSION = "SESSION";
    static constexpr const char* RECORD_SESSION_PARAMETER = "SESSION_CALLBACK_PARAMETER";
    static constexpr const char* DEVICE_ID_FILE = "attribution.json";
    // The file holds one id of 32 hexadecimal digits; anything bigger is not it.
    static constexpr std::size_t MAX_DEVICE_ID_FILE_BYTES = 4096;

    struct Dependencies {
        IAttributionEvents* events = nullptr;   // where events and revenue go (null: nowhere)
        Content::EventLog* eventLog = nullptr;  // the service's own records
        const Utils::Settings* settings = nullptr;
        std::string dataDir;  // keeps the service's device id between launches
    };

    // isInitialized false, advertisingID empty.
    void Init(Dependencies dependencies);
    // Starts the service (production, informational log level) and turns
    // partner sharing on; the first session is recorded with its parameters.
    void InitAttribution();
    // Asks for the device's advertising id; it arrives at the next Update().
    void UpdateAdvertisingID();
    // Once per frame: delivers the advertising id asked for.
    void Update();

    // The service's own device id (the ads' user id, the data-request page).
    std::string GetAdId();
    // The device's advertising id; empty until the service has reported it.
    const std::string& GetAdvertisingID() const { return advertisingID; }
    bool GetIsInitialized() const { return isInitialized; }

    void TrackEvent(Utils::Constants::AttributionEvent event,
                    const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) override;
    void TrackAdRevenue(const Ads::AdInfo& adInfo) override;
    // Adds a parameter to every later session record.
    void AddSessionCallbackParameter(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& GetSessionCallbackParameters() const { return sessionParameters; }

private:
    void Record(const char* name, const nlohmann::ordered_json& params);

    Dependencies deps;
    bool isInitialized = false;
    std::string advertisingID;
    bool isAdvertisingIDRequested = false;
    std::string adId;
    std::map<std::string, std::string> sessionParameters;
};

}  // namespace Vandelorp::Attribution
