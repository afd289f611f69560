// The plain band behind the navigation header at the top of the game screen.
#pragma once

#include "engine/scene_node.h"

namespace Vandelorp::Engine {
class ShapeNode;
}

namespace Vandelorp::GameScreen {

class HeaderCover : public Engine::SceneNode {
public:
    static constexpr const char* NODE_NAME = "HeaderCover";
    static constexpr Engine::Color BAND_COLOR = Engine::Color::FromBytes(22, 52, 94, 235);

    HeaderCover();
    // The band's size in world units (the node's scale stays 1).
    void SetBandSize(Engine::Vec2 size);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

private:
    Engine::ShapeNode* band;
    Engine::ShapeNode* edge;
};

}  // namespace Vandelorp::GameScreen
