// Small value types of the tile map: cells, points, paths, pairs and the map itself.
#pragma once

#include <cstddef>
#include <cstdint>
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

using TileRow = std::vector<std::unique_ptr<BoardTile>>;

// The type code of every cell of a tile map in one flat array, row by row
// (cell (row, col) at row * cols + col): what the connection searches read,
// so a test walks plain integers instead of following each cell's record.
// Beside it, kept with every change, what the search for any joinable pair
// asks first: which cells hold each type and which are empty (a bit set per
// type, for the codes of icons and special tiles) and, on maps of the game's
// sizes, which cells of each row and column are empty (a bit mask per line). The records keep
// it all up to date: a record standing on a map writes its type into its
// cell whenever its type or its cell changes (BoardTile::SetType, SetCoord).
class CellTypes {
public:
    // Type codes whose cells are kept as bit sets.
    static constexpr int MIN_INDEXED_TYPE = -64;
    static constexpr int INDEXED_TYPE_COUNT = 256;
    // Maps of at most this many rows and columns keep the masks of empty cells.
    static constexpr int MAX_MASKED_LINE = 63;

    int GetRows() const { return rows; }
    int GetCols() const { return cols; }
    // rows * cols codes, row by row.
    const int* GetData() const { return types.data(); }
    int Get(int row, int col) const { return types[static_cast<std::size_t>(row * cols + col)]; }
    // A cell outside the map is ignored.
    void Set(int col, int row, int type);

    static bool IsIndexed(int type) {
        return type != 0 && static_cast<unsigned>(type - MIN_INDEXED_TYPE) < static_cast<unsigned>(INDEXED_TYPE_COUNT);
    }
    // Every tile's type is indexed (has a bit set).
    bool IsEveryTypeIndexed() const { return unindexedCells == 0; }
    // The indexed types with at least one tile on the map, in no particular order.
    const std::vector<int>& GetIndexedTypes() const { return presentTypes; }
    // The cells of an indexed type: bit i % 64 of word i / 64 for cell index
    // i, GetSetWords() words.
    const std::uint64_t* GetCellsOf(int type) const {
        return cellsOfType.data() +
               static_cast<std::size_t>(type - MIN_INDEXED_TYPE) * static_cast<std::size_t>(setWords);
    }
    // The empty cells, as a set of the same form.
    const std::uint64_t* GetEmptyCells() const { return GetCellsOf(0); }
    int GetSetWords() const { return setWords; }

    bool HasLineMasks() const { return hasLineMasks; }
    // Bit c of row r's mask, bit r of column c's: the cell is empty.
    const std::uint64_t* GetEmptyInRows() const { return emptyInRow.data(); }
    const std::uint64_t* GetEmptyInCols() const { return emptyInCol.data(); }

    // The sets, masks and counts match the codes (tests and debug checks).
    bool IsIndexConsistent() const;

private:
    friend class TileMap;
    // Sizes and fills the sets, masks and counts from the codes.
    void Rebuild();
    void Add(int type, int index);
    void Remove(int type, int index);

    int rows = 0;
    int cols = 0;
    std::vector<int> types;
    int setWords = 0;
    std::vector<std::uint64_t> cellsOfType;  // INDEXED_TYPE_COUNT sets of setWords words (type 0's: the empty cells)
    std::vector<int> countOfType;            // tiles of each indexed type
    std::vector<int> presentTypes;
    int unindexedCells = 0;  // tiles whose type has no set
    bool hasLineMasks = false;
    std::vector<std::uint64_t> emptyInRow;
    std::vector<std::uint64_t> emptyInCol;
};

// The tile map: map[row][col], (totalRows + 2) rows of (totalCols + 2) records
// with an always-empty outer ring. Every cell holds a record for the whole
// level; removal empties a record, movement and shuffling move records
// between cells, so a record's address stays valid while the level runs.
//
// Rows are added whole (push_back), all of the first row's length; the map
// attaches every record of the row to its cell types. Afterwards rows keep
// their length: records are only moved between cells (each record then told
// its new cell with SetCoord, as the map's records always know their cell)
// and changed in type, never added or dropped.
class TileMap {
public:
    TileMap();
    ~TileMap();
    TileMap(TileMap&&) noexcept;
    TileMap& operator=(TileMap&&) noexcept;
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    // Appends a row and attaches its records (each standing on its own cell,
    // its column and row set). Throws std::invalid_argument for a row of
    // another length than the first, or a cell without a record.
    void push_back(TileRow&& row);
    void reserve(std::size_t rowCount);
    void clear();

    std::size_t size() const { return rowList.size(); }
    bool empty() const { return rowList.empty(); }
    TileRow& operator[](std::size_t row) { return rowList[row]; }
    const TileRow& operator[](std::size_t row) const { return rowList[row]; }
    TileRow& front() { return rowList.front(); }
    const TileRow& front() const { return rowList.front(); }
    std::vector<TileRow>::iterator begin() { return rowList.begin(); }
    std::vector<TileRow>::iterator end() { return rowList.end(); }
    std::vector<TileRow>::const_iterator begin() const { return rowList.begin(); }
    std::vector<TileRow>::const_iterator end() const { return rowList.end(); }

    // The type of every cell, kept by the records.
    const CellTypes& GetCellTypes() const { return cellTypes ? *cellTypes : NO_CELLS; }
    // Whether the cell types match the records cell for cell (the tests and
    // the searches' debug checks: a record moved without being told its new
    // cell, or put on the map without push_back, shows here).
    bool IsCellTypesInSync() const;

private:
    static const CellTypes NO_CELLS;
    // On the heap, so it keeps its address when the map is moved: the
    // records point at it. Made with the first row.
    std::unique_ptr<CellTypes> cellTypes;
    std::vector<TileRow> rowList;
};

// One inner list per tile type on the map, in order of each type's first
// appearance (row by row, left to right); tiles of a list in that scan order.
using SameTileListCollection = std::vector<std::vector<BoardTile*>>;

}  // namespace Vandelorp::Board
