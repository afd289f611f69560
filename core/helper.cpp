/*
 * Supplies the time, parses and clamps integers, names the platform, and hashes or rewrites text.
 * The clock is the only part with run-time state: its replaceable source is shared by the whole
 * process and guarded by a mutex. The platform name and the hashing backend are picked by the
 * preprocessor, so a build holds just one variant of each.
 */
#include "core/helper.h"

#include "core/sha256.h"

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#endif

#include <charconv>
#include <chrono>
#include <mutex>
#include <stdexcept>

namespace Vandelorp::Utils {

namespace {
// A function-local static is built on first use, so the clock also works when called while other
// files' globals are still being initialised.
std::mutex& TimeSourceMutex() {
    static std::mutex m;
    return m;
}
std::function<std::int64_t()>& TimeSource() {
    static std::function<std::int64_t()> source;
    return source;
}
}  // namespace

std::int64_t Helper::GetUnixTimeSeconds() {
    std::function<std::int64_t()> source;
    {
        // The source is copied under the lock and called after its release, so a source that
        // itself installs another one cannot deadlock on this non-recursive mutex.
        std::lock_guard lock(TimeSourceMutex());
        source = TimeSource();
    }
    if (source) return source();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// An empty function brings the system clock back.
void Helper::SetUnixTimeSource(std::function<std::int64_t()> source) {
    std::lock_guard lock(TimeSourceMutex());
    TimeSource() = std::move(source);
}

int Helper::ParseIntAndClamp(std::string_view stringVal, int min, int max) {
    // Leading and trailing blanks are tolerated, as the platform's parser does;
    // anything else that is not a decimal integer is a format error.
    auto first = stringVal.find_first_not_of(" \t\r\n");
    auto last = stringVal.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos) throw std::invalid_argument("not an integer: empty text");
    std::string_view digits = stringVal.substr(first, last - first + 1);
    // std::from_chars accepts a leading minus but no plus.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("integer out of range");
    // Parsing must have reached the end of the text, so "12abc" throws instead of giving 12.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty())
        throw std::invalid_argument("not an integer: " + std::string(stringVal));
    // The limits are compared as long long before the cast, so 5000000000 with max 100 gives 100
    // rather than a truncated int.
    if (value < min) return min;
    if (value > max) return max;
    return static_cast<int>(value);
}

int Helper::ClampInt(int val, int min, int max) {
    if (val < min) return min;
    if (val > max) return max;
    return val;
}

std::string Helper::GetPlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__) && defined(VANDELORP_IOS)
    return "iOS";
#else
    return "";
#endif
}

std::string Helper::GetStoreName() {
    const std::string platform = GetPlatformName();
    if (platform == "Android") return "Google Play Store";
    if (platform == "iOS") return "App Store";
    return "";
}

std::string Helper::ReplaceFirst(std::string_view text, std::string_view search, std::string_view replace) {
    std::string result(text);
    // An empty search would match at position 0 and put the replacement in front of the text.
    if (search.empty()) return result;
    auto pos = result.find(search);
    if (pos == std::string::npos) return result;
    result.replace(pos, search.size(), replace);
    return result;
}

std::string Helper::SHA256Hash(std::string_view value) {
#ifdef __EMSCRIPTEN__
    const std::array<std::uint8_t, 32> digest = Sha256::Digest(value);
    const std::size_t length = digest.size();
#else
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string instead of 64 digits, so callers can tell the two
    // apart by length.
    if (EVP_Digest(value.data(), value.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
#endif
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

// Works byte by byte and also escapes '/', ':' and '?', so pass one query value, not a whole
// address. The UTF-8 bytes C3 A9 become "%C3%A9"; reading them as unsigned keeps c >> 4 within the
// 16 entries of kHex.
std::string Helper::EscapeURL(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    for (unsigned char c : url) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out += "%20";
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace Vandelorp::Utils
