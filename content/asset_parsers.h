// The parsers of the outside content AssetsManager reads (board-size list,
// level configuration, language tables, atlas indexes, wallpaper pictures), free of the
// engine so the game and the fuzz targets run the very same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vandelorp::Content {

class AssetParsers {
public:
    // Playable board sizes a board-size entry may hold.
    static constexpr int MAX_BOARD_ROWS = 14;
    static constexpr int MAX_BOARD_COLS = 8;
    // The scratch buffer wallpapers are decoded in: 2560 x 1600 pixels of 4 bytes.
    static constexpr std::size_t WALLPAPER_POOL_SIZE = 16'384'000;

    // The text of boardsizes.json: a JSON array of [rows, cols] pairs of
    // playable sizes (1..14 rows, 1..8 columns, an even number of cells). An
    // empty array is a valid list with nothing left in it. Null, with the
    // reason in *error, for anything else; a list is taken whole or not at all.
    static std::optional<nlohmann::json> ParseBoardSizes(std::string_view text, std::string* error);

    // The level configuration: one JSON array, element k configuring level k + 1.
    static std::optional<nlohmann::json> ParseLevelsConfig(std::string_view text, std::string* error);
    // The configuration of level levelNum (1-based) in a parsed configuration;
    // null past its end or when that element is not an object.
    static const nlohmann::json* GetLevelObj(const nlohmann::json& levels, int levelNum);

    // A language table: one JSON object mapping text keys to texts.
    static std::optional<nlohmann::json> ParseLanguageTable(std::string_view text, std::string* error);
    // The table's text for key; empty when the key is missing or its value is not a text.
    static std::string GetLanguageString(const nlohmann::json& table, const std::string& key);

    // A sprite's pixel rectangle in its atlas picture. A field that is missing,
    // not an integer or beyond the int range reads as -1.
    struct AtlasRect {
        int x = -1;
        int y = -1;
        int w = -1;
        int h = -1;
        // True when the rectangle is non-empty and lies wholly inside a picture of width x height.
        bool FitsIn(int width, int height) const;
    };
    // An atlas index: one JSON object mapping sprite names to {x, y, w, h}.
    // Entries whose value is not an object are left out. Null, with the reason
    // in *error, when the text is not a JSON object.
    static std::optional<std::map<std::string, AtlasRect>> ParseAtlasIndex(std::string_view text, std::string* error);

    // Checks a WebP picture and decodes it into the caller's pool: the size is
    // read from the header first and a picture whose width * height * 4 bytes
    // do not fit the pool is refused before anything is decoded. On success
    // the pool starts with height rows of width * 4 bytes, each pixel one
    // 32-bit ARGB word in the machine's byte order (an SDL ARGB8888 surface).
    // False, with the reason in error, for bytes that are not a decodable
    // still WebP picture; width and height are then 0.
    static bool DecodeWallpaperInto(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> pool, int& width,
                                    int& height, std::string& error);
};

}  // namespace Vandelorp::Content
