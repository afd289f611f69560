// A compact snapshot of the tile map's empty cells with a fast joinability test.
#include "board/connection_grid.h"

#include <algorithm>

namespace Vandelorp::Board {

void ConnectionGrid::Reset(const TileMap& map) {
    const CellTypes& cells = map.GetCellTypes();
    Begin(cells.GetRows(), cells.GetCols());
    const int* types = cells.GetData();
    for (std::size_t i = 0; i < isEmptyCell.size(); ++i) isEmptyCell[i] = types[i] == 0 ? 1 : 0;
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
    // Runs along each row, both directions at once; a run restarts at every
    // occupied cell (mask 0) and grows through empty ones (mask all ones).
    for (int r = 0; r < rows; ++r) {
        const std::size_t base = Index(r, 0);
        int leftward = 0;
        int rightward = 0;
        for (int c = 0, back = cols - 1; c < cols; ++c, --back) {
            const std::size_t front = base + static_cast<std::size_t>(c);
            const std::size_t rear = base + static_cast<std::size_t>(back);
            leftRun[front] = leftward;
            rightRun[rear] = rightward;
            leftward = (leftward + 1) & -static_cast<int>(isEmptyCell[front]);
            rightward = (rightward + 1) & -static_cast<int>(isEmptyCell[rear]);
        }
    }
    // Runs along each column, a whole row at a time.
    const std::size_t width = static_cast<std::size_t>(cols);
    if (rows == 0) return;
    std::fill_n(upRun.begin(), width, 0);
    std::fill_n(downRun.begin() + static_cast<std::ptrdiff_t>(Index(rows - 1, 0)), width, 0);
    for (int r = 1; r < rows; ++r) {
        const std::size_t base = Index(r, 0);
        const std::size_t above = base - width;
        for (std::size_t c = 0; c < width; ++c) {
            upRun[base + c] = (upRun[above + c] + 1) & -static_cast<int>(isEmptyCell[above + c]);
        }
    }
    for (int r = rows - 2; r >= 0; --r) {
        const std::size_t base = Index(r, 0);
        const std::size_t below = base + width;
        for (std::size_t c = 0; c < width; ++c) {
            downRun[base + c] = (downRun[below + c] + 1) & -static_cast<int>(isEmptyCell[below + c]);
        }
    }
}

bool ConnectionGrid::IsJoinable(CellPos a, CellPos b) const {
    if (a == b || !IsInside(a) || !IsInside(b)) return false;
    return IsJoinable(GetReach(a), GetReach(b));
}

}  // namespace Vandelorp::Board
