// The surprise room's bonus board: 6 x 9 tiles of the surprise icon set,
// matched by the main board's rule, with no special tiles, no sliding and no
// countdown. Its match routine differs from the main board's: the line stays
// 0.3 s, stars leave 0.1 s apart, each is one star on the room's bar, and the
// board is complete only once the last star has landed.
#pragma once

#include <optional>
#include <vector>

#include "board/board_art.h"
#include "board/board_tile.h"
#include "board/match_sequence.h"
#include "board/tile_map.h"
#include "core/random_source.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class TweenManager;
class RoutineScheduler;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Board {
class BoardLine;
}
namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::GameScreen {

class IRoomProgIndicator;
class SurpriseRoom;

class SurpriseRoomBoard : public Engine::SceneNode, private Board::MatchHooks {
public:
    static constexpr const char* NODE_NAME = "RoomBoard";
    static constexpr float MATCH_FOUND_WAIT = 0.1f;
    // How long the line of a match shows (the main board's is 0.2 s).
    static constexpr float LINE_WAIT = 0.3f;
    // Extra delay of each further star of a match (the main board's is 0.09 s).
    static constexpr float STAR_DELAY_STEP = 0.1f;

    SurpriseRoomBoard(Engine::TweenManager& tweens, Engine::RoutineScheduler& scheduler, Board::BoardArt art,
                      Utils::RandomSource& rng = Utils::RandomSource::Shared());
    ~SurpriseRoomBoard() override;

    void Init(SurpriseRoom& surpriseRoom, IRoomProgIndicator& roomProgIndicator, Device::AudioManager& audioManager,
              Device::VibrationManager& vibrationManager, float maxWidth, float maxHeight,
              std::vector<Engine::Sprite> iconSetSpritesList);
    // Deals totalCols x totalRows tiles: the icons of the set in a shuffled
    // order, each twice, starting over when the set runs out. False (logged,
    // nothing dealt) when the set has no sprite.
    bool StartLevel(int totalCols, int totalRows);
    void Clear();

    void OnTilePressed(Engine::SceneNode* tileTransform);
    void OnTileReleased(Engine::SceneNode* tileTransform);
    void OnTileClicked(Engine::SceneNode* tileTransform);
    void ClearSelectedTiles();
    void ClearHintTiles();
    // Refused (false) while a check runs or a hint shows, or when no pair is joinable.
    bool PerformHint();
    // Refused (false) while a check runs unless isIgnoreBusyCheck, or when the tiles cannot be shuffled.
    bool PerformShuffle(bool isIgnoreBusyCheck);

    // The tile views are named "BoardTile" under this node.
    bool IsTile(const Engine::SceneNode& node) const;
    const Board::TileMap& GetTileMap() const { return tileMap; }
    Board::BoardTile* GetTile(int col, int row) const;
    const std::vector<Board::BoardTile*>& GetSelectedTiles() const { return match.GetSelectedTiles(); }
    const std::vector<Board::BoardTile*>& GetHintTiles() const { return match.GetHintTiles(); }
    bool IsCheckingSelectedTiles() const { return match.IsCheckingSelectedTiles(); }
    int GetStarCount() const;
    Board::BoardLine& GetLine() const { return *line; }
    Engine::SceneNode& GetTilesContainer() const { return *tilesContainer; }

private:
    // The match sequence's hooks: sounds, stars on the room's bar, the cheers,
    // and the completion that waits for the last star.
    void OnSelectionChanged() override;
    void OnMatchFound() override;
    void OnMatchNotFound() override;
    void OnLineDrawn(int pathLength) override;
    Engine::Vec2 GetStarTarget() override;
    void OnStarLanded(int tileType, bool isLastPathStar) override;
    void OnCheckEnded(bool isBoardChanged, float lastStarLanding) override;
    Engine::Routine CompleteAfter(float seconds);

    Engine::TweenManager& tweens;
    Utils::RandomSource& rng;
    Board::BoardArt art;
    SurpriseRoom* surpriseRoom = nullptr;
    IRoomProgIndicator* roomProgIndicator = nullptr;
    Device::AudioManager* audioManager = nullptr;
    Device::VibrationManager* vibrationManager = nullptr;

    Engine::SceneNode* tilesContainer;
    Board::BoardLine* line;
    Engine::SceneNode* starsContainer;

    float maxWidth = 0;
    float maxHeight = 0;
    std::vector<Engine::Sprite> iconSetSpritesList;
    Board::TileMap tileMap;
    // Selection, hint and the match routine; it starts its routine through
    // `routines`, declared after it.
    Board::MatchSequence match;

    // Last, so that the routines stop before anything they use goes away.
    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
