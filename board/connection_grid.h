// A compact snapshot of which cells of a tile map are empty, answering "can
// these two cells be joined?" in a few steps without building a path.
#pragma once

#include <vector>

#include "board/tile_map.h"

namespace Vandelorp::Board {

// The answer is exactly whether BoardHelper::FindConnection finds a path
// between the tiles on the two cells: some route of at most three straight
// segments through empty cells (the ring included). It works from runs of
// empty cells next to each cell, so a test costs one pass over the columns
// and rows that both tiles can reach, with no walk along the segments and no
// allocation. Used where many pairs are tested and only a yes or no is
// needed (the search for any joinable pair, the shuffle's safety net).
class ConnectionGrid {
public:
    ConnectionGrid() = default;
    explicit ConnectionGrid(const TileMap& map) { Reset(map); }

    // Takes a new snapshot; keeps the storage of the previous one.
    void Reset(const TileMap& map);
    // Or cell by cell: Begin, then SetEmpty for every cell that is empty
    // (the others count as occupied), then Finish before asking.
    void Begin(int rowCount, int colCount);
    void SetEmpty(int row, int col) { isEmptyCell[Index(row, col)] = 1; }
    void Finish();

    int GetRows() const { return rows; }
    int GetCols() const { return cols; }
    bool IsInside(CellPos cell) const { return cell.row >= 0 && cell.row < rows && cell.col >= 0 && cell.col < cols; }
    bool IsEmpty(CellPos cell) const { return isEmptyCell[Index(cell.row, cell.col)] != 0; }

    // True when the tiles on cells a and b can be joined; false when a == b
    // or a cell lies outside the map. The types are not compared.
    bool IsJoinable(CellPos a, CellPos b) const;

private:
    std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row * cols + col); }

    int rows = 0;
    int cols = 0;
    // Per cell, row by row: whether it is empty, and the numbers of
    // consecutive empty cells next to it in each direction (itself not counted).
    std::vector<unsigned char> isEmptyCell;
    std::vector<int> leftRun;
    std::vector<int> rightRun;
    std::vector<int> upRun;
    std::vector<int> downRun;
};

}  // namespace Vandelorp::Board
