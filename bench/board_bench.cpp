// Speed of the rule: the connection search on full, half and sparse 14 x 8
// boards (and over every same-type pair of the full one), the search for any
// joinable pair (against a plain line-scan existence test of every pair,
// side by side) and the shuffle.
// Reference boards come from VANDELORP_SHARED_DIR (the environment variable
// of that name overrides the built-in path).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/board_file.h"
#include "board/board_helper.h"
#include "board/board_tile.h"

namespace {

using namespace Vandelorp::Board;
using Vandelorp::Utils::RandomSource;

std::string SharedDir() {
    const char* overridden = std::getenv("VANDELORP_SHARED_DIR");
    return overridden && *overridden ? overridden : VANDELORP_SHARED_DIR;
}

BoardFile LoadBoard(const std::string& name) {
    const std::string path = SharedDir() + "/boards/" + name;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    BoardFileParseResult parsed = BoardFile::Parse(text.str());
    if (!parsed.board)
        throw std::runtime_error(path + ": line " + std::to_string(parsed.error.line) + ": " + parsed.error.message);
    return std::move(*parsed.board);
}

// The full reference board with pairs of equal tiles taken away at random
// (fixed seed) until `tiles` are left, as a level looks while it is played.
TileMap Thinned(int tiles) {
    TileMap map = LoadBoard("full-14x8.txt").BuildTileMap();
    RandomSource rng(7);
    while (BoardHelper::GetRemainingTilesCount(map) > tiles) {
        const SameTileListCollection collection = BoardHelper::BuildSameTileListCollection(map);
        const bool isAnyPair =
            std::any_of(collection.begin(), collection.end(), [](const auto& l) { return l.size() >= 2; });
        if (!isAnyPair) break;
        const auto& list = collection[static_cast<std::size_t>(rng.Range(0, static_cast<int>(collection.size())))];
        if (list.size() < 2) continue;
        list[0]->SetType(0);
        list[static_cast<std::size_t>(rng.Range(1, static_cast<int>(list.size())))]->SetType(0);
    }
    return map;
}

TileMap BoardByName(const std::string& name) {
    if (name == "full") return LoadBoard("full-14x8.txt").BuildTileMap();
    if (name == "half") return Thinned(56);
    if (name == "sparse") return Thinned(16);
    return LoadBoard("stuck-14x8-dense.txt").BuildTileMap();
}

std::vector<std::pair<const BoardTile*, const BoardTile*>> SameTypePairs(const TileMap& map) {
    std::vector<std::pair<const BoardTile*, const BoardTile*>> pairs;
    for (const auto& list : BoardHelper::BuildSameTileListCollection(map)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) pairs.emplace_back(list[i], list[j]);
        }
    }
    return pairs;
}

// One call per iteration, cycling through every same-type pair of the board.
void FindConnectionOn(benchmark::State& state, const std::string& name) {
    const TileMap map = BoardByName(name);
    const auto pairs = SameTypePairs(map);
    std::size_t next = 0;
    std::size_t joined = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[next];
        auto path = BoardHelper::FindConnection(map, *a, *b);
        joined += path ? 1 : 0;
        benchmark::DoNotOptimize(path);
        next = next + 1 == pairs.size() ? 0 : next + 1;
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["joinable"] = benchmark::Counter(static_cast<double>(joined), benchmark::Counter::kAvgIterations);
}

