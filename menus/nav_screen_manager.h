// The navigation header at the top of every screen after start-up, and the
// current screen state. The header holds an exit (back) button on the full
// screens and bonus rooms, and the menu and tutorial buttons on the game
// screen; the menu button slides in the side menu. The header also measures
// the screen for the game screen's layout (world Y coordinates).
#pragma once

#include <optional>

#include "core/constants.h"
#include "device/safe_area_fitter.h"
#include "engine/math.h"
#include "game_screen/game_screen_nav.h"
#include "menus/menus_host.h"
#include "menus/side_menu_manager.h"

namespace Vandelorp::Engine {
class ButtonNode;
class SceneNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::NavScreen {

class NavScreenManager : public GameScreen::IGameScreenNav {
public:
    using ScreenState = Utils::Constants::ScreenState;

    static constexpr const char* ROOT_NAME = "NavScreen";
    static constexpr const char* SAFE_AREA_NAME = "SafeArea";
    static constexpr const char* HEADER_NAME = "Header";
    static constexpr const char* EXIT_BUTTON_NAME = "ExitButton";
    static constexpr const char* MENU_BUTTON_NAME = "MenuButton";
    static constexpr const char* TUTORIAL_BUTTON_NAME = "TutorialButton";
    // Canvas units (1080 x 1920 reference): the header strip's height at the
    // top of the safe area, the buttons' size and their distance from the sides.
    static constexpr float HEADER_HEIGHT = 200.0f;
    static constexpr float BUTTON_SIZE = 128.0f;
    static constexpr float BUTTON_SIDE_OFFSET = 100.0f;
    // Canvas depth of the header: in front of the full screens (-10), behind dialogs and ads.
    static constexpr float ROOT_Z = -20.0f;

    // Caches the managers, fits the safe area, computes the layout values,
    // builds the side menu, connects the three buttons; screen state NONE; inactive.
    void Init(const MenusCollaborators& collaborators);
    // Activates the header (once, after the consent step).
    void Show();
    void InitSideMenuButtons();
    void RebuildSideMenuButtons();

    // Stores the state and shows the header buttons that state has.
    void SetScreenState(ScreenState state) override;
    ScreenState GetScreenState() const override { return screenState; }
    bool CheckIfCurrentScreenState(ScreenState state) const { return screenState == state; }
    bool CheckIfSideMenuIsShown() const override { return sideMenuManager.isShown; }
    // The layout values for the game screen, in its form (the safe area's
    // lower edge as a Y coordinate: -safeAreaEndYPos).
    GameScreen::HeaderLayout GetHeaderLayout() const override;

    void OnExitButtonClicked();
    void OnMenuButtonClicked();
    void OnTutorialButtonClicked();
    // The side menu starts to hide: the game screen shows its board and buttons again.
    void OnSideMenuHide();
    // A tooltip hides every header button while it is shown.
    void OnShowTooltip() override;
    void OnHideTooltip() override;
    void OnLanguageChanged(bool isUseUniFont);

    // Desktop Esc: closes the side menu, or acts as the exit button where it is shown.
    // False when neither applies (the game screen may use the key).
    bool OnBackKey();
    // Every frame.
    void Update();

    // Layout values for the game screen, world Y coordinates computed in Init:
    // the header's centre line, its lower edge, and the distance from the
    // screen's centre down to the safe area's lower edge (a positive number:
    // that edge lies at y = -safeAreaEndYPos).
    float headerCenterYPos = 0;
    float headerEndYPos = 0;
    float safeAreaEndYPos = 0;
    // The header's centre line in canvas units (the side menu's close button sits on it).
    float headerCenterCanvasY = 0;

    Engine::Color exitButtonDefaultColor = Engine::Color::White();
    Device::SafeAreaFitter safeAreaFitter;

    SideMenuManager& GetSideMenuManager() { return sideMenuManager; }
    Engine::SceneNode* GetRoot() const { return root; }
    Engine::ButtonNode* GetExitButton() const { return exitButton; }
    Engine::ButtonNode* GetMenuButton() const { return menuButton; }
    Engine::ButtonNode* GetTutorialButton() const { return tutorialButton; }

private:
    void SetHeaderButtons(bool isExitShown, bool isMenuShown, bool isTutorialShown);

    std::optional<MenusCollaborators> deps;

    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* safeArea = nullptr;
    Engine::SceneNode* headerRectTransform = nullptr;
    Engine::ButtonNode* exitButton = nullptr;
    Engine::ButtonNode* menuButton = nullptr;
    Engine::ButtonNode* tutorialButton = nullptr;
    SideMenuManager sideMenuManager;
    ScreenState screenState = ScreenState::NONE;
};

}  // namespace Vandelorp::NavScreen
