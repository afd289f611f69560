// Feeds arbitrary bytes to the readers of the services' other answers: the
// e-mail registration's answer must give its "hashedEmail" or nothing, and
// every value of a sign-in cloud copy read as a counter must give a 32-bit
// integer equal to the number it holds, or nothing.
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

    if (!parsed.is_object()) return 0;
    for (const auto& [key, value] : parsed.items()) {
        const std::optional<std::int32_t> number = WebAnswer::CloudInteger(value);
        if (!number) {
            if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                value.get<std::int64_t>() <= INT32_MAX &&
                !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX))
                __builtin_trap();  // an integer in range is always taken
            continue;
        }
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() != *number)
            __builtin_trap();
        if (value.is_number_unsigned() && value.get<std::uint64_t>() != static_cast<std::uint64_t>(*number))
            __builtin_trap();
        if (!value.is_number_integer() && !value.is_string()) __builtin_trap();
    }
    return 0;
}
