// Readers of the services' answers that are not the cloud copy itself: the
// e-mail registration's answer and the integers of a cloud copy's values.
// Free of the network and of the record so they can be tried on any bytes.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vandelorp::Data {

class WebAnswer {
public:
    // The e-mail registration's "hashedEmail": its text, or the JSON of any
    // other value; none when the answer is empty, not a JSON object or has no
    // such key.
    static std::optional<std::string> HashedEmail(std::string_view text);

    // A cloud value read as a 32-bit integer: a JSON integer, or a text holding
    // one (clamped into the 32-bit range); none for anything else or an
    // integer beyond that range.
    static std::optional<std::int32_t> CloudInteger(const nlohmann::json& value);
};

}  // namespace Vandelorp::Data
