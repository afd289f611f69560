// A finger that went down on one of the game screen's elements and has not
// been lifted yet.
#pragma once

#include <memory>

namespace Vandelorp::Engine {
class SceneNode;
}

namespace Vandelorp::GameScreen {

struct TouchData {
    int fingerId = 0;
    // The element the finger went down on; `lifetime` tells whether it still exists.
    Engine::SceneNode* transform = nullptr;
    std::weak_ptr<void> lifetime;

    bool IsTransformAlive() const { return transform && !lifetime.expired(); }
};

}  // namespace Vandelorp::GameScreen
