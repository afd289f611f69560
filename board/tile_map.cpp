// The tile map's rows and the flat cell types its records keep.
#include "board/tile_map.h"

#include <stdexcept>
#include <string>

#include "board/board_tile.h"

namespace Vandelorp::Board {

const CellTypes TileMap::NO_CELLS{};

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
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (!row[c]) throw std::invalid_argument("tile map: a cell without a record");
        if (row[c]->GetCell() != CellPos{static_cast<int>(c), rowIndex})
            throw std::invalid_argument("tile map: a record placed on another cell than its own");
    }
    ++cells.rows;
    cells.types.resize(static_cast<std::size_t>(cells.rows) * static_cast<std::size_t>(cells.cols), 0);
    rowList.push_back(std::move(row));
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
        if (static_cast<int>(row.size()) != cells.GetCols()) return false;
        for (int c = 0; c < cells.GetCols(); ++c) {
            const BoardTile* record = row[static_cast<std::size_t>(c)].get();
            if (!record || record->GetType() != cells.Get(r, c) || record->GetCol() != c || record->GetRow() != r)
                return false;
        }
    }
    return true;
}

}  // namespace Vandelorp::Board
