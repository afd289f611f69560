/*
 * Builds the splash as one hidden tree under the world root, then shows it, turns its gears and
 * finally destroys it. Init has to run first, since the other calls work on the nodes it creates.
 * The node pointers are kept only while the tree lives: a null root or status text turns the later
 * calls into no-ops, so a late status update does no harm.
 */
#include "app/splash_screen_manager.h"

#include "content/assets_manager.h"
#include "device/camera_manager.h"
#include "engine/engine.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"
#include "menus/shell_art.h"

namespace Vandelorp::App {

using Engine::Color;
using Engine::SceneNode;
using Engine::SpriteNode;
using Engine::TextNode;
using Engine::Vec2;
using Engine::Vec3;
using FontType = Utils::Constants::FontType;

namespace {
// In front of every other world element (the game screen's layers use z 0..5).
constexpr float SPLASH_Z = -10.0f;
constexpr Color BACKGROUND_COLOR = Color::FromBytes(29, 90, 156);
}  // namespace

void SplashScreenManager::Init(Collaborators collaborators) {
    // The struct holds references and cannot be assigned, so it is constructed in place.
    deps.emplace(collaborators);
    const NavScreen::ShellArt& art = deps->shellArt;
    const Device::CameraManager& camera = deps->cameraManager;
    Content::AssetsManager& assets = deps->assetsManager;

    root = deps->engine.GetScene().GetWorldRoot().CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, SPLASH_Z});
    auto* background = root->CreateChild<Engine::ShapeNode>("SplashBackground", Engine::ShapeKind::Rectangle);
    background->SetColor(BACKGROUND_COLOR);
    // Smaller z is nearer to the viewer: at 1 behind the root, the background stays behind the
    // logo and the text.
    background->SetLocalPosition(Vec3{0, 0, 1});
    // The background covers the whole window.
    deps->engine.GetScene().FitToView(*background, [background](const Engine::Camera& view) {
        Engine::ViewFit::Stretch(*background, view.GetVisibleRectWorld());
    });

    splashLogo = root->CreateChild<SceneNode>(LOGO_NAME);
    splashLogo->SetLocalPosition(Vec2{0, 2.0f});
    auto* logoArt = splashLogo->CreateChild<SpriteNode>("LogoArt", art.Get("splash-logo"));
    logoArt->SetLocalPosition(Vec2{0, 0});
    auto* title = splashLogo->CreateChild<TextNode>("TitleText", TITLE_TEXT);
    title->SetFont(assets.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_1000));
    title->SetFontSize(1.9f);
    title->SetColor(Color::White());
    title->SetShadow({0, -0.08f}, {0, 0, 0, 0.3f});
    title->SetLocalPosition(Vec2{0, -3.1f});

    auto* gears = splashLogo->CreateChild<SceneNode>(GEARS_NAME);
    // As children of the logo the gears shrink with it in Show; z -1 puts them in front of the
    // logo art.
    gears->SetLocalPosition(Vec3{3.3f, -5.6f, -1});
    gearBig = gears->CreateChild<SpriteNode>(GEAR_BIG_NAME, art.Get("gear-big"));
    gearBig->SetSize({1.6f, 1.6f});
    gearSmall = gears->CreateChild<SpriteNode>(GEAR_SMALL_NAME, art.Get("gear-small"));
    gearSmall->SetSize({1.04f, 1.04f});
    // The centres lie about 1.27 apart, just under the 1.32 of both half sizes (0.8 + 0.52), so
    // the gears overlap slightly and seem to mesh.
    gearSmall->SetLocalPosition(Vec2{-1.0f, -0.78f});

    // 1.3 units above the safe area's lower edge, which lies at -safeAreaEndYPos.
    statusText = root->CreateChild<TextNode>(STATUS_TEXT_NAME);
    statusText->SetFont(assets.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900));
    statusText->SetFontSize(0.55f);
    // Leaves half a unit free on each side; longer text shrinks, with 0.3 as the limit.
    statusText->SetBoxSize({camera.camWidth - 1, 1.2f});
    statusText->SetBestFit(true, 0.3f);
    statusText->SetColor(Color::White());
    statusText->SetLocalPosition(Vec2{0, STATUS_TEXT_HEIGHT - deps->safeAreaEndYPos});

    isShowing = false;
    root->SetActive(false);
}

void SplashScreenManager::Show() {
    if (!root) return;
    root->SetActive(true);
    const float width = deps->cameraManager.camWidth;
    // A width of 12 gives (12 - 5) / 9.4, a scale of about 0.74; from 14.4 units on the logo keeps
    // its full size.
    if (width - LOGO_SIDE_MARGIN < LOGO_WIDTH) splashLogo->SetLocalScale((width - LOGO_SIDE_MARGIN) / LOGO_WIDTH);
    isShowing = true;
}

void SplashScreenManager::Update(float deltaSeconds) {
    if (!isShowing || !root) return;
    // Scaled by the frame time, so the speed does not depend on the frame rate: 0.1 s turns each
    // gear by 7 degrees, in opposite directions.
    gearSmall->SetLocalRotation(gearSmall->GetLocalRotation() + GEAR_DEGREES_PER_SECOND * deltaSeconds);
    gearBig->SetLocalRotation(gearBig->GetLocalRotation() - GEAR_DEGREES_PER_SECOND * deltaSeconds);
}

void SplashScreenManager::UpdateStatusText(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

void SplashScreenManager::HideAndDestroy() {
    isShowing = false;
    if (!root) return;
    root->SetActive(false);
    root->Destroy();
    // The children go with the root, so every pointer into the tree is cleared along with it.
    root = nullptr;
    splashLogo = nullptr;
    gearBig = nullptr;
    gearSmall = nullptr;
    statusText = nullptr;
}

}  // namespace Vandelorp::App
