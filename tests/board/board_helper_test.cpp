// The connection rule, pair search, grouping and map building on hand-drawn maps.
#include "board/board_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "board_test_maps.h"
#include "core/constants.h"

namespace Vandelorp::Board {
namespace {

using TestMaps::CellOf;
using TestMaps::MapOf;
using TestMaps::PathText;
using TestMaps::TileAt;

struct ConnectionCase {
    const char* name;
    std::vector<std::string> rows;
    const char* expected;  // path from A to B in map cells, or "none"
};

const ConnectionCase CONNECTION_CASES[] = {
    {"side by side", {"AB"}, "1,1 1,2"},
    {"above one another", {"A", "B"}, "1,1 2,1"},
    {"one empty cell between", {"A.B"}, "1,1 1,2 1,3"},
    // Same row, middle occupied: no corner exists, so the U above (vertical
    // first, upwards) wins its tie with the U below.
    {"same row, blocked: U above before U below", {"...", "A#B", "..."}, "2,1 1,1 1,2 1,3 2,3"},
    {"same row, blocked above: the shorter U below wins", {".#.", "A#B", "..."}, "2,1 3,1 3,2 3,3 2,3"},
    // Same column: the route to the side comes from a horizontal-first probe.
    {"same column, blocked: leftward before rightward", {"A", "#", "B"}, "1,1 1,0 2,0 3,0 3,1"},
    // Leftward probe: column 1 fails in the middle, column 0 completes with 7
    // points; the rightward probe, found later, has 5 and wins.
    {"a later, strictly shorter probe wins", {".A..", "##..", ".B.."}, "1,2 1,3 2,3 3,3 3,2"},
    // The empty map: corner on A's row (2, 5) first.
    {"two segments: corner on A's row first",
     {"......", ".A....", "......", "....B.", "......"},
     "2,2 2,3 2,4 2,5 3,5 4,5"},
    {"two segments: corner on B's row when A's row is blocked",
     {"......", ".A.#..", "......", "....B.", "......"},
     "2,2 3,2 4,2 4,3 4,4 4,5"},
    {"two segments from the other end: corner on that tile's row",
     {"......", ".B....", "......", "....A.", "......"},
     "4,5 4,4 4,3 4,2 3,2 2,2"},
    // Both corners blocked: leaving leftwards and leaving upwards give 5
    // points each; the leftward one was found first.
    {"equal length: leftward before upward", {"....", ".B.#", "....", ".#.A"}, "4,4 4,3 3,3 2,3 2,2"},
    {"top row joins through the ring", {"A##B", "####"}, "1,1 0,1 0,2 0,3 0,4 1,4"},
    {"bottom row joins through the ring", {"####", "A##B"}, "2,1 3,1 3,2 3,3 3,4 2,4"},
    {"left column joins through the ring", {"A#", "##", "B#"}, "1,1 1,0 2,0 3,0 3,1"},
    {"right column joins through the ring", {"#A", "##", "#B"}, "1,2 1,3 2,3 3,3 3,2"},
    // Left, down, right and up round the outside would be four segments.
    {"opposite corners walled off: no route", {"A##", "###", "##B"}, "none"},
    {"walled in: no route", {".#..", "#A#.", ".#..", "...B"}, "none"},
};

class ConnectionTable : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionTable, PathIsThePrescribedOne) {
    const ConnectionCase& c = GetParam();
    const TileMap map = MapOf(c.rows);
    const BoardTile& a = TileAt(map, CellOf(c.rows, 'A'));
    const BoardTile& b = TileAt(map, CellOf(c.rows, 'B'));

