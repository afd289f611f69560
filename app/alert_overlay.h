// Draws the visible alerts as a platform-styled dialog on top of everything
// (a dimmed screen, a rounded panel, the title, the message and the button),
// and takes every touch while one is up, as a native alert would.
#pragma once

#include <memory>

#include "engine/math.h"

namespace Vandelorp::Engine {
class FontFace;
class Input;
class Scene;
class SceneNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Device {
class AlertsManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::App {

class AlertOverlay {
public:
    static constexpr const char* ROOT_NAME = "AlertOverlay";
    static constexpr const char* BUTTON_NAME = "AlertButton";

    void Init(Device::AlertsManager& alerts, Engine::Scene& scene, std::shared_ptr<Engine::FontFace> regularFont,
              std::shared_ptr<Engine::FontFace> boldFont);
    // Rebuilds the drawn alert after the visible alerts changed.
    void Refresh();
    // While an alert is up, consumes this frame's touches (true): a finger
    // that goes down and up on the button closes the alert.
    bool HandleTouches(const Engine::Input& input);

private:
    Device::AlertsManager* alerts = nullptr;
    Engine::Scene* scene = nullptr;
    Engine::SceneNode* root = nullptr;
    std::shared_ptr<Engine::FontFace> regularFont;
    std::shared_ptr<Engine::FontFace> boldFont;
    bool isButtonDown = false;
};

}  // namespace Vandelorp::App
