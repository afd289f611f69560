// The rule of the game on the tile map.
#include "board/board_helper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "board/connection_grid.h"
#include "core/constants.h"
#include "core/log.h"

namespace Vandelorp::Board {

using Utils::RandomSource;

namespace {

// A found route by its corners: A, up to two corners, B (a zero-length
// middle segment repeats a corner, which adds no cell). pointCount is the
// number of path points, one more than the route's length in steps.
struct Route {
    std::array<CellPos, 4> corners{};
    int cornerCount = 0;
    int pointCount = 0;
};

int Sign(int v) {
    return (v > 0) - (v < 0);
}
int Distance(CellPos a, CellPos b) {
    return std::abs(a.col - b.col) + std::abs(a.row - b.row);
}

Route MakeRoute(std::initializer_list<CellPos> corners) {
    Route route;
    for (CellPos cell : corners) {
        if (route.cornerCount > 0) route.pointCount += Distance(route.corners[route.cornerCount - 1], cell);
        route.corners[route.cornerCount++] = cell;
    }
    route.pointCount += 1;
    return route;
}

// A tile with an empty neighbour and how far it sees along its row and
// column through empty cells: the first and last column (row) it reaches,
// itself included.
struct OpenTile {
    int index = 0;  // cell index, row * cols + col
    int row = 0;
    int col = 0;
    int firstCol = 0;
    int lastCol = 0;
    int firstRow = 0;
    int lastRow = 0;
    // The pair search: the tile right of it, the tile below it, is of its type.
    bool isRightSame = false;
    bool isBelowSame = false;
};

// The emptiness questions of the pair search, answered by walking the cell
// types: for a map of any size.
class CellWalks {
public:
    CellWalks(const int* types_, int rows_, int cols_) : types(types_), rows(rows_), cols(cols_) {}

    bool IsOpen(int index, int row, int col) const {
        const int* at = types + index;
        return (col > 0 && at[-1] == 0) || (col < cols - 1 && at[1] == 0) || (row > 0 && at[-cols] == 0) ||
               (row < rows - 1 && at[cols] == 0);
    }
    void FillReach(OpenTile& t) const {
        const int* line = types + (t.index - t.col);
        t.firstCol = t.lastCol = t.col;
        t.firstRow = t.lastRow = t.row;
        while (t.firstCol > 0 && line[t.firstCol - 1] == 0) --t.firstCol;
        while (t.lastCol < cols - 1 && line[t.lastCol + 1] == 0) ++t.lastCol;
        while (t.firstRow > 0 && types[(t.firstRow - 1) * cols + t.col] == 0) --t.firstRow;
        while (t.lastRow < rows - 1 && types[(t.lastRow + 1) * cols + t.col] == 0) ++t.lastRow;
    }
    // The cells of column col strictly between rows top and bottom are empty.
    bool IsColumnClear(int col, int top, int bottom) const {
        for (int r = top + 1; r < bottom; ++r) {
            if (types[r * cols + col] != 0) return false;
        }
        return true;
    }
    bool IsRowClear(int row, int left, int right) const {
        const int* line = types + row * cols;
        for (int c = left + 1; c < right; ++c) {
            if (line[c] != 0) return false;
        }
        return true;
    }

private:
    const int* types;
    int rows;
    int cols;
};

// The same questions from the map's bit masks of empty cells per row and per
// column (bit c of a row, bit r of a column): each a few bit operations.
// Bits beyond the map are 0 (occupied), and the map has at most 63 cells
// each way, so every shift stays inside the word.
class BitLines {
public:
    BitLines(const std::uint64_t* rowEmpty_, const std::uint64_t* colEmpty_)
        : rowEmpty(rowEmpty_), colEmpty(colEmpty_) {}

    bool IsOpen(int, int row, int col) const {
        // Bits col - 1 and col + 1 of the row, row - 1 and row + 1 of the
        // column (a shift by one first, so that col 0 has no left bit).
        return (((rowEmpty[row] << 1) >> col) & 5) != 0 || (((colEmpty[col] << 1) >> row) & 5) != 0;
    }
    void FillReach(OpenTile& t) const {
        const std::uint64_t row = rowEmpty[t.row];
        const std::uint64_t col = colEmpty[t.col];
        // Occupied cells before the tile; after it, the bits beyond the map
        // count as occupied (they are 0 in the masks).
        const std::uint64_t leftWalls = ~row & ((std::uint64_t{1} << t.col) - 1);
        const std::uint64_t upWalls = ~col & ((std::uint64_t{1} << t.row) - 1);
        t.firstCol = leftWalls ? 64 - std::countl_zero(leftWalls) : 0;
        t.lastCol = t.col + std::countr_zero(~row >> (t.col + 1));
        t.firstRow = upWalls ? 64 - std::countl_zero(upWalls) : 0;
        t.lastRow = t.row + std::countr_zero(~col >> (t.row + 1));
    }
    bool IsColumnClear(int col, int top, int bottom) const { return IsClear(colEmpty[col], top, bottom); }
    bool IsRowClear(int row, int left, int right) const { return IsClear(rowEmpty[row], left, right); }

private:
    // Bits strictly between from and to are set.
    static bool IsClear(std::uint64_t empty, int from, int to) {
        const std::uint64_t between = ((std::uint64_t{1} << to) - 1) & ~((std::uint64_t{2} << from) - 1);
        return (empty & between) == between;
    }

