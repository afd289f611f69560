// The vandelorp-board command line, driven through RunBoardTool.
#include "board_tool/board_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "board/board_file.h"
#include "board/board_helper.h"
#include "board_test_maps.h"

namespace Vandelorp::Tools {
namespace {

namespace Naive = Board::Naive;
using Board::BoardFile;
using Board::TestMaps::PathText;

// Tests lean on what these boards hold. FULL has adjacent tiles in its top row and tiles in
// columns 1 and 8; STUCK is 14 x 8 with no joinable pair, so any pair found after a shuffle comes
// from the shuffle.
const std::string FULL = std::string(VANDELORP_SHARED_DIR) + "/boards/full-14x8.txt";
const std::string STUCK = std::string(VANDELORP_SHARED_DIR) + "/boards/stuck-14x8-dense.txt";

// Standard output and standard error are kept apart, so a test can demand that one of them stays
// empty.
struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process with string streams in place of the console. The arguments
// start at the subcommand, without a program name.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = RunBoardTool(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

class BoardToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised tests have a '/' in both names, which would nest directories, so
        // everything but letters and digits becomes '_'. Each test thereby gets a directory of its
        // own.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& ch : name) {
            // The cast is needed because std::isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        dir = std::filesystem::path(::testing::TempDir()) / ("vandelorp-board-" + name);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps the text byte for byte. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned. Writing the same name again
    // replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir;
};

// The expected `pairs` output, from the plain transcription of the rule.
std::string NaivePairs(const Naive::Grid& grid) {
    // Starting j at i + 1 takes each pair once, with the earlier tile in scan order as the start
    // of the path. Three tiles of one type give three candidates. The result is compared as one
    // string, so the order of the lines counts too.
    std::string text;
    int count = 0;
    for (const auto& list : Naive::Collection(grid)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const auto path = Naive::Connection(grid, list[i], list[j]);
                if (!path) continue;
                text += PathText(path) + "\n";
                ++count;
            }
        }
    }
    return text + std::to_string(count) + " joinable pairs\n";
}

std::string Slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Cells are given and printed as row,column counted from 1, and row 0 is the ring. A path names
// every cell it crosses, not just its corners: the route between the top corners has ten.
TEST_F(BoardToolTest, ConnectPrintsThePathOrNone) {
    // Two 2s side by side on the top row.
    EXPECT_EQ(Tool({"connect", FULL, "1", "3", "1", "4"}).out, "1,3 1,4\n");
    // Any two tiles, whatever their types: the 9 and the 12 beside it.
    EXPECT_EQ(Tool({"connect", FULL, "1", "1", "1", "2"}).out, "1,1 1,2\n");
    // The two top corners through the ring above the board.
    EXPECT_EQ(Tool({"connect", FULL, "1", "1", "1", "8"}).out, "1,1 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 1,8\n");
    // Two tiles deep inside the dense board.
    const ToolRun inside = Tool({"connect", STUCK, "5", "4", "7", "6"});
    // No connection is a valid answer, not an error, so the status stays OK and nothing goes to
    // stderr.
    EXPECT_EQ(inside.status, BOARD_TOOL_OK);
    EXPECT_EQ(inside.out, "none\n");
    EXPECT_EQ(inside.err, "");
}

