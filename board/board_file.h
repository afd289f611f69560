// The text form of a board, read and written by designers' tools and bug
// reports: a line "ROWS COLS", then ROWS lines of COLS tile codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/tile_map.h"

namespace Vandelorp::Board {

// Why a text is not a board file, and on which line (1-based).
struct BoardFileError {
    int line = 0;
    std::string message;
};

struct BoardFileParseResult;

// A board file holds the playable cells only: the empty ring round them is
// implied, so the playable cells are map rows 1..rows and columns 1..cols.
// Codes are tile types (0 empty, 1..N icons, negative special tiles).
class BoardFile {
public:
    // Largest number of playable rows or columns a file may declare.
    static constexpr int MAX_SIDE = 100;

    // Reads a whole file's text. Blank lines after the last row are allowed;
    // anything else out of shape is an error naming the line, and nothing is
    // returned but the error.
    static BoardFileParseResult Parse(std::string_view text);
    // The playable cells of a tile map (its ring is left out).
    static BoardFile FromTileMap(const TileMap& map);

    BoardFile(int totalRows, int totalCols, std::vector<int> codes);

    int GetTotalRows() const { return totalRows; }
    int GetTotalCols() const { return totalCols; }
    // Code of playable cell (row, col) in map coordinates: rows 1..totalRows,
    // columns 1..totalCols.
    int GetCode(int row, int col) const;
    bool IsPlayable(int row, int col) const { return row >= 1 && row <= totalRows && col >= 1 && col <= totalCols; }

    // A tile map holding these codes inside an empty ring, every record at
    // its cell's centre.
    TileMap BuildTileMap() const;
    // The file's text: the size line, then one line per row, codes separated
    // by single spaces, each line ending in a newline.
    std::string Format() const;

private:
    int totalRows;
    int totalCols;
    std::vector<int> codes;  // row by row
};

struct BoardFileParseResult {
    std::optional<BoardFile> board;  // set on success
    BoardFileError error;            // set on failure
};

}  // namespace Vandelorp::Board
