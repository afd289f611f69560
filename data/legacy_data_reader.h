// Reads the earlier edition's Android preferences file (an XML map of keys)
// into LegacyData. Any bad value abandons the whole migration.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/legacy_data.h"

namespace Vandelorp::Data {

class LegacyDataReader {
public:
    struct Result {
        std::optional<LegacyData> data;  // none: no migration
        std::string error;               // why reading failed; empty when there was simply nothing to take
        std::string where;               // the step that failed (file, XML, or the key being read)
    };

    // The one parser of the preferences text. No data for an empty root;
    // no data and an error for malformed XML or a bad number.
    static Result ParseAndroidPreferences(std::string_view xmlText);
    // Reads and parses the file; a missing file is no migration without an error.
    static Result ReadAndroidPreferencesFile(const std::string& path);

    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;
};

}  // namespace Vandelorp::Data
