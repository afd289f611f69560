// Small hand-drawn maps for the board tests: one string per playable row.
//   '.' empty   'A', 'B' the two tiles a case joins (type 100)   '#' a wall tile (type 99)
//   'a'..'z' icon types 1..26   '*' a key tile (special type -1)
// The empty ring is added round the rows, so the first character of the
// first row is map cell (row 1, col 1).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "board/board_file.h"
#include "board/board_tile.h"
#include "board/tile_map.h"
#include "naive_rule.h"

namespace Vandelorp::Board::TestMaps {

inline constexpr int PAIR_TYPE = 100;
inline constexpr int WALL_TYPE = 99;

inline int TypeOf(char ch) {
    if (ch == '.') return 0;
    if (ch == 'A' || ch == 'B') return PAIR_TYPE;
    if (ch == '#') return WALL_TYPE;
    if (ch == '*') return -1;
    if (ch >= 'a' && ch <= 'z') return 1 + (ch - 'a');
    throw std::invalid_argument(std::string("unknown map character ") + ch);
}

inline BoardFile FileOf(const std::vector<std::string>& rows) {
    std::vector<int> codes;
    for (const std::string& row : rows) {
        if (row.size() != rows[0].size()) throw std::invalid_argument("rows of different lengths");
        for (char ch : row) codes.push_back(TypeOf(ch));
    }
    return BoardFile(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), codes);
}

inline TileMap MapOf(const std::vector<std::string>& rows) {
    return FileOf(rows).BuildTileMap();
}

// Map cell of the first occurrence of ch.
inline CellPos CellOf(const std::vector<std::string>& rows, char ch) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t c = rows[r].find(ch);
        if (c != std::string::npos) return {static_cast<int>(c) + 1, static_cast<int>(r) + 1};
    }
    throw std::invalid_argument(std::string("no ") + ch + " on the map");
}

inline const BoardTile& TileAt(const TileMap& map, CellPos cell) {
    return *map[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

// "r,c r,c ..." (map coordinates), or "none".
inline std::string PathText(const std::optional<PathCells>& cells) {
    if (!cells) return "none";
    std::string text;
    for (const CellPos& cell : *cells) {
        if (!text.empty()) text += ' ';
        text += std::to_string(cell.row) + "," + std::to_string(cell.col);
    }
    return text;
}

inline std::string PathText(const std::optional<Naive::Path>& path) {
    if (!path) return "none";
    std::string text;
    for (const Naive::Cell& cell : *path) {
        if (!text.empty()) text += ' ';
        text += std::to_string(cell.row) + "," + std::to_string(cell.col);
    }
    return text;
}

// The points a path of these cells must have on this map.
inline std::optional<PathPoints> PointsOf(const TileMap& map, const std::optional<PathCells>& cells) {
    if (!cells) return std::nullopt;
    const float xOffset = BoardTile::GetMapOffset(static_cast<int>(map[0].size()));
    const float yOffset = BoardTile::GetMapOffset(static_cast<int>(map.size()));
    PathPoints points;
    for (const CellPos& cell : *cells) points.push_back(BoardTile::GetCellCenter(cell.col, cell.row, xOffset, yOffset));
    return points;
}

// Parses "r,c r,c ..." or "none".
inline std::optional<PathCells> CellsOf(const std::string& text) {
    if (text == "none") return std::nullopt;
    PathCells cells;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::size_t comma = word.find(',');
        cells.push_back({std::stoi(word.substr(comma + 1)), std::stoi(word.substr(0, comma))});
        at = end + 1;
    }
    return cells;
}

inline Naive::Grid GridOf(const TileMap& map) {
    Naive::Grid grid;
    for (const TileRow& row : map) {
        grid.emplace_back();
        for (const auto& record : row) grid.back().push_back(record->GetType());
    }
    return grid;
}

// The map as rows of type codes, ring included, for failure messages.
inline std::string Describe(const TileMap& map) {
    std::string text;
    for (const TileRow& row : map) {
        for (const auto& record : row) text += std::to_string(record->GetType()) + " ";
        text += "\n";
    }
    return text;
}

}  // namespace Vandelorp::Board::TestMaps
