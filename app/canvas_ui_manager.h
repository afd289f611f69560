// Holds the UI canvas: the root of every screen, dialog and menu.
#pragma once

namespace Vandelorp::Engine {
class SceneNode;
}

namespace Vandelorp::App {

class Game;

class CanvasUIManager {
public:
    void Init(Game& owner, Engine::SceneNode& canvasRoot) {
        mainManager = &owner;
        canvas = &canvasRoot;
    }

    Game* mainManager = nullptr;
    Engine::SceneNode* canvas = nullptr;
};

}  // namespace Vandelorp::App
