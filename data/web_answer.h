// The reader of the services' answer that is not the cloud copy (that one is
// CloudCopy): the e-mail registration's answer. Free of the network and of the
// record so it can be tried on any bytes.
#pragma once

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
};

}  // namespace Vandelorp::Data
