// The customise dialog, opened from the button bar's customise button: the
// player either goes to the wallpaper select screen or watches a rewarded
// video to switch the board to another, randomly chosen icon set. While the
// new icon set loads every button waits; a set that fails to load keeps the
// old icons and leaves the dialog open.
#pragma once

#include <memory>

#include "dialogs/dialog.h"
#include "dialogs/reward_grace.h"
#include "engine/routine.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;
struct OfferArt;

class CustomizeDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{900, 1150};
    static constexpr Engine::Color INTERACTABLE_COLOR = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color NOT_INTERACTABLE_COLOR = Engine::Color::FromBytes(105, 105, 105);

    CustomizeDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt);

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    void OnLanguageChanged(bool isUseUniFont) override;
    void OnRAAvailabilityChanged(bool isAvailable) override;

    void SetWatchVideoButtonIsInteractable(bool isInteractable);
    void OnExitButtonClicked();
    void OnChangeWPButtonClicked();
    void OnWatchVideoButtonClicked();
    // After a watched video: loads a different icon set onto the board, then
    // closes the dialog; on a failed load the dialog stays open.
    Engine::Routine ChangeIconSetAndHideWhenReady();

    // True while a new icon set is being loaded: every button waits.
    bool isChangingIconSet = false;

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetChangeWPButton() const { return *changeWPButton; }
    DialogButton& GetWatchVideoButton() const { return *watchVideoButton; }

private:
    // The guard of every button: animating, loading icons, a video on screen
    // or its reward still to come.
    bool IsBlocked() const;

    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* changeWPSubText = nullptr;
    DialogButton* changeWPButton = nullptr;
    Engine::TextNode* changeWPButtonText = nullptr;
    Engine::TextNode* watchVideoSubText = nullptr;
    DialogButton* watchVideoButton = nullptr;
    Engine::TextNode* watchVideoButtonText = nullptr;
    RewardGrace rewardGrace;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
