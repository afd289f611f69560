// Feeds arbitrary bytes to the atlas index reader: the first two bytes give
// the picture's size, the rest is the index. It must give rectangles or
// nothing with a reason, and a rectangle said to fit must lie wholly inside
// the picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/asset_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Content::AssetParsers;
    if (size < 2) return 0;
    const int width = data[0] * 16, height = data[1] * 16;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string error;
    const auto index = AssetParsers::ParseAtlasIndex(text, &error);
    if (!index) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const auto& [name, r] : *index) {
        if (!r.FitsIn(width, height)) continue;
        const std::int64_t right = std::int64_t{r.x} + r.w, bottom = std::int64_t{r.y} + r.h;
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || right > width || bottom > height) __builtin_trap();
    }
    return 0;
}