TEST_F(BoardToolTest, PairsMatchThePlainRuleOnRandomBoards) {
    EXPECT_EQ(Tool({"pairs", STUCK}).out, "0 joinable pairs\n");
    // Each seed fixes its whole board, so the trace is enough to repeat a failure.
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Utils::RandomSource rng(seed);
        // The upper bound of Range is exclusive: sides run from 1 to 14, fill from 10 to 100
        // percent, types from 1 to 11.
        const int rows = rng.Range(1, 15);
        const int cols = rng.Range(1, 15);
        const int fill = rng.Range(10, 101);
        const int types = rng.Range(1, 12);
        std::vector<int> codes(static_cast<std::size_t>(rows * cols));
        // A cell gets a code with a chance of fill in 100. Codes run from -2 to types, with 0
        // among them: for types = 3 one filled cell in six still comes out empty on average.
        for (int& code : codes) code = rng.Range(0, 100) < fill ? rng.Range(-2, types + 1) : 0;
        const BoardFile board(rows, cols, codes);
        const std::string path = Write("random.txt", board.Format());
        const ToolRun run = Tool({"pairs", path});
        ASSERT_EQ(run.status, BOARD_TOOL_OK) << run.err;
        ASSERT_EQ(run.out, NaivePairs(Board::TestMaps::GridOf(board.BuildTileMap()))) << board.Format();

        // connect agrees too, for a few tiles of any types.
        std::vector<Board::CellPos> tiles;
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                // CellPos takes the column first, while GetCode, the command line and Naive::Cell
                // take the row first.
                if (board.GetCode(r, c) != 0) tiles.push_back({c, r});
            }
        }
        const Naive::Grid grid = Board::TestMaps::GridOf(board.BuildTileMap());
        // With fewer than two tiles there is nothing to connect, and with none the draw below
        // would have no valid index.
        for (int k = 0; k < 10 && tiles.size() >= 2; ++k) {
            const Board::CellPos a = tiles[static_cast<std::size_t>(rng.Range(0, static_cast<int>(tiles.size())))];
            const Board::CellPos b = tiles[static_cast<std::size_t>(rng.Range(0, static_cast<int>(tiles.size())))];
            // Both draws can land on one tile, which the tool rejects as bad input.
            if (a == b) continue;
            const ToolRun connect = Tool({"connect", path, std::to_string(a.row), std::to_string(a.col),
                                          std::to_string(b.row), std::to_string(b.col)});
            ASSERT_EQ(connect.out, PathText(Naive::Connection(grid, {a.row, a.col}, {b.row, b.col})) + "\n");
        }
    }
}

TEST_F(BoardToolTest, ShufflePrintsABoardWithTheSameCellsAndTiles) {
    const ToolRun first = Tool({"shuffle", STUCK, "--seed", "42"});
    ASSERT_EQ(first.status, BOARD_TOOL_OK) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(Tool({"shuffle", STUCK, "--seed", "42"}).out, first.out);  // the seed repeats the shuffle

    const auto before = BoardFile::Parse(Slurp(STUCK));
    const auto after = BoardFile::Parse(first.out);
    ASSERT_TRUE(after.board) << after.error.message;
    ASSERT_EQ(after.board->GetTotalRows(), 14);
    ASSERT_EQ(after.board->GetTotalCols(), 8);
    std::multiset<int> typesBefore;
    std::multiset<int> typesAfter;
    for (int r = 1; r <= 14; ++r) {
        for (int c = 1; c <= 8; ++c) {
            // Tiles may change places only among the occupied cells; an empty cell has to stay
            // empty.
            EXPECT_EQ(before.board->GetCode(r, c) == 0, after.board->GetCode(r, c) == 0) << r << "," << c;
            typesBefore.insert(before.board->GetCode(r, c));
            typesAfter.insert(after.board->GetCode(r, c));
        }
    }
    // Multisets also compare how often each code occurs, so a tile lost, added or turned into
    // another type shows up here.
    EXPECT_EQ(typesAfter, typesBefore);
    const std::string shuffled = Write("shuffled.txt", first.out);
    // STUCK starts with no joinable pair, so the shuffled board must differ in having at least
    // one.
    EXPECT_NE(Tool({"pairs", shuffled}).out, "0 joinable pairs\n");
}

TEST_F(BoardToolTest, ShuffleWarnsWhenNoArrangementCanHaveAPair) {
    // Four different types on four cells: no two tiles match in any order. The tool still prints a
    // readable board and reports OK, with the warning on stderr only.
    const std::string path = Write("distinct.txt", "2 2\n1 2\n3 4\n");
    const ToolRun run = Tool({"shuffle", path, "--seed", "1"});
    EXPECT_EQ(run.status, BOARD_TOOL_OK);
    EXPECT_TRUE(BoardFile::Parse(run.out).board);
    EXPECT_NE(run.err.find("no arrangement"), std::string::npos) << run.err;
}

TEST_F(BoardToolTest, BenchPrintsBothTimings) {
    const ToolRun run = Tool({"bench", STUCK});
    ASSERT_EQ(run.status, BOARD_TOOL_OK) << run.err;
    // The whole output has to match: both lines in this order, one decimal place, and a call count
    // that starts with a nonzero digit, so zero calls fail.
    const std::regex expected(
        "findConnection ns_per_call=[0-9]+\\.[0-9] calls=[1-9][0-9]*\n"
        "findRandomPairTiles ns_per_call=[0-9]+\\.[0-9] calls=[1-9][0-9]*\n");
    EXPECT_TRUE(std::regex_match(run.out, expected)) << run.out;
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> args;  // "@NAME" is replaced by the path of file NAME below
    // Only a part of the message, so the wording around it can change.
    const char* errPart;
};

