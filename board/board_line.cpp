// The line that shows the path of a match.
#include "board/board_line.h"

#include <algorithm>

namespace Vandelorp::Board {

BoardLine::BoardLine() : Engine::PolylineNode(NODE_NAME) {
    SetColor(COLOR);
    SetJoin(Engine::LineJoin::Miter);
}

void BoardLine::Draw(const std::vector<BoardPoint>& posList, float scale) {
    std::vector<Engine::Vec2> points;
    points.reserve(posList.size());
    for (const BoardPoint& p : posList) points.push_back({p.x, p.y});
    SetPoints(std::move(points));
    // The polyline's width is in its own units, which the board's scale
    // already shrinks: divide it out so the drawn width is 0.4 x scale.
    const float worldScale = std::max(GetWorldScale().x, 1e-6f);
    SetWidth(WIDTH_PER_SCALE * scale / worldScale);
}

void BoardLine::Clear() {
    SetPoints({});
}

float BoardLine::GetWorldWidth() const {
    return GetWidth() * GetWorldScale().x;
}

}  // namespace Vandelorp::Board
