// Parsers of the board-size list, the level configuration, the language tables, atlas indexes and wallpaper pictures.
#include "content/asset_parsers.h"

#include <webp/decode.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace Vandelorp::Content {

namespace {

// Parses JSON text, giving the parser's own reason on failure.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<nlohmann::json> Refuse(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

bool IsPlayableSize(const nlohmann::json& e) {
    if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer()) return false;
    // Read as signed 64-bit: a huge unsigned value wraps negative and is refused like any other.
    const long long rows = e[0].get<long long>(), cols = e[1].get<long long>();
    return rows >= 1 && rows <= AssetParsers::MAX_BOARD_ROWS && cols >= 1 && cols <= AssetParsers::MAX_BOARD_COLS &&
           (rows * cols) % 2 == 0;
}

}  // namespace

// ---- board sizes ----------------------------------------------------------------------------

std::optional<nlohmann::json> AssetParsers::ParseBoardSizes(std::string_view text, std::string* error) {
    std::optional<nlohmann::json> list = ParseJson(text, error);
    if (!list) return std::nullopt;
    if (!list->is_array()) return Refuse(error, "the list is not a JSON array");
    // The file is outside input: only a list of playable sizes is taken.
    if (!std::all_of(list->begin(), list->end(), IsPlayableSize))
        return Refuse(error, "the list holds a size that is not playable");
    return list;
}

// ---- level configuration --------------------------------------------------------------------

std::optional<nlohmann::json> AssetParsers::ParseLevelsConfig(std::string_view text, std::string* error) {
    std::optional<nlohmann::json> levels = ParseJson(text, error);
    if (!levels) return std::nullopt;
    // A damaged configuration is treated like a missing one: the game cannot run levels from it.
    if (!levels->is_array()) return Refuse(error, "not a JSON array");
    return levels;
}

const nlohmann::json* AssetParsers::GetLevelObj(const nlohmann::json& levels, int levelNum) {
    if (!levels.is_array() || levelNum < 1 || static_cast<std::size_t>(levelNum) > levels.size()) return nullptr;
    const nlohmann::json& entry = levels[static_cast<std::size_t>(levelNum - 1)];
    return entry.is_object() ? &entry : nullptr;
}

// ---- language tables ------------------------------------------------------------------------

std::optional<nlohmann::json> AssetParsers::ParseLanguageTable(std::string_view text, std::string* error) {
    std::optional<nlohmann::json> table = ParseJson(text, error);
    if (!table) return std::nullopt;
    if (!table->is_object()) return Refuse(error, "not a JSON object");
    return table;
}

std::string AssetParsers::GetLanguageString(const nlohmann::json& table, const std::string& key) {
    if (!table.is_object()) return "";
    auto it = table.find(key);
    return it != table.end() && it->is_string() ? it->get<std::string>() : "";
}

// ---- atlas indexes ---------------------------------------------------------------------------

bool AssetParsers::AtlasRect::FitsIn(int width, int height) const {
    // Compared by subtraction: x + w could pass the int range.
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x < width && y < height && w <= width - x && h <= height - y;
}

std::optional<std::map<std::string, AssetParsers::AtlasRect>> AssetParsers::ParseAtlasIndex(std::string_view text,
                                                                                            std::string* error) {
    std::optional<nlohmann::json> index = ParseJson(text, error);
    if (!index) return std::nullopt;
    if (!index->is_object()) {
        Refuse(error, "not a JSON object");
        return std::nullopt;
    }
    std::map<std::string, AtlasRect> rects;
    for (auto entry = index->begin(); entry != index->end(); ++entry) {
        const nlohmann::json& r = entry.value();
        if (!r.is_object()) continue;
        const auto field = [&r](const char* key) {
            const auto it = r.find(key);
            if (it == r.end() || !it->is_number_integer()) return -1;
            if (it->is_number_unsigned())
                return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                           ? static_cast<int>(it->get<std::uint64_t>())
                           : -1;
            const std::int64_t v = it->get<std::int64_t>();
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                                : -1;
        };
        rects[entry.key()] = AtlasRect{field("x"), field("y"), field("w"), field("h")};
    }
    return rects;
}

// ---- wallpaper pictures ---------------------------------------------------------------------

bool AssetParsers::DecodeWallpaperInto(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> pool, int& width,
                                       int& height, std::string& error) {
    width = 0;
    height = 0;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK || features.width <= 0 ||
        features.height <= 0) {
        error = "not a WebP picture";
        return false;
    }
    if (features.has_animation) {
        error = "an animated WebP picture is not a wallpaper";
        return false;
    }
    // The header's size decides before any pixel is written: WebP sides are
    // at most 16,383, so the product cannot overflow.
    const std::size_t stride = static_cast<std::size_t>(features.width) * 4;
    const std::size_t needed = stride * static_cast<std::size_t>(features.height);
    if (needed > pool.size()) {
        error =
            std::to_string(features.width) + "x" + std::to_string(features.height) + " does not fit the decode buffer";
        return false;
    }
    // An ARGB word is B, G, R, A in memory on little-endian machines, A, R, G, B on big-endian ones.
    const std::uint8_t* decoded =
        std::endian::native == std::endian::little
            ? WebPDecodeBGRAInto(bytes.data(), bytes.size(), pool.data(), pool.size(), static_cast<int>(stride))
            : WebPDecodeARGBInto(bytes.data(), bytes.size(), pool.data(), pool.size(), static_cast<int>(stride));
    if (!decoded) {
        error = "the WebP data cannot be decoded";
        return false;
    }
    width = features.width;
    height = features.height;
    return true;
}

}  // namespace Vandelorp::Content
