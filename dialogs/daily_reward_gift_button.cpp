/*
 * Shows one closed gift that draws its amount when clicked, not beforehand. A click goes through
 * Choose to the dialog, which may refuse it; only an accepted choice plays the opening and reveals
 * the amount. Init must run first, since it supplies the dialog, the tweens and the random source.
 * Clear returns the button to a closed, clickable gift for the next showing.
 */
#include "dialogs/daily_reward_gift_button.h"

#include "core/random_source.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_style.h"
#include "dialogs/reward_dialog_art.h"
#include "engine/sequence.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

namespace {
constexpr Color CARD = Color::FromBytes(232, 240, 252);
constexpr float GIFT_SIZE = 200;
constexpr float GIFT_Y = 24;
}  // namespace

DailyRewardGiftButton::DailyRewardGiftButton(std::string name, const DialogArt& art, const RewardDialogArt& rewardArt_)
    : ButtonNode(std::move(name)), rewardArt(rewardArt_) {
    SetSize(SIZE);
    SetCornerRadius(44);
    SetColor(CARD);
    ButtonTints tints;
    tints.pressed = Color::FromBytes(215, 222, 235);
    tints.disabled = Color::White();  // a chosen day shows its gifts as they are
    SetTints(tints);

    overlay = CreateChild<SpriteNode>("Overlay", rewardArt.giftGlow);
    overlay->SetSize({SIZE.x + 60, SIZE.x + 60});
    // Smaller depths are drawn later, so the glow at -0.1 lies behind the gift at -0.2 and the
    // amount at -0.3 is in front of both.
    overlay->SetLocalPosition(Vec3{0, GIFT_Y, -0.1f});
    gift = DialogStyle::AddIcon(*this, "Gift", rewardArt.giftClosed, GIFT_SIZE);
    gift->SetBakeToDrawnSize(false);  // it pops when opened
    gift->SetLocalPosition(Vec3{0, GIFT_Y, -0.2f});

    amountText = DialogStyle::AddText(*this, "AmountText", 86, {110, 96}, DialogStyle::TEXT_DARK);
    amountText->SetOutline(5, Color::White());
    // The text sits 30 to the right to make room for its icon. The icon's centre falls at 30 - 78
    // = -48, so the pair spans about -86 to 85 and looks centred on the card.
    amountText->SetLocalPosition(Vec3{30, -SIZE.y / 2 + 52, -0.3f});
    SpriteNode* icon = DialogStyle::AddIcon(*amountText, "AmountIcon", art.shuffleIcon, 76);
    icon->SetColor(DialogStyle::ORANGE);
    icon->SetLocalPosition(Vec2{-78, 0});
}

void DailyRewardGiftButton::Init(DailyRewardDialog& dialog, TweenManager& tweens_, Utils::RandomSource& rng_) {
    dailyRewardDialog = &dialog;
    tweens = &tweens_;
    rng = &rng_;
    SetOnClick([this] { OnButtonClicked(); });
    overlay->SetActive(false);
    amountText->SetActive(false);
}

int DailyRewardGiftButton::DrawAmount(Utils::RandomSource& random) {
    // A draw of 2 gives the large amount, 0 or 1 the small one.
    return random.Range(0, 3) == 2 ? LARGE_AMOUNT : SMALL_AMOUNT;
}

void DailyRewardGiftButton::OnButtonClicked() {
    if (!dailyRewardDialog || !IsInteractable()) return;
    Choose(DrawAmount(*rng));
}

void DailyRewardGiftButton::Choose(int amount) {
    if (!dailyRewardDialog || !IsInteractable()) return;
    // By the time this returns true the dialog has credited the amount and disabled every gift,
    // this one included. On false nothing was won, so no gift may open.
    if (!dailyRewardDialog->OnRewardSelected(amount)) return;
    PlaySelectedAnim(amount);
}

void DailyRewardGiftButton::PlaySelectedAnim(int amount) {
    isSelected = true;
    gift->SetSprite(rewardArt.giftOpened);
    giftAnim.Kill();
    gift->SetLocalScale(1.0f);
    // Swells to 1.22, then settles at 1.08 after 0.48 seconds in all; the opened gift keeps that
    // larger scale until Clear.
    giftAnim = tweens->Play(Sequence()
                                .Append(Tween::ScaleTo(*gift, 1.22f, 0.18f).SetEase(Ease::OutQuad))
                                .Append(Tween::ScaleTo(*gift, 1.08f, 0.3f).SetEase(Ease::OutBack)));
    amountText->SetText(std::to_string(amount));
    for (SceneNode* node : {static_cast<SceneNode*>(overlay), static_cast<SceneNode*>(amountText)}) {
        // Made transparent before being activated, so neither node flashes up during the reveal
        // delay.
        node->SetAlpha(0);
        node->SetActive(true);
    }
    overlayAnim.Kill();
    amountAnim.Kill();
    overlayAnim = tweens->Play(Tween::FadeTo(*overlay, 1, REVEAL_DURATION).SetDelay(REVEAL_DELAY));
    amountAnim = tweens->Play(Tween::FadeTo(*amountText, 1, REVEAL_DURATION).SetDelay(REVEAL_DELAY));
}

void DailyRewardGiftButton::DisableClick() {
    SetInteractable(false);
}

void DailyRewardGiftButton::Clear() {
    // The tweens must stop first, or one still running would overwrite the scale reset below.
    giftAnim.Kill();
    overlayAnim.Kill();
    amountAnim.Kill();
    isSelected = false;
    gift->SetSprite(rewardArt.giftClosed);
    gift->SetLocalScale(1.0f);
    overlay->SetActive(false);
    amountText->SetActive(false);
    SetInteractable(true);
}

}  // namespace Vandelorp::DialogsScreen
