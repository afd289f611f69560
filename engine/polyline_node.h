// A node that draws a line of some width through points in its local units
// (the line that shows the path of a match).
#pragma once

#include <vector>

#include "engine/render_context.h"
#include "engine/scene_node.h"

namespace Vandelorp::Engine {

class PolylineNode : public SceneNode {
public:
    explicit PolylineNode(std::string name = "");

    void SetPoints(std::vector<Vec2> p) { points = std::move(p); }
    const std::vector<Vec2>& GetPoints() const { return points; }
    void SetWidth(float w) { width = w; }
    float GetWidth() const { return width; }
    void SetJoin(LineJoin j) { join = j; }
    LineJoin GetJoin() const { return join; }
    // Joins the last point back to the first.
    void SetClosed(bool isOn) { isClosed = isOn; }

    void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const override;
    // Within half the width of a segment.
    bool HitTestLocal(Vec2 localPoint) const override;

private:
    std::vector<Vec2> points;
    float width = 0.1f;
    LineJoin join = LineJoin::Round;
    bool isClosed = false;
};

}  // namespace Vandelorp::Engine