    const std::uint64_t* rowEmpty;
    const std::uint64_t* colEmpty;
};

// Whether two open tiles, a before b in scan order and not side by side,
// can be joined: the answer of the full connection search.
template <class Lines>
bool IsOpenPairJoinable(const OpenTile& a, const OpenTile& b, const Lines& lines) {
    // One segment: every cell strictly between the two is empty.
    if (a.row == b.row && a.lastCol >= b.col - 1) return true;  // b is right of a
    if (a.col == b.col && a.lastRow >= b.row - 1) return true;  // b is below a
    // Horizontal, vertical, horizontal: leave A along its row to some
    // column c that B's row also reaches, and cross between the rows
    // along column c. c = A's column or B's column are the two one-corner
    // routes. For tiles in one row such a route exists only when the
    // straight one does, so that case is left out.
    if (a.row != b.row) {
        const int hi = std::min(a.lastCol, b.lastCol);
        for (int c = std::max(a.firstCol, b.firstCol); c <= hi; ++c) {
            if (lines.IsColumnClear(c, a.row, b.row)) return true;
        }
    }
    // Vertical, horizontal, vertical: the same with rows and columns exchanged.
    if (a.col != b.col) {
        const int hi = std::min(a.lastRow, b.lastRow);
        const int left = std::min(a.col, b.col);
        const int right = std::max(a.col, b.col);
        for (int r = std::max(a.firstRow, b.firstRow); r <= hi; ++r) {
            if (lines.IsRowClear(r, left, right)) return true;
        }
    }
    return false;
}

// Read access to the map's cells through its flat cell types (see TileMap):
// a cell is one integer read, with no record to follow.
class MapView {
public:
    explicit MapView(const TileMap& map) : cells(&map.GetCellTypes()) {
        types = cells->GetData();
        rows = cells->GetRows();
        cols = cells->GetCols();
        assert(map.IsCellTypesInSync());
    }
    int Rows() const { return rows; }
    int Cols() const { return cols; }
    bool IsInside(CellPos cell) const { return cell.row >= 0 && cell.row < rows && cell.col >= 0 && cell.col < cols; }
    bool IsEmpty(int row, int col) const { return types[row * cols + col] == 0; }
    // No neighbour of the cell is an empty cell of the map. A route leaves a
    // tile and reaches the other through an empty neighbour, so such a tile
    // joins only a tile right next to it.
    bool IsBoxedIn(CellPos cell) const {
        const int* at = types + cell.row * cols + cell.col;
        return (cell.col == 0 || at[-1] != 0) && (cell.col == cols - 1 || at[1] != 0) &&
               (cell.row == 0 || at[-cols] != 0) && (cell.row == rows - 1 || at[cols] != 0);
    }
    // Whether two tiles, not side by side and neither boxed in, can be
    // joined at all: from how far each sees along its row and column, with
    // no route walked (as the pair search asks).
    bool IsJoinable(CellPos a, CellPos b) const {
        if (b.row < a.row || (b.row == a.row && b.col < a.col)) std::swap(a, b);
        if (cells->HasLineMasks()) return IsJoinable(a, b, BitLines(cells->GetEmptyInRows(), cells->GetEmptyInCols()));
        return IsJoinable(a, b, CellWalks(types, rows, cols));
    }

private:
    template <class Lines>
    bool IsJoinable(CellPos a, CellPos b, const Lines& lines) const {
        OpenTile first{a.row * cols + a.col, a.row, a.col};
        OpenTile second{b.row * cols + b.col, b.row, b.col};
        lines.FillReach(first);
        lines.FillReach(second);
        return IsOpenPairJoinable(first, second, lines);
    }

