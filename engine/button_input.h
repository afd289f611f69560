// Turns the frame's touches into button clicks: a button is clicked when a
// finger goes down on it and comes up on it again. While the finger is held
// the button shows its pressed state only as long as the finger is over it;
// a finger that is cancelled (the app went to the background) clicks nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/input.h"

namespace Vandelorp::Engine {

class ButtonNode;
class Scene;
class SceneNode;

class ButtonInput {
public:
    // Routes this frame's touches to the buttons inside root (the whole scene
    // when root is null): the hit test of the scene decides which node is
    // under a finger, and the nearest button among it and its ancestors takes
    // the touch. Returns whether any touch of this frame went to such a button.
    bool HandleTouches(const Input& input, const Scene& scene, const SceneNode* root = nullptr);
    // Forgets every held press (the buttons' owner closed); nothing is clicked.
    void CancelAll();
    // Fingers currently holding a button.
    int GetPressCount() const { return static_cast<int>(presses.size()); }

private:
    struct Press {
        int fingerId = 0;
        ButtonNode* button = nullptr;
        std::weak_ptr<void> lifetime;
    };

    ButtonNode* FindButton(const Scene& scene, Vec2 screenPoint, const SceneNode* root) const;
    Press* FindPress(int fingerId);

    std::vector<Press> presses;
};

}  // namespace Vandelorp::Engine
