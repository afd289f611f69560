// The board of the level being played: dealing it, the player's selections
// and the match routine, the slide after each match, special tiles and the
// rooms and dialogs they queue, hints, shuffles and the out-of-moves test,
// and everything drawn on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/board_art.h"
#include "board/board_collaborators.h"
#include "board/board_file.h"
#include "board/board_helper.h"
#include "board/board_tile.h"
#include "board/match_sequence.h"
#include "board/tile_map.h"
#include "core/constants.h"
#include "core/random_source.h"
#include "core/special_tiles.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class RoutineScheduler;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Board {

class BoardClock;
class BoardLine;
class BoardStar;
class BoardTileView;

// The scene node "Board" with its children "Tiles", "Line", "Stars" and
// "Custom". Everything runs on the frame thread; the routines and tweens it
// starts belong to the scheduler and tween manager it is given.
class Board : public Engine::SceneNode, private MatchHooks {
public:
    using PendingBoardActions = Utils::Constants::PendingBoardActions;

    static constexpr const char* NODE_NAME = "Board";
    // Seconds between the deal of neighbouring tiles (per column and per tile below).
    static constexpr float DEAL_DELAY_STEP = 0.035f;
    // The match routine's pause after a connection is found, before removal.
    static constexpr float MATCH_FOUND_WAIT = 0.1f;
    // Extra delay of each further star of a match.
    static constexpr float STAR_DELAY_STEP = 0.09f;
    // Seconds added by a matched clock pair, shared by its clocks.
    static constexpr float CLOCK_PAIR_SECONDS = 10.0f;
    // Explosions and fires are drawn this much in front of the tiles.
    static constexpr float EFFECT_DEPTH = -0.05f;
    // The idle nudge acts when this many seconds passed without a match.
    static constexpr int IDLE_NUDGE_SECONDS = 10;
    // The daily reward is offered at this second of a level, past this level.
    static constexpr int DAILY_REWARD_SECOND = 10;
    static constexpr int DAILY_REWARD_MIN_LEVEL_EXCLUSIVE = 7;
    // From these levels on the idle nudge offers the customize tip / stops shaking pairs.
    static constexpr int CUSTOMIZE_TIP_MIN_LEVEL = 5;
    static constexpr int NO_NUDGE_MIN_LEVEL = 6;

    Board(Engine::TweenManager& tweens, Engine::RoutineScheduler& scheduler, BoardArt art,
          Utils::RandomSource& rng = Utils::RandomSource::Shared());
    ~Board() override;

    // Tile views made ahead, a few a frame, for the next deal: as many as
    // the last board had, at most this many.
    static constexpr int MAX_SPARE_VIEWS = 256;
    static constexpr int SPARE_VIEWS_PER_FRAME = 6;
    // Makes spare tile views (see SPARE_VIEWS_PER_FRAME).
    void Update(float deltaSeconds) override;

    // --- Set-up ---
    // Stores the collaborators and the space the board may fill (world units).
    void Init(const BoardCollaborators& collaborators, float maxWidth, float maxHeight);
    // Builds and deals the board of a level. False (logged, nothing dealt)
    // before Init or when the icon set has no sprite.
    bool StartLevel(int levelNum, int totalCols, int totalRows, int iconTypeCount, int tileMoveDirection,
                    std::vector<Engine::Sprite> iconSetSpriteList);
    // Deals an exact layout (a designer's board file, a bug report, a
    // scripted board) instead of a random one: no special pairs are decided
    // and the schedule is not touched. False as StartLevel.
    bool StartLevelWithLayout(int levelNum, const BoardFile& layout, int tileMoveDirection,
                              std::vector<Engine::Sprite> iconSetSpriteList);
    // Stops the board's routines and animations, removes every tile, star,
    // line and effect, and resets the level state.
    void Clear();
    // Re-skins the tiles with another icon set; icon types the new set lacks
    // take icons that are not on the board, or else merge into ones that are.
    void ChangeIconSet(std::vector<Engine::Sprite> iconSetSpriteList);
    void SetTileSelectedColor(bool isLight);
    // Playable rows and columns, rows first ("10x5"); "0x0" without a map.
    std::string GetBoardSize() const;
    static bool CheckIfLevelHasSpecialTileIntro(int levelNum, int exceptionIntroLevel);

