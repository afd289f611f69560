/*
 * Chooses the button's look from its state and guards its click handler, while hit testing and
 * sprite drawing are left to the base classes.
 */
#include "engine/button_node.h"

#include "engine/render_context.h"

namespace Vandelorp::Engine {

ButtonNode::ButtonNode(std::string n, Sprite s) : ImageNode(std::move(n), std::move(s)) {
    SetHittable(true);
}

// Clears the pressed state too, so a button disabled under a finger does not look pressed when
// enabled again.
void ButtonNode::SetInteractable(bool isOn) {
    isInteractable = isOn;
    if (!isOn) isPressed = false;
}

bool ButtonNode::Click() {
    if (!isInteractable || !IsActiveInHierarchy() || !onClick) return false;
    // The handler may replace itself (or destroy the button's owner's state):
    // call a copy.
    auto handler = onClick;
    handler();
    // No member is read after the handler, which may have destroyed this button.
    return true;
}

void ButtonNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    if (GetSprite().IsValid()) {
        ImageNode::Draw(context, world, worldAlpha);
        return;
    }
    const Color c = GetColor(), state = GetStateTint();
    context.FillRoundedRect(world, GetLocalRect(), cornerRadius,
                            {c.r * state.r, c.g * state.g, c.b * state.b, worldAlpha * state.a});
}

// A disabled button reports no hit, whatever the point.
bool ButtonNode::HitTestLocal(Vec2 p) const {
    return isInteractable && SpriteNode::HitTestLocal(p);
}

// Disabled wins over pressed.
Color ButtonNode::GetStateTint() const {
    if (!isInteractable) return tints.disabled;
    return isPressed ? tints.pressed : tints.normal;
}

}  // namespace Vandelorp::Engine
