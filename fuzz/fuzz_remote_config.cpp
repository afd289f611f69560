// Feeds arbitrary bytes to the remote-configuration parsers (fetched values
// and the cache file): a complete result or nothing, and a result that writes
// back and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/remote_config.h"
#include "content/remote_config_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::CloudServices::RemoteConfig;
    using Vandelorp::CloudServices::RemoteConfigValues;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto values = RemoteConfigValues::Parse(text, &error)) {
        auto again = RemoteConfigValues::FromJson(values->ToJson(), &error);
        if (!again || !(*again == *values)) __builtin_trap();
        for (const char* key : {"keys_per_stage", "message_text", ""}) {
            (void)values->GetLong(key);
            (void)values->GetString(key);
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    if (auto cache = RemoteConfig::ParseCache(text, &error)) {
        auto again = RemoteConfig::ParseCache(RemoteConfig::WriteCache(*cache), &error);
        if (!again || !(*again == *cache)) __builtin_trap();
    }
    return 0;
}