    // --- Selection and matching ---
    void OnTilePressed(Engine::SceneNode* tileTransform);
    void OnTileReleased(Engine::SceneNode* tileTransform);
    void OnTileClicked(Engine::SceneNode* tileTransform);
    // Deselects every selected tile, last selected first.
    void ClearSelectedTiles();
    // The match routine runs, a room or dialog opening is pending, a star is
    // in flight or an effect exists.
    bool CheckIfBusy() const;

    // --- Movement after a match ---
    float MoveTiles();
    float MoveTilesHorizontally(bool isLeft);
    float MoveTilesVertically(bool isUp);

    // --- Special tiles and pending actions ---
    std::vector<BoardClock*> OnClockTilesConnect(const PathPoints& pathPosList);
    float OnBombTilesConnect(BoardTile& tileA, BoardTile& tileB);
    // A random tile of the same type elsewhere on the board, not in the exceptions; null when none.
    BoardTile* FindPairTile(const BoardTile& tile, const std::vector<BoardTile*>& tileExceptionsList);
    float OnLightningOrFireTilesConnect(int tileType, BoardTile& tileA, BoardTile& tileB);
    void OnKeyTilesConnect(BoardPoint keyPos);
    void CreateExplosion(BoardPoint pos);
    void CreateFire(BoardPoint pos);
    void OnChestDashButtonClicked();
    void OnHideSurpriseUnlockDialog();
    void OnHideDailyRewardDialog();
    // The countdown's displayed second changed: the idle nudge and the
    // daily-reward trigger.
    void OnTimeTick();

    // --- Hint, shuffle and out of moves ---
    bool PerformHint();
    void ClearHintTiles();
    bool PerformShuffle(bool isIgnoreBusyCheck);
    bool CheckIfOutOfMoves();
    void OnOutOfMoves();

    // --- Visibility ---
    void HideAllElements(bool isExceptStars);
    void ShowAllElements();

    // --- State, for the game screen, the rooms and tests ---
    const TileMap& GetTileMap() const { return tileMap; }
    BoardTile* GetTile(int col, int row) const;
    const std::vector<BoardTile*>& GetSelectedTiles() const { return match.GetSelectedTiles(); }
    const std::vector<BoardTile*>& GetHintTiles() const { return match.GetHintTiles(); }
    const std::vector<PendingBoardActions>& GetPendingActions() const { return pendingActionsList; }
    bool IsCheckingSelectedTiles() const { return match.IsCheckingSelectedTiles(); }
    int GetLevelNum() const { return levelNum; }
    int GetTotalCols() const { return totalCols; }
    int GetTotalRows() const { return totalRows; }
    int GetIconTypeCount() const { return iconTypeCount; }
    int GetTileMoveDirection() const { return tileMoveDirection; }
    int GetTileRotatePhase() const { return tileRotatePhase; }
    int GetSecondsElapsedSinceNoConnection() const { return secondsElapsedSinceNoConnection; }
    int GetSecondsElapsedSinceStartLevel() const { return secondsElapsedSinceStartLevel; }
    float GetMaxWidth() const { return maxWidth; }
    float GetMaxHeight() const { return maxHeight; }
    const std::vector<Engine::Sprite>& GetIconSetSpriteList() const { return iconSetSpriteList; }
    Engine::SceneNode& GetTilesContainer() { return *tilesContainer; }
    BoardLine& GetLine() { return *line; }
    Engine::SceneNode& GetStarsContainer() { return *starsContainer; }
    Engine::SceneNode& GetCustomContainer() { return *customContainer; }
    // Stars in flight and effects alive (nodes not yet destroyed).
    int GetStarCount() const;
    int GetEffectCount() const;
    // The view of a tile record (null for records without one).
    static BoardTileView* GetView(const BoardTile* tile);

private:
    // The match sequence's hooks: sounds, the idle count, the special
    // tiles' effects, the rooms they queue, the slide and the completion test.
    void OnSelectionChanged() override;
    void OnMatchFound() override;
    void OnMatchNotFound() override;
    void OnPairRemoved(const MatchedPair& pair, std::vector<BoardPoint>& extraStarPositions) override;
    void OnLineDrawn(int pathLength) override;
    Engine::Vec2 GetStarTarget() override;
    void OnStarLanded(int tileType, bool isLastPathStar) override;
    float OnStarsSent(const MatchedPair& pair) override;
    float OnPairDone() override;
    void OnCheckEnded(bool isBoardChanged, float lastStarLanding) override;
    // The room a special pair opens once its last path star lands.
    static std::optional<PendingBoardActions> RoomActionOf(int tileType);