    const CellTypes* cells = nullptr;
    const int* types = nullptr;
    int rows = 0;
    int cols = 0;
};

// The searches below walk the cells exactly as the rule describes; they only
// remember where the route turns, and the cells are listed once a route is
// complete, so a failed probe costs no allocation.

std::optional<Route> OneLine(const MapView& grid, CellPos a, CellPos b) {
    if (a.row == b.row) {
        const int step = Sign(b.col - a.col);
        for (int c = a.col + step;; c += step) {
            if (c == b.col) return MakeRoute({a, b});
            if (!grid.IsEmpty(a.row, c)) return std::nullopt;
        }
    }
    if (a.col == b.col) {
        const int step = Sign(b.row - a.row);
        for (int r = a.row + step;; r += step) {
            if (r == b.row) return MakeRoute({a, b});
            if (!grid.IsEmpty(r, a.col)) return std::nullopt;
        }
    }
    return std::nullopt;
}

// Cells strictly after `from` up to and including `to` along one row are empty.
bool RowEmptyThrough(const MapView& grid, int row, int from, int to) {
    const int step = Sign(to - from);
    for (int c = from; c != to;) {
        c += step;
        if (!grid.IsEmpty(row, c)) return false;
    }
    return true;
}

bool ColEmptyThrough(const MapView& grid, int col, int from, int to) {
    const int step = Sign(to - from);
    for (int r = from; r != to;) {
        r += step;
        if (!grid.IsEmpty(r, col)) return false;
    }
    return true;
}

// Cells strictly between `from` and `to` along one row are empty (`to` is B).
bool RowEmptyBefore(const MapView& grid, int row, int from, int to) {
    const int step = Sign(to - from);
    for (int c = from + step; c != to && step != 0; c += step) {
        if (!grid.IsEmpty(row, c)) return false;
    }
    return true;
}

bool ColEmptyBefore(const MapView& grid, int col, int from, int to) {
    const int step = Sign(to - from);
    for (int r = from + step; r != to && step != 0; r += step) {
        if (!grid.IsEmpty(r, col)) return false;
    }
    return true;
}

std::optional<Route> TwoLine(const MapView& grid, CellPos a, CellPos b) {
    if (a.row == b.row || a.col == b.col) return std::nullopt;
    // Corner on A's row first: along A's row to B's column, then down or up to B.
    if (RowEmptyThrough(grid, a.row, a.col, b.col) && ColEmptyBefore(grid, b.col, a.row, b.row)) {
        return MakeRoute({a, {b.col, a.row}, b});
    }
    // Then the corner on B's row: along A's column to B's row, then across to B.
    if (ColEmptyThrough(grid, a.col, a.row, b.row) && RowEmptyBefore(grid, b.row, a.col, b.col)) {
        return MakeRoute({a, {a.col, b.row}, b});
    }
    return std::nullopt;
}

std::optional<Route> ThreeLineProbe(const MapView& grid, CellPos a, CellPos b, bool isHorizontalLineFirst,
                                    bool isFirstLinePositiveDirection) {
    const int step = isFirstLinePositiveDirection ? 1 : -1;
    if (isHorizontalLineFirst) {
        const int edge = isFirstLinePositiveDirection ? grid.Cols() - 1 : 0;
        if (a.col == edge) return std::nullopt;
        for (int c = a.col;;) {
            c += step;
            // The first segment can go no further than its first occupied cell.
            if (!grid.IsEmpty(a.row, c)) return std::nullopt;
            if (ColEmptyThrough(grid, c, a.row, b.row) && RowEmptyBefore(grid, b.row, c, b.col)) {
                return MakeRoute({a, {c, a.row}, {c, b.row}, b});
            }
            if (c == edge) return std::nullopt;
        }
    }
    const int edge = isFirstLinePositiveDirection ? grid.Rows() - 1 : 0;
    if (a.row == edge) return std::nullopt;
    for (int r = a.row;;) {
        r += step;
        if (!grid.IsEmpty(r, a.col)) return std::nullopt;
        if (RowEmptyThrough(grid, r, a.col, b.col) && ColEmptyBefore(grid, b.col, r, b.row)) {
            return MakeRoute({a, {a.col, r}, {b.col, r}, b});
        }
        if (r == edge) return std::nullopt;
    }
}

std::optional<Route> ThreeLine(const MapView& grid, CellPos a, CellPos b) {
    // Probe order: horizontal first leftwards, rightwards, vertical first
    // upwards, downwards. The fewest points win; among equals the earlier probe.
    static constexpr std::array<std::pair<bool, bool>, 4> PROBES{
        {{true, false}, {true, true}, {false, false}, {false, true}}};
    std::optional<Route> best;
    for (const auto& [isHorizontal, isPositive] : PROBES) {
        std::optional<Route> found = ThreeLineProbe(grid, a, b, isHorizontal, isPositive);
        if (found && (!best || found->pointCount < best->pointCount)) best = found;
    }
    return best;
}

std::optional<Route> Connection(const MapView& grid, CellPos a, CellPos b) {
    // Early answers that the full search would give too: two tiles side by
    // side join straight; otherwise a tile without an empty neighbour joins
    // nothing (on a full board that is most tiles), and two tiles that no
    // route can join need no route walked.
    if (Distance(a, b) == 1) return MakeRoute({a, b});
    if (grid.IsBoxedIn(a) || grid.IsBoxedIn(b) || !grid.IsJoinable(a, b)) return std::nullopt;
    if (auto route = OneLine(grid, a, b)) return route;
    if (auto route = TwoLine(grid, a, b)) return route;
    return ThreeLine(grid, a, b);
}

// Calls visit for every cell of the route in order, first tile to second.
template <class Visit>
void ForEachCell(const Route& route, Visit visit) {
    visit(route.corners[0]);
    for (int i = 1; i < route.cornerCount; ++i) {
        CellPos at = route.corners[i - 1];
        const CellPos to = route.corners[i];
        const int dc = Sign(to.col - at.col);
        const int dr = Sign(to.row - at.row);
        while (at != to) {
            at.col += dc;
            at.row += dr;
            visit(at);
        }
    }
}

PathCells CellsOf(const Route& route) {
    PathCells cells;
    cells.reserve(static_cast<std::size_t>(route.pointCount));
    ForEachCell(route, [&](CellPos cell) { cells.push_back(cell); });
    return cells;
}

PathPoints PointsOf(const TileMap& map, const Route& route) {
    const float xOffset = BoardTile::GetMapOffset(static_cast<int>(map[0].size()));
    const float yOffset = BoardTile::GetMapOffset(static_cast<int>(map.size()));
    PathPoints points;
    points.reserve(static_cast<std::size_t>(route.pointCount));
    ForEachCell(
        route, [&](CellPos cell) { points.push_back(BoardTile::GetCellCenter(cell.col, cell.row, xOffset, yOffset)); });
    return points;
}

// The two tiles' cells when they are distinct cells of the map.
std::optional<std::pair<CellPos, CellPos>> CellsToJoin(const MapView& grid, const BoardTile& tileA,
                                                       const BoardTile& tileB) {
    const CellPos a = tileA.GetCell();
    const CellPos b = tileB.GetCell();
    if (a == b || !grid.IsInside(a) || !grid.IsInside(b)) return std::nullopt;
    return std::make_pair(a, b);
}

// The first answer of the connection search, the one most pairs of a full
// board get, in a few reads: two cells of the map, not side by side, one of
// which has no empty neighbour, cannot be joined.
bool IsSurelyApart(const CellTypes& cells, CellPos a, CellPos b) {
    const int rows = cells.GetRows();
    const int cols = cells.GetCols();
    const bool isInside = static_cast<unsigned>(a.row) < static_cast<unsigned>(rows) &&
                          static_cast<unsigned>(a.col) < static_cast<unsigned>(cols) &&
                          static_cast<unsigned>(b.row) < static_cast<unsigned>(rows) &&
                          static_cast<unsigned>(b.col) < static_cast<unsigned>(cols);
    if (!isInside || Distance(a, b) <= 1) return false;
    if (cells.HasLineMasks()) {
        const std::uint64_t* rowEmpty = cells.GetEmptyInRows();
        const std::uint64_t* colEmpty = cells.GetEmptyInCols();
        const auto isBoxedIn = [&](CellPos cell) {
            return (((rowEmpty[cell.row] << 1) >> cell.col) & 5) == 0 &&
                   (((colEmpty[cell.col] << 1) >> cell.row) & 5) == 0;
        };
        return isBoxedIn(a) || isBoxedIn(b);
    }
    const int* types = cells.GetData();
    const auto isBoxedIn = [&](CellPos cell) {
        const int* at = types + cell.row * cols + cell.col;
        return (cell.col == 0 || at[-1] != 0) && (cell.col == cols - 1 || at[1] != 0) &&
               (cell.row == 0 || at[-cols] != 0) && (cell.row == rows - 1 || at[cols] != 0);
    };
    return isBoxedIn(a) || isBoxedIn(b);
}

template <class Search>
std::optional<PathPoints> FindPoints(const TileMap& map, const BoardTile& tileA, const BoardTile& tileB,
                                     Search search) {
    const MapView grid(map);
    const auto cells = CellsToJoin(grid, tileA, tileB);
    if (!cells) return std::nullopt;
    const std::optional<Route> route = search(grid, cells->first, cells->second);
    if (!route) return std::nullopt;
    return PointsOf(map, *route);
}

// The search for any joinable pair. Its groups are the same-type
// collection's (one per type, in order of each type's first appearance row
// by row, tiles in scan order), taken from the map's bit set of each type's
// cells, or, when some tile has a type without one, from one pass over the
// cells that chains each type's cells. A group is then searched for its
// first joinable pair in scan order (the earliest tile with a joinable
// partner, with its earliest partner), which is what testing every pair in
// that order would find, but most pairs need no test:
//  - a route leaves a tile and reaches the other through an empty
//    neighbour, so a tile with no empty neighbour (most tiles of a full or
//    stuck board) joins only a tile right next to it: of the tiles after it
//    in scan order, the one to its right or the one below it;
//  - only two tiles that both have an empty neighbour need the real test: a
//    few comparisons of how far each sees along its row and column and a
//    look at each column or row where their routes could cross, from the
//    map's masks of empty cells (or by walking the cells on a map too large
//    for them).
// Kept between calls, so that a search on the frame thread allocates
// nothing once the first board has been seen.
class PairSearch {
public:
    // Finds the groups of the map; the map must stay as it is while they are searched.
    void Take(const TileMap& map) {
        assert(map.IsCellTypesInSync());
        cells = &map.GetCellTypes();
        types = cells->GetData();
        if (cells->GetRows() != rows || cells->GetCols() != cols) Resize(cells->GetRows(), cells->GetCols());
        isIndexed = cells->IsEveryTypeIndexed();
        isOnSets = isIndexed && cells->HasLineMasks();
        if (isIndexed) {
            OrderIndexedGroups();
        } else {
            ScanGroups();
        }
        if (isOnSets) FindOpenCells();
    }

