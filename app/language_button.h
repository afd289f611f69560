// One button of the language screen: the language's name as stored, shown
// selected (filled, white text) or not (outlined, grey text).
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class ButtonNode;
class SceneNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::App {

class LanguageScreenManager;

class LanguageButton {
public:
    static constexpr const char* NODE_NAME_PREFIX = "LanguageButton";
    static constexpr Engine::Color defaultTextColor = Engine::Color::FromBytes(143, 143, 143, 255);
    static constexpr Engine::Color selectedTextColor = Engine::Color::FromBytes(255, 255, 255, 255);
    // Canvas units.
    static constexpr float WIDTH = 720.0f;
    static constexpr float HEIGHT = 140.0f;

    // The node name of the button of a language ("LanguageButton_ja").
    static std::string GetNodeName(const std::string& code);

    // Builds the button in `container` at (x, y) with its label and code; not selected.
    void Init(LanguageScreenManager& screen, Engine::SceneNode& container, const std::string& label,
              const std::string& code, float x, float y, Engine::Sprite defaultSprite, Engine::Sprite selectedSprite);
    void SetAsSelected(bool isSelected);
    // A tap: only a button that is not selected changes the language.
    void OnClicked();

    const std::string& GetCode() const { return code; }
    bool IsSelected() const { return isSelected; }
    Engine::ButtonNode* GetButton() const { return button; }
    Engine::TextNode* GetLabel() const { return label; }

private:
    LanguageScreenManager* screen = nullptr;
    std::string code;
    bool isSelected = false;
    Engine::SceneNode* root = nullptr;
    Engine::ButtonNode* button = nullptr;
    Engine::TextNode* label = nullptr;
    Engine::Sprite defaultSprite;
    Engine::Sprite selectedSprite;
    bool isSelectedSpriteShown = false;
};

}  // namespace Vandelorp::App
