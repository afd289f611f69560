/*
 * Keeps one stored screen state and derives from it which of three header buttons are visible and
 * what the exit button does. SetScreenState writes that state, and OnExitButtonClicked reads it
 * back to pick the screen to leave. Opening the side menu asks the game screen first, and the menu
 * reports back through OnSideMenuHide as it begins to close. Init has to run first, since it
 * creates the nodes and stores the collaborators that the other methods use.
 */
#include "menus/nav_screen_manager.h"

#include "data/data_manager.h"
#include "device/camera_manager.h"
#include "device/device_services.h"
#include "device/vibration_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "game_screen/game_screen_manager.h"
#include "menus/canvas_button_input.h"
#include "menus/menus_host.h"
#include "menus/shell_art.h"

namespace Vandelorp::NavScreen {

using Engine::ButtonNode;
using Engine::Camera;
using Engine::SceneNode;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// Puts a round button on the header's centre line at the given x. Its touch square is 200 units
// wide, from -100 to 100, so it reaches 36 units past each side of the 128 unit picture.
ButtonNode* MakeHeaderButton(SceneNode& parent, const char* name, const Engine::Sprite& sprite, float x) {
    auto* button = parent.CreateChild<ButtonNode>(name, sprite);
    button->SetSize({NavScreenManager::BUTTON_SIZE, NavScreenManager::BUTTON_SIZE});
    button->SetCornerRadius(NavScreenManager::BUTTON_SIZE / 2);
    button->SetLocalPosition(Vec2{x, 0});
    // A finger-sized target round the round picture.
    const float touch = NavScreenManager::HEADER_HEIGHT;
    button->SetHitArea({-touch / 2, -touch / 2, touch, touch});
    return button;
}

}  // namespace

// The click handlers capture this object, so it has to stay at one address for as long as the
// buttons can be tapped.
void NavScreenManager::Init(const MenusCollaborators& c) {
    // Copies only the references, so the collaborators themselves must outlive this manager. The
    // optional is there because a struct of references cannot be default constructed.
    deps.emplace(c);
    Engine::Engine& engine = c.engine;
    const Camera& camera = engine.GetCamera();

    Engine::SceneNode& canvas = engine.GetScene().GetCanvasRoot();
    root = canvas.CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, ROOT_Z});

    // The safe area in canvas units; the header sits at its top.
    const Device::SafeAreaRect device = c.deviceServices.GetSafeArea(camera.GetWindowWidth(), camera.GetWindowHeight());
    safeAreaFitter.Init(device, static_cast<float>(camera.GetWindowWidth()),
                        static_cast<float>(camera.GetWindowHeight()));
    const Engine::Rect safe = camera.GetSafeRectCanvas();
    safeArea = root->CreateChild<SceneNode>(SAFE_AREA_NAME);
    safeArea->SetLocalPosition(Vec2{safe.x + safe.w / 2, safe.y + safe.h / 2});

    headerCenterCanvasY = safe.y + safe.h - HEADER_HEIGHT / 2;
    headerRectTransform = safeArea->CreateChild<SceneNode>(HEADER_NAME);
    // The header is a child of the safe area's node, so the safe area's centre is subtracted. For
    // a safe area from y -960 with height 1800, the centre line is at 740, the safe centre at -60
    // and the local y is 800.
    headerRectTransform->SetLocalPosition(Vec2{0, headerCenterCanvasY - (safe.y + safe.h / 2)});

    // World units per canvas unit: the canvas's scale factor in the world.
    const float canvasScale = 2.0f * Camera::HALF_HEIGHT / Camera::CANVAS_HEIGHT;
    headerCenterYPos = camera.CanvasToWorld({0, headerCenterCanvasY}).y;
    // The header's height is in canvas units while headerCenterYPos is in world units, hence the
    // scale.
    headerEndYPos = headerCenterYPos - HEADER_HEIGHT / 2 * canvasScale;
    // Kept as a distance below the centre: an edge at -4.5 is stored as 4.5, and GetHeaderLayout
    // negates it back.
    safeAreaEndYPos = -camera.GetSafeRectWorld().y;

    const ShellArt& art = c.shellArt;
    const float sideX = safe.w / 2 - BUTTON_SIDE_OFFSET;
    exitButton = MakeHeaderButton(*headerRectTransform, EXIT_BUTTON_NAME, art.Get("btn-exit"), -sideX);
    // Shares the exit button's place on the left; no call to SetHeaderButtons shows both at once.
    tutorialButton = MakeHeaderButton(*headerRectTransform, TUTORIAL_BUTTON_NAME, art.Get("btn-tutorial"), -sideX);
    menuButton = MakeHeaderButton(*headerRectTransform, MENU_BUTTON_NAME, art.Get("btn-menu"), sideX);
    // Read before the first SetScreenState below, which writes this colour back to the button.
    exitButtonDefaultColor = exitButton->GetColor();
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    menuButton->SetOnClick([this] { OnMenuButtonClicked(); });
    tutorialButton->SetOnClick([this] { OnTutorialButtonClicked(); });

    // Runs after headerCenterCanvasY is computed, because the menu places its close button on that
    // line.
    sideMenuManager.Init(c, *this, *root);
    c.buttonInput.AddRoot(*root);

    screenState = ScreenState::NONE;
    SetScreenState(ScreenState::NONE);
    root->SetActive(false);
}

