/*
 * Draws a shape and tests hits against the same pivot-based local rectangle, so both follow size
 * and pivot together.
 */
#include "engine/shape_node.h"

#include "engine/render_context.h"

namespace Vandelorp::Engine {

ShapeNode::ShapeNode(std::string n, ShapeKind k, Vec2 s) : SceneNode(std::move(n)), kind(k), size(s) {}

void ShapeNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    const Color c = GetColor();
    // Opacity comes from worldAlpha alone; the colour's own alpha is not read here.
    const Color tint{c.r, c.g, c.b, worldAlpha};
    const Rect r = GetLocalRect();
    switch (kind) {
        case ShapeKind::Rectangle:
            context.FillRect(world, r, tint);
            break;
        case ShapeKind::RoundedRectangle:
            context.FillRoundedRect(world, r, cornerRadius, tint);
            break;
        case ShapeKind::Circle:
            context.FillEllipse(world, r, tint);
            break;
        case ShapeKind::Ring:
            context.DrawRing(world, r, ringThickness, tint);
            break;
    }
}

bool ShapeNode::HitTestLocal(Vec2 p) const {
    const Rect r = GetLocalRect();
    if (kind != ShapeKind::Circle && kind != ShapeKind::Ring) return r.Contains(p);
    // An empty ellipse is never hit, and this also prevents the divisions by zero below.
    if (r.w <= 0 || r.h <= 0) return false;
    // Scales the ellipse to a unit circle: in a centred 4 x 2 box, (1, 0.5) gives 0.25 + 0.25 and
    // hits, while the corner (2, 1) gives 2 and misses. A ring's hole counts as hit.
    const float dx = (p.x - (r.x + r.w * 0.5f)) / (r.w * 0.5f), dy = (p.y - (r.y + r.h * 0.5f)) / (r.h * 0.5f);
    return dx * dx + dy * dy <= 1.0f;
}

}  // namespace Vandelorp::Engine
