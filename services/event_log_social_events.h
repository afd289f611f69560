// The desktop's social-network app events: each one is appended to the events
// file (sink "social") with its name and parameters.
#pragma once

#include "services/social_events.h"

namespace Vandelorp::Content {
class EventLog;
}

namespace Vandelorp::SocialSdk {

class EventLogSocialEvents : public ISocialEvents {
public:
    explicit EventLogSocialEvents(Content::EventLog& eventLog) : eventLog(eventLog) {}

    void LogEvent(std::string_view eventName,
                  const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) override;

private:
    Content::EventLog& eventLog;
};

}  // namespace Vandelorp::SocialSdk
