// The daily reward dialog: once a local calendar day, from level 8 on, a row
// of closed gifts; the chosen one holds two or three shuffles. After a short
// pause the dialog offers to double them for a rewarded video. The shuffles
// are credited and saved the moment they are won (the gift when it is chosen,
// the doubling when its video pays); closing only celebrates them.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/dialog.h"
#include "dialogs/reward_dialog_art.h"
#include "dialogs/reward_grace.h"
#include "engine/routine.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Utils {
class RandomSource;
}

namespace Vandelorp::DialogsScreen {

class DailyRewardGiftButton;
class DialogButton;
struct DialogArt;

class DailyRewardDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{920, 1120};
    static constexpr int GIFT_COUNT = 3;
    // From the choice of a gift until the doubling offer shows; exit is refused meanwhile.
    static constexpr float BUSY_SECONDS = 1.5f;
    static constexpr Engine::Color INTERACTABLE_COLOR = Engine::Color::FromBytes(29, 114, 240);
    static constexpr Engine::Color NOT_INTERACTABLE_COLOR = Engine::Color::FromBytes(105, 105, 105);

    // The pictures come from the catalogue (painted stand-ins without one);
    // the gifts draw from rng (the shared source unless a test gives one).
    DailyRewardDialog(Engine::SceneNode& parent, const DialogArt& art, const Engine::AssetCatalogue* catalogue,
                      Utils::RandomSource* rng = nullptr);
    ~DailyRewardDialog() override;

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    void Hide() override;
    void OnLanguageChanged(bool isUseUniFont) override;
    void OnRAAvailabilityChanged(bool isAvailable) override;

    // Called by the chosen gift. False (nothing happens) when a gift was
    // already chosen or the dialog is not up.
    bool OnRewardSelected(int rewardAmount);
    void OnExitButtonClicked();
    void OnWatchVideoButtonClicked();
    void SetWatchVideoButtonIsInteractable(bool isInteractable);
    // After the fade-out (the host): gifts closed, offer hidden, nothing won.
    void Clear();

    bool isBusy = false;
    int rewardAmount = 0;

    DailyRewardGiftButton& GetGiftButton(int index) const { return *giftButtons[static_cast<std::size_t>(index)]; }
    int GetGiftButtonCount() const { return static_cast<int>(giftButtons.size()); }
    Engine::SceneNode& GetPostRewardElements() const { return *postRewardElements; }
    DialogButton& GetWatchVideoButton() const { return *watchVideoButton; }
    DialogButton& GetExitButton() const { return *exitButton; }

private:
    Engine::Routine ShowPostRewardElements();

    RewardDialogArt rewardArt;
    Utils::RandomSource* rng;
    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    Engine::SceneNode* giftButtonsContainer = nullptr;
    std::vector<DailyRewardGiftButton*> giftButtons;
    Engine::SceneNode* postRewardElements = nullptr;
    Engine::TextNode* doubleYourRewardText = nullptr;
    DialogButton* watchVideoButton = nullptr;
    // A hide was asked for: the video's other callback and late clicks do nothing.
    bool isHideRequested = false;
    // A watched video's reward may come after the video closed: the exit waits for it.
    RewardGrace rewardGrace;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
