// A compact snapshot of the tile map's empty cells with a fast joinability test.
#include "board/connection_grid.h"

#include <algorithm>
#include <cstdlib>

#include "board/board_tile.h"

namespace Vandelorp::Board {

void ConnectionGrid::Reset(const TileMap& map) {
    const int rowCount = static_cast<int>(map.size());
    Begin(rowCount, rowCount > 0 ? static_cast<int>(map[0].size()) : 0);
    for (int r = 0; r < rows; ++r) {
        const TileRow& row = map[static_cast<std::size_t>(r)];
        const int present = std::min(cols, static_cast<int>(row.size()));
        for (int c = 0; c < present; ++c) {
            // A missing record (a short row) is left occupied, never a way through.
            const auto& record = row[static_cast<std::size_t>(c)];
            if (record && record->IsEmpty()) SetEmpty(r, c);
        }
    }
    Finish();
}

void ConnectionGrid::Begin(int rowCount, int colCount) {
    rows = std::max(0, rowCount);
    cols = rows > 0 ? std::max(0, colCount) : 0;
    const std::size_t size = static_cast<std::size_t>(rows * cols);
    isEmptyCell.assign(size, 0);
    leftRun.resize(size);
    rightRun.resize(size);
    upRun.resize(size);
    downRun.resize(size);
}

void ConnectionGrid::Finish() {
    for (int r = 0; r < rows; ++r) {
        const std::size_t base = Index(r, 0);
        int run = 0;
        for (int c = 0; c < cols; ++c) {
            leftRun[base + static_cast<std::size_t>(c)] = run;
            run = isEmptyCell[base + static_cast<std::size_t>(c)] ? run + 1 : 0;
        }
        run = 0;
        for (int c = cols - 1; c >= 0; --c) {
            rightRun[base + static_cast<std::size_t>(c)] = run;
            run = isEmptyCell[base + static_cast<std::size_t>(c)] ? run + 1 : 0;
        }
    }
    const std::size_t width = static_cast<std::size_t>(cols);
    for (int r = 0; r < rows; ++r) {
        const std::size_t base = Index(r, 0);
        for (std::size_t c = 0; c < width; ++c) {
            upRun[base + c] = r == 0 ? 0 : (isEmptyCell[base - width + c] ? upRun[base - width + c] + 1 : 0);
        }
    }
    for (int r = rows - 1; r >= 0; --r) {
        const std::size_t base = Index(r, 0);
        for (std::size_t c = 0; c < width; ++c) {
            downRun[base + c] = r == rows - 1 ? 0 : (isEmptyCell[base + width + c] ? downRun[base + width + c] + 1 : 0);
        }
    }
}

bool ConnectionGrid::IsJoinable(CellPos a, CellPos b) const {
    if (a == b || !IsInside(a) || !IsInside(b)) return false;
    const std::size_t indexA = Index(a.row, a.col);
    const std::size_t indexB = Index(b.row, b.col);

    // One segment: every cell strictly between the two is empty.
    if (a.row == b.row) {
        if (rightRun[Index(a.row, std::min(a.col, b.col))] >= std::abs(a.col - b.col) - 1) return true;
    } else if (a.col == b.col) {
        if (downRun[Index(std::min(a.row, b.row), a.col)] >= std::abs(a.row - b.row) - 1) return true;
    }

    // Horizontal, vertical, horizontal: leave A along its row to some column c
    // that B's row also reaches, and cross between the rows along column c.
    // c = A's column or B's column are the two one-corner routes. For tiles in
    // one row such a route exists only when the straight one does.
    if (a.row != b.row) {
        const int lo = std::max(a.col - leftRun[indexA], b.col - leftRun[indexB]);
        const int hi = std::min(a.col + rightRun[indexA], b.col + rightRun[indexB]);
        const int between = std::abs(a.row - b.row) - 1;
        const int* down = &downRun[Index(std::min(a.row, b.row), 0)];
        for (int c = lo; c <= hi; ++c) {
            if (down[c] >= between) return true;
        }
    }
    // Vertical, horizontal, vertical: the same with rows and columns exchanged.
    if (a.col != b.col) {
        const int lo = std::max(a.row - upRun[indexA], b.row - upRun[indexB]);
        const int hi = std::min(a.row + downRun[indexA], b.row + downRun[indexB]);
        const int between = std::abs(a.col - b.col) - 1;
        const int left = std::min(a.col, b.col);
        for (int r = lo; r <= hi; ++r) {
            if (rightRun[Index(r, left)] >= between) return true;
        }
    }
    return false;
}

}  // namespace Vandelorp::Board
