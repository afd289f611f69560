// Where the game's attribution events and ad-revenue records go: the
// install-attribution service's event calls, as the ads manager and the
// milestones use them. On the desktop EventLogAttributionEvents writes them
// to the events file.
#pragma once

#include <nlohmann/json.hpp>

#include "core/constants.h"
#include "services/ad_info.h"

namespace Vandelorp::Attribution {

class IAttributionEvents {
public:
    virtual ~IAttributionEvents() = default;
    // Sends the event; each property of params becomes a callback parameter (name, text value).
    virtual void TrackEvent(Utils::Constants::AttributionEvent event,
                            const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) = 0;
    // An ad-revenue record: the mediation source, the revenue in "USD", and the
    // network, ad unit and placement of the impression.
    virtual void TrackAdRevenue(const Ads::AdInfo& adInfo) = 0;
};

}  // namespace Vandelorp::Attribution
