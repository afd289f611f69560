// The surprise unlock dialog, shown after a pair of surprise tiles was
// matched: watching a rewarded video opens the surprise room; declining
// loses the surprise and the level goes on. It has no exit button: the
// player must choose.
#pragma once

#include <memory>

#include "dialogs/dialog.h"
#include "dialogs/reward_dialog_art.h"
#include "dialogs/reward_grace.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class SurpriseUnlockDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{900, 1180};
    static constexpr Engine::Color INTERACTABLE_COLOR = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color NOT_INTERACTABLE_COLOR = Engine::Color::FromBytes(105, 105, 105);

    SurpriseUnlockDialog(Engine::SceneNode& parent, const DialogArt& art, const Engine::AssetCatalogue* catalogue);

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;
    void OnRAAvailabilityChanged(bool isAvailable) override;
    void SetWatchVideoButtonIsInteractable(bool isInteractable);

    void OnWatchVideoButtonClicked();
    void OnLoseRewardsButtonClicked();

    DialogButton& GetWatchVideoButton() const { return *watchVideoButton; }
    DialogButton& GetLoseRewardsButton() const { return *loseRewardsButton; }

private:
    RewardDialogArt rewardArt;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    Engine::SpriteNode* glow = nullptr;
    Engine::SpriteNode* gift = nullptr;
    DialogButton* watchVideoButton = nullptr;
    DialogButton* loseRewardsButton = nullptr;
    float giftPhase = 0;
    // The answer was given: the video's late callbacks and further clicks do nothing.
    bool isHideRequested = false;
    // A watched video's reward may come after the video closed: declining waits for it.
    RewardGrace rewardGrace;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
