// Feeds arbitrary bytes to the state file's parser: it must give a complete
// record or nothing (with a reason), and a record it gives must write back
// and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/local_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Data::LocalData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<LocalData> record = LocalData::FromJsonText(text, &error, &warnings);
    if (!record) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string again;
    const std::optional<LocalData> reread = LocalData::FromJsonText(record->ToJsonText(), &again);
    if (!reread || !(*reread == *record)) __builtin_trap();
    return 0;
}
