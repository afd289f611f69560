// One thumbnail of the wallpaper select screen: the wallpaper's picture (or
// the lock) in a rounded frame that is also its button, a gold frame and a
// check mark while it is the selected wallpaper, and a "New" badge for a
// wallpaper the player has not picked since it became available.
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class ButtonNode;
class FontFace;
class SceneNode;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::WPSelectScreen {

class WPSelectScreenManager;

class WallpaperButton {
public:
    // The thumbnail's frame in canvas units and the picture inside it (9:16).
    static constexpr Engine::Vec2 SIZE{300, 520};
    static constexpr Engine::Vec2 ICON_SIZE{270, 480};
    static constexpr Engine::Color OUTLINE_NORMAL_COLOR = Engine::Color::FromBytes(255, 255, 255);
    static constexpr Engine::Color OUTLINE_SELECTED_COLOR = Engine::Color::FromBytes(255, 182, 30);
    static constexpr Engine::Color NEW_BADGE_COLOR = Engine::Color::FromBytes(236, 64, 92);
    static constexpr const char* NEW_BADGE_TEXT = "NEW";

    // Builds the thumbnail's nodes under panel (inactive parts hidden).
    explicit WallpaperButton(Engine::SceneNode& panel);
    ~WallpaperButton();
    WallpaperButton(const WallpaperButton&) = delete;
    WallpaperButton& operator=(const WallpaperButton&) = delete;

    // Connects the frame's click to OnClicked, both flags false, stores the index.
    void Init(WPSelectScreenManager& manager, int index);
    // Stores isUnlocked; the plain-colour wallpaper 0 takes the wallpaper
    // tint of the mode; sets the picture; the badge shows exactly when isNew.
    void SetIsUnlockedAndIconSprite(bool isUnlocked, const Engine::Sprite& iconSprite, int buttonWPIndex, bool isNew,
                                    bool isDarkMode);
    // On a change: the frame's look, and the badge goes.
    void SetIsSelected(bool isSelected);
    // Ignored while locked, already selected or while the screen is busy.
    void OnClicked();
    // The badge's face (it shows the same word in every language).
    void SetBadgeFont(std::shared_ptr<Engine::FontFace> font);

    bool isUnlocked = false;
    bool isSelected = false;
    int index = 0;

    Engine::SceneNode& GetRoot() const { return *root; }
    Engine::ButtonNode& GetOutline() const { return *outlineImage; }
    Engine::SpriteNode& GetIcon() const { return *iconImage; }
    bool IsNewBadgeShown() const;
    bool IsCheckShown() const;
    // Removes the nodes at the end of the frame (the grid is being rebuilt).
    void Destroy();

private:
    WPSelectScreenManager* wpSelectScreenManager = nullptr;
    Engine::SceneNode* root = nullptr;
    Engine::ButtonNode* outlineImage = nullptr;
    Engine::SpriteNode* iconImage = nullptr;
    Engine::SceneNode* newRT = nullptr;
    Engine::TextNode* newText = nullptr;
    Engine::SceneNode* check = nullptr;
};

}  // namespace Vandelorp::WPSelectScreen
