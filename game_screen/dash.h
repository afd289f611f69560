// The dash bar under the board: pause, customize, chest, shuffle and hint.
// Shuffle and hint show the player's counts ("FREE" at 0) and spend one per
// use; the chest button's three key slots fill as keys are collected and
// open the chest room when full. Touches reach it through the game screen.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "board/board_collaborators.h"
#include "core/constants.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/scene_node.h"
#include "rooms/room_dash.h"

namespace Vandelorp::Engine {
class Clock;
class FontFace;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::Device {
class VibrationManager;
}
namespace Vandelorp::Attribution {
class IAttributionEvents;
}
namespace Vandelorp::SocialSdk {
class ISocialEvents;
}

namespace Vandelorp::GameScreen {

class DashButton;
class GameScreenManager;
class IGameScreenDialogs;
struct GameScreenArt;

class Dash : public Engine::SceneNode, public Board::IBoardDash, public DialogsScreen::IDash, public IRoomDash {
public:
    using DashButtonType = Utils::Constants::DashButtonType;
    using TooltipType = Utils::Constants::TooltipType;

    static constexpr const char* NODE_NAME = "Dash";
    static constexpr std::array<float, 5> BUTTON_X{-5.6f, -2.8f, 0.0f, 2.8f, 5.6f};
    // A second shuffle tap within this many seconds of unscaled time is ignored.
    static constexpr float SHUFFLE_GUARD_SECONDS = 0.2f;
    static constexpr float SHAKE_ANGLE = 8.0f;
    static constexpr float SHAKE_STEP = 0.07f;
    // The badge at no hints or shuffles left: the language's text of this key
    // ("FREE" in English, and where a table lacks it).
    static constexpr const char* FREE_TEXT_KEY = "kFree";
    static constexpr const char* FREE_TEXT = "FREE";
    // The bar's depth while a tip points at one of its buttons: in front of
    // the tip's backdrop (the game screen keeps the tooltips at depth -1).
    static constexpr float FRONT_Z = -2.0f;

    explicit Dash(Engine::TweenManager& tweens);

    // What the bar works with: the game screen its buttons act on (the board,
    // its shuffle and hint, hiding the level for a dialog), the player's
    // counts and keys, the events a hint reports.
    struct Collaborators {
        GameScreenManager& gameScreen;
        const Engine::Clock& clock;
        Data::DataManager& dataManager;
        Content::AssetsManager& assetsManager;
        CloudServices::CloudServicesManager& cloudServicesManager;
        Device::VibrationManager& vibrationManager;
        // Optional: attribution and social events (null: not reported).
        Attribution::IAttributionEvents* attributionEvents = nullptr;
        SocialSdk::ISocialEvents* socialEvents = nullptr;
    };

    // Creates the five buttons, left to right: pause, customize, chest, shuffle, hint.
    void Init(const Collaborators& collaborators, const GameScreenArt& art);
    // The dialogs the pause, customize, shuffle and hint buttons open (attached
    // after the game screen is built; null: the buttons open none).
    void SetDialogs(IGameScreenDialogs* gameScreenDialogs) { dialogs = gameScreenDialogs; }
    void SetFont(std::shared_ptr<Engine::FontFace> font);
    void Clear();
    // Shows the saved counts and keys (ShowSavedState).
    void StartLevel();
    // The key slots, hint and shuffle counts as the player data has them.
    void ShowSavedState();
    void HideAllElements(bool isExceptShuffleAndHint);
    void ShowAllElements();

    void OnButtonPressed(Engine::SceneNode* buttonTransform);
    void OnButtonReleased(Engine::SceneNode* buttonTransform);
    void OnButtonClicked(Engine::SceneNode* buttonTransform);

    // IBoardDash
    bool OccupyVacantChestKey() override;
    Engine::Vec2 GetVacantChestKeyPos() const override;
    void PlayButtonShakeAnim(DashButtonType buttonType) override;

    // Saved key count 0 (saved) and every slot vacant.
    void ClearChestKeys();
    // Every slot vacant, the saved key count kept (the chest room spends the
    // keys one chest at a time).
    void VacateChestKeySlots();
    // IDash: the count on the button, the language's "FREE" at 0 or less.
    void SetShuffleCountText(int count) override;
    void SetHintCountText(int count) override;
    Engine::Vec2 GetButtonPos(DashButtonType buttonType) const override;
    // Brings the button the tip points at to the front and returns where the
    // tip's tail goes (just above the button).
    Engine::Vec2 OnShowTooltip(TooltipType tooltipType);
    void OnHideTooltip();

    DashButton& GetButton(DashButtonType buttonType) const;
    int GetOccupiedChestKeyCount() const;
    float GetLastShuffleTimestamp() const { return lastShuffleTimestamp; }

private:
    std::string FreeText() const;
    void OnShuffleButtonClicked();
    void OnHintButtonClicked();
    void OnChestButtonClicked();
    void OnPauseButtonClicked();
    void OnCustomizeButtonClicked();
    DashButton* ButtonOf(Engine::SceneNode* node) const;

    Engine::TweenManager& tweens;
    std::optional<Collaborators> deps;
    IGameScreenDialogs* dialogs = nullptr;
    std::array<DashButton*, 5> buttons{};  // by DashButtonType
    float lastShuffleTimestamp = 0;
    bool isTooltipFront = false;
    float normalZ = 0;
};

}  // namespace Vandelorp::GameScreen