void NavScreenManager::Show() {
    root->SetActive(true);
}

void NavScreenManager::InitSideMenuButtons() {
    sideMenuManager.InitButtons();
}

void NavScreenManager::RebuildSideMenuButtons() {
    sideMenuManager.RebuildButtons();
}

void NavScreenManager::SetHeaderButtons(bool isExitShown, bool isMenuShown, bool isTutorialShown) {
    exitButton->SetActive(isExitShown);
    menuButton->SetActive(isMenuShown);
    tutorialButton->SetActive(isTutorialShown);
}

void NavScreenManager::SetScreenState(ScreenState state) {
    screenState = state;
    switch (state) {
        case ScreenState::GAME:
            SetHeaderButtons(false, true, true);
            break;
        case ScreenState::GAME_SURPRISE_ROOM:
            SetHeaderButtons(false, false, false);
            break;
        case ScreenState::GAME_CHEST_ROOM:
        case ScreenState::GAME_FREE_GIFT_ROOM:
        case ScreenState::GAME_TUTORIAL_ROOM:
        case ScreenState::LANGUAGE_SELECT:
        case ScreenState::WALLPAPER_SELECT:
            SetHeaderButtons(true, false, false);
            break;
        case ScreenState::NONE:
        case ScreenState::TERMS_OR_CONSENT:
            SetHeaderButtons(false, true, false);
            break;
    }
    const Utils::Color32 grey = Utils::Constants::EXIT_BUTTON_COLOR_GREY;
    exitButton->SetColor(state == ScreenState::LANGUAGE_SELECT
                             ? Engine::Color::FromBytes(grey.r, grey.g, grey.b, grey.a)
                             : exitButtonDefaultColor);
}

// Vibrates before looking at the state, so a tap in an unfinished tutorial is felt even though the
// room stays open.
void NavScreenManager::OnExitButtonClicked() {
    deps->vibrationManager.Vibrate();
    switch (screenState) {
        case ScreenState::GAME_CHEST_ROOM:
            deps->gameScreenManager.HideChestRoom();
            break;
        case ScreenState::GAME_FREE_GIFT_ROOM:
            deps->gameScreenManager.HideFreeGiftRoom();
            break;
        case ScreenState::GAME_TUTORIAL_ROOM:
            // The tutorial can only be left once it has been completed.
            if (deps->dataManager.GetIsTutorialDone()) deps->gameScreenManager.HideTutorialRoom();
            break;
        case ScreenState::LANGUAGE_SELECT:
            deps->host.LanguageToGameScreen();
            break;
        case ScreenState::WALLPAPER_SELECT:
            deps->host.WPSelectToGameScreen();
            break;
        default:
            break;
    }
}

void NavScreenManager::OnMenuButtonClicked() {
    // The game screen refuses while the board is checking a tapped pair.
    if (!deps->gameScreenManager.OnShowOrHideUI(true)) return;
    deps->vibrationManager.Vibrate();
    sideMenuManager.ShowMenu();
}

void NavScreenManager::OnTutorialButtonClicked() {
    deps->vibrationManager.Vibrate();
    deps->gameScreenManager.ShowTutorialRoom();
}

void NavScreenManager::OnSideMenuHide() {
    deps->gameScreenManager.OnShowOrHideUI(false);
}

GameScreen::HeaderLayout NavScreenManager::GetHeaderLayout() const {
    GameScreen::HeaderLayout layout;
    layout.headerCenterYPos = headerCenterYPos;
    layout.headerEndYPos = headerEndYPos;
    layout.safeAreaEndYPos = -safeAreaEndYPos;
    return layout;
}

void NavScreenManager::OnShowTooltip() {
    SetHeaderButtons(false, false, false);
}

// OnShowTooltip leaves screenState alone, so applying it again restores the right buttons, even if
// the state changed while the tooltip was up.
void NavScreenManager::OnHideTooltip() {
    SetScreenState(screenState);
}

void NavScreenManager::OnLanguageChanged(bool isUseUniFont) {
    sideMenuManager.OnLanguageChanged(isUseUniFont);
}

// The open side menu takes the key before the exit button does. True means the key was used up,
// even where nothing closes, as in a tutorial that is not done.
bool NavScreenManager::OnBackKey() {
    if (!root->IsActive()) return false;
    if (sideMenuManager.isShown) {
        // Like a tap on the dimmer: the menu closes (ignored while it slides).
        sideMenuManager.HideMenu();
        return true;
    }
    if (exitButton->IsActive()) {
        OnExitButtonClicked();
        return true;
    }
    return false;
}

void NavScreenManager::Update() {
    sideMenuManager.Update();
}

}  // namespace Vandelorp::NavScreen