    Engine::Routine WaitAndPerformPendingAction(PendingBoardActions action);

    // Decides the special pairs of level L, postponing those that cannot be placed.
    void AddSpecialTiles(std::vector<int>& typeList, int cellCount);
    void ScaleToFitScreen();
    void PlayDealAnim();
    bool BeginLevel(int levelNum, int totalCols, int totalRows, int tileMoveDirection,
                    std::vector<Engine::Sprite>&& iconSetSpriteList);
    void ShowDealtMap();
    void CreateTileViews(bool isLightSelectedColor);
    bool IsLightSelectedColor() const;
    // Empties a tile removed by an effect: it earns a star, and leaves the selection.
    void RemoveTileByEffect(BoardTile& tile);
    void DeselectTile(BoardTile& tile);
    void AddPendingAction(PendingBoardActions action);
    void StartPendingAction(PendingBoardActions action);
    void QueueChestRoomIfNotQueued();
    void RemovePendingAction(PendingBoardActions action);
    bool IsPendingAction(PendingBoardActions action) const;
    void UpdateSecondsElapsedSinceNoConnection();
    void UpdateSecondsElapsedSinceStartLevel();
    BoardTile* TileOfNode(Engine::SceneNode* tileTransform) const;
    BoardPoint TilePos(const BoardTile& tile) const;
    static int CountLiveChildren(const Engine::SceneNode& node);

    Engine::TweenManager& tweens;
    Utils::RandomSource& rng;
    BoardArt art;
    std::optional<BoardCollaborators> refs;

    Engine::SceneNode* tilesContainer;
    // Views never used, made as the constructor makes them: a deal takes
    // them in place of making its views in its one frame.
    std::vector<std::unique_ptr<BoardTileView>> spareViews;
    int spareViewTarget = 0;
    BoardLine* line;
    Engine::SceneNode* starsContainer;
    Engine::SceneNode* customContainer;

    std::vector<Engine::Sprite> iconSetSpriteList;
    float maxWidth = 0;
    float maxHeight = 0;
    TileMap tileMap;
    std::vector<BoardPoint> extraStarsPosList;
    std::vector<PendingBoardActions> pendingActionsList;
    // The current pair's effect: the wait after its stars leave, and its clocks.
    float customWaitDuration = 0.0f;
    std::vector<BoardClock*> clockList;
    int levelNum = 0;
    int totalCols = 0;
    int totalRows = 0;
    int iconTypeCount = 0;
    int tileMoveDirection = 0;
    int tileRotatePhase = 1;
    int secondsElapsedSinceNoConnection = 0;
    int secondsElapsedSinceStartLevel = 0;

    // Selection, hint and the match routine; it starts its routine through
    // `routines`, declared after it.
    MatchSequence match;

    // Last, so that the routines stop before anything they use goes away.
    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::Board
