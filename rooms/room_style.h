// The rooms' shared look, in world units: labels, raised buttons (the
// dialogs' buttons, built at canvas scale and shrunk into the world),
// pictures sized by width, and full-screen backgrounds.
#pragma once

#include <string>

#include "engine/math.h"

namespace Vandelorp::Engine {
class Camera;
class Scene;
class SceneNode;
class Sprite;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::DialogsScreen {
class DialogButton;
}

namespace Vandelorp::GameScreen {

class RoomStyle {
public:
    // Canvas units per world unit (1920 canvas units over 24 world units).
    static constexpr float CANVAS_PER_WORLD = 80.0f;
    static constexpr Engine::Color GREEN = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color BLUE = Engine::Color::FromBytes(58, 152, 236);
    static constexpr Engine::Color ORANGE = Engine::Color::FromBytes(255, 150, 44);
    static constexpr Engine::Color GREY = Engine::Color::FromBytes(140, 148, 168);
    static constexpr Engine::Color TEXT_SHADOW = Engine::Color{0, 0, 0, 0.3f};
    // The name of a button's label.
    static constexpr const char* LABEL = "LabelText";

    // A label of fontSize world units in a box (best fit down to 45 %); its
    // face and text are set by the room's OnLanguageChanged.
    static Engine::TextNode* AddText(Engine::SceneNode& parent, const std::string& name, float fontSize,
                                     Engine::Vec2 box, Engine::Color color);
    // A raised button whose face is canvasSize canvas units (drawn at
    // 1 / CANVAS_PER_WORLD), with a white label named LABEL.
    static DialogsScreen::DialogButton* AddButton(Engine::SceneNode& parent, const std::string& name,
                                                  Engine::Vec2 canvasSize, Engine::Color color);
    static Engine::TextNode* GetLabel(Engine::SceneNode& button);
    // A picture width world units wide (its height by the picture's aspect).
    static Engine::SpriteNode* AddSprite(Engine::SceneNode& parent, const std::string& name,
                                         const Engine::Sprite& sprite, float width);
    // A picture covering the whole window (cropped to keep its aspect), for
    // as long as it lives.
    static Engine::SpriteNode* AddBackground(Engine::SceneNode& parent, const std::string& name,
                                             const Engine::Sprite& sprite, Engine::Scene& scene);
    // The game screen orders its parts by depth (z) across rooms and the
    // screen's own parts: a room's backdrop lies behind the dash and header
    // band that stand in front of the room's other parts. Scene depth orders
    // only siblings, so such a part moves from the room to the room's parent,
    // at the room's depth plus its own (and the room's x, y), and the room
    // shows and hides it with itself. Nothing happens before the room has a parent.
    static void PlaceAtScreenDepth(Engine::SceneNode& part, const Engine::SceneNode& room);
    // node is root or lies under it.
    static bool IsInside(const Engine::SceneNode* node, const Engine::SceneNode& root);
    // The nearest of node and its ancestors whose name contains part, or null.
    static Engine::SceneNode* FindNamed(Engine::SceneNode* node, const std::string& part);
};

}  // namespace Vandelorp::GameScreen
