// One cell's tile record of the tile map: where it stands, what it shows, and
// (once the board attaches one) the view that draws it.
#pragma once

#include "board/tile_map.h"

namespace Vandelorp::Board {

// The board layer's visible side of a tile (sprite layers, animations). It is
// defined and owned by the board objects; the rules never look at it.
class BoardTileView;

class BoardTile {
public:
    // A record of the given type on cell (col, row) of a map whose half
    // extents are xOffset, yOffset, placed at once at that cell's centre.
    BoardTile(int col, int row, int type, float xOffset, float yOffset);

    int GetCol() const { return col; }
    int GetRow() const { return row; }
    CellPos GetCell() const { return {col, row}; }
    int GetType() const { return type; }
    bool IsEmpty() const { return type == 0; }
    float GetXOffset() const { return xOffset; }
    float GetYOffset() const { return yOffset; }
    // The tile's current place in board units: the centre of its cell once it
    // has been placed there.
    BoardPoint GetPos() const { return pos; }

    // Type only; the board layer updates the view (icon, hidden when 0).
    void SetType(int newType) {
        type = newType;
        if (cellTypes) cellTypes->Set(col, row, type);
    }
    // Sets the cell without moving (a move animation will bring it there).
    // The map's cell types then show this record's type on that cell: a
    // record moved to another cell is always told so, and the record that
    // takes its old cell writes that one.
    void SetCoord(int newCol, int newRow);
    // Sets the cell and puts the tile at once at its centre (no animation).
    void SetCoordAndPlace(int newCol, int newRow);
    // Sets the current place (the board layer, while a move animation runs).
    void SetPos(BoardPoint newPos) { pos = newPos; }

    // The view the board layer attached to this record, or null (tools,
    // tests, benchmarks). The record does not own it and never touches it;
    // whoever sets it keeps it alive while the record is in a map.
    BoardTileView* GetView() const { return view; }
    void SetView(BoardTileView* newView) { view = newView; }

    // The cell types of the map this record stands on, which it keeps up to
    // date from now on (TileMap::push_back attaches its records).
    void AttachTo(CellTypes* mapCellTypes) {
        cellTypes = mapCellTypes;
        if (cellTypes) cellTypes->Set(col, row, type);
    }

    // Half extents of a map with cellCount cells along one axis, ring
    // included: (cellCount x 2.76 - 0.26) / 2.
    static float GetMapOffset(int cellCount);
    // Centre of cell (col, row): x = col x 2.76 + 1.25 - xOffset,
    // y = yOffset - (row x 2.76 + 1.25). x grows with the column, y falls with the row.
    static BoardPoint GetCellCenter(int col, int row, float xOffset, float yOffset);

private:
    int col;
    int row;
    int type;
    float xOffset;
    float yOffset;
    BoardPoint pos;
    BoardTileView* view = nullptr;
    CellTypes* cellTypes = nullptr;
};

}  // namespace Vandelorp::Board
