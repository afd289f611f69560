/*
 * Offers a rewarded video in return for a surprise, next to a button that gives the surprise up.
 * Both answers end in the host's HideSurpriseUnlockDialog, with true after a reward and false
 * after declining. isHideRequested lets only the first answer through, and both buttons refuse
 * clicks while rewardGrace is waiting. Show resets both, so one dialog object can be opened again
 * and again. Init has to run first, since it connects the buttons to their handlers.
 */
#include "dialogs/surprise_unlock_dialog.h"

#include <cmath>

#include "content/assets_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr Vec2 WATCH_VIDEO_SIZE{660, 190};
constexpr Vec2 LOSE_SIZE{460, 120};
constexpr float GIFT_Y = 150;
constexpr float GIFT_SIZE = 360;
// The gift sways gently while the dialog waits for an answer.
constexpr float SWAY_DEGREES = 5;
constexpr float SWAY_PER_SECOND = 2.4f;
}  // namespace

SurpriseUnlockDialog::SurpriseUnlockDialog(SceneNode& parent, const DialogArt& art, const AssetCatalogue* catalogue)
    : Dialog("SurpriseUnlockDialog", DESIGN_SIZE, parent), rewardArt(RewardDialogArt::Load(catalogue)) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, 230, Color::FromBytes(214, 62, 170));
    titleText = DialogStyle::AddText(body, "TitleText", 108, {700, 165}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(110, 20, 90, 150));
    // 1180 / 2 - 115 = 475, which is half the band's height of 230 below the panel's top edge.
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - 115});

    // At 440 against the gift's 360 and with the same centre, the glow reaches 40 past the gift on
    // each side.
    glow = DialogStyle::AddIcon(body, "Glow", rewardArt.giftGlow, GIFT_SIZE + 80);
    glow->SetLocalPosition(Vec2{0, GIFT_Y});
    gift = DialogStyle::AddIcon(body, "SurpriseGift", rewardArt.surpriseGift, GIFT_SIZE);
    gift->SetBakeToDrawnSize(false);  // it sways
    gift->SetLocalPosition(Vec2{0, GIFT_Y});

    subText = DialogStyle::AddBodyText(body, "SubText", {780, 140});
    subText->SetLocalPosition(Vec2{0, -118});

    watchVideoButton = DialogStyle::AddButton(body, "WatchVideoButton", WATCH_VIDEO_SIZE, INTERACTABLE_COLOR);
    watchVideoButton->SetLocalPosition(Vec2{0, -290});
    // With the 660 by 190 button these values come to a 440 by 114 box, 96, and an x of -230, so
    // they follow the button if its size changes.
    DialogStyle::DressVideoButton(
        *watchVideoButton, art.videoIcon,
        {{WATCH_VIDEO_SIZE.x - 220, WATCH_VIDEO_SIZE.y * 0.6f}, 96, -WATCH_VIDEO_SIZE.x / 2 + 100}, mirroredRows);

    loseRewardsButton = DialogStyle::AddButton(body, "LoseRewardsButton", LOSE_SIZE, Color::FromBytes(150, 158, 178));
    loseRewardsButton->SetLocalPosition(Vec2{0, -487});
}

void SurpriseUnlockDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    watchVideoButton->SetOnClick([this] { OnWatchVideoButtonClicked(); });
    loseRewardsButton->SetOnClick([this] { OnLoseRewardsButtonClicked(); });
}

void SurpriseUnlockDialog::Show() {
    // An answer from the last showing would otherwise block both buttons for good.
    isHideRequested = false;
    rewardGrace.End();
    // Without a host the video counts as not ready, and the button is greyed out.
    const bool isReady = dialogsScreenManager && dialogsScreenManager->IsRewardedAdReady();
    if (watchVideoButton->IsInteractable() != isReady) SetWatchVideoButtonIsInteractable(isReady);
    Dialog::Show();
}

void SurpriseUnlockDialog::Update(float deltaSeconds) {
    // The phase grows by 2.4 radians a second, so one full sway takes about 2.6 seconds. Wrapping
    // at two pi keeps the float small and precise, and the sine runs on without a jump.
    giftPhase = std::fmod(giftPhase + deltaSeconds * SWAY_PER_SECOND, 6.2831853f);
    gift->SetLocalRotation(SWAY_DEGREES * std::sin(giftPhase));
}

void SurpriseUnlockDialog::SetWatchVideoButtonIsInteractable(bool isInteractable) {
    watchVideoButton->SetInteractable(isInteractable);
    watchVideoButton->SetFaceColor(isInteractable ? INTERACTABLE_COLOR : NOT_INTERACTABLE_COLOR);
}

void SurpriseUnlockDialog::OnRAAvailabilityChanged(bool isAvailable) {
    // Acts only on a real change, so repeated reports of the same state do not touch the button.
    if (watchVideoButton->IsInteractable() != isAvailable) SetWatchVideoButtonIsInteractable(isAvailable);
}

void SurpriseUnlockDialog::OnWatchVideoButtonClicked() {
    // The null check on ads stands before the two calls made through it; moving it behind them
    // would dereference a null pointer.
    IAdsManager* ads = dialogsScreenManager ? dialogsScreenManager->GetAdsManager() : nullptr;
    if (isTransitioning || isHideRequested || rewardGrace.IsWaiting() || !ads || ads->IsShowingRewardedAd() ||
        !ads->CheckIfRewardedAdReady())
        return;
    Vibrate();
    // Only a watched video opens the room; a video closed early or not shown
    // leaves the dialog as it is (once a late reward can no longer come).
    std::weak_ptr<int> alive = lifetime;
    // The first callback brings the reward and the second the failure. Each tests the weak pointer
    // before it touches a member, because destroying the dialog releases lifetime and leaves the
    // captured this dangling. The reward callback ends the wait even when an answer was already
    // given, but hides the dialog only if none was.
    ads->ShowRewardedAd(
        Constants::ADS_RWD_PLACEMENT_SURPRISE_TILE,
        [this, alive] {
            if (alive.expired()) return;
            rewardGrace.End();
            if (isHideRequested) return;
            isHideRequested = true;
            dialogsScreenManager->HideSurpriseUnlockDialog(true);
        },
        [this, alive] {
            if (!alive.expired()) rewardGrace.End();
        },
        nullptr);
    rewardGrace.Begin(routines, *ads);
}

void SurpriseUnlockDialog::OnLoseRewardsButtonClicked() {
    // AcceptClick is asked last, so a click during the wait for a reward never reaches it.
    if (isHideRequested || rewardGrace.IsWaiting() || !AcceptClick()) return;
    isHideRequested = true;
    dialogsScreenManager->HideSurpriseUnlockDialog(false);
}

void SurpriseUnlockDialog::OnLanguageChanged(bool isUseUniFont) {
    // Without an assets manager there are no strings to fetch, and the texts stay as they are.
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    if (!assets) return;
    SetLanguageText(titleText, "kSurprise", Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    SetLanguageText(subText, "kSurpriseTxt", DialogStyle::BODY_FONT, isUseUniFont);
    SetLanguageText(DialogStyle::FindLabel(*watchVideoButton), "kWatchVideoAd",
                    Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    SetLanguageText(DialogStyle::FindLabel(*loseRewardsButton), "kLoseRewards",
                    Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
}

}  // namespace Vandelorp::DialogsScreen
