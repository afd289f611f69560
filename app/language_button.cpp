/*
 * Builds one language's button as a small node tree (root, picture, label) and switches it between
 * its selected and default looks. A tap on a button that isn't selected goes to the owning screen
 * with the button itself; nothing here changes the look on a tap, which happens only through
 * SetAsSelected. Init must run first, since the other methods use the nodes and the screen pointer
 * unchecked.
 */
#include "app/language_button.h"

#include "app/language_screen_manager.h"
#include "engine/button_node.h"
#include "engine/text_node.h"

namespace Vandelorp::App {

std::string LanguageButton::GetNodeName(const std::string& code) {
    return std::string(NODE_NAME_PREFIX) + "_" + code;
}

void LanguageButton::Init(LanguageScreenManager& owner, Engine::SceneNode& container, const std::string& text,
                          const std::string& languageCode, float x, float y, Engine::Sprite defaultPicture,
                          Engine::Sprite selectedPicture) {
    screen = &owner;
    code = languageCode;
    // The parameters are moved from here on, so the code below reads the members instead.
    defaultSprite = std::move(defaultPicture);
    selectedSprite = std::move(selectedPicture);

    root = container.CreateChild<Engine::SceneNode>(GetNodeName(code));
    root->SetLocalPosition(Engine::Vec2{x, y});
    button = root->CreateChild<Engine::ButtonNode>("Button", defaultSprite);
    button->SetSize({WIDTH, HEIGHT});
    button->SetCornerRadius(HEIGHT / 2);
    // Without its picture the button is a plain rounded bar.
    if (!defaultSprite.IsValid()) button->SetColor(Engine::Color::FromBytes(235, 238, 242));
    // Captures this, so the object must stay at its address while the button can be clicked.
    button->SetOnClick([this] { OnClicked(); });
    label = root->CreateChild<Engine::TextNode>("Text", text);
    label->SetFontSize(60);
    label->SetBoxSize({WIDTH - 80, HEIGHT - 30});
    label->SetBestFit(true, 36);
    label->SetLocalPosition(Engine::Vec3{0, 4, -1});
    isSelected = true;  // so that the next call applies the default look
    isSelectedSpriteShown = true;
    // Needs both button and label to exist already.
    SetAsSelected(false);
}

void LanguageButton::SetAsSelected(bool selected) {
    isSelected = selected;
    // Set before the early return, so the text colour is applied even when the picture stays.
    label->SetColor(selected ? selectedTextColor : defaultTextColor);
    if (isSelectedSpriteShown == selected) return;  // the shown picture already fits
    isSelectedSpriteShown = selected;
    button->SetSprite(selected ? selectedSprite : defaultSprite);
    if (!defaultSprite.IsValid())
        button->SetColor(selected ? Engine::Color::FromBytes(47, 127, 209) : Engine::Color::FromBytes(235, 238, 242));
}

void LanguageButton::OnClicked() {
    if (isSelected) return;
    screen->OnLanguageButtonClicked(*this);
}

}  // namespace Vandelorp::App
