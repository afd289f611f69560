// The tile map's rows and the flat cell types its records keep.
#include "board/tile_map.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/board_tile.h"

namespace Vandelorp::Board {

// Stands in for the cell types of a map that has had no row yet, so GetCellTypes can return a
// reference.
const CellTypes TileMap::NO_CELLS{};

void CellTypes::Set(int col, int row, int type) {
    if (row < 0 || row >= rows || col < 0 || col >= cols) return;
    const int index = row * cols + col;
    int& cell = types[static_cast<std::size_t>(index)];
    if (cell == type) return;
    // The old code must leave the index before it is overwritten: cell is a reference, so after
    // the assignment the old type would be lost and its set and count would stay wrong.
    Remove(cell, index);
    cell = type;
    Add(type, index);
}

// Files a cell in the index only; the code in types is written by the caller. Cell index 70 is bit
// 6 of word 1 in its type's set.
void CellTypes::Add(int type, int index) {
    // Empty cells have a set of their own, in slot 64, but no count and no entry in presentTypes.
    if (type == 0) {
        cellsOfType[static_cast<std::size_t>(-MIN_INDEXED_TYPE) * static_cast<std::size_t>(setWords) +
                    static_cast<std::size_t>(index / 64)] |= std::uint64_t{1} << (index % 64);
        // In a map 10 wide, index 23 is row 2, column 3: bit 3 of emptyInRow[2] and bit 2 of
        // emptyInCol[3].
        if (hasLineMasks) {
            const int row = index / cols;
            const int col = index - row * cols;
            emptyInRow[static_cast<std::size_t>(row)] |= std::uint64_t{1} << col;
            emptyInCol[static_cast<std::size_t>(col)] |= std::uint64_t{1} << row;
        }
        return;
    }
    // Codes outside -64..191 have no slot, so they are only counted; computing one would index
    // outside the sets.
    if (!IsIndexed(type)) {
        ++unindexedCells;
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(type - MIN_INDEXED_TYPE);
    cellsOfType[slot * static_cast<std::size_t>(setWords) + static_cast<std::size_t>(index / 64)] |= std::uint64_t{1}
                                                                                                     << (index % 64);
    // The count going from 0 to 1 lists the type once; Remove unlists it when the last tile goes.
    if (countOfType[slot]++ == 0) presentTypes.push_back(type);
}

// Undoes Add, and so needs the very type the cell was filed under; another would unbalance the
// counts.
void CellTypes::Remove(int type, int index) {
    if (type == 0) {
        cellsOfType[static_cast<std::size_t>(-MIN_INDEXED_TYPE) * static_cast<std::size_t>(setWords) +
                    static_cast<std::size_t>(index / 64)] &= ~(std::uint64_t{1} << (index % 64));
        if (hasLineMasks) {
            const int row = index / cols;
            const int col = index - row * cols;
            emptyInRow[static_cast<std::size_t>(row)] &= ~(std::uint64_t{1} << col);
            emptyInCol[static_cast<std::size_t>(col)] &= ~(std::uint64_t{1} << row);
        }
        return;
    }
    if (!IsIndexed(type)) {
        --unindexedCells;
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(type - MIN_INDEXED_TYPE);
    cellsOfType[slot * static_cast<std::size_t>(setWords) + static_cast<std::size_t>(index / 64)] &=
        ~(std::uint64_t{1} << (index % 64));
    if (--countOfType[slot] == 0) std::erase(presentTypes, type);
}

// Expects types to hold rows * cols codes already. Set words round up: 160 cells take (160 + 63) /
// 64 = 3.
void CellTypes::Rebuild() {
    const int size = rows * cols;
    setWords = (size + 63) / 64;
    cellsOfType.assign(static_cast<std::size_t>(INDEXED_TYPE_COUNT) * static_cast<std::size_t>(setWords), 0);
    countOfType.assign(static_cast<std::size_t>(INDEXED_TYPE_COUNT), 0);
    presentTypes.clear();
    unindexedCells = 0;
    // A mask is one 64-bit word per line, so longer lines cannot have one; the mask vectors then
    // stay empty and Add and Remove skip them.
    hasLineMasks = rows <= MAX_MASKED_LINE && cols <= MAX_MASKED_LINE;
    emptyInRow.assign(hasLineMasks ? static_cast<std::size_t>(rows) : 0, 0);
    emptyInCol.assign(hasLineMasks ? static_cast<std::size_t>(cols) : 0, 0);
    for (int i = 0; i < size; ++i) Add(types[static_cast<std::size_t>(i)], i);
}

bool CellTypes::IsIndexConsistent() const {
    CellTypes fresh;
    fresh.rows = rows;
    fresh.cols = cols;
    fresh.types = types;
    fresh.Rebuild();
    // The order of presentTypes depends on the history of changes, so sorted copies are compared.
    std::vector<int> present = presentTypes;
    std::vector<int> freshPresent = fresh.presentTypes;
    std::sort(present.begin(), present.end());
    std::sort(freshPresent.begin(), freshPresent.end());
    return setWords == fresh.setWords && cellsOfType == fresh.cellsOfType && countOfType == fresh.countOfType &&
           present == freshPresent && unindexedCells == fresh.unindexedCells && hasLineMasks == fresh.hasLineMasks &&
           emptyInRow == fresh.emptyInRow && emptyInCol == fresh.emptyInCol;
}

// Defaulted here, where BoardTile is complete: the header only declares it, and destroying the
// rows' unique_ptrs needs the full type.
TileMap::TileMap() = default;
TileMap::~TileMap() = default;
TileMap::TileMap(TileMap&&) noexcept = default;
TileMap& TileMap::operator=(TileMap&&) noexcept = default;

void TileMap::push_back(TileRow&& row) {
    if (!cellTypes) cellTypes = std::make_unique<CellTypes>();
    CellTypes& cells = *cellTypes;
    if (rowList.empty()) {
        cells.cols = static_cast<int>(row.size());
    } else if (static_cast<int>(row.size()) != cells.cols) {
        throw std::invalid_argument("tile map: a row of " + std::to_string(row.size()) + " cells in a map " +
                                    std::to_string(cells.cols) + " cells wide");
    }
    const int rowIndex = static_cast<int>(rowList.size());
    // The whole row is checked before any code or row is added, so a refused row leaves the map's
    // contents as they were. A refused first row leaves only its width, which the next first row
    // overwrites.
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (!row[c]) throw std::invalid_argument("tile map: a cell without a record");
        if (row[c]->GetCell() != CellPos{static_cast<int>(c), rowIndex})
            throw std::invalid_argument("tile map: a record placed on another cell than its own");
    }
    ++cells.rows;
    cells.types.reserve(static_cast<std::size_t>(cells.rows) * static_cast<std::size_t>(cells.cols));
    for (const auto& record : row) cells.types.push_back(record->GetType());
    // Each row enlarges the sets, which moves every type's slot, so the index is refilled from all
    // codes.
    cells.Rebuild();
    rowList.push_back(std::move(row));
    // Goes through rowList because row has just been moved from.
    for (const auto& record : rowList.back()) record->AttachTo(&cells);
}

void TileMap::reserve(std::size_t rowCount) {
    rowList.reserve(rowCount);
}

void TileMap::clear() {
    rowList.clear();
    if (cellTypes) *cellTypes = CellTypes{};
}

bool TileMap::IsCellTypesInSync() const {
    const CellTypes& cells = GetCellTypes();
    if (cells.GetRows() != static_cast<int>(rowList.size())) return false;
    for (int r = 0; r < cells.GetRows(); ++r) {
        const TileRow& row = rowList[static_cast<std::size_t>(r)];
        // Sizes are compared before the cells, so Get stays inside the codes.
        if (static_cast<int>(row.size()) != cells.GetCols()) return false;
        for (int c = 0; c < cells.GetCols(); ++c) {
            const BoardTile* record = row[static_cast<std::size_t>(c)].get();
            if (!record || record->GetType() != cells.Get(r, c) || record->GetCol() != c || record->GetRow() != r)
                return false;
        }
    }
    return cells.IsIndexConsistent();
}

}  // namespace Vandelorp::Board