    int GroupCount() const { return groupCount; }

    // The cells of the first joinable pair of group g in scan order.
    std::optional<std::pair<CellPos, CellPos>> FindInGroup(int g) {
        const Group& group = groups[static_cast<std::size_t>(g)];
        if (isOnSets) return SearchOnSets(group.type);
        members.clear();
        if (isIndexed) {
            const std::uint64_t* words = cells->GetCellsOf(group.type);
            const int wordCount = cells->GetSetWords();
            for (int w = 0; w < wordCount; ++w) {
                for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
                    members.push_back(w * 64 + std::countr_zero(bits));
                }
            }
        } else {
            for (int i = group.first;; i = next[static_cast<std::size_t>(i)]) {
                members.push_back(i);
                if (i == group.last) break;
            }
        }
        if (cells->HasLineMasks())
            return Search(group.type, BitLines(cells->GetEmptyInRows(), cells->GetEmptyInCols()));
        return Search(group.type, CellWalks(types, rows, cols));
    }

private:
    struct Group {
        int type = 0;
        int first = 0;  // cell index of its first tile
        int last = 0;   // and of its last, when chained through next
    };

    void Resize(int newRows, int newCols) {
        rows = newRows;
        cols = newCols;
        const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
        next.assign(size, -1);
        groups.resize(size);  // at most one group per cell
        rowOfCell.resize(size);
        open.resize(size);
        for (int r = 0, i = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) rowOfCell[static_cast<std::size_t>(i++)] = r;
        }
        const std::size_t words = (size + 63) / 64;
        notFirstCol.assign(words, 0);
        notLastCol.assign(words, 0);
        for (int i = 0; i < rows * cols; ++i) {
            const int col = i % cols;
            const std::uint64_t bit = std::uint64_t{1} << (i % 64);
            if (col != 0) notFirstCol[static_cast<std::size_t>(i / 64)] |= bit;
            if (col != cols - 1) notLastCol[static_cast<std::size_t>(i / 64)] |= bit;
        }
        openCells.assign(words, 0);
        rightOfSame.assign(words, 0);
        belowOfSame.assign(words, 0);
    }

