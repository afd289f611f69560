// The splash shown while the game starts: the logo with two turning gears and
// a status line. It exists only until start-up ends, then it is destroyed.
#pragma once

#include <optional>
#include <string>

namespace Vandelorp::Engine {
class Engine;
class SceneNode;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Device {
class CameraManager;
}
namespace Vandelorp::NavScreen {
class ShellArt;
}

namespace Vandelorp::App {

class SplashScreenManager {
public:
    static constexpr const char* ROOT_NAME = "SplashScreen";
    static constexpr const char* LOGO_NAME = "SplashLogo";
    static constexpr const char* GEARS_NAME = "Gears";
    static constexpr const char* GEAR_BIG_NAME = "GearBig";
    static constexpr const char* GEAR_SMALL_NAME = "GearSmall";
    static constexpr const char* STATUS_TEXT_NAME = "StatusText";
    static constexpr const char* TITLE_TEXT = "Vandelorp";
    // World units: the logo's design width and the margin it keeps to the screen's sides.
    static constexpr float LOGO_WIDTH = 9.4f;
    static constexpr float LOGO_SIDE_MARGIN = 5.0f;
    // The status line's height above the safe area's lower edge.
    static constexpr float STATUS_TEXT_HEIGHT = 1.3f;
    // Degrees per second: the small gear turns one way, the big one the other.
    static constexpr float GEAR_DEGREES_PER_SECOND = 70.0f;

    // Builds the splash in the world (hidden), the status line 1.3 units above
    // the safe area's lower edge.
    struct Collaborators {
        Engine::Engine& engine;
        const NavScreen::ShellArt& shellArt;
        const Device::CameraManager& cameraManager;
        Content::AssetsManager& assetsManager;
        // The navigation header's measure: the safe area's lower edge lies at y = -safeAreaEndYPos.
        float safeAreaEndYPos;
    };

    void Init(Collaborators collaborators);
    // Shows it; a logo that does not fit the screen with its margins is scaled down (never up).
    void Show();
    // Every frame while showing: the gears turn.
    void Update(float deltaSeconds);
    void UpdateStatusText(const std::string& text);
    // Hides the splash and destroys its logo, gears and status line for good.
    void HideAndDestroy();

    bool isShowing = false;

    Engine::SceneNode* GetSplashLogo() const { return splashLogo; }
    Engine::SpriteNode* GetGearBig() const { return gearBig; }
    Engine::SpriteNode* GetGearSmall() const { return gearSmall; }
    Engine::TextNode* GetStatusText() const { return statusText; }
    bool IsDestroyed() const { return root == nullptr; }

private:
    std::optional<Collaborators> deps;
    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* splashLogo = nullptr;
    Engine::SpriteNode* gearBig = nullptr;
    Engine::SpriteNode* gearSmall = nullptr;
    Engine::TextNode* statusText = nullptr;
};

}  // namespace Vandelorp::App
