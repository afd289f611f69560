// Reading and writing board files.
#include "board/board_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "board/board_tile.h"

namespace Vandelorp::Board {
namespace {

// A file that cannot be opened gives an empty string, not an error, so a caller has to check for
// emptiness before it parses the text.
std::string ReadShared(const std::string& name) {
    std::ifstream file(std::string(VANDELORP_SHARED_DIR) + "/boards/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The round trip compares whole texts, so the reference files must already be in the exact form
// that Format writes.
TEST(BoardFile, ReadsTheReferenceBoardsAndWritesThemBackUnchanged) {
    for (const char* name : {"full-14x8.txt", "stuck-14x8-dense.txt"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadShared(name);
        ASSERT_FALSE(text.empty());
        const BoardFileParseResult parsed = BoardFile::Parse(text);
        ASSERT_TRUE(parsed.board) << parsed.error.line << ": " << parsed.error.message;
        EXPECT_EQ(parsed.board->GetTotalRows(), 14);
        EXPECT_EQ(parsed.board->GetTotalCols(), 8);
        EXPECT_EQ(parsed.board->Format(), text);
    }
}

TEST(BoardFile, MapHasTheCodesInsideAnEmptyRing) {
    // The text mixes a CRLF ending, doubled blanks, a tab and a trailing empty line, and the
    // parser has to accept them all.
    const BoardFileParseResult parsed = BoardFile::Parse("2 3\n1 0 -4\r\n7  7\t2\n\n");
    ASSERT_TRUE(parsed.board) << parsed.error.message;
    const TileMap map = parsed.board->BuildTileMap();
    // The ring adds one empty cell on each side, so 2 by 3 becomes 4 by 5. These size checks stop
    // the test before the indexing below could run past the end.
    ASSERT_EQ(map.size(), 4u);
    ASSERT_EQ(map[0].size(), 5u);
    const int expected[4][5] = {{0, 0, 0, 0, 0}, {0, 1, 0, -4, 0}, {0, 7, 7, 2, 0}, {0, 0, 0, 0, 0}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(map[r][c]->GetType(), expected[r][c]) << r << "," << c;
            // CellPos takes the column first, while the map is indexed by row first.
            EXPECT_EQ(map[r][c]->GetCell(), (CellPos{c, r}));
        }
    }
    // Going back drops the ring, and the loosely spaced input comes out with single blanks and
    // plain line feeds.
    EXPECT_EQ(BoardFile::FromTileMap(map).Format(), "2 3\n1 0 -4\n7 7 2\n");
}

// The line counts from 1. The message part may stand anywhere in the message, so the wording
// around it can change.
struct BadFileCase {
    const char* text;
    int line;
    const char* messagePart;
};

class BoardFileErrors : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BoardFileErrors, NamesTheProblemAndTheLine) {
    const BadFileCase& c = GetParam();
    const BoardFileParseResult parsed = BoardFile::Parse(c.text);
    EXPECT_FALSE(parsed.board);
    EXPECT_EQ(parsed.error.line, c.line) << parsed.error.message;
    EXPECT_NE(parsed.error.message.find(c.messagePart), std::string::npos) << parsed.error.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardFileErrors,
    ::testing::Values(BadFileCase{"", 1, "empty"}, BadFileCase{"2\n1 1\n", 1, "two numbers"},
                      BadFileCase{"2 2 2\n", 1, "found 3 words"}, BadFileCase{"two 2\n", 1, "'two' is not a number"},
                      BadFileCase{"0 3\n", 1, "between 1 and 100"}, BadFileCase{"2 101\n", 1, "between 1 and 100"},
                      BadFileCase{"99999999999 2\n", 1, "is not a number"},
                      BadFileCase{"2 2\n1 1\n", 3, "the file ends after 1"},
                      BadFileCase{"2 2\n1 1\n1\n", 3, "expected 2 tile codes in row 2, found 1"},
                      BadFileCase{"2 2\n1 1 1\n1 1\n", 2, "found 3"}, BadFileCase{"2 2\n\n1 1\n1 1\n", 2, "found 0"},
                      BadFileCase{"2 2\n1 x\n1 1\n", 2, "'x' is not a whole number"},
                      BadFileCase{"2 2\n1 1.5\n1 1\n", 2, "'1.5'"}, BadFileCase{"2 2\n1 1,\n1 1\n", 2, "'1,'"},
                      BadFileCase{"1 2\n1 \x01\xff\n", 2,
                                  "'?"
                                  "?' is not a whole number"},
                      BadFileCase{"2 2\n1 3000000000\n1 1\n", 2, "'3000000000'"},
                      BadFileCase{"1 2\n1 1\n1 1\n", 3, "after the last row (row 1)"}));

// The map keeps its flat cell types only for whole rows of records standing
// on their own cells; anything else is refused rather than read wrongly.
TEST(TileMap, TakesOnlyWholeRowsOfRecordsOnTheirOwnCells) {
    // The row number goes into the records and does not depend on where the row is pushed, which
    // is how the row 5 case below gets misplaced records.
    const auto rowOf = [](int row, std::vector<int> types) {
        TileRow cells;
        for (std::size_t c = 0; c < types.size(); ++c)
            cells.push_back(std::make_unique<BoardTile>(static_cast<int>(c), row, types[c], 0.0f, 0.0f));
        return cells;
    };
    TileMap map;
    map.push_back(rowOf(0, {0, 3, 0}));
    map.push_back(rowOf(1, {4, 0, 4}));
    EXPECT_THROW(map.push_back(rowOf(2, {0, 0})), std::invalid_argument);
    // The width is right, but this row would be the third, index 2, while its records say row 5.
    EXPECT_THROW(map.push_back(rowOf(5, {0, 0, 0})), std::invalid_argument);
    TileRow withHole = rowOf(2, {0, 0, 0});
    withHole[1].reset();
    EXPECT_THROW(map.push_back(std::move(withHole)), std::invalid_argument);
    // A refused row must leave the map as it was.
    ASSERT_EQ(map.size(), 2u);
    const CellTypes& cells = map.GetCellTypes();
    EXPECT_EQ(cells.GetRows(), 2);
    EXPECT_EQ(cells.GetCols(), 3);
    // The flat types are stored row by row: with 3 columns, row 1 starts at index 3.
    EXPECT_EQ(std::vector<int>(cells.GetData(), cells.GetData() + 6), (std::vector<int>{0, 3, 0, 4, 0, 4}));
    // The reference to the cell types was taken before this change, so the next check shows that
    // SetType on a record reaches the map's own store.
    map[1][2]->SetType(5);
    EXPECT_EQ(cells.Get(1, 2), 5);
    EXPECT_TRUE(map.IsCellTypesInSync());
    map.clear();
    EXPECT_EQ(map.GetCellTypes().GetRows(), 0);
}

}  // namespace
}  // namespace Vandelorp::Board
