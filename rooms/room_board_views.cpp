/*
 * Gives a board of tile records its visible side: views are created, scaled to fit, dealt in and
 * destroyed again. The class keeps no state; records and views lead to each other, and the
 * container owns the views as its children. Destroy the views while the records still exist,
 * before the map is dropped.
 */
#include "rooms/room_board_views.h"

#include <algorithm>

#include "board/board_art.h"
#include "board/board_tile_view.h"
#include "core/constants.h"
#include "engine/scene_node.h"

namespace Vandelorp::GameScreen {

using namespace Board;
using Engine::SceneNode;
using Utils::Constants;

void RoomBoardViews::CreateTileViews(TileMap& map, SceneNode& container, Engine::TweenManager& tweens,
                                     const BoardArt& art, const std::vector<Engine::Sprite>& iconSprites,
                                     bool isLightSelectedColor) {
    const int spriteCount = static_cast<int>(iconSprites.size());
    for (TileRow& row : map) {
        for (auto& record : row) {
            auto* view = container.CreateChild<BoardTileView>(tweens, art);
            const int type = record->GetType();
            // Type 1 reads index 0. A type outside 1 to spriteCount gets an empty sprite instead
            // of an index outside the vector.
            const Engine::Sprite icon =
                type >= 1 && type <= spriteCount ? iconSprites[static_cast<std::size_t>(type - 1)] : Engine::Sprite{};
            view->Init(*record, icon, isLightSelectedColor);
        }
    }
}

float RoomBoardViews::ScaleToFitScreen(int totalCols, int totalRows, float maxWidth, float maxHeight,
                                       SceneNode& board) {
    // The last tile has no gap after it: 8 columns at a pitch of 1 and a gap of 0.1 would be 7.9
    // wide.
    const float width = static_cast<float>(totalCols) * Constants::TILE_PITCH - Constants::TILE_GAP;
    const float height = static_cast<float>(totalRows) * Constants::TILE_PITCH - Constants::TILE_GAP;
    float scale = 1.0f;
    if (width > 0 && height > 0) {
        const float sx = maxWidth > 0 ? maxWidth / width : 1.0f;
        const float sy = maxHeight > 0 ? maxHeight / height : 1.0f;
        // The smaller ratio satisfies both limits: 10 by 10 in a space of 8 by 5 gives 0.8 and
        // 0.5, so the scale is 0.5.
        if (sx < 1.0f || sy < 1.0f) scale = std::min(sx, sy);
    }
    board.SetLocalScale(scale);
    return scale;
}

void RoomBoardViews::PlayDealAnim(const TileMap& map) {
    const int rows = static_cast<int>(map.size());
    // The first row sets the number of columns, so no row may be shorter than it.
    const int cols = rows > 0 ? static_cast<int>(map.front().size()) : 0;
    for (int col = 0; col < cols; ++col) {
        int tilesBelow = 0;
        for (int row = rows - 1; row >= 0; --row) {
            const BoardTile* tile = map[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].get();
            if (!tile || tile->IsEmpty()) continue;
            // Empty places are skipped without being counted, so holes cause no pause. A tile in
            // column 2 with 3 tiles below it waits 5 * 0.035 = 0.175 s.
            if (BoardTileView* view = GetView(tile))
                view->PlayDealAnim(DEAL_DELAY_STEP * static_cast<float>(col + tilesBelow));
            ++tilesBelow;
        }
    }
}

BoardTile* RoomBoardViews::TileOfNode(SceneNode* node, const SceneNode& container) {
    auto* view = dynamic_cast<BoardTileView*>(node);
    // Only direct children of container count, so a view from another board yields null.
    if (!view || view->IsDestroyed() || view->GetParent() != &container) return nullptr;
    return view->GetTile();
}

void RoomBoardViews::DestroyTileViews(SceneNode& container) {
    for (const auto& child : container.GetChildren()) {
        // Detached first, so that a view still listed after Destroy no longer refers to a record
        // that is about to go.
        if (auto* view = dynamic_cast<BoardTileView*>(child.get())) view->DetachTile();
        child->Destroy();
    }
}

int RoomBoardViews::CountLiveChildren(const SceneNode& node) {
    int count = 0;
    // Destroyed nodes can still be in the list, so its size alone could be too high.
    for (const auto& child : node.GetChildren()) count += child->IsDestroyed() ? 0 : 1;
    return count;
}

BoardTileView* RoomBoardViews::GetView(const BoardTile* tile) {
    return tile ? tile->GetView() : nullptr;
}

}  // namespace Vandelorp::GameScreen
