// The vandelorp-board command line: connect, pairs, shuffle and bench on a board file.
#include "board_tool/board_tool.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <sstream>
#include <system_error>

#include "board/board_file.h"
#include "board/board_helper.h"
#include "board/board_tile.h"
#include "core/random_source.h"
#include "engine/file_access.h"

namespace Vandelorp::Tools {

namespace {

using Board::BoardFile;
using Board::BoardHelper;
using Board::TileMap;

// Runs one subcommand on a board file and turns the result into text and an exit status.
// RunBoardTool builds a Command on the caller's two streams, and Run picks the subcommand, which
// checks its arguments, reads the board through Load, asks BoardHelper and prints to out. A
// subcommand returns nothing on success and a Failure otherwise, which Run turns into one line on
// err and the bad-input status. No board is kept from one call to the next.
constexpr const char* TOOL_NAME = "vandelorp-board";
// A board file of the largest size is well under this.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

constexpr const char* USAGE =
    "usage: vandelorp-board connect FILE R1 C1 R2 C2\n"
    "       vandelorp-board pairs FILE\n"
    "       vandelorp-board shuffle FILE [--seed S]\n"
    "       vandelorp-board bench FILE\n"
    "A board file is a line \"ROWS COLS\", then ROWS lines of COLS tile codes\n"
    "(0 empty, negative codes special tiles). The empty ring round the board is\n"
    "implied: playable cells are map rows 1..ROWS and columns 1..COLS, and\n"
    "paths are printed as map cells \"row,col\", ring included.\n";

// A problem that ends the command with status 2: one line on err.
struct Failure {
    std::string message;
};

// Keeps references to both streams, so it must not outlive them. Results go to out, problems and
// warnings to err, so out can be piped on.
class Command {
public:
    Command(std::ostream& out_, std::ostream& err_) : out(out_), err(err_) {}

    int Run(const std::vector<std::string>& args) {
        if (args.empty()) return Fail("missing subcommand (connect, pairs, shuffle or bench); see --help");
        const std::string& name = args[0];
        // args comes without the program's name, and rest without the subcommand, so each
        // subcommand finds its FILE at index 0.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (name == "--help" || name == "-h" || name == "help") {
            out << USAGE;
            return BOARD_TOOL_OK;
        }
        std::optional<Failure> failure;
        if (name == "connect") {
            failure = Connect(rest);
        } else if (name == "pairs") {
            failure = Pairs(rest);
        } else if (name == "shuffle") {
            failure = Shuffle(rest);
        } else if (name == "bench") {
            failure = Bench(rest);
        } else {
            return Fail("unknown subcommand '" + name + "' (expected connect, pairs, shuffle or bench)");
        }
        // Each subcommand returns its Failure before it writes anything to out, so a refused
        // command leaves out empty.
        return failure ? Fail(failure->message) : BOARD_TOOL_OK;
    }

private:
    int Fail(const std::string& message) {
        err << TOOL_NAME << ": " << message << "\n";
        return BOARD_TOOL_BAD_INPUT;
    }

    // Reads and parses a board file; on failure `failure` says why.
    std::optional<BoardFile> Load(const std::string& path, std::optional<Failure>& failure) {
        // Only a regular file, sized before it is read: a device (/dev/zero)
        // or a FIFO is refused, never read without end or waited on.
        Engine::FileReadResult file = Engine::ReadRegularFile(path, MAX_FILE_BYTES);
        // For a missing or too large file the message is put together here with the path; in the
        // other two cases file.error supplies everything after "cannot read".
        switch (file.status) {
            case Engine::FileReadStatus::OK:
                break;
            case Engine::FileReadStatus::MISSING:
                failure = Failure{"cannot read " + path + ": no such file"};
                return std::nullopt;
            case Engine::FileReadStatus::NOT_A_FILE:
                failure = Failure{"cannot read " + file.error};
                return std::nullopt;
            case Engine::FileReadStatus::TOO_LARGE:
                failure = Failure{"cannot read " + path + ": too large for a board file (more than " +
                                  std::to_string(MAX_FILE_BYTES) + " bytes)"};
                return std::nullopt;
            case Engine::FileReadStatus::FAILED:
                failure = Failure{"cannot read " + file.error};
                return std::nullopt;
        }
        Board::BoardFileParseResult parsed = BoardFile::Parse(file.bytes);
        if (!parsed.board) {
            failure = Failure{path + " line " + std::to_string(parsed.error.line) + ": " + parsed.error.message};
            return std::nullopt;
        }
        // The board is a member of a local, which a plain return would copy; std::move hands it
        // over instead.
        return std::move(parsed.board);
    }

    // The number must fill the whole word. from_chars stops at the first character it cannot use,
    // so "3x" gives 3 but leaves end short of the word's end and is refused. "+3", an empty word
    // and a number too large for int are refused as well. "-1" passes here and is left to the
    // range check in Connect.
    static std::optional<int> ParseCoordinate(const std::string& word) {
        int value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
        return value;
    }

