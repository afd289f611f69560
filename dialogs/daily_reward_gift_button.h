// One closed gift of the daily reward dialog. Chosen, it opens and, after a
// moment, shows how many shuffles it held.
#pragma once

#include "engine/button_node.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TextNode;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Utils {
class RandomSource;
}

namespace Vandelorp::DialogsScreen {

class DailyRewardDialog;
struct DialogArt;
struct RewardDialogArt;

class DailyRewardGiftButton : public Engine::ButtonNode {
public:
    static constexpr Engine::Vec2 SIZE{250, 280};
    // The amount shows 1 s after the choice, fading in over 0.5 s.
    static constexpr float REVEAL_DELAY = 1.0f;
    static constexpr float REVEAL_DURATION = 0.5f;
    static constexpr int SMALL_AMOUNT = 2;
    static constexpr int LARGE_AMOUNT = 3;

    DailyRewardGiftButton(std::string name, const DialogArt& art, const RewardDialogArt& rewardArt);

    // Attaches the click; overlay and amount hidden.
    void Init(DailyRewardDialog& dialog, Engine::TweenManager& tweens, Utils::RandomSource& rng);
    // Draws the gift's amount, then Choose.
    void OnButtonClicked();
    // This gift held `amount` shuffles: the dialog is told, then the gift opens
    // (nothing when the dialog refuses, e.g. a gift was already chosen).
    void Choose(int amount);
    // 3 shuffles with a chance of one in three (a uniform draw of 0, 1, 2 gives 2), else 2.
    static int DrawAmount(Utils::RandomSource& rng);
    void DisableClick();
    // Closed, amount hidden, clickable again.
    void Clear();
    // The opening of the chosen gift and the fade-in of its amount.
    void PlaySelectedAnim(int amount);

    bool IsSelected() const { return isSelected; }
    Engine::SpriteNode& GetOverlay() const { return *overlay; }
    Engine::TextNode& GetAmountText() const { return *amountText; }

private:
    DailyRewardDialog* dailyRewardDialog = nullptr;
    Engine::TweenManager* tweens = nullptr;
    Utils::RandomSource* rng = nullptr;
    const RewardDialogArt& rewardArt;
    Engine::SpriteNode* gift = nullptr;
    Engine::SpriteNode* overlay = nullptr;
    Engine::TextNode* amountText = nullptr;
    Engine::TweenHandle giftAnim;
    Engine::TweenHandle overlayAnim;
    Engine::TweenHandle amountAnim;
    bool isSelected = false;
};

}  // namespace Vandelorp::DialogsScreen
