// A dialog button drawn as a raised, rounded face over a darker base with a
// soft gloss and shadow; held down it sinks onto its base, and while it is
// not interactable it takes the disabled tint. Its label and icon are children.
#pragma once

#include "engine/button_node.h"

namespace Vandelorp::DialogsScreen {

class DialogButton : public Engine::ButtonNode {
public:
    DialogButton(std::string name, Engine::Vec2 size, Engine::Color faceColor, float cornerRadius);

    // The face's colour (the node's colour); the base is a darker shade of it.
    void SetFaceColor(Engine::Color color) { SetColor(color); }
    // How far the face stands above its base, in canvas units.
    void SetDepth(float units) { depth = units; }
    float GetDepth() const { return depth; }
    // A ring of this colour round the whole button (width 0: none).
    void SetBorder(float width, Engine::Color color) { borderWidth = width, borderColor = color; }
    // Where a label or icon sits on the face's centre (local units).
    Engine::Vec2 GetFaceCenter() const { return {0, depth * 0.5f}; }
    // Everything the button draws (local units): its base, face and the soft
    // shadow SHADOW_DROP under it, or the ring round a bordered one. What is
    // laid out next to a button keeps out of this.
    Engine::Rect GetDrawnRect() const;
    static constexpr float SHADOW_DROP = 10;

    void Draw(Engine::RenderContext& context, const Engine::Transform2D& world, float worldAlpha) const override;

private:
    float radius;
    float depth;
    float borderWidth = 0;
    Engine::Color borderColor = Engine::Color::White();
};

}  // namespace Vandelorp::DialogsScreen
