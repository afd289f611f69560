#include "data/cloud_copy.h"

#include <charconv>
#include <limits>
#include <string>

#include "core/constants.h"

namespace Vandelorp::Data {

std::optional<CloudCopy> CloudCopy::Parse(std::string_view text, std::string* problem) {
    auto fail = [&](const char* why) -> std::optional<CloudCopy> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("no cloud copy (empty answer)");
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return fail("the cloud answer is not a JSON object");
    CloudCopy copy;
    auto stamp = parsed.find(std::string(Utils::Constants::DB_KEY_LAST_UPDATE_TIME));
    if (stamp != parsed.end()) {
        std::int64_t value = 0;
        if (stamp->is_number_integer() &&
            !(stamp->is_number_unsigned() &&
              stamp->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
            value = stamp->get<std::int64_t>();
        } else if (stamp->is_string()) {
            const std::string& s = stamp->get_ref<const std::string&>();
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
            if (s.empty() || ec != std::errc() || end != s.data() + s.size())
                return fail("the cloud copy's time stamp is not an integer");
        } else {
            return fail("the cloud copy's time stamp is not an integer");
        }
        copy.lastUpdatedTime = value;
    }
    copy.values = std::move(parsed);
    return copy;
}

}  // namespace Vandelorp::Data
