/*
 * Appends social events to the log's social sink, replacing parameters that are not a JSON object
 * with an empty object.
 */
#include "services/event_log_social_events.h"

#include "content/event_log.h"

namespace Vandelorp::SocialSdk {

void EventLogSocialEvents::LogEvent(std::string_view eventName, const nlohmann::ordered_json& params) {
    eventLog.Append(Content::EventLog::SINK_SOCIAL, eventName,
                    params.is_object() ? params : nlohmann::ordered_json::object());
}

}  // namespace Vandelorp::SocialSdk