    // Sets of cells (bit i for cell i) moved by shift cells, 0 < shift < 64:
    // to[i] = from[i + shift], or from[i - shift].
    void FromLaterCells(const std::uint64_t* from, int shift, std::uint64_t* to) const {
        const std::size_t words = notFirstCol.size();
        for (std::size_t w = 0; w < words; ++w) {
            to[w] = (from[w] >> shift) | (w + 1 < words ? from[w + 1] << (64 - shift) : 0);
        }
    }
    void FromEarlierCells(const std::uint64_t* from, int shift, std::uint64_t* to) const {
        const std::size_t words = notFirstCol.size();
        for (std::size_t w = 0; w < words; ++w) {
            to[w] = (from[w] << shift) | (w > 0 ? from[w - 1] >> (64 - shift) : 0);
        }
    }

    // The cells with an empty neighbour in the map.
    void FindOpenCells() {
        const std::uint64_t* empty = cells->GetEmptyCells();
        const std::size_t words = openCells.size();
        FromLaterCells(empty, 1, rightOfSame.data());    // right neighbour empty
        FromEarlierCells(empty, 1, belowOfSame.data());  // left neighbour empty
        for (std::size_t w = 0; w < words; ++w)
            openCells[w] = (rightOfSame[w] & notLastCol[w]) | (belowOfSame[w] & notFirstCol[w]);
        FromLaterCells(empty, cols, rightOfSame.data());    // neighbour below empty
        FromEarlierCells(empty, cols, belowOfSame.data());  // neighbour above empty
        for (std::size_t w = 0; w < words; ++w) openCells[w] |= rightOfSame[w] | belowOfSame[w];
    }

    // The group of this type searched on the map's sets: its tiles with an
    // empty neighbour, and its tiles without one that have a partner right
    // of them or below them, come out of a few operations on whole words.
    std::optional<std::pair<CellPos, CellPos>> SearchOnSets(int type) {
        const std::uint64_t* same = cells->GetCellsOf(type);
        const std::size_t words = openCells.size();
        const int shift = cols;  // below 64: the map has masks
        const BitLines lines(cells->GetEmptyInRows(), cells->GetEmptyInCols());
        openCount = 0;
        int boxedFirst = -1;
        int boxedPartner = -1;
        for (std::size_t w = 0; w < words; ++w) {
            // The cells whose right neighbour, and whose neighbour below, is of the type.
            const std::uint64_t later = w + 1 < words ? same[w + 1] : 0;
            const std::uint64_t rightSame = (same[w] >> 1) | (later << 63);
            const std::uint64_t belowSame = (same[w] >> shift) | (later << (64 - shift));
            const std::uint64_t right = same[w] & rightSame & notLastCol[w];
            const std::uint64_t below = same[w] & belowSame;
            const std::uint64_t boxedPaired = (right | below) & ~openCells[w];
            if (boxedFirst < 0 && boxedPaired != 0) {
                const int bit = std::countr_zero(boxedPaired);
                boxedFirst = static_cast<int>(w) * 64 + bit;
                boxedPartner = (right >> bit) & 1 ? boxedFirst + 1 : boxedFirst + cols;
            }
            for (std::uint64_t bits = same[w] & openCells[w]; bits != 0; bits &= bits - 1) {
                const int i = static_cast<int>(w) * 64 + std::countr_zero(bits);
                OpenTile& tile = open[static_cast<std::size_t>(openCount++)];
                tile.index = i;
                tile.row = rowOfCell[static_cast<std::size_t>(i)];
                tile.col = i - tile.row * cols;
                const std::uint64_t bit = bits & (0 - bits);
                tile.isRightSame = (right & bit) != 0;
                tile.isBelowSame = (below & bit) != 0;
                lines.FillReach(tile);
            }
        }
        return Resolve(boxedFirst, boxedPartner, lines);
    }

    // The map's types in order of their first cell.
    void OrderIndexedGroups() {
        const std::vector<int>& present = cells->GetIndexedTypes();
        groupCount = 0;
        for (const int type : present) {
            const std::uint64_t* words = cells->GetCellsOf(type);
            int w = 0;
            while (words[w] == 0) ++w;  // a present type has a cell
            const Group group{type, w * 64 + std::countr_zero(words[w]), 0};
            // Insertion by first cell: a board has a few dozen types at most.
            int at = groupCount++;
            while (at > 0 && groups[static_cast<std::size_t>(at - 1)].first > group.first) {
                groups[static_cast<std::size_t>(at)] = groups[static_cast<std::size_t>(at - 1)];
                --at;
            }
            groups[static_cast<std::size_t>(at)] = group;
        }
    }

