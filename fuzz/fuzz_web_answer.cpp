// Feeds arbitrary bytes to the reader of the e-mail registration's answer: it
// must give its "hashedEmail" or nothing. (The cloud copy's values are read and
// checked by CloudCopy, fuzzed by fuzz_cloud_copy and fuzz_record_check.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/web_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Data::WebAnswer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> hashed = WebAnswer::HashedEmail(text);
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const bool hasKey = parsed.is_object() && parsed.contains("hashedEmail");
    if (hashed.has_value() != hasKey) __builtin_trap();
    return 0;
}
