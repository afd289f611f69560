// The fast rule against the plain transcription (naive_rule.h) on thousands
// of random boards of every size, fill and tile mix. Every trial prints its
// seed and board on failure so it can be re-run alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/board_helper.h"
#include "board/connection_grid.h"
#include "board_test_maps.h"

namespace Vandelorp::Board {
namespace {

using TestMaps::GridOf;
using TestMaps::PathText;

constexpr int BOARD_COUNT = 3000;
// A full 16 by 16 board of one type has 256 * 255 / 2 = 32640 pairs, so this cap bounds the work
// per board.
constexpr std::size_t MAX_PAIRS_PER_BOARD = 160;

// A random board: 1..16 rows and columns (now and then up to 24), a fill
// from nearly empty to full, and a tile mix from one type to many, with
// special tiles, in pairs like the game's boards or in any counts like a
// board after bombs.
TileMap RandomBoard(Utils::RandomSource& rng) {
    // Range leaves out its upper end, so this is true for about one board in ten, and the sizes
    // below reach 24 or 16.
    const bool isLarge = rng.Range(0, 10) == 0;
    const int rows = rng.Range(1, isLarge ? 25 : 17);
    const int cols = rng.Range(1, isLarge ? 25 : 17);
    // A fill of 0 leaves the board empty and 100 fills every cell, because the draw below runs
    // from 0 to 99.
    const int fill = rng.Range(0, 101);
    // About half of the boards draw from at most 4 types and the others from at most 29.
    const int typeCount = rng.Range(1, rng.Range(0, 2) == 0 ? 5 : 30);
    const bool isPaired = rng.Range(0, 2) == 0;
    std::vector<int> codes(static_cast<std::size_t>(rows * cols), 0);
    // Holds the code that still waits for its partner. 0 can mean none because the codes drawn
    // below are never 0. If an odd number of cells is filled, the last tile drawn stays alone.
    int pending = 0;
    for (int& code : codes) {
        if (rng.Range(0, 100) >= fill) continue;
        if (isPaired && pending != 0) {
            code = pending;
            pending = 0;
            continue;
        }
        code = rng.Range(0, 8) == 0 ? -rng.Range(1, 9) : rng.Range(1, typeCount + 1);
        if (isPaired) pending = code;
    }
    if (isPaired) {
        // Scatter the pairs over the board.
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // A swap moves codes but does not change how many there are of each, so pairs stay
            // pairs.
            std::swap(codes[i], codes[static_cast<std::size_t>(rng.Range(0, static_cast<int>(codes.size())))]);
        }
    }
    return BoardFile(rows, cols, codes).BuildTileMap();
}

// A board the searches cannot take on their fast sets: wider or taller than
// the row and column masks reach (64 cells and more with the ring), or with
// type codes outside the range the map keeps sets for.
TileMap UncommonBoard(Utils::RandomSource& rng) {
    // About half of the boards are 62 to 79 cells long in one direction, which makes 64 to 81 with
    // the ring. The others are at most 11 by 5 and can be uncommon only by their codes, so isOdd
    // is set for all of them.
    const bool isLarge = rng.Range(0, 2) == 0;
    const int across = isLarge ? rng.Range(62, 80) : rng.Range(1, 12);
    const int along = rng.Range(1, 6);
    const bool isTall = rng.Range(0, 2) == 0;
    const int rows = isTall ? across : along;
    const int cols = isTall ? along : across;
    const int fill = rng.Range(20, 101);
    const int typeCount = rng.Range(1, 8);
    // Now and then codes far outside the game's, among ordinary ones.
    const bool isOdd = !isLarge || rng.Range(0, 2) == 0;
    std::vector<int> codes(static_cast<std::size_t>(rows * cols), 0);
    for (int& code : codes) {
        if (rng.Range(0, 100) >= fill) continue;
        code = rng.Range(1, typeCount + 1);
        // About one tile in three becomes 401 to 407 or -301 to -307, as the ordinary code is 1 to
        // 7.
        if (isOdd && rng.Range(0, 3) == 0) code = rng.Range(0, 2) == 0 ? 400 + code : -300 - code;
    }
    return BoardFile(rows, cols, codes).BuildTileMap();
}

// Returns pointers into the map, so the pairs are valid only while the map keeps its records.
// Pairs of one type come first, then mixed ones, and then the whole list is cut down at random.
std::vector<std::pair<const BoardTile*, const BoardTile*>> SamplePairs(const TileMap& map, Utils::RandomSource& rng) {
    std::vector<std::pair<const BoardTile*, const BoardTile*>> pairs;
    for (const auto& list : BoardHelper::BuildSameTileListCollection(map)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Starting j after i takes each pair once: 4 tiles give 6 pairs. A caller that needs
            // the other direction swaps the two.
            for (std::size_t j = i + 1; j < list.size(); ++j) pairs.emplace_back(list[i], list[j]);
        }
    }
    std::vector<const BoardTile*> tiles;
    for (const TileRow& row : map) {
        for (const auto& record : row) {
            if (!record->IsEmpty()) tiles.push_back(record.get());
        }
    }
    // Tiles of different types too: the search does not compare types.
    for (int k = 0; k < 30 && tiles.size() >= 2; ++k) {
        // Both ends are drawn independently, so the same tile may come up twice and is then
        // skipped; fewer than 30 pairs may be added.
        const auto* a = tiles[static_cast<std::size_t>(rng.Range(0, static_cast<int>(tiles.size())))];
        const auto* b = tiles[static_cast<std::size_t>(rng.Range(0, static_cast<int>(tiles.size())))];
        if (a != b) pairs.emplace_back(a, b);
    }
    while (pairs.size() > MAX_PAIRS_PER_BOARD) {
        // Overwrites a random pair with the last one and drops the last, which removes it without
        // shifting the rest. This also works when the last pair is the one drawn.
        pairs[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pairs.size())))] = pairs.back();
        pairs.pop_back();
    }
    return pairs;
}

