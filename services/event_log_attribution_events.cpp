/*
 * Turns attribution calls into event log entries, with event parameters flattened to texts and
 * revenue kept as a number.
 */
#include "services/event_log_attribution_events.h"

#include "content/event_log.h"
#include "core/deployment_config.h"

namespace Vandelorp::Attribution {

using Utils::Constants;

void EventLogAttributionEvents::TrackEvent(Constants::AttributionEvent event, const nlohmann::ordered_json& params) {
    // The event is used as an index into the name table below, so values outside it are dropped.
    if (event < 0 || event >= Constants::ATTRIBUTION_EVENT_COUNT) return;
    // Callback parameters travel as texts.
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    // A string is copied as it is, because dump() would add quotes; the number 7 becomes "7" and
    // true becomes "true". Parameters that are not an object are left out.
    if (params.is_object())
        for (const auto& [name, value] : params.items())
            texts[name] = value.is_string() ? value.get<std::string>() : value.dump();
    const std::string token = Utils::DeploymentConfig(settings).GetAttributionToken(event);
    // The log is told whether a token is configured, not the token itself.
    eventLog.AppendAttribution(Constants::ATTRIBUTION_EVENT_NAMES[event], !token.empty(), texts);
}

void EventLogAttributionEvents::TrackAdRevenue(const Ads::AdInfo& adInfo) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["source"] = std::string(AD_REVENUE_SOURCE);
    params["revenue"] = adInfo.revenue;
    params["currency"] = "USD";
    params["adRevenueNetwork"] = adInfo.networkName;
    params["adRevenueUnit"] = adInfo.adUnitId;
    params["adRevenuePlacement"] = adInfo.placement;
    eventLog.Append(Content::EventLog::SINK_ATTRIBUTION, AD_REVENUE_EVENT_NAME, params);
}

}  // namespace Vandelorp::Attribution