    // One pass over the cells: groups in order of first appearance, each
    // type's cells chained through next.
    void ScanGroups() {
        const int* const cellTypes = types;
        int* const nextCell = next.data();
        Group* const groupList = groups.data();
        int count = 0;
        const int size = rows * cols;
        for (int i = 0; i < size; ++i) {
            const int type = cellTypes[i];
            if (type == 0) continue;
            int g = count - 1;
            while (g >= 0 && groupList[g].type != type) --g;
            if (g < 0) {
                groupList[count++] = {type, i, i};
                continue;
            }
            nextCell[groupList[g].last] = i;
            groupList[g].last = i;
        }
        groupCount = count;
    }

    template <class Lines>
    std::optional<std::pair<CellPos, CellPos>> Search(int type, const Lines& lines) {
        const int* const cellTypes = types;
        const int* const cellRow = rowOfCell.data();
        const int rowCount = rows;
        const int colCount = cols;
        // The tiles with an empty neighbour, with their reach; and the first
        // tile without one that has a partner, with that partner.
        openCount = 0;
        int boxedFirst = -1;
        int boxedPartner = -1;
        for (const int i : members) {
            const int row = cellRow[i];
            const int col = i - row * colCount;
            if (lines.IsOpen(i, row, col)) {
                OpenTile& tile = open[static_cast<std::size_t>(openCount++)];
                tile.index = i;
                tile.row = row;
                tile.col = col;
                tile.isRightSame = col < colCount - 1 && cellTypes[i + 1] == type;
                tile.isBelowSame = row < rowCount - 1 && cellTypes[i + colCount] == type;
                lines.FillReach(tile);
            } else if (boxedFirst < 0) {
                // It joins only the tile right of it or the one below it.
                const int partner = col < colCount - 1 && cellTypes[i + 1] == type          ? i + 1
                                    : row < rowCount - 1 && cellTypes[i + colCount] == type ? i + colCount
                                                                                            : -1;
                if (partner >= 0) {
                    boxedFirst = i;
                    boxedPartner = partner;
                }
            }
        }
        return Resolve(boxedFirst, boxedPartner, lines);
    }

    // The first pair from the group's open tiles and the first tile without
    // an empty neighbour that has a partner (boxedFirst, or -1): an open tile
    // before that one may pair first.
    template <class Lines>
    std::optional<std::pair<CellPos, CellPos>> Resolve(int boxedFirst, int boxedPartner, const Lines& lines) const {
        for (int m = 0; m < openCount; ++m) {
            const OpenTile& a = open[static_cast<std::size_t>(m)];
            if (boxedFirst >= 0 && a.index > boxedFirst) break;
            if (const int partner = FirstPartner(m, lines); partner >= 0) return CellsOf(a.index, partner);
        }
        if (boxedFirst >= 0) return CellsOf(boxedFirst, boxedPartner);
        return std::nullopt;
    }

    // The earliest partner after open tile m in scan order, or -1: the tile
    // to its right, another open tile that it joins, or the tile below it
    // (every tile without an empty neighbour that it can join is one of those
    // two neighbours).
    template <class Lines>
    int FirstPartner(int m, const Lines& lines) const {
        const OpenTile* const tiles = open.data();
        const int count = openCount;
        const OpenTile a = tiles[m];
        if (a.isRightSame) return a.index + 1;
        const int below = a.isBelowSame ? a.index + cols : -1;
        for (int n = m + 1; n < count; ++n) {
            const OpenTile& b = tiles[n];
            if (below >= 0 && b.index >= below) return below;
            if (IsOpenPairJoinable(a, b, lines)) return b.index;
        }
        return below;
    }

    std::pair<CellPos, CellPos> CellsOf(int first, int second) const {
        const int firstRow = rowOfCell[static_cast<std::size_t>(first)];
        const int secondRow = rowOfCell[static_cast<std::size_t>(second)];
        return {{first - firstRow * cols, firstRow}, {second - secondRow * cols, secondRow}};
    }

    const CellTypes* cells = nullptr;
    const int* types = nullptr;
    int rows = 0;
    int cols = 0;
    bool isIndexed = true;
    bool isOnSets = true;
    std::vector<int> next;       // per cell of a tile: the next cell of its group (up to the group's last)
    std::vector<int> rowOfCell;  // per cell index: its row
    std::vector<Group> groups;   // the first groupCount are the map's
    int groupCount = 0;
    std::vector<int> members;    // cells of the group being searched, in scan order
    std::vector<OpenTile> open;  // the first openCount: those with an empty neighbour
    int openCount = 0;
    // Sets of cells for the search on sets.
    std::vector<std::uint64_t> notFirstCol;
    std::vector<std::uint64_t> notLastCol;
    std::vector<std::uint64_t> openCells;  // with an empty neighbour
    std::vector<std::uint64_t> rightOfSame;
    std::vector<std::uint64_t> belowOfSame;
};

PairSearch& ScratchPairSearch() {
    thread_local PairSearch search;
    return search;
}

