// A compact snapshot of which cells of a tile map are empty, answering "can
// these two cells be joined?" in a few steps without building a path.
#pragma once

#include <algorithm>
#include <cstddef>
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

    // How far a cell sees along its row and column through empty cells: the
    // first and last column (row) it reaches, itself included.
    struct Reach {
        CellPos cell;
        int firstCol = 0;
        int lastCol = 0;
        int firstRow = 0;
        int lastRow = 0;
    };
    // The reach of a cell inside the map.
    Reach GetReach(CellPos cell) const {
        const std::size_t i = Index(cell.row, cell.col);
        return {cell, cell.col - leftRun[i], cell.col + rightRun[i], cell.row - upRun[i], cell.row + downRun[i]};
    }
    // IsJoinable for two distinct cells inside the map, from their reaches
    // (for many pairs of the same few cells).
    bool IsJoinable(const Reach& a, const Reach& b) const {
        const CellPos ca = a.cell;
        const CellPos cb = b.cell;
        // One segment: every cell strictly between the two is empty.
        if (ca.row == cb.row) {
            if (ca.col < cb.col ? a.lastCol >= cb.col - 1 : b.lastCol >= ca.col - 1) return true;
        } else if (ca.col == cb.col) {
            if (ca.row < cb.row ? a.lastRow >= cb.row - 1 : b.lastRow >= ca.row - 1) return true;
        }
        // Horizontal, vertical, horizontal: leave A along its row to some
        // column c that B's row also reaches, and cross between the rows
        // along column c. c = A's column or B's column are the two one-corner
        // routes. For tiles in one row such a route exists only when the
        // straight one does, so that case is left out.
        if (ca.row != cb.row) {
            const int lo = std::max(a.firstCol, b.firstCol);
            const int hi = std::min(a.lastCol, b.lastCol);
            const int top = std::min(ca.row, cb.row);
            const int between = std::max(ca.row, cb.row) - top - 1;
            const int* down = &downRun[Index(top, 0)];
            for (int c = lo; c <= hi; ++c) {
                if (down[c] >= between) return true;
            }
        }
        // Vertical, horizontal, vertical: the same with rows and columns exchanged.
        if (ca.col != cb.col) {
            const int lo = std::max(a.firstRow, b.firstRow);
            const int hi = std::min(a.lastRow, b.lastRow);
            const int left = std::min(ca.col, cb.col);
            const int between = std::max(ca.col, cb.col) - left - 1;
            for (int r = lo; r <= hi; ++r) {
                if (rightRun[Index(r, left)] >= between) return true;
            }
        }
        return false;
    }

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
