/*
 * Builds one menu entry from three nodes under a common parent: an invisible button that takes the
 * touch, an icon and a label. The entry's kind selects its node name, sprite and language key, and
 * the tap goes to the side menu with that kind, so no action is carried out here. Pressed feedback
 * is polled: Update compares the button with the last tint shown. Init must come first, and a
 * language change lays the entry out again as well as replacing its text.
 */
#include "menus/side_menu_button.h"

#include "content/assets_manager.h"
#include "data/data_manager.h"
#include "engine/button_node.h"
#include "engine/image_node.h"
#include "engine/text_node.h"
#include "menus/menus_host.h"
#include "menus/shell_art.h"
#include "menus/side_menu_manager.h"

namespace Vandelorp::NavScreen {

using Engine::SceneNode;
using Engine::Vec2;
using Engine::Vec3;
using FontType = Utils::Constants::FontType;

namespace {

// The switch has no default case, so a compiler that warns about unhandled enumerators points here
// when a kind is added. The final return covers values outside the enum.
const char* TypeName(Utils::Constants::SideMenuButtonType type) {
    using T = Utils::Constants::SideMenuButtonType;
    switch (type) {
        case T::HELP:
            return "HELP";
        case T::MORE_APPS:
            return "MORE_APPS";
        case T::SIGN_IN:
            return "SIGN_IN";
        case T::SIGN_OUT:
            return "SIGN_OUT";
        case T::SOUND:
            return "SOUND";
        case T::RATE_APP:
            return "RATE_APP";
        case T::SHARE:
            return "SHARE";
        case T::LANGUAGE_SELECT:
            return "LANGUAGE_SELECT";
        case T::CHANGE_WALLPAPER:
            return "CHANGE_WALLPAPER";
    }
    return "UNKNOWN";
}

// For the sound entry the picture shows the action, not the present setting: with sound on it is
// the disable picture. GetLabelKey follows the same rule, and the two must stay in step.
const char* SpriteName(Utils::Constants::SideMenuButtonType type, bool isSFXOn) {
    using T = Utils::Constants::SideMenuButtonType;
    switch (type) {
        case T::HELP:
            return "sm-help";
        case T::MORE_APPS:
            return "sm-more-apps";
        case T::SIGN_IN:
            return "sm-sign-in";
        case T::SIGN_OUT:
            return "sm-sign-out";
        case T::SOUND:
            return isSFXOn ? "sm-sound-disable" : "sm-sound-enable";
        case T::RATE_APP:
            return "sm-rate-app";
        case T::SHARE:
            return "sm-share";
        case T::LANGUAGE_SELECT:
            return "sm-language";
        case T::CHANGE_WALLPAPER:
            return "sm-wallpaper";
    }
    return "";
}

}  // namespace

std::string SideMenuButton::GetNodeName(SideMenuButtonType type) {
    return std::string(NODE_NAME_PREFIX) + "_" + TypeName(type);
}

// Sign-out has a key like the other kinds; its fixed text is used in SetIconAndLabel only when the
// lookup of that key comes back empty.
std::string SideMenuButton::GetLabelKey(SideMenuButtonType type, bool isSFXOn) {
    switch (type) {
        case SideMenuButtonType::HELP:
            return "kHelp";
        case SideMenuButtonType::MORE_APPS:
            return "kMoreApps";
        case SideMenuButtonType::SIGN_IN:
            return "kSignin";
        case SideMenuButtonType::SIGN_OUT:
            return "kSignOut";
        // The entry names what a tap would do.
        case SideMenuButtonType::SOUND:
            return isSFXOn ? "kDisableSound" : "kEnableSound";
        case SideMenuButtonType::RATE_APP:
            return "kRateApp";
        case SideMenuButtonType::SHARE:
            return "kShare";
        case SideMenuButtonType::LANGUAGE_SELECT:
            return "kLangSelect";
        case SideMenuButtonType::CHANGE_WALLPAPER:
            return "kChangeBackground";
    }
    return "";
}

// Sets no font; SideMenuManager::InitButtons calls OnLanguageChanged straight afterwards to do
// that.
void SideMenuButton::Init(SideMenuManager& manager, const MenusCollaborators& collaborators, SceneNode& parent,
                          SideMenuButtonType type, Vec2 pos) {
    sideMenuManager = &manager;
    assetsManager = &collaborators.assetsManager;
    dataManager = &collaborators.dataManager;
    shellArt = &collaborators.shellArt;
    buttonType = type;

    rectTransform = parent.CreateChild<SceneNode>(GetNodeName(type));
    rectTransform->SetLocalPosition(Vec3{pos.x, pos.y, -1});
    // The touch area runs from the icon to the panel's right edge; it draws nothing.
    button = rectTransform->CreateChild<Engine::ButtonNode>("Button");
    button->SetSize({WIDTH, HEIGHT});
    button->SetPivot({0, 0.5f});
    button->SetLocalPosition(Vec2{-30, 0});
    button->SetColor({1, 1, 1, 0});
    // Signing out rebuilds the menu and deletes this entry while its own click is still running.
    // The kind is passed by value and nothing follows the call, so the handler does not touch the
    // deleted entry; code added after the call would.
    button->SetOnClick([this] { sideMenuManager->OnButtonClicked(buttonType); });

    iconImage = rectTransform->CreateChild<Engine::ImageNode>("Icon");
    iconImage->SetSize({ICON_SIZE, ICON_SIZE});
    iconImage->SetPreserveAspect(true);

    labelText = rectTransform->CreateChild<Engine::TextNode>("Text");
    labelText->SetFontSize(54);
    labelText->SetBoxSize({WIDTH - ICON_SIZE - 90, HEIGHT - 30});
    labelText->SetBestFit(true, 30);

    LayOutForDirection();
    SetIconAndLabel();
    OnPointerUp();
}

void SideMenuButton::LayOutForDirection() {
    // Left to right: the icon at the entry's start, the label from just after
    // it. The touch area spans [-30, WIDTH - 30]; right to left mirrors both
    // across its middle.
    const bool isRightToLeft = assetsManager->GetIsCurrentLanguageRightToLeft();
    // The touch area runs from -30 to 670, so a point and its mirror image add up to 640. The
    // icon's centre at 52 moves to 588, and the label's start at 140 moves to 500, from where the
    // text runs leftwards.
    const float mirrorSum = WIDTH - 60;  // x + mirrored x
    const float iconX = ICON_SIZE / 2, labelStart = ICON_SIZE + 36;
    iconImage->SetLocalPosition(Vec2{isRightToLeft ? mirrorSum - iconX : iconX, 0});
    // The pivot changes sides with the direction, so the label's position marks the edge where
    // reading starts in both layouts.
    labelText->SetPivot({isRightToLeft ? 1.0f : 0.0f, 0.5f});
    labelText->SetLocalPosition(Vec2{isRightToLeft ? mirrorSum - labelStart : labelStart, 0});
    labelText->SetAlignment(isRightToLeft ? Engine::HorizontalAlign::Right : Engine::HorizontalAlign::Left,
                            Engine::VerticalAlign::Middle);
    labelText->SetDirection(isRightToLeft ? Engine::TextDirection::RightToLeft : Engine::TextDirection::Auto);
}

// Clears the pointers because the nodes are going away; the null button is what makes a later
// Update return at once. A second call does nothing.
void SideMenuButton::Destroy() {
    if (rectTransform) rectTransform->Destroy();
    rectTransform = nullptr;
    button = nullptr;
    iconImage = nullptr;
    labelText = nullptr;
}

void SideMenuButton::SetIconAndLabel() {
    const bool isSFXOn = dataManager->GetIsSFXOn();
    iconImage->SetSprite(shellArt->Get(SpriteName(buttonType, isSFXOn)));
    std::string label = assetsManager->GetLanguageString(GetLabelKey(buttonType, isSFXOn));
    if (label.empty() && buttonType == SideMenuButtonType::SIGN_OUT) label = SIGN_OUT_LABEL;
    labelText->SetText(label);
}

void SideMenuButton::ApplyTint(Engine::Color tint) {
    // The tint multiplies the icon's picture and the label's ink, as a pressed button darkens.
    iconImage->SetColor(tint);
    // Multiplying keeps the label's own hue: red 60 becomes about 47 when pressed (60 x 200 /
    // 255). Setting the tint directly would turn the unpressed label white on a white panel.
    labelText->SetColor({LABEL_INK.r * tint.r, LABEL_INK.g * tint.g, LABEL_INK.b * tint.b, LABEL_INK.a * tint.a});
}

void SideMenuButton::OnPointerDown() {
    ApplyTint(colorPressed);
    isPressedShown = true;
}

void SideMenuButton::OnPointerUp() {
    ApplyTint(colorUnpressed);
    isPressedShown = false;
}

void SideMenuButton::OnUpdateState() {
    if (buttonType != SideMenuButtonType::SOUND) return;
    SetIconAndLabel();
}

// The layout is redone too, since the new language may read in the other direction.
void SideMenuButton::OnLanguageChanged(bool isUseUniFont) {
    labelText->SetFont(
        assetsManager->GetFontAsset(isUseUniFont ? FontType::ARIAL_UNICODE : FontType::MUSEO_SANS_ROUNDED_900));
    LayOutForDirection();
    SetIconAndLabel();
}

void SideMenuButton::Update() {
    if (!button) return;
    // Acts only when the state differs from the tint last applied, so an unchanged button costs
    // one comparison a frame.
    if (button->IsPressed() != isPressedShown) {
        if (button->IsPressed())
            OnPointerDown();
        else
            OnPointerUp();
    }
}

}  // namespace Vandelorp::NavScreen
