// The text form of a board: one parser and one writer.
#include "board/board_file.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "board/board_tile.h"

namespace Vandelorp::Board {

namespace {

// The returned views point into text, so its characters must outlive them. "a\r\nb\n" gives "a"
// and "b": a final newline adds no empty line, and an empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // This test must come before the step below: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would not end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // Trailing blanks leave at and end together at the end of the line, and no empty word may
        // come of that.
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<int> ParseInt(std::string_view word) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with end on the x;
    // comparing end rejects it. A number too large for int fails through ec.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Quotes a word for an error message, cut short if it is long.
std::string Quote(std::string_view word) {
    constexpr std::size_t MAX_SHOWN = 20;
    std::string shown(word.substr(0, MAX_SHOWN));
    // Bytes of a file that is not text are shown as '?', so the message stays one readable line.
    for (char& ch : shown) {
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
    }
    if (word.size() > MAX_SHOWN) shown += "...";
    return "'" + shown + "'";
}

BoardFileParseResult Fail(int line, std::string message) {
    return {std::nullopt, {line, std::move(message)}};
}

}  // namespace

BoardFile::BoardFile(int totalRows_, int totalCols_, std::vector<int> codes_)
    : totalRows(totalRows_), totalCols(totalCols_), codes(std::move(codes_)) {
    // Pads with empty cells or drops surplus codes, so that the index GetCode computes stays
    // inside the vector. A 2 by 3 board given 4 codes gets two zeros.
    codes.resize(static_cast<std::size_t>(totalRows * totalCols), 0);
}

// Checks the size line first, then each row, then the rest, and stops at the first error. Code
// values are not checked against the known tile types; whatever fits an int is accepted.
BoardFileParseResult BoardFile::Parse(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty()) return Fail(1, "the file is empty; expected the size line \"ROWS COLS\"");

    const std::vector<std::string_view> size = SplitWords(lines[0]);
    if (size.size() != 2) {
        return Fail(1, "expected the size line \"ROWS COLS\" (two numbers), found " + std::to_string(size.size()) +
                           (size.size() == 1 ? " word" : " words"));
    }
    int sides[2] = {0, 0};
    const char* names[2] = {"rows", "columns"};
    for (int i = 0; i < 2; ++i) {
        const std::optional<int> value = ParseInt(size[static_cast<std::size_t>(i)]);
        if (!value)
            return Fail(1, "the number of " + std::string(names[i]) + " " + Quote(size[static_cast<std::size_t>(i)]) +
                               " is not a number");
        // Checked before the sides are multiplied, which keeps the reserve below to at most 100 *
        // 100 = 10000 codes.
        if (*value < 1 || *value > MAX_SIDE) {
            return Fail(1, "the number of " + std::string(names[i]) + " must be between 1 and " +
                               std::to_string(MAX_SIDE) + ", found " + std::to_string(*value));
        }
        sides[i] = *value;
    }
    const int rows = sides[0];
    const int cols = sides[1];

    std::vector<int> codes;
    codes.reserve(static_cast<std::size_t>(rows * cols));
    for (int r = 1; r <= rows; ++r) {
        const int lineNumber = r + 1;
        if (static_cast<std::size_t>(r) >= lines.size()) {
            return Fail(lineNumber, "expected " + std::to_string(rows) + " rows of tile codes, the file ends after " +
                                        std::to_string(r - 1));
        }
        const std::vector<std::string_view> words = SplitWords(lines[static_cast<std::size_t>(r)]);
        // A blank line between rows is not skipped: it counts as a row with 0 codes and fails
        // here.
        if (words.size() != static_cast<std::size_t>(cols)) {
            return Fail(lineNumber, "expected " + std::to_string(cols) + " tile codes in row " + std::to_string(r) +
                                        ", found " + std::to_string(words.size()));
        }
        for (std::string_view word : words) {
            const std::optional<int> code = ParseInt(word);
            if (!code) return Fail(lineNumber, "tile code " + Quote(word) + " is not a whole number");
            codes.push_back(*code);
        }
    }
    // lines[rows] is the last row, so the check starts one past it. Lines holding only spaces or
    // tabs pass as blank.
    for (std::size_t i = static_cast<std::size_t>(rows) + 1; i < lines.size(); ++i) {
        if (!SplitWords(lines[i]).empty()) {
            return Fail(static_cast<int>(i) + 1,
                        "unexpected text after the last row (row " + std::to_string(rows) + ") of the board");
        }
    }
    return {BoardFile(rows, cols, std::move(codes)), {}};
}

// Taking 2 off each side removes the ring, so a 5 by 6 map gives 3 by 4 codes; a map too small to
// hold a ring gives 0. The width comes from the first row, so the other rows must be as long.
BoardFile BoardFile::FromTileMap(const TileMap& map) {
    const int rows = std::max(0, static_cast<int>(map.size()) - 2);
    const int cols = map.empty() ? 0 : std::max(0, static_cast<int>(map[0].size()) - 2);
    std::vector<int> codes;
    codes.reserve(static_cast<std::size_t>(rows * cols));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            codes.push_back(map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->GetType());
        }
    }
    return BoardFile(rows, cols, std::move(codes));
}

int BoardFile::GetCode(int row, int col) const {
    // Ring cells and positions off the board read as empty; BuildTileMap relies on this to fill
    // its ring.
    if (!IsPlayable(row, col)) return 0;
    // Map coordinates start at 1 and the vector at 0: with 4 columns, cell (2, 3) is at 1 * 4 + 2
    // = 6.
    return codes[static_cast<std::size_t>((row - 1) * totalCols + (col - 1))];
}

TileMap BoardFile::BuildTileMap() const {
    const int rows = totalRows + 2;
    const int cols = totalCols + 2;
    // The offsets are computed from the full size, ring included, because the loops below number
    // the cells from the ring's corner.
    const float xOffset = BoardTile::GetMapOffset(cols);
    const float yOffset = BoardTile::GetMapOffset(rows);
    TileMap map;
    map.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        TileRow row;
        row.reserve(static_cast<std::size_t>(cols));
        // BoardTile takes the column before the row, while GetCode takes the row first.
        for (int c = 0; c < cols; ++c)
            row.push_back(std::make_unique<BoardTile>(c, r, GetCode(r, c), xOffset, yOffset));
        map.push_back(std::move(row));
    }
    return map;
}

// Parse reads this text back to the same codes as long as both sides are within 1 to MAX_SIDE; a
// board with a side of 0 can be written but is refused on reading.
std::string BoardFile::Format() const {
    std::string text = std::to_string(totalRows) + " " + std::to_string(totalCols) + "\n";
    for (int r = 1; r <= totalRows; ++r) {
        for (int c = 1; c <= totalCols; ++c) {
            if (c > 1) text += ' ';
            text += std::to_string(GetCode(r, c));
        }
        text += '\n';
    }
    return text;
}

}  // namespace Vandelorp::Board
