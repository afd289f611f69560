// The rule of the game on the tile map: building the map, the connection
// search, any joinable pair, grouping by type, tiles left and the shuffle.
#pragma once

#include <optional>
#include <vector>

#include "board/board_tile.h"
#include "board/tile_map.h"
#include "core/random_source.h"

namespace Vandelorp::Board {

// What ShuffleTiles did.
struct ShuffleResult {
    // The tiles were rearranged; false only when the map holds no tile.
    bool isShuffled = false;
    // Some pair of equal tiles is joinable afterwards. False after a shuffle
    // only when no arrangement of these tiles can have one: fewer than two
    // tiles, or no two tiles of one type. The caller must then end the level
    // or clear the tiles some other way; shuffling again cannot help.
    bool isPairJoinable = false;
    // The random arrangements ran out and a joinable pair was placed on
    // purpose (see ShuffleTiles).
    bool isFallbackUsed = false;
    // Random arrangements tried.
    int randomAttempts = 0;

    explicit operator bool() const { return isShuffled; }
};

// Every operation takes the tile map as its first argument and keeps no
// state. The map is rectangular, every cell holds a record, and its outer
// ring is empty. Randomness comes from the source passed in (the game's
// shared source unless a test, benchmark or tool passes its own); nothing
// here needs the engine.
class BoardHelper {
public:
    // Random arrangements ShuffleTiles tries before it places a joinable
    // pair itself.
    static constexpr int SHUFFLE_RANDOM_ATTEMPTS_MAX = 100;

    // A new map of totalCols x totalRows playable cells inside an empty ring.
    // Each playable cell, row by row and left to right, takes a uniformly
    // random entry of typeList (the entry is removed from the list); entries
    // beyond the number of playable cells stay in the list. Every record is
    // placed at its cell's centre. When no pair is joinable on the finished
    // map it is shuffled once. The board attaches the tile views afterwards
    // (icon sprite by type, hidden when empty); the records hold no view yet.
    // A list shorter than the playable cells leaves the missing cells empty
    // (logged as an error).
    static TileMap BuildTileMap(int totalCols, int totalRows, std::vector<int>& typeList,
                                Utils::RandomSource& rng = Utils::RandomSource::Shared());

    // The connection from tileA to tileB as path points: one segment if
    // possible, else two (corner on A's row first), else three (the shortest
    // of the four probes, the earliest probe among equals); nullopt when
    // there is none. The types are not compared. One tile is never joined
    // with itself (nullopt).
    static std::optional<PathPoints> FindConnection(const TileMap& map, const BoardTile& tileA, const BoardTile& tileB);
    // The same connection as the cells it covers, tileA's cell first.
    static std::optional<PathCells> FindConnectionCells(const TileMap& map, const BoardTile& tileA,
                                                        const BoardTile& tileB);

    // One straight segment through empty cells, or nullopt.
    static std::optional<PathPoints> FindOneLineConnection(const TileMap& map, const BoardTile& tileA,
                                                           const BoardTile& tileB);
    // Two segments: the corner (A's row, B's column) first, then (B's row,
    // A's column); nullopt when the tiles share a row or a column.
    static std::optional<PathPoints> FindTwoLineConnection(const TileMap& map, const BoardTile& tileA,
                                                           const BoardTile& tileB);
    // Three segments: the four probes (horizontal first leftwards, then
    // rightwards, vertical first upwards, then downwards); the result with
    // the fewest points, the earliest probe among equals.
    static std::optional<PathPoints> FindThreeLineConnection(const TileMap& map, const BoardTile& tileA,
                                                             const BoardTile& tileB);
    // One probe: the three-segment path with the shortest first segment in
    // that direction. The first segment stops at the first occupied cell;
    // cells beyond it are never tried.
    static std::optional<PathPoints> FindThreeLinePath(const TileMap& map, const BoardTile& tileA,
                                                       const BoardTile& tileB, bool isHorizontalLineFirst,
                                                       bool isFirstLinePositiveDirection);

    // Two joinable tiles of equal type, or nullopt when no pair on the map is
    // joinable. The type examined first is random (one draw of [0, types));
    // then the types follow in collection order, wrapping round. Within a
    // type it is the first joinable pair in scan order: the earliest tile
    // that has a joinable partner, with its earliest such partner.
    static std::optional<TilePair> FindRandomPairTiles(const TileMap& map,
                                                       Utils::RandomSource& rng = Utils::RandomSource::Shared());

    static SameTileListCollection BuildSameTileListCollection(const TileMap& map);

    // Number of cells holding a tile.
    static int GetRemainingTilesCount(const TileMap& map);

    // Rearranges the tiles over the cells they occupy (the occupied cells do
    // not change, empty records stay where they are): each occupied cell in
    // scan order takes a uniformly random tile of those not yet placed, and
    // is placed at once at that cell's centre. This is repeated until some
    // pair is joinable, but never for ever: a layout can leave a joinable
    // arrangement very rare (one pair of equal tiles among many distinct
    // ones) or impossible (no two tiles of one type), and the frame thread
    // must not spin on it. So:
    //  - when no two tiles share a type, one arrangement is made and reported
    //    as not joinable (no arrangement can be);
    //  - otherwise at most maxRandomAttempts random arrangements are tried;
    //    if none has a joinable pair, the last one is kept and two tiles of
    //    one type are swapped onto two cells that can be joined. Joining
    //    depends only on which cells are empty, and any map with two tiles or
    //    more and an empty ring has two joinable cells (the topmost tile
    //    joins the leftmost or rightmost one round the outside, or two tiles
    //    share the outermost row or column), so this always succeeds.
    // The board then syncs every tile's view to its new place and plays the
    // shuffle pop on it.
    static ShuffleResult ShuffleTiles(TileMap& map, Utils::RandomSource& rng = Utils::RandomSource::Shared(),
                                      int maxRandomAttempts = SHUFFLE_RANDOM_ATTEMPTS_MAX);
};

}  // namespace Vandelorp::Board
