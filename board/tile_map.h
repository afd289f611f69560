// Small value types of the tile map: cells, points, paths, pairs and the map itself.
#pragma once

#include <memory>
#include <vector>

namespace Vandelorp::Board {

class BoardTile;

// A cell of the tile map: column and row, ring included (row 0 is the top row,
// column 0 the leftmost column).
struct CellPos {
    int col = 0;
    int row = 0;
    constexpr bool operator==(const CellPos&) const = default;
};

// A point in the board's local coordinate space (board units).
struct BoardPoint {
    float x = 0.0f;
    float y = 0.0f;
    constexpr bool operator==(const BoardPoint&) const = default;
};

// A connection as the board draws it: the centre of the first tile, of every
// cell the route passes through in order, and of the second tile.
using PathPoints = std::vector<BoardPoint>;
// The same connection as the cells it covers, first tile to second tile.
using PathCells = std::vector<CellPos>;

// Two tiles that can be joined.
struct TilePair {
    BoardTile* first = nullptr;
    BoardTile* second = nullptr;
    constexpr bool operator==(const TilePair&) const = default;
};

// The tile map: map[row][col], (totalRows + 2) rows of (totalCols + 2) records
// with an always-empty outer ring. Every cell holds a record for the whole
// level; removal empties a record, movement and shuffling move records
// between cells, so a record's address stays valid while the level runs.
using TileRow = std::vector<std::unique_ptr<BoardTile>>;
using TileMap = std::vector<TileRow>;

// One inner list per tile type on the map, in order of each type's first
// appearance (row by row, left to right); tiles of a list in that scan order.
using SameTileListCollection = std::vector<std::vector<BoardTile*>>;

}  // namespace Vandelorp::Board
