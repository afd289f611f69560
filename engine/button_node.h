// A UI button: an image that is hit by touches while interactable, tinted
// for its normal, pressed and disabled states, with a click handler. A
// disabled button is greyed and lets touches through to what lies below.
// Pressing and clicking are driven by the game's touch handling.
#pragma once

#include <functional>

#include "engine/image_node.h"

namespace Vandelorp::Engine {

struct ButtonTints {
    Color normal = Color::White();
    Color pressed = Color::FromBytes(200, 200, 200);
    Color disabled = Color::FromBytes(200, 200, 200, 128);
};

class ButtonNode : public ImageNode {
public:
    explicit ButtonNode(std::string name = "", Sprite sprite = {});

    void SetInteractable(bool isOn);
    bool IsInteractable() const { return isInteractable; }
    // Set by the touch handling while a finger that went down on the button is on it.
    void SetPressed(bool isOn) { isPressed = isOn; }
    bool IsPressed() const { return isPressed; }
    void SetTints(ButtonTints t) { tints = t; }
    const ButtonTints& GetTints() const { return tints; }

    void SetOnClick(std::function<void()> handler) { onClick = std::move(handler); }
    // Runs the click handler if the button is interactable and active in the
    // scene; returns whether it ran.
    bool Click();

    // Without a sprite the button is drawn as a rounded rectangle of its
    // size in its colour (radius in node units), until art exists.
    void SetCornerRadius(float radius) { cornerRadius = radius; }

    void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const override;
    bool HitTestLocal(Vec2 localPoint) const override;

protected:
    Color GetStateTint() const override;

private:
    bool isInteractable = true;
    bool isPressed = false;
    ButtonTints tints;
    float cornerRadius = 0;
    std::function<void()> onClick;
};

}  // namespace Vandelorp::Engine