void BM_FindConnection_Full(benchmark::State& state) {
    FindConnectionOn(state, "full");
}
void BM_FindConnection_Half(benchmark::State& state) {
    FindConnectionOn(state, "half");
}
void BM_FindConnection_Sparse(benchmark::State& state) {
    FindConnectionOn(state, "sparse");
}
void BM_FindConnection_Stuck(benchmark::State& state) {
    FindConnectionOn(state, "stuck");
}
// Every same-type pair of the full board once per iteration, as the mean
// time of one connection search (per_pair, in seconds).
void BM_FindConnection_AllPairs_Full(benchmark::State& state) {
    const TileMap map = BoardByName("full");
    const auto pairs = SameTypePairs(map);
    std::size_t joined = 0;
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) {
            auto path = BoardHelper::FindConnection(map, *a, *b);
            joined += path ? 1 : 0;
            benchmark::DoNotOptimize(path);
        }
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["per_pair"] = benchmark::Counter(static_cast<double>(state.iterations() * pairs.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(joined);
}
BENCHMARK(BM_FindConnection_AllPairs_Full);
BENCHMARK(BM_FindConnection_Full);
BENCHMARK(BM_FindConnection_Half);
BENCHMARK(BM_FindConnection_Sparse);
BENCHMARK(BM_FindConnection_Stuck);

void FindRandomPairTilesOn(benchmark::State& state, const std::string& name) {
    const TileMap map = BoardByName(name);
    RandomSource rng(1);
    for (auto _ : state) {
        auto pair = BoardHelper::FindRandomPairTiles(map, rng);
        benchmark::DoNotOptimize(pair);
    }
}

void BM_FindRandomPairTiles_Full(benchmark::State& state) {
    FindRandomPairTilesOn(state, "full");
}
void BM_FindRandomPairTiles_Half(benchmark::State& state) {
    FindRandomPairTilesOn(state, "half");
}
// No pair is joinable: the whole out-of-moves test runs to its end.
void BM_FindRandomPairTiles_Stuck(benchmark::State& state) {
    FindRandomPairTilesOn(state, "stuck");
}
BENCHMARK(BM_FindRandomPairTiles_Full);
BENCHMARK(BM_FindRandomPairTiles_Half);
BENCHMARK(BM_FindRandomPairTiles_Stuck);

// The yardstick: for every same-type pair, a plain existence test that
// scans lines cell by cell on an emptiness grid taken from the map first.
// Straight line first; then every column A's row reaches (walking out from
// A until an occupied cell) is tried as the crossing column, scanning the
// crossing and B's row; then the same with rows and columns exchanged.
class LineScan {
public:
    explicit LineScan(const TileMap& map)
        : rows(static_cast<int>(map.size())),
          cols(static_cast<int>(map[0].size())),
          empty(static_cast<std::size_t>(rows * cols)) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) empty[Index(r, c)] = map[r][c]->IsEmpty() ? 1 : 0;
        }
    }

    bool IsJoinable(CellPos a, CellPos b) const {
        if (a.row == b.row && RowClearBetween(a.row, a.col, b.col)) return true;
        if (a.col == b.col && ColClearBetween(a.col, a.row, b.row)) return true;
        if (a.row != b.row) {
            for (int step : {-1, 1}) {
                for (int c = step < 0 ? a.col : a.col + 1;; c += step) {
                    if (c != a.col && (c < 0 || c >= cols || !empty[Index(a.row, c)])) break;
                    const bool isCrossingClear =
                        ColClearBetween(c, a.row, b.row) && (c == b.col || empty[Index(b.row, c)]);
                    if (isCrossingClear && RowClearBetween(b.row, c, b.col)) return true;
                }
            }
        }
        if (a.col != b.col) {
            for (int step : {-1, 1}) {
                for (int r = step < 0 ? a.row : a.row + 1;; r += step) {
                    if (r != a.row && (r < 0 || r >= rows || !empty[Index(r, a.col)])) break;
                    const bool isCrossingClear =
                        RowClearBetween(r, a.col, b.col) && (r == b.row || empty[Index(r, b.col)]);
                    if (isCrossingClear && ColClearBetween(b.col, r, b.row)) return true;
                }
            }
        }
        return false;
    }

private:
    std::size_t Index(int r, int c) const { return static_cast<std::size_t>(r * cols + c); }
    bool RowClearBetween(int r, int c1, int c2) const {
        for (int c = std::min(c1, c2) + 1; c < std::max(c1, c2); ++c) {
            if (!empty[Index(r, c)]) return false;
        }
        return true;
    }
    bool ColClearBetween(int c, int r1, int r2) const {
        for (int r = std::min(r1, r2) + 1; r < std::max(r1, r2); ++r) {
            if (!empty[Index(r, c)]) return false;
        }
        return true;
    }

    int rows;
    int cols;
    std::vector<unsigned char> empty;
};

void BM_LineScanAllPairs_Stuck(benchmark::State& state) {
    const TileMap map = BoardByName("stuck");
    std::vector<std::pair<CellPos, CellPos>> pairs;
    for (const auto& [a, b] : SameTypePairs(map)) pairs.emplace_back(a->GetCell(), b->GetCell());
    int joinable = 0;
    for (auto _ : state) {
        const LineScan scan(map);
        joinable = 0;
        for (const auto& [a, b] : pairs) joinable += scan.IsJoinable(a, b) ? 1 : 0;
        benchmark::DoNotOptimize(joinable);
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["joinable"] = joinable;
}
BENCHMARK(BM_LineScanAllPairs_Stuck);

void ShuffleOn(benchmark::State& state, const std::string& name) {
    TileMap map = BoardByName(name);
    RandomSource rng(3);
    for (auto _ : state) {
        const ShuffleResult result = BoardHelper::ShuffleTiles(map, rng);
        benchmark::DoNotOptimize(result);
    }
}

void BM_ShuffleTiles_Full(benchmark::State& state) {
    ShuffleOn(state, "full");
}
void BM_ShuffleTiles_StuckLayout(benchmark::State& state) {
    ShuffleOn(state, "stuck");
}
BENCHMARK(BM_ShuffleTiles_Full);
BENCHMARK(BM_ShuffleTiles_StuckLayout);

}  // namespace