// Moves the record on cell `from` to cell `to` and the one on `to` to
// `from`, each placed at once at its new cell's centre.
void SwapRecords(TileMap& map, CellPos from, CellPos to) {
    auto& first = map[static_cast<std::size_t>(from.row)][static_cast<std::size_t>(from.col)];
    auto& second = map[static_cast<std::size_t>(to.row)][static_cast<std::size_t>(to.col)];
    std::swap(first, second);
    first->SetCoordAndPlace(from.col, from.row);
    second->SetCoordAndPlace(to.col, to.row);
}

// The shuffle's safety net: puts two tiles of one type on two cells that can
// be joined, both chosen at random. False when no two occupied cells can be
// joined or no type has two tiles.
bool PlaceJoinablePair(TileMap& map, const std::vector<CellPos>& cells, RandomSource& rng) {
    ConnectionGrid grid(map);
    std::vector<std::pair<int, int>> joinableCells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            if (grid.IsJoinable(cells[i], cells[j]))
                joinableCells.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    }
    // Tiles whose type occurs more than once, by cell index.
    std::vector<int> pairedCells;
    const auto typeAt = [&](std::size_t i) {
        return map[static_cast<std::size_t>(cells[i].row)][static_cast<std::size_t>(cells[i].col)]->GetType();
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (i != j && typeAt(i) == typeAt(j)) {
                pairedCells.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    if (joinableCells.empty() || pairedCells.empty()) return false;

    const auto [targetA, targetB] =
        joinableCells[static_cast<std::size_t>(rng.Range(0, static_cast<int>(joinableCells.size())))];
    const int firstIndex = pairedCells[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pairedCells.size())))];
    std::vector<int> partners;
    for (int i : pairedCells) {
        if (i != firstIndex && typeAt(static_cast<std::size_t>(i)) == typeAt(static_cast<std::size_t>(firstIndex))) {
            partners.push_back(i);
        }
    }
    const int partnerIndex = partners[static_cast<std::size_t>(rng.Range(0, static_cast<int>(partners.size())))];

    BoardTile* first = map[static_cast<std::size_t>(cells[static_cast<std::size_t>(firstIndex)].row)]
                          [static_cast<std::size_t>(cells[static_cast<std::size_t>(firstIndex)].col)]
                              .get();
    BoardTile* partner = map[static_cast<std::size_t>(cells[static_cast<std::size_t>(partnerIndex)].row)]
                            [static_cast<std::size_t>(cells[static_cast<std::size_t>(partnerIndex)].col)]
                                .get();
    const CellPos cellA = cells[static_cast<std::size_t>(targetA)];
    const CellPos cellB = cells[static_cast<std::size_t>(targetB)];
    // Records keep their cell up to date, so after the first swap the
    // partner is found where it now stands.
    if (first->GetCell() != cellA) SwapRecords(map, first->GetCell(), cellA);
    if (partner->GetCell() != cellB) SwapRecords(map, partner->GetCell(), cellB);
    return true;
}

}  // namespace

TileMap BoardHelper::BuildTileMap(int totalCols, int totalRows, std::vector<int>& typeList, RandomSource& rng) {
    const int cols = std::max(0, totalCols) + 2;
    const int rows = std::max(0, totalRows) + 2;
    const float xOffset = BoardTile::GetMapOffset(cols);
    const float yOffset = BoardTile::GetMapOffset(rows);
    bool isListShort = false;
    TileMap map;
    map.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        TileRow row;
        row.reserve(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            int type = Utils::Constants::TILE_TYPE_EMPTY;
            const bool isRing = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            if (!isRing) {
                if (typeList.empty()) {
                    isListShort = true;
                } else {
                    const int index = rng.Range(0, static_cast<int>(typeList.size()));
                    type = typeList[static_cast<std::size_t>(index)];
                    typeList.erase(typeList.begin() + index);
                }
            }
            row.push_back(std::make_unique<BoardTile>(c, r, type, xOffset, yOffset));
        }
        map.push_back(std::move(row));
    }
    if (isListShort) {
        Utils::Log::Error("tile map: the type list is shorter than the " + std::to_string((cols - 2) * (rows - 2)) +
                          " playable cells; the rest stay empty");
    }
    if (!FindRandomPairTiles(map, rng)) ShuffleTiles(map, rng);
    return map;
}

std::optional<PathPoints> BoardHelper::FindConnection(const TileMap& map, const BoardTile& tileA,
                                                      const BoardTile& tileB) {
    if (IsSurelyApart(map.GetCellTypes(), tileA.GetCell(), tileB.GetCell())) return std::nullopt;
    return FindPoints(map, tileA, tileB, Connection);
}

std::optional<PathCells> BoardHelper::FindConnectionCells(const TileMap& map, const BoardTile& tileA,
                                                          const BoardTile& tileB) {
    if (IsSurelyApart(map.GetCellTypes(), tileA.GetCell(), tileB.GetCell())) return std::nullopt;
    const MapView grid(map);
    const auto cells = CellsToJoin(grid, tileA, tileB);
    if (!cells) return std::nullopt;
    const std::optional<Route> route = Connection(grid, cells->first, cells->second);
    if (!route) return std::nullopt;
    return CellsOf(*route);
}

std::optional<PathPoints> BoardHelper::FindOneLineConnection(const TileMap& map, const BoardTile& tileA,
                                                             const BoardTile& tileB) {
    return FindPoints(map, tileA, tileB, OneLine);
}

