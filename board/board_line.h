// The line that shows the path of a match, drawn through its corner points.
#pragma once

#include <vector>

#include "board/tile_map.h"
#include "engine/polyline_node.h"

namespace Vandelorp::Board {

class BoardLine : public Engine::PolylineNode {
public:
    static constexpr const char* NODE_NAME = "Line";
    // Width on screen, in world units, per unit of the board's scale.
    static constexpr float WIDTH_PER_SCALE = 0.4f;
    static constexpr Engine::Color COLOR = Engine::Color::FromBytes(255, 196, 0);

    BoardLine();

    using Engine::PolylineNode::Draw;  // the scene's drawing, beside the line's own

    // Sets the points (board units) and a drawn width of 0.4 x scale world units.
    void Draw(const std::vector<BoardPoint>& posList, float scale);
    void Clear();
    int GetPositionCount() const { return static_cast<int>(GetPoints().size()); }
    // The width as drawn on screen, in world units.
    float GetWorldWidth() const;
};

}  // namespace Vandelorp::Board