    const auto cells = BoardHelper::FindConnectionCells(map, a, b);
    EXPECT_EQ(PathText(cells), c.expected);
    // The points are the centres of those cells, in the same order.
    EXPECT_EQ(BoardHelper::FindConnection(map, a, b), TestMaps::PointsOf(map, cells));
    // The plain transcription of the rule agrees.
    EXPECT_EQ(PathText(Naive::Connection(TestMaps::GridOf(map), {a.GetRow(), a.GetCol()}, {b.GetRow(), b.GetCol()})),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(HandDrawnMaps, ConnectionTable, ::testing::ValuesIn(CONNECTION_CASES), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
});

// Which of the four probes finds what, on maps where the answer shows the
// probe's own rules (direction, edge, stopping at the first occupied cell).
struct ProbeCase {
    const char* name;
    std::vector<std::string> rows;
    bool isHorizontalLineFirst;
    bool isFirstLinePositiveDirection;
    const char* expected;
};

const ProbeCase PROBE_CASES[] = {
    // Same row: a horizontal first segment can only come back through A.
    {"same row, horizontal first never succeeds (left)", {"...", "A#B", "..."}, true, false, "none"},
    {"same row, horizontal first never succeeds (right)", {"....", "A.#B", "...."}, true, true, "none"},
    {"same row, downwards U", {"...", "A#B", "..."}, false, true, "2,1 3,1 3,2 3,3 2,3"},
    {"same column, vertical first never succeeds", {".", "A", "#", "B", "."}, false, false, "none"},
    // The first segment stops at its first occupied cell: nothing beyond it
    // is tried, though a route from the cell past it would exist.
    {"first segment stops at the first occupied cell", {"....", ".#A.", "....", "B..."}, true, false, "none"},
    {"first segment stops in the other direction too", {"....", "..A#", "....", "B..."}, true, true, "none"},
    {"upwards stops at the first occupied cell", {"....", "..#.", "..A.", "B..."}, false, false, "none"},
    // Columns 2 and 1 both complete with 5 points; the shorter first segment
    // (column 2) is the one returned.
    {"shortest first segment wins within a probe",
     {"....", "..A.", "....", "B..."},
     true,
     false,
     "2,3 2,2 3,2 4,2 4,1"},
    {"the first segment may end in the ring", {"A..", "#..", "B.."}, true, false, "1,1 1,0 2,0 3,0 3,1"},
};

class ProbeTable : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTable, ProbeFindsThePrescribedPath) {
    const ProbeCase& c = GetParam();
    const TileMap map = MapOf(c.rows);
    const BoardTile& a = TileAt(map, CellOf(c.rows, 'A'));
    const BoardTile& b = TileAt(map, CellOf(c.rows, 'B'));
    const auto points =
        BoardHelper::FindThreeLinePath(map, a, b, c.isHorizontalLineFirst, c.isFirstLinePositiveDirection);
    EXPECT_EQ(points, TestMaps::PointsOf(map, TestMaps::CellsOf(c.expected)));
    EXPECT_EQ(PathText(Naive::ThreeLinePath(TestMaps::GridOf(map), {a.GetRow(), a.GetCol()}, {b.GetRow(), b.GetCol()},
                                            c.isHorizontalLineFirst, c.isFirstLinePositiveDirection)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(HandDrawnMaps, ProbeTable, ::testing::ValuesIn(PROBE_CASES), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
});

TEST(BoardHelperSearches, EachSearchOnlyFindsItsOwnShape) {
    const std::vector<std::string> rows = {"......", ".A....", "......", "....B."};
    const TileMap map = MapOf(rows);
    const BoardTile& a = TileAt(map, CellOf(rows, 'A'));
    const BoardTile& b = TileAt(map, CellOf(rows, 'B'));
    EXPECT_FALSE(BoardHelper::FindOneLineConnection(map, a, b));
    ASSERT_TRUE(BoardHelper::FindTwoLineConnection(map, a, b));
    EXPECT_EQ(BoardHelper::FindTwoLineConnection(map, a, b)->size(), 6u);
    // The three-segment search runs on its own when asked: the best probe's
    // path has the same length here (a corner counts as a first segment of
    // full length: rightwards to column 5 and down).
    ASSERT_TRUE(BoardHelper::FindThreeLineConnection(map, a, b));
    EXPECT_EQ(BoardHelper::FindThreeLineConnection(map, a, b)->size(), 6u);

    const std::vector<std::string> line = {"A..B"};
    const TileMap lineMap = MapOf(line);
    const BoardTile& left = TileAt(lineMap, CellOf(line, 'A'));
    const BoardTile& right = TileAt(lineMap, CellOf(line, 'B'));
    EXPECT_TRUE(BoardHelper::FindOneLineConnection(lineMap, left, right));
    EXPECT_FALSE(BoardHelper::FindTwoLineConnection(lineMap, left, right));  // no corner in one row
}

TEST(BoardHelperSearches, ATileIsNeverJoinedWithItself) {
    const TileMap map = MapOf({"A."});
    const BoardTile& a = TileAt(map, {1, 1});
    EXPECT_FALSE(BoardHelper::FindConnection(map, a, a));
    EXPECT_FALSE(BoardHelper::FindConnectionCells(map, a, a));
}

TEST(BoardHelperPositions, CellCentresFollowTheMapExtents) {
    // A 14 x 8 board: 10 x 16 cells with the ring, pitch 2.76.
    std::vector<int> types(14 * 8, 1);
    Utils::RandomSource rng(5);
    const TileMap map = BoardHelper::BuildTileMap(8, 14, types, rng);
    const float xOffset = (10.0f * 2.76f - 0.26f) / 2.0f;
    const float yOffset = (16.0f * 2.76f - 0.26f) / 2.0f;
    EXPECT_FLOAT_EQ(xOffset, 13.67f);
    EXPECT_FLOAT_EQ(yOffset, 21.95f);
    const BoardTile& topLeft = *map[0][0];
    EXPECT_EQ(topLeft.GetXOffset(), xOffset);
    EXPECT_EQ(topLeft.GetYOffset(), yOffset);
    EXPECT_EQ(topLeft.GetPos(), (BoardPoint{0.0f * 2.76f + 1.25f - xOffset, yOffset - (0.0f * 2.76f + 1.25f)}));
    const BoardTile& inner = *map[3][7];
    EXPECT_EQ(inner.GetPos(), (BoardPoint{7.0f * 2.76f + 1.25f - xOffset, yOffset - (3.0f * 2.76f + 1.25f)}));
    // The map is centred on the board's origin.
    EXPECT_NEAR(map[0][0]->GetPos().x + map[15][9]->GetPos().x, 0.0f, 1e-5f);
    EXPECT_NEAR(map[0][0]->GetPos().y + map[15][9]->GetPos().y, 0.0f, 1e-5f);
    EXPECT_LT(map[1][1]->GetPos().y, map[0][1]->GetPos().y);  // y falls with the row
}

TEST(BoardHelperCollection, GroupsByFirstAppearanceInScanOrder) {
    const TileMap map = MapOf({"b.a", "*ab", "..*"});
    const SameTileListCollection collection = BoardHelper::BuildSameTileListCollection(map);
    std::vector<std::vector<CellPos>> cells;
    for (const auto& list : collection) {
        cells.emplace_back();
        for (const BoardTile* tile : list) cells.back().push_back(tile->GetCell());
    }
    const std::vector<std::vector<CellPos>> expected = {
        {{1, 1}, {3, 2}},  // b
        {{3, 1}, {2, 2}},  // a
        {{1, 2}, {3, 3}},  // key tiles count like any type
    };
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(BoardHelper::GetRemainingTilesCount(map), 6);
    EXPECT_TRUE(BoardHelper::BuildSameTileListCollection(MapOf({"..", ".."})).empty());
    EXPECT_EQ(BoardHelper::GetRemainingTilesCount(MapOf({"..", ".."})), 0);
}

TEST(BoardHelperRandomPair, NoneOnAMapWithoutTilesOrWithoutMoves) {
    Utils::RandomSource rng(1);
    EXPECT_FALSE(BoardHelper::FindRandomPairTiles(MapOf({"...", "..."}), rng));
    std::vector<int> none;
    EXPECT_FALSE(BoardHelper::FindRandomPairTiles(BoardHelper::BuildTileMap(0, 0, none, rng), rng));
    // The two a's would need four segments; every other tile is alone of its type.
    EXPECT_FALSE(BoardHelper::FindRandomPairTiles(MapOf({"abc", "def", "gha"}), rng));
}

TEST(BoardHelperRandomPair, FirstTileWithAPartnerAndItsEarliestPartner) {
    // The first a is walled in by tiles of types that occur once; the second
    // a joins the third round the bottom of the board.
    const TileMap map = MapOf({"bcd", "eaf", "aga"});
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Utils::RandomSource rng(seed);
        const auto pair = BoardHelper::FindRandomPairTiles(map, rng);
        ASSERT_TRUE(pair) << "seed " << seed;
        EXPECT_EQ(pair->first->GetCell(), (CellPos{1, 3})) << "seed " << seed;
        EXPECT_EQ(pair->second->GetCell(), (CellPos{3, 3})) << "seed " << seed;
    }
}

TEST(BoardHelperRandomPair, TheOnlyJoinablePairWhateverTheStart) {
    // Many types, one of them joinable (the key tiles round the ring).
    const TileMap map = MapOf({"*bcd*", "efghi", "jklmn", "opqrs"});
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        Utils::RandomSource rng(seed);
        const auto pair = BoardHelper::FindRandomPairTiles(map, rng);
        ASSERT_TRUE(pair) << "seed " << seed;
        EXPECT_EQ(pair->first->GetType(), -1) << "seed " << seed;
        EXPECT_EQ(pair->first->GetCell(), (CellPos{1, 1}));
        EXPECT_EQ(pair->second->GetCell(), (CellPos{5, 1}));
    }
}

TEST(BoardHelperRandomPair, RandomStartPicksAmongJoinableTypes) {
    // Three types, each with one joinable pair: every start is seen and the
    // type found is the first joinable one from the start, wrapping round.
    const TileMap map = MapOf({"aabbcc"});
    std::map<int, int> seen;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        Utils::RandomSource rng(seed);
        const auto pair = BoardHelper::FindRandomPairTiles(map, rng);
        ASSERT_TRUE(pair);
        ++seen[pair->first->GetType()];
        Utils::RandomSource again(seed);
        const auto naive = Naive::RandomPair(TestMaps::GridOf(map), again);
        ASSERT_TRUE(naive);
        EXPECT_EQ(pair->first->GetCell(), (CellPos{naive->first.col, naive->first.row})) << "seed " << seed;
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(BoardHelperBuild, RingEmptyTypesDrawnFromTheListRecordsInPlace) {
    std::vector<int> types;
    for (int t = 1; t <= 6; ++t) types.insert(types.end(), 4, t);  // 24 entries
    types.insert(types.end(), {7, 8, 8, 8, 8});                    // more entries than cells
    std::vector<int> list = types;
    Utils::RandomSource rng(11);
    const TileMap map = BoardHelper::BuildTileMap(5, 4, list, rng);
    ASSERT_EQ(map.size(), 6u);
    std::multiset<int> placed;
    for (int r = 0; r < 6; ++r) {
        ASSERT_EQ(map[r].size(), 7u);
        for (int c = 0; c < 7; ++c) {
            const BoardTile& tile = *map[r][c];
            EXPECT_EQ(tile.GetCell(), (CellPos{c, r}));
            EXPECT_EQ(tile.GetPos(), BoardTile::GetCellCenter(c, r, tile.GetXOffset(), tile.GetYOffset()));
            const bool isRing = r == 0 || c == 0 || r == 5 || c == 6;
            if (isRing) {
                EXPECT_EQ(tile.GetType(), 0) << r << "," << c;
            } else {
                EXPECT_NE(tile.GetType(), 0);
                placed.insert(tile.GetType());
            }
        }
    }
    // The 20 cells took 20 entries out of the list; the rest stay in it.
    EXPECT_EQ(list.size(), types.size() - 20);
    std::multiset<int> all(types.begin(), types.end());
    std::multiset<int> rest(list.begin(), list.end());
    rest.insert(placed.begin(), placed.end());
    EXPECT_EQ(rest, all);
    EXPECT_TRUE(BoardHelper::FindRandomPairTiles(map, rng));
}

TEST(BoardHelperBuild, DrawsLikeTheRuleAndShufflesAMapWithoutMoves) {
    // Every playable cell in scan order takes entry Range(0, count) of what is
    // left; a finished map without a joinable pair is shuffled once.
    const std::vector<int> types = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    int drawnAsIs = 0;
    int shuffled = 0;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<int> list = types;
        Utils::RandomSource rng(seed);
        const TileMap map = BoardHelper::BuildTileMap(4, 3, list, rng);

        Utils::RandomSource same(seed);
        std::vector<int> left = types;
        Naive::Grid drawn(5, std::vector<int>(6, 0));
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 4; ++c) {
                const int index = same.Range(0, static_cast<int>(left.size()));
                drawn[r][c] = left[static_cast<std::size_t>(index)];
                left.erase(left.begin() + index);
            }
        }
        if (Naive::RandomPair(drawn, same)) {
            EXPECT_EQ(TestMaps::GridOf(map), drawn);
            ++drawnAsIs;
        } else {
            std::multiset<int> placed;
            for (int r = 1; r <= 3; ++r) {
                for (int c = 1; c <= 4; ++c) placed.insert(map[r][c]->GetType());
            }
            EXPECT_EQ(placed, std::multiset<int>(types.begin(), types.end()));
            EXPECT_TRUE(BoardHelper::FindRandomPairTiles(map, rng));
            ++shuffled;
        }
    }
    EXPECT_GT(drawnAsIs, 0);
    EXPECT_GT(shuffled, 0);
}

TEST(BoardHelperBuild, ShortListLeavesCellsEmptyInsteadOfFailing) {
    std::vector<int> list = {3, 3};
    Utils::RandomSource rng(2);
    const TileMap map = BoardHelper::BuildTileMap(3, 2, list, rng);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(BoardHelper::GetRemainingTilesCount(map), 2);
}

}  // namespace
}  // namespace Vandelorp::Board
