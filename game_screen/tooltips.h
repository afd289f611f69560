// The one-line tips that point at a dash button: "no moves left, tap
// Shuffle" and "change icons and background here". A tip darkens the screen
// behind it; any touch hides it.
#pragma once

#include <memory>
#include <optional>

#include "board/board_collaborators.h"
#include "core/constants.h"
#include "engine/scene_node.h"

namespace Vandelorp::Engine {
class Engine;
class FontFace;
class ShapeNode;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class DataManager;
}

namespace Vandelorp::GameScreen {

class Dash;
class IGameScreenNav;
struct GameScreenArt;

class Tooltips : public Engine::SceneNode, public Board::IBoardTooltips {
public:
    using TooltipType = Utils::Constants::TooltipType;

    static constexpr const char* NODE_NAME = "Tooltips";
    static constexpr const char* OUT_OF_MOVES_TEXT_KEY = "kOutOfMovesTxt";
    static constexpr const char* CUSTOMIZE_TEXT_KEY = "kTooltipTxt";
    // Bubble sizes in tip units.
    static constexpr Engine::Vec2 OUT_OF_MOVES_SIZE{7.0f, 1.9f};
    static constexpr Engine::Vec2 CUSTOMIZE_SIZE{6.0f, 1.9f};

    // What the tips work with: the dash bar they point at, the header whose
    // buttons hide meanwhile, the player data that counts them, their texts.
    struct Collaborators {
        Dash& dash;
        IGameScreenNav& nav;
        Data::DataManager& dataManager;
        Content::AssetsManager& assetsManager;
        Engine::Engine& engine;
        const GameScreenArt& art;
    };

    Tooltips();
    void Init(const Collaborators& collaborators, float scaleValue);
    void Show(TooltipType tooltipType) override;
    void Hide();
    void Clear();
    void OnLanguageChanged(bool isUseUniFont);
    bool IsShowing() const override { return isShowing; }
    bool IsShownCustomizeTooltip() const override { return isShownCustomizeTooltip; }

    Engine::ShapeNode& GetTip() { return *tip; }
    Engine::TextNode& GetText() { return *text; }
    Engine::SpriteNode& GetTail() { return *tail; }

private:
    std::optional<Collaborators> deps;
    Engine::ShapeNode* background;
    Engine::ShapeNode* tip;
    Engine::TextNode* text;
    Engine::SpriteNode* tail;
    float scaleValue = 1;
    bool isShowing = false;
    bool isShownCustomizeTooltip = false;
    TooltipType shownType = TooltipType::OUT_OF_MOVES;
};

}  // namespace Vandelorp::GameScreen
