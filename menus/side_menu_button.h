// One entry of the side menu: an icon and a label for its kind (help, more
// apps, sign in or out, sound, rate, share, language, wallpaper) that tints
// itself while pressed and tells the side menu when it is tapped.
#pragma once

#include <string>

#include "core/constants.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class ButtonNode;
class ImageNode;
class SceneNode;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class DataManager;
}

namespace Vandelorp::NavScreen {

class ShellArt;
class SideMenuManager;
struct MenusCollaborators;

class SideMenuButton {
public:
    using SideMenuButtonType = Utils::Constants::SideMenuButtonType;

    static constexpr const char* NODE_NAME_PREFIX = "SideMenuButton";
    // The sign-out label where a language table lacks its key ("kSignOut").
    static constexpr const char* SIGN_OUT_LABEL = "Sign Out";
    static constexpr Engine::Color colorPressed = Engine::Color::FromBytes(200, 200, 200, 255);
    static constexpr Engine::Color colorUnpressed = Engine::Color::FromBytes(255, 255, 255, 255);
    // The label's ink on the white panel (the pressed tint darkens it).
    static constexpr Engine::Color LABEL_INK = Engine::Color::FromBytes(60, 72, 88, 255);
    // Canvas units: the entry's touch area and the icon's size.
    static constexpr float WIDTH = 700.0f;
    static constexpr float HEIGHT = 150.0f;
    static constexpr float ICON_SIZE = 104.0f;

    // The node name of an entry of that kind ("SideMenuButton_SOUND").
    static std::string GetNodeName(SideMenuButtonType type);
    // The language key of its label (empty for sign-out, whose label is fixed).
    static std::string GetLabelKey(SideMenuButtonType type, bool isSFXOn);

    // Builds the entry under `parent` at pos (its left end, vertically centred),
    // with the icon and label of its type; a tap calls SideMenuManager::OnButtonClicked.
    // Its texts, icons and the sound setting come from the menus' collaborators.
    void Init(SideMenuManager& manager, const MenusCollaborators& collaborators, Engine::SceneNode& parent,
              SideMenuButtonType type, Engine::Vec2 pos);
    // Removes the entry's nodes (at the end of the frame).
    void Destroy();

    void OnPointerDown();
    void OnPointerUp();
    // The sound entry re-reads the sound setting: its label and icon show what a tap would do.
    void OnUpdateState();
    void OnLanguageChanged(bool isUseUniFont);
    // Follows the button's pressed state (called every frame by the side menu).
    void Update();

    SideMenuButtonType GetButtonType() const { return buttonType; }
    Engine::ButtonNode* GetButton() const { return button; }
    Engine::TextNode* GetLabelText() const { return labelText; }
    Engine::ImageNode* GetIconImage() const { return iconImage; }

private:
    void SetIconAndLabel();
    // Places the icon and the label for the language's direction: the icon
    // first and the label left-aligned after it, or mirrored across the
    // entry for a right-to-left language (icon on the right, label
    // right-aligned before it).
    void LayOutForDirection();
    void ApplyTint(Engine::Color tint);

    SideMenuManager* sideMenuManager = nullptr;
    Content::AssetsManager* assetsManager = nullptr;
    Data::DataManager* dataManager = nullptr;
    const ShellArt* shellArt = nullptr;
    SideMenuButtonType buttonType = SideMenuButtonType::HELP;
    Engine::SceneNode* rectTransform = nullptr;
    Engine::ButtonNode* button = nullptr;
    Engine::ImageNode* iconImage = nullptr;
    Engine::TextNode* labelText = nullptr;
    bool isPressedShown = false;
};

}  // namespace Vandelorp::NavScreen
