// The tutorial's fixed 4 x 4 board. It is matched by the main board's rule;
// its match routine sends every star to the room's bar (which does not move)
// and tells the script when a pair was joined; a pair that cannot be joined
// is deselected, loses its highlight and shakes. Two red lines show why the
// pairs of the failing lessons cannot be joined.
#pragma once

#include <array>
#include <vector>

#include "board/board_art.h"
#include "board/board_tile.h"
#include "board/match_sequence.h"
#include "board/tile_map.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class PolylineNode;
class RoutineScheduler;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Board {
class BoardLine;
class BoardTileView;
}  // namespace Vandelorp::Board
namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::GameScreen {

class IRoomProgIndicator;
class TutorialRoom;
struct RoomArt;

class TutorialRoomBoard : public Engine::SceneNode, private Board::MatchHooks {
public:
    static constexpr const char* NODE_NAME = "RoomBoard";
    static constexpr int SIZE = 4;
    // The tile codes, row by row from the top (rows and columns 1..4).
    static constexpr int TILE_CODES[SIZE][SIZE] = {{5, 3, 6, 4}, {3, 1, 2, 7}, {2, 1, 7, 4}, {8, 8, 6, 5}};
    static constexpr float MATCH_FOUND_WAIT = 0.1f;
    static constexpr float LINE_WAIT = 0.2f;
    static constexpr float STAR_DELAY_STEP = 0.09f;
    static constexpr float RED_LINE_WIDTH = 0.42f;
    static constexpr Engine::Color RED_LINE_COLOR = Engine::Color::FromBytes(229, 57, 53, 235);

    TutorialRoomBoard(Engine::TweenManager& tweens, Engine::RoutineScheduler& scheduler, Board::BoardArt boardArt,
                      const RoomArt& art);
    ~TutorialRoomBoard() override;

    void Init(TutorialRoom& tutorialRoom, IRoomProgIndicator& progIndicator, Device::AudioManager& audioManager,
              Device::VibrationManager& vibrationManager, float maxWidth, float maxHeight);
    // Builds the fixed board (no deal) and fits it into its space.
    void StartTutorial(bool isLightSelectedColor);
    void Clear();

    void OnTilePressed(Engine::SceneNode* tileTransform);
    void OnTileReleased(Engine::SceneNode* tileTransform);
    // The main board's selection rule; with two tiles selected the match
    // routine starts, its first part inside this call.
    void OnTileClicked(Engine::SceneNode* tileTransform);

    // row and col are map coordinates (1..4 on the board, 0 and 5 the ring).
    Board::BoardTileView* GetTileTransform(int row, int col) const;
    void SetTileAsTutStep(int row, int col);
    void SetAllTilesAsOpaque(bool isOpaque);
    // 1 = "RedLineOne", 2 = "RedLineTwo".
    void SetRedLineVisible(int lineNum, bool isVisible);
    bool IsRedLineVisible(int lineNum) const;
    int GetSelectedTilesListCount() const { return static_cast<int>(match.GetSelectedTiles().size()); }
    // A check runs or stars are still flying.
    bool CheckIfBusy() const;

    bool IsTile(const Engine::SceneNode& node) const;
    bool IsCheckingSelectedTiles() const { return match.IsCheckingSelectedTiles(); }
    const Board::TileMap& GetTileMap() const { return tileMap; }
    int GetStarCount() const;
    Board::BoardLine& GetLine() const { return *line; }

private:
    // The match sequence's hooks: sounds, the lesson highlights, the stars
    // (the room's bar does not move) and the script's next step.
    void OnSelectionChanged() override;
    void OnCheckStarted() override;
    void OnMatchFound() override;
    void OnTileRefused(Board::BoardTileView& view) override;
    void OnMatchNotFound() override;
    Engine::Vec2 GetStarTarget() override;
    void OnStarLanded(int tileType, bool isLastPathStar) override;
    float OnStarsSent(const Board::MatchedPair& pair) override;
    Engine::Routine CompleteWhenStarsLanded();
    Engine::PolylineNode* AddRedLine(const char* name, const std::vector<Board::CellPos>& cells, Board::CellPos cross);

    Engine::TweenManager& tweens;
    Board::BoardArt boardArt;
    const RoomArt& art;
    TutorialRoom* tutorialRoom = nullptr;
    IRoomProgIndicator* progIndicator = nullptr;
    Device::AudioManager* audioManager = nullptr;
    Device::VibrationManager* vibrationManager = nullptr;
    std::vector<Engine::Sprite> iconSetSpriteList;

    std::array<Engine::SceneNode*, 2> redLines{};
    Engine::SceneNode* tilesContainer;
    Board::BoardLine* line;
    Engine::SceneNode* starsContainer;

    float maxWidth = 0;
    float maxHeight = 0;
    float tileXPosOffset = 0;
    float tileYPosOffset = 0;
    Board::TileMap tileMap;
    // Selection and the match routine, one pair a run (taps are ignored while
    // a pair is checked); it starts its routine through `routines`, declared after it.
    Board::MatchSequence match;

    // Last, so that the routines stop before anything they use goes away.
    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
