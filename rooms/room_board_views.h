// What the rooms' boards (surprise and tutorial) do with the board objects
// the way the main board does it: a tile view on every record, the board
// scaled into its space and the deal (the match itself is Board::MatchSequence).
#pragma once

#include <vector>

#include "board/board_tile.h"
#include "board/tile_map.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class SceneNode;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Board {
class BoardTileView;
struct BoardArt;
}  // namespace Vandelorp::Board

namespace Vandelorp::GameScreen {

class RoomBoardViews {
public:
    // The main board's deal: column by column from the left, each column
    // from the bottom up, this many seconds apart.
    static constexpr float DEAL_DELAY_STEP = 0.035f;

    // A view under container for every record of the map (icon k is
    // iconSprites[k - 1]; empty records get a hidden view).
    static void CreateTileViews(Board::TileMap& map, Engine::SceneNode& container, Engine::TweenManager& tweens,
                                const Board::BoardArt& art, const std::vector<Engine::Sprite>& iconSprites,
                                bool isLightSelectedColor);
    // The scale that fits totalCols x totalRows tiles into maxWidth x
    // maxHeight (never above 1; a limit of 0 limits nothing), set on board.
    static float ScaleToFitScreen(int totalCols, int totalRows, float maxWidth, float maxHeight,
                                  Engine::SceneNode& board);
    static void PlayDealAnim(const Board::TileMap& map);
    // The record of a tile view under container, or null.
    static Board::BoardTile* TileOfNode(Engine::SceneNode* node, const Engine::SceneNode& container);
    // Forgets every view's record and destroys the views (the map is about to go).
    static void DestroyTileViews(Engine::SceneNode& container);
    // Children not yet destroyed.
    static int CountLiveChildren(const Engine::SceneNode& node);
    static Board::BoardTileView* GetView(const Board::BoardTile* tile);
};

}  // namespace Vandelorp::GameScreen
