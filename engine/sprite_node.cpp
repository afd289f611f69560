/*
 * Works out where a sprite lies in its node and picks how to draw it: sliced, from a copy baked at
 * screen size, or plainly scaled. Sizes flow from GetSize to GetLocalRect to PictureRect, and only
 * the last one applies the aspect ratio.
 */
#include "engine/sprite_node.h"

#include <cmath>

#include "engine/render_context.h"

namespace Vandelorp::Engine {

SpriteNode::SpriteNode(std::string n, Sprite s) : SceneNode(std::move(n)), sprite(std::move(s)) {}

Vec2 SpriteNode::GetSize() const {
    // One non-zero component is enough, so (3, 0) means zero height and not the sprite's own size.
    if (size.x != 0 || size.y != 0) return size;
    return {sprite.GetWidth() / pixelsPerUnit, sprite.GetHeight() / pixelsPerUnit};
}

Rect SpriteNode::GetLocalRect() const {
    const Vec2 s = GetSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect SpriteNode::PictureRect() const {
    Rect r = GetLocalRect();
    if (!isPreserveAspect || !sprite.IsValid() || r.w <= 0 || r.h <= 0) return r;
    const float aspect = static_cast<float>(sprite.GetWidth()) / static_cast<float>(sprite.GetHeight());
    // A square sprite in a centred 4 x 2 box has aspect 1 against 2, so it is drawn 2 wide and
    // moved 1 to the right.
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    const float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void SpriteNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    if (!sprite.IsValid()) return;
    const Color c = GetColor(), state = GetStateTint();
    const Color tint{c.r * state.r, c.g * state.g, c.b * state.b, worldAlpha * state.a};
    if (tint.a <= 0) return;
    const Rect r = PictureRect();
    if (drawMode == SpriteDrawMode::Sliced && !sprite.GetBorder().IsEmpty()) {
        context.DrawSlicedSprite(world, sprite, r, borderScale > 0 ? borderScale : 1.0f / pixelsPerUnit, tint);
        return;
    }
    if (isBakeToDrawnSize) {
        const Transform2D m = context.ToScreen(world);
        // Baking needs an upright picture, so the off-diagonal terms must be tiny beside the
        // scales; a quarter turn fails too.
        if (std::fabs(m.b) < 1e-4f * std::fabs(m.a) && std::fabs(m.c) < 1e-4f * std::fabs(m.d)) {
            // fabs drops mirroring, leaving the size in whole pixels: 2 units at scale 37.3 give
            // 75.
            const int w = static_cast<int>(std::lround(std::fabs(r.w * m.a)));
            const int h = static_cast<int>(std::lround(std::fabs(r.h * m.d)));
            if (w > 0 && h > 0 && (w != sprite.GetWidth() || h != sprite.GetHeight())) {
                const Sprite baked = sprite.PreSized(w, h);
                if (baked.IsValid()) {
                    context.DrawSprite(world, baked, r, tint, isFlipX, isFlipY);
                    return;
                }
            }
        }
    }
    // Also reached when baking is impossible or the sprite already has the drawn size.
    context.DrawSprite(world, sprite, r, tint, isFlipX, isFlipY);
}

bool SpriteNode::HitTestLocal(Vec2 p) const {
    // Tests the full rectangle, including the empty margins that a preserved aspect ratio leaves.
    return GetLocalRect().Contains(p);
}

}  // namespace Vandelorp::Engine