    static std::string CellText(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

    // The cells (1,1), (0,1) and (0,2) become "1,1 0,1 0,2"; an empty path gives an empty text.
    static std::string PathText(const Board::PathCells& cells) {
        std::string text;
        for (const Board::CellPos& cell : cells) {
            if (!text.empty()) text += ' ';
            text += CellText(cell.row, cell.col);
        }
        return text;
    }

    // Arguments are checked before the file is read, so a mistyped coordinate is reported even if
    // the file is missing. Two tiles that cannot be joined are a normal answer: it prints "none"
    // and the command succeeds.
    std::optional<Failure> Connect(const std::vector<std::string>& args) {
        if (args.size() != 5) return Failure{"connect expects FILE R1 C1 R2 C2"};
        static constexpr const char* NAMES[4] = {"R1", "C1", "R2", "C2"};
        int values[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            // args[0] is the file, so the coordinates start one further on: i = 2 reads args[3],
            // which is R2.
            const std::optional<int> value = ParseCoordinate(args[static_cast<std::size_t>(i) + 1]);
            if (!value) {
                return Failure{"connect: " + std::string(NAMES[i]) + " '" + args[static_cast<std::size_t>(i) + 1] +
                               "' is not a whole number"};
            }
            values[i] = *value;
        }
        std::optional<Failure> failure;
        const std::optional<BoardFile> board = Load(args[0], failure);
        if (!board) return failure;
        // Goes through the two cells in turn: i = 0 checks (R1, C1), i = 2 checks (R2, C2). The
        // range test comes first, as a code can only be asked for inside the board.
        for (int i = 0; i < 4; i += 2) {
            const int row = values[i];
            const int col = values[i + 1];
            if (!board->IsPlayable(row, col)) {
                return Failure{"connect: cell " + CellText(row, col) + " is outside the board (rows 1.." +
                               std::to_string(board->GetTotalRows()) + ", columns 1.." +
                               std::to_string(board->GetTotalCols()) + ")"};
            }
            if (board->GetCode(row, col) == 0) return Failure{"connect: cell " + CellText(row, col) + " is empty"};
        }
        if (values[0] == values[2] && values[1] == values[3]) {
            return Failure{"connect: both cells are " + CellText(values[0], values[1]) + "; give two different tiles"};
        }
        const TileMap map = board->BuildTileMap();
        // The checks above carry this line: both cells lie inside the board and are not empty, so
        // a tile is expected at each. The coordinates index the map directly because its row 0 and
        // column 0 are the empty ring.
        const auto& tileA = *map[static_cast<std::size_t>(values[0])][static_cast<std::size_t>(values[1])];
        const auto& tileB = *map[static_cast<std::size_t>(values[2])][static_cast<std::size_t>(values[3])];
        const std::optional<Board::PathCells> path = BoardHelper::FindConnectionCells(map, tileA, tileB);
        out << (path ? PathText(*path) : "none") << "\n";
        return std::nullopt;
    }

    std::optional<Failure> Pairs(const std::vector<std::string>& args) {
        if (args.size() != 1) return Failure{"pairs expects FILE"};
        std::optional<Failure> failure;
        const std::optional<BoardFile> board = Load(args[0], failure);
        if (!board) return failure;
        const TileMap map = board->BuildTileMap();
        int count = 0;
        for (const auto& list : BoardHelper::BuildSameTileListCollection(map)) {
            // Only tiles of the same list are tried, and j starts after i, so each pair is
            // searched once and no tile is paired with itself: a list of 4 tiles gives 6 searches.
            // A tile can count in several pairs.
            for (std::size_t i = 0; i < list.size(); ++i) {
                for (std::size_t j = i + 1; j < list.size(); ++j) {
                    const std::optional<Board::PathCells> path =
                        BoardHelper::FindConnectionCells(map, *list[i], *list[j]);
                    if (!path) continue;
                    out << PathText(*path) << "\n";
                    ++count;
                }
            }
        }
        out << count << " joinable pairs\n";
        return std::nullopt;
    }

    std::optional<Failure> Shuffle(const std::vector<std::string>& args) {
        if (args.empty()) return Failure{"shuffle expects FILE [--seed S]"};
        // Empty means that no seed was given, which differs from seed 0: the random source then
        // keeps the state it was built with.
        std::optional<std::uint64_t> seed;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] != "--seed") return Failure{"shuffle: unknown option '" + args[i] + "' (expected --seed S)"};
            if (i + 1 >= args.size()) return Failure{"shuffle: --seed needs a number"};
            // The increment steps over the number, so the loop goes on with the next option. If
            // --seed is repeated, the last one counts.
            const std::string& word = args[++i];
            std::uint64_t value = 0;
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            // For an unsigned value from_chars accepts no minus sign, so "-1" is refused here and
            // does not wrap round to the largest seed.
            if (ec != std::errc() || end != word.data() + word.size()) {
                return Failure{"shuffle: seed '" + word + "' is not a whole number from 0 to 18446744073709551615"};
            }
            seed = value;
        }
        std::optional<Failure> failure;
        const std::optional<BoardFile> board = Load(args[0], failure);
        if (!board) return failure;
        // Not const as in the other subcommands, since the shuffle rearranges this map in place
        // and the same map is printed afterwards.
        TileMap map = board->BuildTileMap();
        Utils::RandomSource rng;
        if (seed) rng.Seed(*seed);
        const Board::ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
        out << BoardFile::FromTileMap(map).Format();
        // The board is printed and the command succeeds even when no pair can be joined; only err
        // tells of it. A board that was not shuffled gets no warning.
        if (result.isShuffled && !result.isPairJoinable) {
            err << TOOL_NAME << ": warning: no arrangement of these tiles has a joinable pair\n";
        }
        return std::nullopt;
    }

    std::optional<Failure> Bench(const std::vector<std::string>& args) {
        if (args.size() != 1) return Failure{"bench expects FILE"};
        std::optional<Failure> failure;
        const std::optional<BoardFile> board = Load(args[0], failure);
        if (!board) return failure;
        const TileMap map = board->BuildTileMap();

        // The pairs are collected before the clock starts, so that grouping the tiles is not
        // measured. They are plain pointers to tiles, so map has to stay alive and unchanged while
        // they are used.
        std::vector<std::pair<const Board::BoardTile*, const Board::BoardTile*>> pairs;
        for (const auto& list : BoardHelper::BuildSameTileListCollection(map)) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                for (std::size_t j = i + 1; j < list.size(); ++j) pairs.emplace_back(list[i], list[j]);
            }
        }
        // Every search adds to this sum, and the sum is written to a volatile at the end;
        // otherwise the compiler could drop searches whose results nobody uses.
        std::size_t sink = 0;
        // One round searches all the pairs, so the mean mixes those that can be joined with those
        // that cannot.
        const auto [connectionNs, connectionCalls] = Time(pairs.size(), [&] {
            for (const auto& [a, b] : pairs) {
                const auto path = BoardHelper::FindConnection(map, *a, *b);
                sink += path ? path->size() : 0;
            }
        });
        Utils::RandomSource rng(1);
        // With one call to a round the clock is read after each call, and its cost is part of this
        // mean. In the measurement above it is spread over all the pairs.
        const auto [pairNs, pairCalls] = Time(1, [&] {
            const auto pair = BoardHelper::FindRandomPairTiles(map, rng);
            sink += pair ? 1 : 0;
        });
        out << std::fixed << std::setprecision(1);
        out << "findConnection ns_per_call=" << connectionNs << " calls=" << connectionCalls << "\n";
        out << "findRandomPairTiles ns_per_call=" << pairNs << " calls=" << pairCalls << "\n";
        volatile std::size_t keep = sink;
        (void)keep;
        return std::nullopt;
    }

    // Runs round (callsPerRound calls) again and again for about a fifth of a
    // second; the mean time of one call in nanoseconds and the calls made.
    template <class Round>
    static std::pair<double, std::uint64_t> Time(std::size_t callsPerRound, Round round) {
        // A board without two equal tiles gives no pairs. Without this line calls would stay 0 and
        // the mean would be a division by zero; it reports 0.0 and 0 calls instead.
        if (callsPerRound == 0) return {0.0, 0};
        using Clock = std::chrono::steady_clock;
        constexpr auto BUDGET = std::chrono::milliseconds(200);
        round();  // warm-up: caches, the search's scratch
        std::uint64_t calls = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration elapsed{};
        // The time is looked at between rounds only, so at least one round is measured and the
        // last one may run past the budget.
        do {
            round();
            calls += callsPerRound;
            elapsed = Clock::now() - start;
        } while (elapsed < BUDGET);
        const double ns = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
        // For example, 1000 rounds of 10 pairs in 200 ms are 200000000 ns over 10000 calls, a mean
        // of 20000 ns.
        return {ns / static_cast<double>(calls), calls};
    }

    std::ostream& out;
    std::ostream& err;
};

}  // namespace

// Needs no process of its own: the caller passes the arguments and both streams and gets the exit
// status back. Text already written to out stays there if an exception cuts the command short.
int RunBoardTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Command(out, err).Run(args);
    } catch (const std::exception& e) {
        // Nothing here should throw; if memory runs out the tool still ends with one line.
        err << TOOL_NAME << ": " << e.what() << "\n";
        return BOARD_TOOL_BAD_INPUT;
    }
}

}  // namespace Vandelorp::Tools