// Naive::Cell takes the row first, while CellPos and the BoardTile constructor take the column
// first.
Naive::Cell NaiveCell(const BoardTile& tile) {
    return {tile.GetRow(), tile.GetCol()};
}

TEST(BoardHelperRandomBoards, ConnectionsMatchThePlainRulePathForPath) {
    for (int trial = 0; trial < BOARD_COUNT && !HasFailure(); ++trial) {
        // Each trial has its own seed, and the tests use number ranges that do not overlap, so a
        // seed in a failure message points to one test and one board.
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(trial);
        Utils::RandomSource rng(seed);
        const TileMap map = RandomBoard(rng);
        const Naive::Grid grid = GridOf(map);
        const ConnectionGrid fast(map);
        SCOPED_TRACE("board seed " + std::to_string(seed) + "\n" + TestMaps::Describe(map));
        for (const auto& [a, b] : SamplePairs(map, rng)) {
            // Both directions are compared, each with the plain rule's path for that direction, so
            // the choice among several possible paths must agree too.
            for (const auto& [from, to] : {std::make_pair(a, b), std::make_pair(b, a)}) {
                const auto expected = Naive::Connection(grid, NaiveCell(*from), NaiveCell(*to));
                const auto cells = BoardHelper::FindConnectionCells(map, *from, *to);
                ASSERT_EQ(PathText(cells), PathText(expected)) << "from " << from->GetRow() << "," << from->GetCol()
                                                               << " to " << to->GetRow() << "," << to->GetCol();
                // The grid answers only whether the cells can be joined, so it is held against the
                // presence of a path, not its cells. It is built once per board and serves all its
                // pairs.
                ASSERT_EQ(fast.IsJoinable(from->GetCell(), to->GetCell()), expected.has_value())
                    << "joinable? from " << from->GetRow() << "," << from->GetCol() << " to " << to->GetRow() << ","
                    << to->GetCol();
            }
        }
    }
}

