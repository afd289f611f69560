// One cell's tile record of the tile map.
#include "board/board_tile.h"

#include "core/constants.h"

namespace Vandelorp::Board {

using Utils::Constants;

// Keeps a tile's cell, type and position consistent. SetCoord changes the cell and, once cell
// types are attached, writes the type there; SetCoordAndPlace also recomputes the position.
BoardTile::BoardTile(int col_, int row_, int type_, float xOffset_, float yOffset_)
    : col(col_), row(row_), type(type_), xOffset(xOffset_), yOffset(yOffset_) {
    pos = GetCellCenter(col, row, xOffset, yOffset);
}

void BoardTile::SetCoord(int newCol, int newRow) {
    col = newCol;
    row = newRow;
    if (cellTypes) cellTypes->Set(col, row, type);
}

void BoardTile::SetCoordAndPlace(int newCol, int newRow) {
    SetCoord(newCol, newRow);
    pos = GetCellCenter(col, row, xOffset, yOffset);
}

float BoardTile::GetMapOffset(int cellCount) {
    // Ten cells have ten pitches but nine gaps: (27.6 - 0.26) / 2 = 13.67.
    return (static_cast<float>(cellCount) * Constants::TILE_PITCH - Constants::TILE_GAP) / 2.0f;
}

BoardPoint BoardTile::GetCellCenter(int col, int row, float xOffset, float yOffset) {
    // With that offset, column 0 lies at -12.42 and column 9 at 12.42, centred on zero.
    return {static_cast<float>(col) * Constants::TILE_PITCH + Constants::TILE_HALF_SIZE - xOffset,
            yOffset - (static_cast<float>(row) * Constants::TILE_PITCH + Constants::TILE_HALF_SIZE)};
}

}  // namespace Vandelorp::Board
