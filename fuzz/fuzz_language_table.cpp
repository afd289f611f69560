// Feeds arbitrary bytes to the language table parser: an object or nothing
// (with a reason); every lookup gives the key's text or the empty text, and a
// table it gives writes back and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/asset_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Content::AssetParsers;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> table = AssetParsers::ParseLanguageTable(text, &error);
    if (!table) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!table->is_object()) __builtin_trap();
    for (const auto& [key, value] : table->items()) {
        const std::string found = AssetParsers::GetLanguageString(*table, key);
        if (found != (value.is_string() ? value.get<std::string>() : std::string())) __builtin_trap();
    }
    for (const char* key : {"kNextPuzzle", "no_thanks", ""})
        if (!table->contains(key) && !AssetParsers::GetLanguageString(*table, key).empty()) __builtin_trap();
    const std::optional<nlohmann::json> again = AssetParsers::ParseLanguageTable(table->dump(), &error);
    if (!again || *again != *table) __builtin_trap();
    return 0;
}
