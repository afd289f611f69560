// One half of the continue dialog's countdown dial: a half disc that turns
// about the dial's centre and is seen only inside its own fixed half of the
// dial (the half it covers at rotation 0, in its parent's frame), as a half
// disc sprite behind a half mask would be. Turning the right half from -180
// to -360 degrees, then the left from 180 to 0, sweeps the disc once round
// clockwise from the top.
#pragma once

#include "engine/scene_node.h"

namespace Vandelorp::DialogsScreen {

class DialHalfNode : public Engine::SceneNode {
public:
    enum class Side { RIGHT, LEFT };

    DialHalfNode(std::string name, Side side, float radius, Engine::Color color);

    // The visible arc for the current rotation: its start angle and length in
    // degrees, counter-clockwise from +x in the node's own frame.
    void GetVisibleArc(float& startDegrees, float& lengthDegrees) const;

    void Draw(Engine::RenderContext& context, const Engine::Transform2D& world, float worldAlpha) const override;

private:
    Side side;
    float radius;
};

}  // namespace Vandelorp::DialogsScreen
