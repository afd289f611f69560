/*
 * Draws a line through the node's points and hit-tests it by distance to its segments, both in
 * local units.
 */
#include "engine/polyline_node.h"

#include <algorithm>

namespace Vandelorp::Engine {

PolylineNode::PolylineNode(std::string n) : SceneNode(std::move(n)) {}

void PolylineNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    const Color c = GetColor();
    context.DrawPolyline(world, points, width, {c.r, c.g, c.b, worldAlpha}, join, isClosed);
}

bool PolylineNode::HitTestLocal(Vec2 p) const {
    const size_t n = points.size();
    if (n == 0) return false;
    const float limit = width * 0.5f;
    // The closing segment exists only with three or more points.
    const size_t segments = isClosed && n > 2 ? n : n - 1;
    if (n == 1) return (p - points[0]).Length() <= limit;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const Vec2 ab = b - a;
        const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
        // Projects p onto the segment, clamped to its ends, so the ends are round. Coinciding
        // points give t = 0, a plain distance to a.
        const float t =
            lengthSquared > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f) : 0;
        if ((p - (a + ab * t)).Length() <= limit) return true;
    }
    return false;
}

}  // namespace Vandelorp::Engine
