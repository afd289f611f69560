// The surprise room: a 6 x 9 bonus board of the surprise icon set with its
// own 60-star bar and four rewards (hints at 40 % and 60 %, shuffles at 80 %
// and 100 %), played without a countdown. The dash's hint and shuffle buttons
// work on its board. When the board is empty the rewards the bar reached fly
// to the dash, and the game returns to the interrupted level.
#pragma once

#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "rooms/room_context.h"

namespace Vandelorp::Engine {
class SpriteNode;
}
namespace Vandelorp::Board {
class IBoardCheers;
class IBoardTooltips;
}  // namespace Vandelorp::Board

namespace Vandelorp::GameScreen {

class IRoomDash;
class IRoomProgIndicator;
class SurpriseRoomBoard;

class SurpriseRoom : public Engine::SceneNode {
public:
    static constexpr const char* NODE_NAME = "SurpriseRoom";
    static constexpr int BOARD_COLS = 6;
    static constexpr int BOARD_ROWS = 9;
    static constexpr int MAX_STAR_COUNT = 60;
    // The room's rewards: type (1 hint, 2 shuffle) at a percentage of the bar.
    static constexpr int REWARDS[4][2] = {{1, 40}, {1, 60}, {2, 80}, {2, 100}};

    // The game screen's parts the room works with, besides the context.
    struct Parts {
        // Made by the game screen as a ProgIndicator of type SURPRISE_ROOM.
        IRoomProgIndicator* roomProgIndicator = nullptr;
        IRoomDash* dash = nullptr;
        Board::IBoardTooltips* tooltips = nullptr;
        Board::IBoardCheers* cheers = nullptr;
    };

    SurpriseRoom();
    ~SurpriseRoom() override;

    // headerElementsScaleValue: the game screen's header scale. False (logged)
    // when the context or the parts lack something.
    bool Init(const RoomContext& context, const Parts& parts, float headerElementsScaleValue);
    // Rewards placed, bar at 0, the board dealt, the music on.
    void Show();
    void Hide();
    void Clear();

    // --- Touches (the game screen's touch handling, screen state GAME_SURPRISE_ROOM) ---
    bool IsTouchable(const Engine::SceneNode& node) const;
    void OnElementPressed(Engine::SceneNode* node) { OnTilePressed(node); }
    void OnElementReleased(Engine::SceneNode* node) { OnTileReleased(node); }
    void OnElementClicked(Engine::SceneNode* node) { OnTileClicked(node); }
    void OnTilePressed(Engine::SceneNode* tileTransform);
    void OnTileReleased(Engine::SceneNode* tileTransform);
    void OnTileClicked(Engine::SceneNode* tileTransform);

    // The dash's shuffle and hint buttons in this room; true: spend one.
    bool PerformShuffle();
    bool PerformHint();

    // --- From the room's board ---
    void OnConnectionFound(int length);
    void OnBoardOutOfMoves();
    void OnBoardComplete();
    // Waits until the reward flights landed, then leaves.
    void ExitRoomWhenReady(float waitDuration);

    bool IsShown() const { return IsActive(); }
    SurpriseRoomBoard& GetRoomBoard() const { return *roomBoard; }
    IRoomProgIndicator& GetRoomProgIndicator() const { return *parts.roomProgIndicator; }

private:
    Engine::Routine ExitAfter(float waitDuration);
    void SetShown(bool isShown);

    RoomContext context;
    Parts parts;
    bool isInit = false;
    Engine::SpriteNode* background = nullptr;
    SurpriseRoomBoard* roomBoard = nullptr;

    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
