// The desktop's attribution events: each event is appended to the events file
// (sink "attribution") with its name, the token the deployment configured for
// it (empty when none is set) and its callback parameters as texts, so a
// person or a test reads exactly what the attribution service would receive.
#pragma once

#include <string_view>

#include "services/attribution_events.h"

namespace Vandelorp::Content {
class EventLog;
}
namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::Attribution {

class EventLogAttributionEvents : public IAttributionEvents {
public:
    // The name of an ad-revenue record in the events file.
    static constexpr std::string_view AD_REVENUE_EVENT_NAME = "AD_REVENUE";
    // The revenue source the attribution service is told for the desktop's
    // simulated mediation (a phone build names its mediation SDK).
    static constexpr std::string_view AD_REVENUE_SOURCE = "simulated_mediation";

    EventLogAttributionEvents(Content::EventLog& eventLog, const Utils::Settings& settings)
        : eventLog(eventLog), settings(settings) {}

    void TrackEvent(Utils::Constants::AttributionEvent event,
                    const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) override;
    void TrackAdRevenue(const Ads::AdInfo& adInfo) override;

private:
    Content::EventLog& eventLog;
    const Utils::Settings& settings;
};

}  // namespace Vandelorp::Attribution
