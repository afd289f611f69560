// The shuffle: what it keeps, how it draws, and that it always ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "board/board_helper.h"
#include "board_test_maps.h"

namespace Vandelorp::Board {
namespace {

using TestMaps::GridOf;
using TestMaps::MapOf;

struct Snapshot {
    std::set<std::pair<int, int>> occupied;
    std::multiset<int> types;
    std::set<const BoardTile*> records;
    std::vector<const BoardTile*> emptyRecords;  // in scan order: they stay where they are
};

Snapshot Take(const TileMap& map) {
    Snapshot s;
    for (const TileRow& row : map) {
        for (const auto& record : row) {
            s.records.insert(record.get());
            if (record->IsEmpty()) {
                s.emptyRecords.push_back(record.get());
            } else {
                s.occupied.insert({record->GetRow(), record->GetCol()});
                s.types.insert(record->GetType());
            }
        }
    }
    return s;
}

// Every record stands on the cell it names, at that cell's centre.
void ExpectRecordsInPlace(const TileMap& map) {
    for (std::size_t r = 0; r < map.size(); ++r) {
        for (std::size_t c = 0; c < map[r].size(); ++c) {
            const BoardTile& tile = *map[r][c];
            ASSERT_EQ(tile.GetCell(), (CellPos{static_cast<int>(c), static_cast<int>(r)}));
            ASSERT_EQ(tile.GetPos(),
                      BoardTile::GetCellCenter(tile.GetCol(), tile.GetRow(), tile.GetXOffset(), tile.GetYOffset()));
        }
    }
}

void ExpectSameCellsAndTiles(const Snapshot& before, const TileMap& map) {
    const Snapshot after = Take(map);
    EXPECT_EQ(after.occupied, before.occupied);
    EXPECT_EQ(after.types, before.types);
    EXPECT_EQ(after.records, before.records);  // records move, none is made or lost
    EXPECT_EQ(after.emptyRecords, before.emptyRecords);
    ExpectRecordsInPlace(map);
}

TEST(BoardHelperShuffle, EmptyMapIsLeftAlone) {
    TileMap map = MapOf({"...", "..."});
    const Snapshot before = Take(map);
    Utils::RandomSource rng(3);
    const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.isShuffled);
    ExpectSameCellsAndTiles(before, map);
}

TEST(BoardHelperShuffle, KeepsTheOccupiedCellsAndTheTilesAndLeavesAPair) {
    const std::vector<std::vector<std::string>> maps = {
        {"aabbccdd", "eeffgghh", "aabbccdd", "eeffgghh"},
        {"a.b.c.", ".c.a.b", "d.e.f.", ".f.e.d"},
        {"ab#", "#ba", "*#*"},
        {"ab", "ba"},
    };
    for (std::size_t m = 0; m < maps.size(); ++m) {
        for (std::uint64_t seed = 0; seed < 25; ++seed) {
            SCOPED_TRACE("map " + std::to_string(m) + " seed " + std::to_string(seed));
            TileMap map = MapOf(maps[m]);
            const Snapshot before = Take(map);
            Utils::RandomSource rng(seed);
            const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
            EXPECT_TRUE(result.isShuffled);
            EXPECT_TRUE(result.isPairJoinable);
            ExpectSameCellsAndTiles(before, map);
            Utils::RandomSource probe(seed);
            EXPECT_TRUE(BoardHelper::FindRandomPairTiles(map, probe));
        }
    }
}

TEST(BoardHelperShuffle, DrawsLikeTheRuleWithTheSameSource) {
    // Each occupied cell in scan order takes tile Range(0, left) of the tiles
    // not yet placed, kept in scan order; a pair search follows each
    // arrangement. Same seed, same board.
    const std::vector<std::string> stuck = {"abcd", "bcda", "cdab", "dabc"};
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TileMap map = MapOf(stuck);
        Utils::RandomSource fast(seed);
        Utils::RandomSource naive(seed);
        const Naive::Grid expected = Naive::Shuffle(GridOf(map), naive);
        const ShuffleResult result = BoardHelper::ShuffleTiles(map, fast);
        ASSERT_FALSE(result.isFallbackUsed);
        EXPECT_EQ(GridOf(map), expected);
    }
}

TEST(BoardHelperShuffle, StuckDenseBoardIsShuffledIntoAPlayableOne) {
    const std::string path = std::string(VANDELORP_SHARED_DIR) + "/boards/stuck-14x8-dense.txt";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    const BoardFileParseResult parsed = BoardFile::Parse(text.str());
    ASSERT_TRUE(parsed.board) << parsed.error.message;
    TileMap map = parsed.board->BuildTileMap();
    Utils::RandomSource rng(8);
    ASSERT_FALSE(BoardHelper::FindRandomPairTiles(map, rng));
    const Snapshot before = Take(map);
    const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
    EXPECT_TRUE(result.isPairJoinable);
    ExpectSameCellsAndTiles(before, map);
    EXPECT_TRUE(BoardHelper::FindRandomPairTiles(map, rng));
}

