// One named parameter of an analytics event: an integer, a number or a text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Vandelorp::CloudServices {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

}  // namespace Vandelorp::CloudServices
