// Drives the buttons of the shell's screens on the UI canvas (navigation
// header, side menu, terms and language screens) from the frame's touches, as
// a phone's UI event system does: a finger that goes down on a button presses
// it, lifting it on the same button clicks it, and a finger that slides
// further than a few pixels becomes a drag (of a scroll area, if it started in
// one) and clicks nothing. Only buttons under the registered roots take part,
// so screens with their own touch handling are never clicked twice.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace Vandelorp::Engine {
class ButtonNode;
class Input;
class Scene;
class SceneNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::NavScreen {

class CanvasButtonInput {
public:
    // Window pixels a finger may move and still tap.
    static constexpr float DRAG_THRESHOLD_PIXELS = 16.0f;

    void AddRoot(Engine::SceneNode& root);
    // A drag that starts inside `area` (its hit rectangle, while it is active)
    // calls onDrag with the canvas units the finger moved up since the last frame.
    void AddDragArea(Engine::SceneNode& area, std::function<void(float deltaUp)> onDrag);

    // This frame's touches. True when a touch of this frame went to a button or a drag area.
    bool Update(const Engine::Input& input, const Engine::Scene& scene);
    // Forgets every finger (the app went to the background, a screen closed).
    void CancelAll();
    bool IsAnyFingerHeld() const { return !presses.empty(); }

private:
    struct Press {
        int fingerId = 0;
        Engine::ButtonNode* button = nullptr;  // null once the finger left it or began to drag
        std::weak_ptr<void> buttonLifetime;
        int dragArea = -1;  // index into dragAreas, or -1
        Engine::Vec2 start;
        Engine::Vec2 last;
        bool isDragging = false;
    };
    struct DragArea {
        Engine::SceneNode* node = nullptr;
        std::weak_ptr<void> lifetime;
        std::function<void(float)> onDrag;
    };

    Engine::ButtonNode* ButtonAt(const Engine::Scene& scene, Engine::Vec2 screenPoint) const;
    int DragAreaAt(const Engine::Scene& scene, Engine::Vec2 screenPoint) const;
    bool IsUnderRoot(const Engine::SceneNode& node) const;
    static void Release(Press& press);

    std::vector<std::pair<Engine::SceneNode*, std::weak_ptr<void>>> roots;
    std::vector<DragArea> dragAreas;
    std::vector<Press> presses;
};

}  // namespace Vandelorp::NavScreen