// The termination guard. A board whose tiles are all of different types can
// never get a joinable pair: the rule's "repeat until a pair is joinable"
// would spin for ever on the frame thread.
TEST(BoardHelperShuffle, EndsAtOnceWhenNoArrangementCanHaveAPair) {
    std::vector<int> codes(14 * 8);
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<int>(i) + 1;
    const std::vector<TileMap> maps = [&] {
        std::vector<TileMap> m;
        m.push_back(BoardFile(14, 8, codes).BuildTileMap());
        m.push_back(MapOf({"...", ".a.", "..."}));  // a single tile
        m.push_back(MapOf({"ab", "c*"}));
        return m;
    }();
    for (std::size_t k = 0; k < maps.size(); ++k) {
        SCOPED_TRACE("map " + std::to_string(k));
        TileMap map = BoardFile::FromTileMap(maps[k]).BuildTileMap();
        const Snapshot before = Take(map);
        Utils::RandomSource rng(k);
        const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
        EXPECT_TRUE(result.isShuffled);
        EXPECT_FALSE(result.isPairJoinable);
        EXPECT_EQ(result.randomAttempts, 1);
        ExpectSameCellsAndTiles(before, map);
    }
}

// One pair of equal tiles among 110 distinct ones on a full 14 x 8 board: a
// random arrangement puts the pair on two joinable cells only now and then.
TileMap OnePairAmongDistinct() {
    std::vector<int> codes(14 * 8);
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<int>(i) + 1;
    codes[0] = 500;
    codes[codes.size() - 1] = 500;
    return BoardFile(14, 8, codes).BuildTileMap();
}

TEST(BoardHelperShuffle, PlacesAJoinablePairItselfWhenRandomArrangementsRunOut) {
    int fallbacks = 0;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TileMap map = OnePairAmongDistinct();
        const Snapshot before = Take(map);
        Utils::RandomSource rng(seed);
        const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng, 1);
        EXPECT_TRUE(result.isShuffled);
        EXPECT_TRUE(result.isPairJoinable);
        EXPECT_LE(result.randomAttempts, 1);
        fallbacks += result.isFallbackUsed ? 1 : 0;
        ExpectSameCellsAndTiles(before, map);
        Utils::RandomSource probe(seed);
        const auto pair = BoardHelper::FindRandomPairTiles(map, probe);
        ASSERT_TRUE(pair);
        EXPECT_EQ(pair->first->GetType(), 500);
    }
    EXPECT_GT(fallbacks, 30);  // the safety net did the work in most trials
}

TEST(BoardHelperShuffle, RareArrangementsStillEndWithinTheBudget) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TileMap map = OnePairAmongDistinct();
        Utils::RandomSource rng(seed);
        const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
        EXPECT_TRUE(result.isPairJoinable);
        EXPECT_LE(result.randomAttempts, BoardHelper::SHUFFLE_RANDOM_ATTEMPTS_MAX);
        Utils::RandomSource probe(seed);
        EXPECT_TRUE(BoardHelper::FindRandomPairTiles(map, probe));
    }
}

TEST(BoardHelperShuffle, TwoTilesAnywhereCanAlwaysBeJoined) {
    // Any layout of two tiles or more with an empty ring has two joinable
    // cells, so the safety net never fails where a pair exists: two equal
    // tiles on walled-off cells of a random layout among distinct walls.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Utils::RandomSource layout(seed);
        const int rows = layout.Range(1, 9);
        const int cols = layout.Range(1, 9);
        std::vector<int> codes(static_cast<std::size_t>(rows * cols), 0);
        int next = 1;
        for (int& code : codes) code = layout.Range(0, 100) < 70 ? next++ : 0;
        std::vector<std::size_t> occupied;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] != 0) occupied.push_back(i);
        }
        if (occupied.size() < 2) continue;
        codes[occupied[0]] = 700;
        codes[occupied[occupied.size() - 1]] = 700;
        TileMap map = BoardFile(rows, cols, codes).BuildTileMap();
        const Snapshot before = Take(map);
        Utils::RandomSource rng(seed);
        const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng, 1);
        EXPECT_TRUE(result.isPairJoinable);
        ExpectSameCellsAndTiles(before, map);
        Utils::RandomSource probe(seed);
        EXPECT_TRUE(BoardHelper::FindRandomPairTiles(map, probe));
    }
}

}  // namespace
}  // namespace Vandelorp::Board
