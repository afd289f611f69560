#include "dialogs/bar_fill_node.h"

#include <algorithm>

#include "engine/render_context.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

BarFillNode::BarFillNode(std::string name, float width, float h, Color color)
    : SceneNode(std::move(name)), fullWidth(width), height(h) {
    SetColor(color);
}

void BarFillNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    const float sx = GetLocalScale().x;
    if (sx <= 0.0005f) return;
    // Undo the node's own x scale: the strip is drawn at its length instead
    // of being squeezed, so its ends stay round.
    const Transform2D unscaled = world * Transform2D{1 / sx, 0, 0, 1, 0, 0};
    const float w = fullWidth * std::min(sx, 1.0f);
    const Color c = GetColor();
    context.FillRoundedRect(unscaled, {0, -height / 2, w, height}, std::min(height, w) / 2,
                            {c.r, c.g, c.b, worldAlpha});
    if (glossAlpha > 0 && w > height) {
        const float gh = height * 0.28f;
        context.FillRoundedRect(unscaled, {height * 0.3f, height * 0.12f, w - height * 0.6f, gh}, gh / 2,
                                {1, 1, 1, glossAlpha * worldAlpha});
    }
}

}  // namespace Vandelorp::DialogsScreen
