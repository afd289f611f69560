// Where the game's social-network app events go (the events that mirror the
// attribution events). On the desktop EventLogSocialEvents writes them to the
// events file.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace Vandelorp::SocialSdk {

class ISocialEvents {
public:
    virtual ~ISocialEvents() = default;
    // An app event with no value to sum; the parameters (if any) go as a name-to-value dictionary.
    virtual void LogEvent(std::string_view eventName,
                          const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) = 0;
};

}  // namespace Vandelorp::SocialSdk