const std::vector<std::pair<std::string, std::string>> FILES = {
    {"short", "3 2\n1 1\n2 2\n"},  {"letters", "2 2\n1 1\nz 1\n"}, {"wide", "2 2\n1 1\n1 1 1\n"}, {"size", "x 2\n"},
    {"ok", "2 3\n1 0 1\n2 2 0\n"},
};

const BadInputCase BAD_INPUT_CASES[] = {
    {"no subcommand", {}, "missing subcommand"},
    {"unknown subcommand", {"join", "@ok"}, "unknown subcommand 'join'"},
    {"missing file", {"pairs", "/nonexistent/board.txt"}, "no such file"},
    {"directory", {"pairs", "@."}, "directory"},
    // Nothing that is not a regular file is read: a device would be read without end, a FIFO waited on.
    {"device", {"pairs", "/dev/zero"}, "not a regular file"},
    {"fifo", {"connect", "@fifo", "1", "1", "1", "3"}, "not a regular file"},
    {"too large", {"pairs", "@big"}, "too large for a board file"},
    {"too few rows", {"pairs", "@short"}, "line 4: expected 3 rows"},
    {"not a number", {"pairs", "@letters"}, "line 3: tile code 'z'"},
    {"too many codes", {"shuffle", "@wide"}, "line 3: expected 2 tile codes"},
    {"bad size line", {"bench", "@size"}, "line 1:"},
    {"connect: missing cells", {"connect", "@ok", "1", "1"}, "connect expects FILE R1 C1 R2 C2"},
    {"connect: not a number", {"connect", "@ok", "1", "one", "1", "3"}, "C1 'one' is not a whole number"},
    {"connect: number too large", {"connect", "@ok", "1", "1", "99999999999", "3"}, "R2 '99999999999'"},
    {"connect: cell in the ring", {"connect", "@ok", "0", "1", "1", "3"}, "cell 0,1 is outside the board"},
    {"connect: cell beyond the board", {"connect", "@ok", "1", "1", "3", "1"}, "cell 3,1 is outside the board"},
    {"connect: empty cell", {"connect", "@ok", "1", "1", "1", "2"}, "cell 1,2 is empty"},
    {"connect: the same cell twice", {"connect", "@ok", "1", "1", "1", "1"}, "both cells are 1,1"},
    {"connect: bad file", {"connect", "@letters", "1", "1", "1", "2"}, "line 3"},
    {"pairs: extra word", {"pairs", "@ok", "more"}, "pairs expects FILE"},
    {"shuffle: bad seed", {"shuffle", "@ok", "--seed", "-3"}, "seed '-3'"},
    {"shuffle: seed missing", {"shuffle", "@ok", "--seed"}, "--seed needs a number"},
    {"shuffle: unknown option", {"shuffle", "@ok", "--fast"}, "unknown option '--fast'"},
    {"bench: no file", {"bench"}, "bench expects FILE"},
};

class BoardToolBadInput : public BoardToolTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BoardToolBadInput, OneLineOnStderrAndStatusTwo) {
    std::vector<std::string> args = GetParam().args;
    for (const auto& [name, text] : FILES) Write(name, text);
    // A small complete board followed by 2 MiB of newlines, so the size of the file is what the
    // case turns on.
    Write("big", "2 2\n1 1\n1 1\n" + std::string(2 << 20, '\n'));
    // Opening a FIFO for reading waits for a writer, and there is none: a tool that opened it
    // would hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    for (std::string& arg : args) {
        // "@." becomes the test directory itself, which serves the directory case.
        if (!arg.empty() && arg[0] == '@') arg = (dir / arg.substr(1)).string();
    }
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, BOARD_TOOL_BAD_INPUT);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(run.err.rfind("vandelorp-board: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().errPart), std::string::npos) << run.err;
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique, so
// two case names must not become equal once their other characters turn into '_'.
INSTANTIATE_TEST_SUITE_P(Cases, BoardToolBadInput, ::testing::ValuesIn(BAD_INPUT_CASES), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

// Help that was asked for is normal output with status OK, unlike the usage errors above, which go
// to stderr.
TEST_F(BoardToolTest, HelpGoesToStdout) {
    const ToolRun run = Tool({"--help"});
    EXPECT_EQ(run.status, BOARD_TOOL_OK);
    EXPECT_NE(run.out.find("vandelorp-board connect FILE R1 C1 R2 C2"), std::string::npos);
}

}  // namespace
}  // namespace Vandelorp::Tools
