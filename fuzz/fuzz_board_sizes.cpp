// Feeds arbitrary bytes to the board-size list parser (boardsizes.json in the
// save folder): a list of playable sizes or nothing (with a reason), and a list
// it gives must write back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/asset_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Content::AssetParsers;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> list = AssetParsers::ParseBoardSizes(text, &error);
    if (!list) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!list->is_array()) __builtin_trap();
    for (const nlohmann::json& entry : *list) {
        // What the board reads from an entry: both sides as int, a board it can deal.
        const int rows = entry.at(0).get<int>(), cols = entry.at(1).get<int>();
        if (rows < 1 || rows > AssetParsers::MAX_BOARD_ROWS || cols < 1 || cols > AssetParsers::MAX_BOARD_COLS ||
            (rows * cols) % 2 != 0)
            __builtin_trap();
    }
    const std::optional<nlohmann::json> again = AssetParsers::ParseBoardSizes(list->dump(), &error);
    if (!again || *again != *list) __builtin_trap();
    return 0;
}