std::optional<PathPoints> BoardHelper::FindTwoLineConnection(const TileMap& map, const BoardTile& tileA,
                                                             const BoardTile& tileB) {
    return FindPoints(map, tileA, tileB, TwoLine);
}

std::optional<PathPoints> BoardHelper::FindThreeLineConnection(const TileMap& map, const BoardTile& tileA,
                                                               const BoardTile& tileB) {
    return FindPoints(map, tileA, tileB, ThreeLine);
}

std::optional<PathPoints> BoardHelper::FindThreeLinePath(const TileMap& map, const BoardTile& tileA,
                                                         const BoardTile& tileB, bool isHorizontalLineFirst,
                                                         bool isFirstLinePositiveDirection) {
    return FindPoints(map, tileA, tileB, [&](const MapView& grid, CellPos a, CellPos b) {
        return ThreeLineProbe(grid, a, b, isHorizontalLineFirst, isFirstLinePositiveDirection);
    });
}

std::optional<TilePair> BoardHelper::FindRandomPairTiles(const TileMap& map, RandomSource& rng) {
    // The same pairs in the same order as running FindConnection on every
    // same-type pair of the collection, but each pair is only asked whether
    // it can be joined, from the cell types alone, and the pair returned is
    // the one the full search would have returned first.
    PairSearch& search = ScratchPairSearch();
    search.Take(map);
    const int groupCount = search.GroupCount();
    int group = rng.Range(0, groupCount);
    for (int n = 0; n < groupCount; ++n) {
        if (const auto cells = search.FindInGroup(group)) {
            const auto tileAt = [&](CellPos cell) {
                return map[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)].get();
            };
            return TilePair{tileAt(cells->first), tileAt(cells->second)};
        }
        group = group + 1 == groupCount ? 0 : group + 1;
    }
    return std::nullopt;
}

SameTileListCollection BoardHelper::BuildSameTileListCollection(const TileMap& map) {
    SameTileListCollection collection;
    for (const TileRow& row : map) {
        for (const auto& record : row) {
            if (record->IsEmpty()) continue;
            auto list = std::find_if(collection.rbegin(), collection.rend(), [&](const std::vector<BoardTile*>& l) {
                return l.front()->GetType() == record->GetType();
            });
            if (list != collection.rend()) {
                list->push_back(record.get());
            } else {
                collection.push_back({record.get()});
            }
        }
    }
    return collection;
}

int BoardHelper::GetRemainingTilesCount(const TileMap& map) {
    int count = 0;
    for (const TileRow& row : map) {
        for (const auto& record : row) count += record->IsEmpty() ? 0 : 1;
    }
    return count;
}

ShuffleResult BoardHelper::ShuffleTiles(TileMap& map, RandomSource& rng, int maxRandomAttempts) {
    std::vector<CellPos> cells;
    for (const TileRow& row : map) {
        for (const auto& record : row) {
            if (!record->IsEmpty()) cells.push_back(record->GetCell());
        }
    }
    ShuffleResult result;
    if (cells.empty()) return result;
    const std::size_t count = cells.size();

    // Take the tiles off their cells, in scan order; every attempt starts
    // again from this order.
    std::vector<std::unique_ptr<BoardTile>> tiles;
    tiles.reserve(count);
    for (CellPos cell : cells)
        tiles.push_back(std::move(map[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)]));

    std::vector<int> sortedTypes;
    for (const auto& tile : tiles) sortedTypes.push_back(tile->GetType());
    std::sort(sortedTypes.begin(), sortedTypes.end());
    const bool isAnyTypeRepeated = std::adjacent_find(sortedTypes.begin(), sortedTypes.end()) != sortedTypes.end();
    // Without two tiles of one type no arrangement can be joinable: one is enough.
    const int attempts = isAnyTypeRepeated ? std::max(1, maxRandomAttempts) : 1;

    std::vector<int> placed(count);  // tile index standing on each cell
    std::vector<int> remaining;
    remaining.reserve(count);
    result.isShuffled = true;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) {
            for (std::size_t k = 0; k < count; ++k) {
                tiles[static_cast<std::size_t>(placed[k])] =
                    std::move(map[static_cast<std::size_t>(cells[k].row)][static_cast<std::size_t>(cells[k].col)]);
            }
        }
        remaining.clear();
        for (std::size_t i = 0; i < count; ++i) remaining.push_back(static_cast<int>(i));
        for (std::size_t k = 0; k < count; ++k) {
            const int pick = rng.Range(0, static_cast<int>(remaining.size()));
            placed[k] = remaining[static_cast<std::size_t>(pick)];
            remaining.erase(remaining.begin() + pick);
            std::unique_ptr<BoardTile>& tile = tiles[static_cast<std::size_t>(placed[k])];
            tile->SetCoordAndPlace(cells[k].col, cells[k].row);
            map[static_cast<std::size_t>(cells[k].row)][static_cast<std::size_t>(cells[k].col)] = std::move(tile);
        }
        result.randomAttempts = attempt;
        if (!isAnyTypeRepeated) return result;
        if (FindRandomPairTiles(map, rng)) {
            result.isPairJoinable = true;
            return result;
        }
    }
    result.isFallbackUsed = true;
    result.isPairJoinable = PlaceJoinablePair(map, cells, rng);
    if (!result.isPairJoinable) {
        Utils::Log::Warning("shuffle: no two occupied cells of this map can be joined");
    }
    return result;
}

}  // namespace Vandelorp::Board
