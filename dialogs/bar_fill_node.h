// The filled part of a bar: a round-ended strip that grows from its left end
// as the node's x scale goes from 0 to 1 (the scale is what animations and
// the game logic move), keeping its round ends at every length.
#pragma once

#include "engine/scene_node.h"

namespace Vandelorp::DialogsScreen {

class BarFillNode : public Engine::SceneNode {
public:
    BarFillNode(std::string name, float fullWidth, float height, Engine::Color color);

    float GetFullWidth() const { return fullWidth; }
    // A lighter stripe along the top (0: none).
    void SetGloss(float alpha) { glossAlpha = alpha; }

    void Draw(Engine::RenderContext& context, const Engine::Transform2D& world, float worldAlpha) const override;

private:
    float fullWidth;
    float height;
    float glossAlpha = 0.3f;
};

}  // namespace Vandelorp::DialogsScreen