TEST(BoardHelperRandomBoards, EachSearchMatchesItsPlainStep) {
    for (int trial = 0; trial < BOARD_COUNT / 3 && !HasFailure(); ++trial) {
        const std::uint64_t seed = 50000 + static_cast<std::uint64_t>(trial);
        Utils::RandomSource rng(seed);
        const TileMap map = RandomBoard(rng);
        const Naive::Grid grid = GridOf(map);
        SCOPED_TRACE("board seed " + std::to_string(seed) + "\n" + TestMaps::Describe(map));
        const auto pairs = SamplePairs(map, rng);
        // Seven searches are compared per pair: one, two and three lines and the four probes
        // below. Hence 20 pairs at most.
        for (std::size_t k = 0; k < pairs.size() && k < 20; ++k) {
            const BoardTile& a = *pairs[k].first;
            const BoardTile& b = *pairs[k].second;
            // Turns the plain path into points of the map by way of its text, so both sides of the
            // comparisons have the same form.
            const auto points = [&](const std::optional<Naive::Path>& path) {
                return TestMaps::PointsOf(map, TestMaps::CellsOf(PathText(path)));
            };
            const Naive::Cell na = NaiveCell(a);
            const Naive::Cell nb = NaiveCell(b);
            ASSERT_EQ(BoardHelper::FindOneLineConnection(map, a, b), points(Naive::OneLine(grid, na, nb)));
            ASSERT_EQ(BoardHelper::FindTwoLineConnection(map, a, b), points(Naive::TwoLine(grid, na, nb)));
            ASSERT_EQ(BoardHelper::FindThreeLineConnection(map, a, b), points(Naive::ThreeLine(grid, na, nb)));
            // Compares the four probes one by one, so a failure names the probe that differs.
            for (bool isHorizontal : {true, false}) {
                for (bool isPositive : {false, true}) {
                    ASSERT_EQ(BoardHelper::FindThreeLinePath(map, a, b, isHorizontal, isPositive),
                              points(Naive::ThreeLinePath(grid, na, nb, isHorizontal, isPositive)))
                        << "probe horizontal=" << isHorizontal << " positive=" << isPositive;
                }
            }
        }
    }
}

TEST(BoardHelperRandomBoards, RandomPairAndCollectionMatchThePlainRule) {
    for (int trial = 0; trial < BOARD_COUNT && !HasFailure(); ++trial) {
        const std::uint64_t seed = 90000 + static_cast<std::uint64_t>(trial);
        Utils::RandomSource rng(seed);
        const TileMap map = RandomBoard(rng);
        const Naive::Grid grid = GridOf(map);
        SCOPED_TRACE("board seed " + std::to_string(seed) + "\n" + TestMaps::Describe(map));

        const SameTileListCollection collection = BoardHelper::BuildSameTileListCollection(map);
        const auto naiveCollection = Naive::Collection(grid);
        // The sizes are asserted first so that the indexing below stays in range. Groups, and the
        // tiles in them, must also come in the same order.
        ASSERT_EQ(collection.size(), naiveCollection.size());
        for (std::size_t g = 0; g < collection.size(); ++g) {
            ASSERT_EQ(collection[g].size(), naiveCollection[g].size());
            for (std::size_t i = 0; i < collection[g].size(); ++i) {
                ASSERT_EQ(NaiveCell(*collection[g][i]), naiveCollection[g][i]);
            }
        }

        for (std::uint64_t start = 0; start < 3; ++start) {
            // Two sources with one seed offer both sides the same draws. The fast search has to
            // use them as the plain rule does; an extra draw or another order can pick a different
            // pair.
            Utils::RandomSource fastSource(seed * 7 + start);
            Utils::RandomSource naiveSource(seed * 7 + start);
            const auto pair = BoardHelper::FindRandomPairTiles(map, fastSource);
            const auto expected = Naive::RandomPair(grid, naiveSource);
            ASSERT_EQ(pair.has_value(), expected.has_value());
            if (pair) {
                ASSERT_EQ(NaiveCell(*pair->first), expected->first);
                ASSERT_EQ(NaiveCell(*pair->second), expected->second);
            }
        }
    }
}

