/*
 * Draws a flat band with a thin edge strip hanging directly below it; SetBandSize sizes both.
 */
#include "game_screen/header_cover.h"

#include "engine/shape_node.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

namespace {
constexpr float EDGE_HEIGHT = 0.08f;
}

HeaderCover::HeaderCover() : SceneNode(NODE_NAME) {
    band = CreateChild<ShapeNode>("Band", ShapeKind::Rectangle, Vec2{1, 1});
    band->SetColor(BAND_COLOR);
    edge = CreateChild<ShapeNode>("Edge", ShapeKind::Rectangle, Vec2{1, EDGE_HEIGHT});
    edge->SetColor(Color::FromBytes(10, 30, 60, 40));
}

void HeaderCover::SetBandSize(Vec2 size) {
    band->SetSize(size);
    edge->SetSize({size.x, EDGE_HEIGHT});
    // The strip's centre lies half its height below the band's lower side: for height 2, at -1 -
    // 0.04 = -1.04.
    edge->SetLocalPosition(Vec2{0, -size.y * 0.5f - EDGE_HEIGHT * 0.5f});
}

}  // namespace Vandelorp::GameScreen
