/*
 * Draws a button as stacked rounded rectangles: a shadow or border ring, a dark base, the face and
 * a gloss. Nothing is cached, so a change of colour, depth, border or pressed state shows at the
 * next Draw. The depth is taken out of the button's height, which keeps base and raised face
 * within the node's own rectangle.
 */
#include "dialogs/dialog_button.h"

#include <algorithm>

#include "engine/render_context.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

namespace {
// Shades the colour only; the alpha is given apart so that the button's layers can fade together.
Color Scaled(Color c, float k, float alpha) {
    return {c.r * k, c.g * k, c.b * k, alpha};
}
}  // namespace

DialogButton::DialogButton(std::string name, Vec2 size, Color faceColor, float cornerRadius)
    : ButtonNode(std::move(name)), radius(cornerRadius), depth(std::max(6.0f, size.y * 0.09f)) {
    SetSize(size);
    SetColor(faceColor);
    ButtonTints tints;
    tints.pressed = Color::FromBytes(228, 228, 228);
    tints.disabled = Color::FromBytes(178, 178, 178, 235);
    SetTints(tints);
}

Rect DialogButton::GetDrawnRect() const {
    const Rect r = GetLocalRect();
    if (borderWidth > 0) return {r.x - borderWidth, r.y - borderWidth, r.w + 2 * borderWidth, r.h + 2 * borderWidth};
    return {r.x, r.y - SHADOW_DROP, r.w, r.h + SHADOW_DROP};
}

void DialogButton::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    const Rect r = GetLocalRect();
    const Color state = GetStateTint();
    const Color c = GetColor();
    const Color face{c.r * state.r, c.g * state.g, c.b * state.b, 1};
    const float alpha = worldAlpha * state.a;
    // Capped at half the face's height: a radius of 48 on a button 100 high with depth 9 becomes
    // 45.5.
    const float rad = std::min(radius, (r.h - depth) * 0.5f);
    if (borderWidth > 0) {
        const Rect b{r.x - borderWidth, r.y - borderWidth, r.w + 2 * borderWidth, r.h + 2 * borderWidth};
        // Adding the border width to the radius keeps the ring equally wide round the corners.
        context.FillRoundedRect(world, b, rad + borderWidth, {borderColor.r, borderColor.g, borderColor.b, alpha});
    } else {
        // A soft shadow under the base.
        context.FillRoundedRect(world, {r.x + 6, r.y - SHADOW_DROP, r.w - 12, r.h - depth}, rad,
                                {0.05f, 0.08f, 0.2f, 0.16f * alpha});
    }
    context.FillRoundedRect(world, {r.x, r.y, r.w, r.h - depth}, rad, Scaled(face, 0.68f, alpha));
    // With height 100 and depth 9 the base spans 0 to 91 and the face 9 to 100. Pressed, the lift
    // falls to 3.15, so a thin edge of the base remains visible.
    const float lift = IsPressed() ? depth * 0.35f : depth;
    const Rect f{r.x, r.y + lift, r.w, r.h - depth};
    context.FillRoundedRect(world, f, rad, Scaled(face, 1.0f, alpha));
    // The gloss over the upper half of the face.
    const float inset = std::min(rad * 0.6f, f.w * 0.1f) + 4;
    const Rect g{f.x + inset, f.y + f.h * 0.52f, f.w - 2 * inset, f.h * 0.38f};
    context.FillRoundedRect(world, g, std::min(rad, g.h * 0.5f), {1, 1, 1, 0.2f * alpha});
}

}  // namespace Vandelorp::DialogsScreen
