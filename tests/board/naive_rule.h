// A second, deliberately plain implementation of the connection rule for the
// tests: the documented steps written out one by one on a grid of type codes,
// paths built cell by cell as they are visited. It shares no code with
// BoardHelper, so the two can be compared on many random boards.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/random_source.h"

namespace Vandelorp::Board::Naive {

// Row first, so {1, 3} is row 1, column 3.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

using Path = std::vector<Cell>;
// grid[row][col] = type code, ring included.
using Grid = std::vector<std::vector<int>>;

// Anything but 0 is a tile, negative codes too. There is no range check; the walks below stay
// inside the grid because they stop at the ring or at b.
inline bool IsEmpty(const Grid& g, int row, int col) {
    return g[row][col] == 0;
}

// Walks from a towards b and gives up at the first tile in between. The codes of a and b are not
// looked at. The two cells must differ, as the loop steps before it compares. From (1,3) to (1,4)
// the path is just those two cells.
inline std::optional<Path> OneLine(const Grid& g, Cell a, Cell b) {
    Path path{a};
    if (a.row == b.row) {
        int step = a.col <= b.col ? 1 : -1;
        int col = a.col;
        while (true) {
            col += step;
            bool isB = col == b.col;
            if (!isB && !IsEmpty(g, a.row, col)) return std::nullopt;
            path.push_back({a.row, col});
            if (isB) return path;
        }
    }
    if (a.col == b.col) {
        int step = a.row <= b.row ? 1 : -1;
        int row = a.row;
        while (true) {
            row += step;
            bool isB = row == b.row;
            if (!isB && !IsEmpty(g, row, a.col)) return std::nullopt;
            path.push_back({row, a.col});
            if (isB) return path;
        }
    }
    return std::nullopt;
}

inline std::optional<Path> TwoLine(const Grid& g, Cell a, Cell b) {
    // Cells in line belong to OneLine; from here on both steps lead towards b.
    if (a.row == b.row || a.col == b.col) return std::nullopt;
    int colStep = a.col <= b.col ? 1 : -1;
    int rowStep = a.row <= b.row ? 1 : -1;

    // Corner (A's row, B's column).
    Path path{a};
    bool isOk = true;
    for (int col = a.col + colStep;; col += colStep) {
        // This also tests the corner cell, which must be empty because b lies in another row. For
        // a = (1,1) and b = (3,2) an open route is (1,1) (1,2) (2,2) (3,2).
        if (!IsEmpty(g, a.row, col)) {
            isOk = false;
            break;
        }
        path.push_back({a.row, col});
        if (col == b.col) break;
    }
    if (isOk) {
        for (int row = a.row + rowStep;; row += rowStep) {
            // b holds a tile, so it must be recognised before the emptiness test, which would take
            // it for an obstacle.
            if (row == b.row) {
                path.push_back(b);
                return path;
            }
            if (!IsEmpty(g, row, b.col)) break;
            path.push_back({row, b.col});
        }
    }

    // Corner (B's row, A's column).
    path = Path{a};
    for (int row = a.row + rowStep;; row += rowStep) {
        if (!IsEmpty(g, row, a.col)) return std::nullopt;
        path.push_back({row, a.col});
        if (row == b.row) break;
    }
    for (int col = a.col + colStep;; col += colStep) {
        if (col == b.col) {
            path.push_back(b);
            return path;
        }
        if (!IsEmpty(g, b.row, col)) return std::nullopt;
        path.push_back({b.row, col});
    }
}

// Lengthens the first line from a by one cell at a time and at each cell tries to turn towards b
// and turn once more. The first success has the shortest first line in that direction.
inline std::optional<Path> ThreeLinePath(const Grid& g, Cell a, Cell b, bool isHorizontalLineFirst,
                                         bool isFirstLinePositiveDirection) {
    const int rowCount = static_cast<int>(g.size());
    const int colCount = static_cast<int>(g[0].size());
    int s = isFirstLinePositiveDirection ? 1 : -1;
    Path path{a};
    if (isHorizontalLineFirst) {
        int edge = isFirstLinePositiveDirection ? colCount - 1 : 0;
        int rowDir = a.row <= b.row ? 1 : -1;
        if (a.col == edge) return std::nullopt;
        int c = a.col;
        while (true) {
            c = c + s;
            // A tile here ends the search, since no farther cell can be reached in a straight
            // line.
            if (!IsEmpty(g, a.row, c)) return std::nullopt;
            path.push_back({a.row, c});
            // Gathered apart from path, so a failed turn leaves only the first line behind.
            Path segment;
            bool isFailed = false;
            int r = a.row;
            while (r != b.row) {
                r += rowDir;
                if (!IsEmpty(g, r, c)) {
                    isFailed = true;
                    break;
                }
                segment.push_back({r, c});
            }
            if (!isFailed) {
                // As b holds a tile, a second line ending on b has already failed, so c and b.col
                // differ here. The third line thus heads for b and cannot run off the grid.
                int colDir = c <= b.col ? 1 : -1;
                int cc = c;
                while (true) {
                    cc += colDir;
                    if (cc == b.col) {
                        segment.push_back(b);
                        path.insert(path.end(), segment.begin(), segment.end());
                        return path;
                    }
                    if (!IsEmpty(g, b.row, cc)) break;
                    segment.push_back({b.row, cc});
                }
            }
            if (c == edge) return std::nullopt;
        }
    }
    // The same search with rows and columns exchanged. For (1,1) and (1,8) going up, r becomes 0,
    // the second line runs through (0,2) to (0,8), and the third steps down onto b: ten cells.
    int edge = isFirstLinePositiveDirection ? rowCount - 1 : 0;
    int colDir = a.col <= b.col ? 1 : -1;
    if (a.row == edge) return std::nullopt;
    int r = a.row;
    while (true) {
        r = r + s;
        if (!IsEmpty(g, r, a.col)) return std::nullopt;
        path.push_back({r, a.col});
        Path segment;
        bool isFailed = false;
        int c = a.col;
        while (c != b.col) {
            c += colDir;
            if (!IsEmpty(g, r, c)) {
                isFailed = true;
                break;
            }
            segment.push_back({r, c});
        }
        if (!isFailed) {
            int rowDir = r <= b.row ? 1 : -1;
            int rr = r;
            while (true) {
                rr += rowDir;
                if (rr == b.row) {
                    segment.push_back(b);
                    path.insert(path.end(), segment.begin(), segment.end());
                    return path;
                }
                if (!IsEmpty(g, rr, b.col)) break;
                segment.push_back({rr, b.col});
            }
        }
        if (r == edge) return std::nullopt;
    }
}

inline std::optional<Path> ThreeLine(const Grid& g, Cell a, Cell b) {
    std::vector<Path> found;
    // Left, right, up, down. The order decides which path wins among equally short ones.
    const std::pair<bool, bool> order[4] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (auto [isHorizontal, isPositive] : order) {
        if (auto p = ThreeLinePath(g, a, b, isHorizontal, isPositive)) found.push_back(*p);
    }
    if (found.empty()) return std::nullopt;
    // The sort has to be stable to keep that order for ties.
    std::stable_sort(found.begin(), found.end(), [](const Path& x, const Path& y) { return x.size() < y.size(); });
    return found[0];
}

// Fewer lines take precedence. Types are not compared; callers that need matching tiles take them
// from Collection.
inline std::optional<Path> Connection(const Grid& g, Cell a, Cell b) {
    if (auto p = OneLine(g, a, b)) return p;
    if (auto p = TwoLine(g, a, b)) return p;
    return ThreeLine(g, a, b);
}

// Inner lists of cells by type, in order of first appearance.
inline std::vector<std::vector<Cell>> Collection(const Grid& g) {
    std::vector<std::vector<Cell>> lists;
    for (int r = 0; r < static_cast<int>(g.size()); ++r) {
        for (int c = 0; c < static_cast<int>(g[r].size()); ++c) {
            if (g[r][c] == 0) continue;
            bool isAdded = false;
            // A list is started with one cell, so its first cell exists and stands for its type. A
            // type has one list at most, so searching from the back does not affect the result.
            for (int k = static_cast<int>(lists.size()) - 1; k >= 0; --k) {
                Cell first = lists[k][0];
                if (g[first.row][first.col] == g[r][c]) {
                    lists[k].push_back({r, c});
                    isAdded = true;
                    break;
                }
            }
            if (!isAdded) lists.push_back({{r, c}});
        }
    }
    return lists;
}

inline std::optional<std::pair<Cell, Cell>> RandomPair(const Grid& g, Utils::RandomSource& rng) {
    std::vector<std::vector<Cell>> lists = Collection(g);
    int n = static_cast<int>(lists.size());
    // Only the starting list is random; the search then goes round all lists once and takes the
    // first joinable pair. It makes one draw per call, which matters when results for one seed are
    // compared.
    int a = rng.Range(0, n);
    for (int k = 0; k < n; ++k) {
        const std::vector<Cell>& list = lists[a];
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (Connection(g, list[i], list[j])) return std::make_pair(list[i], list[j]);
            }
        }
        a = a + 1;
        if (a == n) a = 0;
    }
    return std::nullopt;
}

