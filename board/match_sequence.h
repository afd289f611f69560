// The player's move as every board plays it (the level board and the rooms'
// boards): tapping tiles to select them, testing the selected pair, and for a
// joined pair the removal: the pair emptied, a star on every point of the
// path, the connection line, the stars' flight to the bar; a refused pair
// shakes and is deselected. Also the hint highlight and the shuffle. What
// differs from board to board (sounds, special tiles, the slide, what a
// landing star counts on, the rooms' scripts) goes through MatchHooks.
#pragma once

#include <optional>
#include <vector>

#include "board/board_tile.h"
#include "board/tile_map.h"
#include "core/random_source.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace Vandelorp::Engine {
class RoutineOwner;
class SceneNode;
class TweenManager;
class Sprite;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Board {

class BoardLine;
class BoardStar;
class BoardTileView;

// A pair the routine has joined, for the hooks that run while it is removed.
struct MatchedPair {
    BoardTile* tileA = nullptr;
    BoardTile* tileB = nullptr;
    // The pair's type, read before the tiles were emptied.
    int tileType = 0;
    PathPoints path;
};

// What a board does its own way during the match sequence. Every hook has a
// default that does nothing, so a board overrides only what it needs.
class MatchHooks {
public:
    virtual ~MatchHooks() = default;
    // A tile was selected or deselected by a tap (the click sound, a vibration).
    virtual void OnSelectionChanged() {}
    // The routine starts on a newly selected pair.
    virtual void OnCheckStarted() {}
    // The selected pair joins (before the short pause that keeps it selected).
    virtual void OnMatchFound() {}
    // A tile of a refused pair, deselected, just before it shakes.
    virtual void OnTileRefused(BoardTileView& /*view*/) {}
    // The refused pair is deselected and shaken.
    virtual void OnMatchNotFound() {}
    // The pair has been emptied and left the selection; the hook may run the
    // pair's effect and name further points that earn a star (each after the
    // path's stars, in order).
    virtual void OnPairRemoved(const MatchedPair& /*pair*/, std::vector<BoardPoint>& /*extraStarPositions*/) {}
    // The line is drawn through the path (its number of points).
    virtual void OnLineDrawn(int /*pathLength*/) {}
    // Where the stars fly.
    virtual Engine::Vec2 GetStarTarget() = 0;
    // A star of the pair landed; isLastPathStar for the star of the path's last point.
    virtual void OnStarLanded(int /*tileType*/, bool /*isLastPathStar*/) {}
    // The stars are on their way: seconds the routine then waits (an effect's time).
    virtual float OnStarsSent(const MatchedPair& /*pair*/) { return 0.0f; }
    // Last step for the pair: seconds the routine then waits (the tiles' slide).
    virtual float OnPairDone() { return 0.0f; }
    // The routine ends (fewer than two tiles selected). isBoardChanged: a pair
    // was removed during it; lastStarLanding: seconds from the last pair's
    // flight start to its last star's landing.
    virtual void OnCheckEnded(bool /*isBoardChanged*/, float /*lastStarLanding*/) {}
};

class MatchSequence {
public:
    struct Timing {
        // The pause after a connection is found, with the pair still selected.
        float matchFoundWait = 0.1f;
        // How long the connection line shows before the stars fly.
        float lineWait = 0.2f;
        // Extra start delay of each further path star.
        float starDelayStep = 0.09f;
        // Taps are ignored while a pair is being checked, so a run handles
        // exactly one pair (the tutorial's script relies on it).
        bool isOnePairPerRun = false;
    };

    MatchSequence(Engine::TweenManager& tweens, Engine::RoutineOwner& routines, MatchHooks& hooks, Timing timing);

    // The board's parts the sequence works on; before the first tap.
    void Attach(Engine::SceneNode& board, TileMap& tileMap, Engine::SceneNode& starsContainer, BoardLine& line,
                const Engine::Sprite& starSprite);

    // Toggles a tile's selection (a third tile while two are selected is
    // ignored) and starts the match routine when two are selected and none
    // runs; its first part runs inside this call.
    void OnTileClicked(BoardTile& tile);
    // Deselects every selected tile, last selected first.
    void ClearSelectedTiles();
    // Removes the highlight from the hint tiles, last first.
    void ClearHintTiles();
    // Takes a tile out of the selection (its frame hidden); false when it was not selected.
    bool Deselect(BoardTile& tile);
    // Takes a tile out of the hint list (its highlight stays: the tile is being emptied).
    void ForgetHint(const BoardTile& tile);
    // Highlights a joinable pair: refused (false) while the routine runs, while
    // a hint shows, or when no pair is joinable. Deselects every tile.
    bool PerformHint(Utils::RandomSource& rng);
    // Deselects, clears the hint and rearranges the tiles (views follow); false
    // when the map has no tile. The caller decides whether the routine may run.
    bool Shuffle(Utils::RandomSource& rng);
    // Forgets the selection, the hint and the routine's flag (the board is cleared).
    void Reset();

    const std::vector<BoardTile*>& GetSelectedTiles() const { return selectedTilesList; }
    const std::vector<BoardTile*>& GetHintTiles() const { return hintTilesList; }
    bool IsCheckingSelectedTiles() const { return isCheckingSelectedTiles; }

    // The line's corners: the first point, every point after which the path
    // turns, and the last point.
    static std::vector<BoardPoint> CollectCorners(const PathPoints& path);

private:
    Engine::Routine CheckIfSelectedTilesConnected();
    BoardStar* CreateStar(BoardPoint pos);

    Engine::TweenManager& tweens;
    Engine::RoutineOwner& routines;
    MatchHooks& hooks;
    Timing timing;

    Engine::SceneNode* board = nullptr;
    TileMap* tileMap = nullptr;
    Engine::SceneNode* starsContainer = nullptr;
    BoardLine* line = nullptr;
    const Engine::Sprite* starSprite = nullptr;

    std::vector<BoardTile*> selectedTilesList;
    std::vector<BoardTile*> hintTilesList;
    bool isCheckingSelectedTiles = false;
};

}  // namespace Vandelorp::Board
