// The one reader of the cloud-save service's answer to "/getData": the text
// must be a JSON object; its "lastUpdatedtime" (when present) must be an
// integer (a JSON number or a text holding one). Anything else is no usable
// cloud copy, so a damaged answer is never half applied.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Vandelorp::Data {

struct CloudCopy {
    nlohmann::json values = nlohmann::json::object();  // the object as it came
    std::optional<std::int64_t> lastUpdatedTime;       // "lastUpdatedtime", when present

    bool HasEntries() const { return !values.empty(); }

    // nullopt for the empty text, a text that is not a JSON object, or a time
    // stamp that is not an integer; `problem` (when given) then says which.
    static std::optional<CloudCopy> Parse(std::string_view text, std::string* problem = nullptr);
};

}  // namespace Vandelorp::Data
