// One button of the dash bar: its picture, and the chest button's key slots
// or the shuffle and hint buttons' count. Touch input finds it by its name,
// which contains "DashButton"; only the button itself is hit.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/constants.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class FontFace;
class ShapeNode;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::GameScreen {

class DashButtonChestKey;
struct GameScreenArt;

class DashButton : public Engine::SceneNode {
public:
    using DashButtonType = Utils::Constants::DashButtonType;

    static constexpr const char* NAME_PREFIX = "DashButton";
    static constexpr float SIZE = 2.45f;
    static constexpr float PRESSED_SCALE = 1.08f;

    DashButton(DashButtonType type, const GameScreenArt& art);

    // "DashButtonPause", "DashButtonCustomize", ... .
    static std::string NameOf(DashButtonType type);

    DashButtonType GetType() const { return type; }
    Engine::SceneNode& GetChestKeysContainer() { return *chestKeysContainer; }
    const std::array<DashButtonChestKey*, 3>& GetChestKeyArray() const { return chestKeyArray; }
    Engine::TextNode& GetCountText() { return *countText; }
    // The shuffle or hint count on its badge (wider and green for "FREE").
    void SetCountText(const std::string& text);
    void SetFont(std::shared_ptr<Engine::FontFace> font);
    // The picture's height in the bar's units (the tip tail sits on it).
    float GetHeight() const { return SIZE; }
    // Darkened while a tip points at another button.
    void SetDimmed(bool isDimmed);

private:
    DashButtonType type;
    Engine::SpriteNode* background;
    Engine::SceneNode* chestKeysContainer;
    std::array<DashButtonChestKey*, 3> chestKeyArray{};
    Engine::SceneNode* countBadge;
    Engine::ShapeNode* badgeShadow;
    Engine::ShapeNode* badgeRim;
    Engine::ShapeNode* badgeFill;
    Engine::TextNode* countText;
    bool isBadgeDimmed = false;
};

}  // namespace Vandelorp::GameScreen
