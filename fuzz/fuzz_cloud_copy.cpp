// Feeds arbitrary bytes to the reader of the cloud-save service's answer: it
// must give a usable cloud copy (a JSON object, its time stamp an integer when
// present) or nothing with a reason, and a copy it gives must read back the
// same from its own text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/cloud_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Data::CloudCopy;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<CloudCopy> copy = CloudCopy::Parse(text, &problem);
    if (!copy) {
        if (problem.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!copy->values.is_object()) __builtin_trap();
    if (copy->lastUpdatedTime.has_value() != copy->values.contains("lastUpdatedtime")) __builtin_trap();
    const std::optional<CloudCopy> again =
        CloudCopy::Parse(copy->values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!again || again->lastUpdatedTime != copy->lastUpdatedTime || again->HasEntries() != copy->HasEntries())
        __builtin_trap();
    return 0;
}