TEST(BoardHelperRandomBoards, LargeMapsAndUncommonTypeCodesMatchThePlainRule) {
    for (int trial = 0; trial < BOARD_COUNT / 3 && !HasFailure(); ++trial) {
        const std::uint64_t seed = 130000 + static_cast<std::uint64_t>(trial);
        Utils::RandomSource rng(seed);
        const TileMap map = UncommonBoard(rng);
        const Naive::Grid grid = GridOf(map);
        SCOPED_TRACE("board seed " + std::to_string(seed) + "\n" + TestMaps::Describe(map));
        for (const auto& [a, b] : SamplePairs(map, rng)) {
            const auto expected = Naive::Connection(grid, NaiveCell(*a), NaiveCell(*b));
            ASSERT_EQ(PathText(BoardHelper::FindConnectionCells(map, *a, *b)), PathText(expected))
                << "from " << a->GetRow() << "," << a->GetCol() << " to " << b->GetRow() << "," << b->GetCol();
        }
        for (std::uint64_t start = 0; start < 3; ++start) {
            Utils::RandomSource fastSource(seed * 7 + start);
            Utils::RandomSource naiveSource(seed * 7 + start);
            const auto pair = BoardHelper::FindRandomPairTiles(map, fastSource);
            const auto expected = Naive::RandomPair(grid, naiveSource);
            ASSERT_EQ(pair.has_value(), expected.has_value());
            if (pair) {
                ASSERT_EQ(NaiveCell(*pair->first), expected->first);
                ASSERT_EQ(NaiveCell(*pair->second), expected->second);
            }
        }
    }
}

// The map's cell types and sets after many random changes of type and of
// place, as the board makes them (a record told its new cell, the record
// that took its old cell told too), and the searches on the changed map.
TEST(BoardHelperRandomBoards, CellTypesFollowChangesOfTypeAndPlace) {
    for (int trial = 0; trial < 200 && !HasFailure(); ++trial) {
        const std::uint64_t seed = 170000 + static_cast<std::uint64_t>(trial);
        Utils::RandomSource rng(seed);
        TileMap map = trial % 4 == 3 ? UncommonBoard(rng) : RandomBoard(rng);
        const int rows = static_cast<int>(map.size());
        const int cols = static_cast<int>(map[0].size());
        for (int change = 0; change < 60; ++change) {
            // The ranges cover the whole map, so tiles may also land on the ring.
            const int r1 = rng.Range(0, rows), c1 = rng.Range(0, cols);
            auto& first = map[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c1)];
            if (rng.Range(0, 2) == 0) {
                // About one type change in three empties the cell; the others set a code from -8
                // to 39, in which 0 can come up too.
                first->SetType(rng.Range(0, 3) == 0 ? 0 : rng.Range(-8, 40));
                continue;
            }
            const int r2 = rng.Range(0, rows), c2 = rng.Range(0, cols);
            auto& second = map[static_cast<std::size_t>(r2)][static_cast<std::size_t>(c2)];
            // The names first and second stand for places, not records: after the swap, first is
            // the record that now stands at column c1, row r1. Both records have to be told their
            // cells, or the map's types would no longer match them. If both places are the same,
            // nothing changes.
            std::swap(first, second);
            first->SetCoord(c1, r1);
            second->SetCoord(c2, r2);
        }
        SCOPED_TRACE("board seed " + std::to_string(seed) + "\n" + TestMaps::Describe(map));
        // Checked before the searches, so a mismatch is reported as such and not as a wrong pair.
        ASSERT_TRUE(map.IsCellTypesInSync());
        const Naive::Grid grid = GridOf(map);
        Utils::RandomSource fastSource(seed);
        Utils::RandomSource naiveSource(seed);
        const auto pair = BoardHelper::FindRandomPairTiles(map, fastSource);
        const auto expected = Naive::RandomPair(grid, naiveSource);
        ASSERT_EQ(pair.has_value(), expected.has_value());
        if (pair) {
            ASSERT_EQ(NaiveCell(*pair->first), expected->first);
            ASSERT_EQ(NaiveCell(*pair->second), expected->second);
        }
    }
}

}  // namespace
}  // namespace Vandelorp::Board
