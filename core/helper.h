// Small stateless utilities shared by every part of the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vandelorp::Utils {

class Helper {
public:
    // Current UTC time in whole seconds since 1970-01-01. Reads the time source
    // installed with SetUnixTimeSource (the system clock unless a test or the
    // headless game installed another), so day boundaries can be tested.
    static std::int64_t GetUnixTimeSeconds();
    static void SetUnixTimeSource(std::function<std::int64_t()> source);

    // The decimal integer in stringVal clamped into [min, max]. A text that is
    // not an integer throws std::invalid_argument (std::out_of_range beyond 64 bits).
    static int ParseIntAndClamp(std::string_view stringVal, int min, int max);
    static int ClampInt(int val, int min, int max);

    // "Android", "iOS" on those platforms; empty on the desktop.
    static std::string GetPlatformName();
    // "Google Play Store", "App Store" on those platforms; empty on the desktop.
    static std::string GetStoreName();

    static std::string ReplaceFirst(std::string_view text, std::string_view search, std::string_view replace);
    // SHA-256 of the UTF-8 bytes of value, as 64 lowercase hexadecimal digits.
    static std::string SHA256Hash(std::string_view value);
    // Percent-encodes url for a query string; a space becomes "%20", never "+".
    static std::string EscapeURL(std::string_view url);
};

}  // namespace Vandelorp::Utils
