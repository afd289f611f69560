// The dialogs' shared look: colours, and the builders of their common parts
// (a panel with a soft shadow and a coloured header band, raised buttons
// with a label, the round exit button, icons and text labels), so every
// dialog is drawn alike.
#pragma once

#include <string>

#include "core/constants.h"
#include "engine/math.h"

namespace Vandelorp::Engine {
class SceneNode;
class ShapeNode;
class SpriteNode;
class TextNode;
class Sprite;
class MirroredNodes;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class DialogStyle {
public:
    static constexpr Engine::Color PANEL = Engine::Color::FromBytes(255, 255, 255);
    static constexpr Engine::Color PANEL_INSET = Engine::Color::FromBytes(238, 244, 252);
    static constexpr Engine::Color TEXT_DARK = Engine::Color::FromBytes(44, 58, 96);
    static constexpr Engine::Color TEXT_SOFT = Engine::Color::FromBytes(98, 112, 146);
    static constexpr Engine::Color GREEN = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color GREY = Engine::Color::FromBytes(105, 105, 105);
    static constexpr Engine::Color BLUE = Engine::Color::FromBytes(58, 152, 236);
    static constexpr Engine::Color ORANGE = Engine::Color::FromBytes(255, 150, 44);
    static constexpr Engine::Color RED = Engine::Color::FromBytes(236, 84, 84);
    static constexpr Engine::Color GOLD = Engine::Color::FromBytes(255, 196, 46);
    static constexpr Engine::Color PURPLE = Engine::Color::FromBytes(138, 104, 220);
    static constexpr Engine::Color BAR_TRACK = Engine::Color::FromBytes(214, 224, 240);
    static constexpr Engine::Color BAR_FILL = Engine::Color::FromBytes(255, 186, 38);
    static constexpr Engine::Color BAR_FILL_ACH = Engine::Color::FromBytes(84, 200, 120);
    static constexpr float PANEL_RADIUS = 64;
    static constexpr float BUTTON_HEIGHT = 170;
    static constexpr float EXIT_BUTTON_SIZE = 112;
    // The white ring round the exit button.
    static constexpr float EXIT_BORDER = 9;
    // The body text of every dialog (what the dialog says under its title):
    // one face, size and colour, so all dialogs read alike.
    static constexpr Utils::Constants::FontType BODY_FONT = Utils::Constants::FontType::MUSEO_SANS_ROUNDED_900;
    static constexpr float BODY_FONT_SIZE = 54;
    static constexpr Engine::Color BODY_COLOR = TEXT_SOFT;

    // A rounded panel centred on the parent with a soft shadow behind it.
    static Engine::ShapeNode* AddPanel(Engine::SceneNode& parent, Engine::Vec2 size, Engine::Color color);
    // The coloured band along the top of a panel of panelSize (its top
    // corners rounded like the panel's, its lower edge straight).
    static Engine::SceneNode* AddHeaderBand(Engine::SceneNode& parent, Engine::Vec2 panelSize, float height,
                                            Engine::Color color);
    // A text label in a box; its font is set by the dialog's OnLanguageChanged.
    static Engine::TextNode* AddText(Engine::SceneNode& parent, const std::string& name, float fontSize,
                                     Engine::Vec2 box, Engine::Color color);
    // A dialog's body text in a box: wrapped, centred, in the body style (its
    // font, BODY_FONT or the Unicode face, is set by OnLanguageChanged).
    static Engine::TextNode* AddBodyText(Engine::SceneNode& parent, const std::string& name, Engine::Vec2 box);
    // The widest a title centred on its panel may be without reaching the
    // exit button whose centre is exitButtonX right of the panel's centre.
    static constexpr float TitleWidthBesideExit(float exitButtonX) {
        return 2 * (exitButtonX - EXIT_BUTTON_SIZE / 2 - EXIT_BORDER - 16);
    }
    // A raised button with a label child named labelName (none when empty).
    static DialogButton* AddButton(Engine::SceneNode& parent, const std::string& name, Engine::Vec2 size,
                                   Engine::Color color, const std::string& labelName = "Text");
    // The round red exit button with a white cross, at position.
    static DialogButton* AddExitButton(Engine::SceneNode& parent, const DialogArt& art, Engine::Vec2 position);
    static Engine::SpriteNode* AddIcon(Engine::SceneNode& parent, const std::string& name, const Engine::Sprite& sprite,
                                       float size);
    // A wallpaper preview of size at height y in a white frame of frameWidth
    // with rounded corners over a soft shadow shadowGrow larger and lower
    // ("PreviewShadow", "PreviewFrame"); returns the empty picture ("WPPreview").
    static Engine::SpriteNode* AddFramedPreview(Engine::SceneNode& parent, Engine::Vec2 size, float y, float frameWidth,
                                                float shadowGrow, float cornerRadius);
    // Dresses a button that plays a rewarded video: white when disabled (its
    // grey face says it), the video icon of iconSize at iconX from its centre
    // and the label (labelName) in labelBox beside it, 50 units right of the
    // centre; icon and label are one row for right-to-left languages.
    // Returns the label, or null.
    struct VideoButtonLayout {
        Engine::Vec2 labelBox;
        float iconSize;
        float iconX;
    };
    static Engine::TextNode* DressVideoButton(DialogButton& button, const Engine::Sprite& videoIcon,
                                              const VideoButtonLayout& layout, Engine::MirroredNodes& rows,
                                              const std::string& labelName = "Text");
    // The label of a button (its child named labelName), or null.
    static Engine::TextNode* FindLabel(Engine::SceneNode& button, const std::string& labelName = "Text");
};

}  // namespace Vandelorp::DialogsScreen
