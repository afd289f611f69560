#include "data/web_answer.h"

#include <limits>
#include <stdexcept>

#include "core/helper.h"

namespace Vandelorp::Data {

std::optional<std::string> WebAnswer::HashedEmail(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const nlohmann::json answer = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    const auto hashed = answer.find("hashedEmail");
    if (hashed == answer.end()) return std::nullopt;
    return hashed->is_string() ? hashed->get<std::string>() : hashed->dump();
}

std::optional<std::int32_t> WebAnswer::CloudInteger(const nlohmann::json& value) {
    constexpr std::int64_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t MAX = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(MAX)) return std::nullopt;
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < MIN || v > MAX) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_string()) {
        try {
            return Utils::Helper::ParseIntAndClamp(value.get<std::string>(), static_cast<int>(MIN),
                                                   static_cast<int>(MAX));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace Vandelorp::Data