// One arrangement of the shuffle: each occupied cell in scan order takes a
// random tile of those left, from the tiles in scan order.
inline Grid ShuffleOnce(const Grid& g, Utils::RandomSource& rng) {
    std::vector<Cell> cells;
    std::vector<int> types;
    for (int r = 0; r < static_cast<int>(g.size()); ++r) {
        for (int c = 0; c < static_cast<int>(g[r].size()); ++c) {
            if (g[r][c] != 0) {
                cells.push_back({r, c});
                types.push_back(g[r][c]);
            }
        }
    }
    // The copy keeps the ring and the empty cells as they are; only occupied cells are written.
    Grid out = g;
    std::vector<int> working = types;
    for (Cell cell : cells) {
        int k = rng.Range(0, static_cast<int>(working.size()));
        out[cell.row][cell.col] = working[k];
        // Erasing keeps the remaining tiles in scan order; swapping in the last one would change
        // the outcome for a seed. Types 1, 2, 3 with draws 1, 0, 0 give 2, 1, 3.
        working.erase(working.begin() + k);
    }
    return out;
}

// The shuffle as first described: arrange again until a pair is joinable.
// Only for maps where that ends quickly.
inline Grid Shuffle(const Grid& g, Utils::RandomSource& rng) {
    while (true) {
        Grid out = ShuffleOnce(g, rng);
        // The check draws from rng too, so each round uses one draw per tile plus one.
        if (RandomPair(out, rng)) return out;
    }
}

}  // namespace Vandelorp::Board::Naive
