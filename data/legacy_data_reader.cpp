/*
 * Turns preferences text into a LegacyData by walking the children of the XML root and handing
 * them to ApplyPreference, which picks a rule by key name. Numbers go through ParseInt32 and are
 * then clamped; a parse failure travels as an exception up to the loop in ParseAndroidPreferences,
 * which turns it into an error naming the key. Values gather in a local object that enters the
 * result only after the last child, so callers get a full set or none.
 */
#include "data/legacy_data_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/constants.h"
#include "engine/file_access.h"

namespace Vandelorp::Data {

using Utils::Constants;

namespace {

// The earlier edition parsed its numbers as 32-bit decimal integers (blanks
// around them allowed); anything else, overflow included, is a format error.
std::int32_t ParseInt32(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) throw std::invalid_argument("not an integer: empty value");
    const auto last = text.find_last_not_of(" \t\r\n");
    std::string_view digits = text.substr(first, last - first + 1);
    // from_chars does not accept a leading plus, so it is dropped here and "+7" reads as 7. "+-7"
    // keeps its plus and fails below instead of reading as -7.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("integer out of range: " + std::string(text));
    // from_chars stops at the first character it cannot use, so "12a" would pass as 12 without the
    // pointer check.
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        throw std::invalid_argument("not an integer: " + std::string(text));
    return value;
}

// Parsing comes before clamping, so the limits mend only numbers that fit 32 bits: with a minimum
// of 0, "-4" gives 0, while "2147483648" throws.
std::int32_t ParseAndClamp(std::string_view text, std::int32_t min, std::int32_t max) {
    return std::clamp(ParseInt32(text), min, max);
}

constexpr std::int32_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

bool IsKnownLanguage(std::string_view code) {
    return std::find(Constants::LANG_CODES_ARRAY.begin(), Constants::LANG_CODES_ARRAY.end(), code) !=
           Constants::LANG_CODES_ARRAY.end();
}

bool IsKnownProvider(std::string_view code) {
    return code == Constants::AUTH_P_FACEBOOK || code == Constants::AUTH_P_GOOGLE || code == Constants::AUTH_P_APPLE;
}

// Applies the rule for one preference; other keys are ignored.
void ApplyPreference(LegacyData& data, std::string_view name, std::string_view value, const pugi::xml_node& node) {
    struct CountKey {
        std::string_view key;
        std::int32_t LegacyData::*field;
    };
    // Keys listed here share one rule, 0 or more with no upper limit but the type's, so another
    // such counter needs only a row. The spellings are matched exactly against the stored names,
    // so correcting one would lose its value.
    static constexpr CountKey COUNT_KEYS[] = {
        {"level_pos", &LegacyData::levelIndex},
        {"user_hints_count", &LegacyData::hintCount},
        {"user_shuffle_count", &LegacyData::shuffleCount},
        {"free_chest_count", &LegacyData::freeGiftShowCount},
        {"last_bg_unlocked_idx", &LegacyData::basicWallpaperUnlockedIndex},
        {"current_bg", &LegacyData::wallpaperIndex},
        {"exlusive_bg_dialog_show_count", &LegacyData::exclusiveAdTotalShowCount},
        {"tooltip_show_count", &LegacyData::customizeTipShowCount},
        {"out_moves_prompt_show_count", &LegacyData::outOfMovesTipShowCount},
    };
    for (const CountKey& count : COUNT_KEYS) {
        if (name == count.key) {
            data.*count.field = ParseAndClamp(value, 0, INT32_HIGH);
            return;
        }
    }
    if (name == "session_count") {
        data.sessionCount = ParseAndClamp(value, 0, INT32_HIGH);
    } else if (name == "keys") {
        data.keyCount = ParseAndClamp(value, 0, Constants::KEY_COUNT_MAX);
    } else if (name == "exlusive_ad_bg_idx") {
        data.exclusiveAdWallpaperIndex = ParseAndClamp(value, 0, 6);
    } else if (name == "exlusive_bg_unlocked") {
        // Only the exact text "true" counts as true; other text or a missing value attribute gives
        // false without an error.
        data.isExclusiveAdWallpaperUnlocked = value == "true";
    } else if (name == "sound_enabled") {
        data.isSFXOn = value == "true";
    } else if (name == "tutorial") {
        // The earlier edition stored whether the tutorial was still to be shown.
        data.isTutorialDone = value != "true";
    } else if (name == "cloud_user_id") {
        // Text preferences are read from the element's content, not from the value attribute. An
        // element without content gives an empty string.
        data.userID = node.text().get();
    } else if (name == "cloud_auth_p") {
        const std::string_view text = node.text().get();
        if (IsKnownProvider(text)) data.authP = std::string(text);
    } else if (name == "language") {
        // An unknown code is skipped without an error, so langCode keeps its default and the
        // migration goes on.
        const std::string_view text = node.text().get();
        if (IsKnownLanguage(text)) data.langCode = std::string(text);
    }
}

}  // namespace

LegacyDataReader::Result LegacyDataReader::ParseAndroidPreferences(std::string_view xmlText) {
    Result result;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        result.error =
            std::string("malformed XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
        result.where = "parsing the preferences XML";
        return result;
    }
    const pugi::xml_node root = document.document_element();
    if (!root || !root.first_child()) return result;  // nothing stored: no migration

    LegacyData data;
    for (const pugi::xml_node& node : root.children()) {
        if (!node.first_attribute()) continue;
        const std::string_view name = node.attribute("name").value();
        const std::string_view value = node.attribute("value").value();
        try {
            ApplyPreference(data, name, value, node);
        } catch (const std::exception& e) {
            result.error = e.what();
            result.where = "reading the preference \"" + std::string(name) + "\"";
            return result;
        }
    }
    // Reached only when no preference threw. A map holding just unknown keys also gets here and
    // yields a record of defaults, unlike an empty root.
    result.data = std::move(data);
    return result;
}

LegacyDataReader::Result LegacyDataReader::ReadAndroidPreferencesFile(const std::string& path) {
    Result result;
    Engine::FileReadResult read = Engine::ReadRegularFile(path, MAX_FILE_BYTES);
    if (read.status == Engine::FileReadStatus::MISSING) return result;
    // Set ahead of the switch so that the failures below carry the path. On success this Result is
    // dropped and the parser's own is returned.
    result.where = "reading " + path;
    switch (read.status) {
        case Engine::FileReadStatus::OK:
            break;
        case Engine::FileReadStatus::NOT_A_FILE:
            result.error = "not a file";
            return result;
        case Engine::FileReadStatus::TOO_LARGE:
            result.error = "the file is too large";
            return result;
        default:
            result.error = "cannot read the file";
            return result;
    }
    const std::string& text = read.bytes;
    return ParseAndroidPreferences(text);
}

}  // namespace Vandelorp::Data
