// Holds the UI canvas: the root of every screen, dialog and menu.
#pragma once

namespace Vandelorp::Engine {
class SceneNode;
}

namespace Vandelorp::App {

class CanvasUIManager {
public:
    void Init(Engine::SceneNode& canvasRoot) { canvas = &canvasRoot; }

    Engine::SceneNode* canvas = nullptr;
};

}  // namespace Vandelorp::App
