/*
 * Maps layer rects into a node's parent or local units, cuts bands from them at a height, and
 * computes covering sizes.
 */
#include "engine/view_fit.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine::ViewFit {

Rect InParentOf(const SceneNode& node, Rect r) {
    const SceneNode* parent = node.GetParent();
    if (!parent) return r;
    const Transform2D inv = parent->GetWorldTransform().Inverse();
    const Vec2 a = inv.Apply({r.x, r.y}), b = inv.Apply({r.x + r.w, r.y + r.h});
    // A mirrored parent swaps the corners; min and abs keep the size non-negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect Above(Rect r, float y) {
    const float top = r.y + r.h;
    // A y over the top edge gives a band of zero height.
    const float bottom = std::min(y, top);
    return {r.x, bottom, r.w, top - bottom};
}

Rect Below(Rect r, float y) {
    const float top = std::max(y, r.y);
    return {r.x, r.y, r.w, top - r.y};
}

Vec2 CoverSize(Vec2 size, float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) return size;
    // Size 100 x 50 with aspect 1 gives h = 100, so the result is 100 x 100.
    const float h = std::max(size.y, size.x * aspect);
    return {h / aspect, h};
}

void HitAreaOver(SceneNode& node, Rect layerRect) {
    const Rect r = InParentOf(node, layerRect);
    const Vec3 p = node.GetLocalPosition();
    const Vec2 s = node.GetLocalScale();
    // A zero scale counts as 1 to avoid dividing by zero.
    const float sx = s.x != 0 ? s.x : 1, sy = s.y != 0 ? s.y : 1;
    node.SetHitArea({(r.x - p.x) / sx, (r.y - p.y) / sy, r.w / sx, r.h / sy});
}

}  // namespace Vandelorp::Engine::ViewFit
