// Feeds arbitrary bytes to the level configuration parser: an array or
// nothing (with a reason); every level number, in range or not, gives its
// object or none, and a configuration it gives writes back and reads again unchanged.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/asset_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Content::AssetParsers;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> levels = AssetParsers::ParseLevelsConfig(text, &error);
    if (!levels) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!levels->is_array()) __builtin_trap();
    const int total = static_cast<int>(levels->size());
    for (int levelNum : {INT_MIN, -1, 0, 1, 2, total, total + 1, INT_MAX}) {
        const nlohmann::json* level = AssetParsers::GetLevelObj(*levels, levelNum);
        const bool isInRange = levelNum >= 1 && levelNum <= total;
        if (level && (!isInRange || !level->is_object())) __builtin_trap();
        if (!level && isInRange && (*levels)[static_cast<std::size_t>(levelNum - 1)].is_object()) __builtin_trap();
    }
    const std::optional<nlohmann::json> again = AssetParsers::ParseLevelsConfig(levels->dump(), &error);
    if (!again || *again != *levels) __builtin_trap();
    return 0;
}
