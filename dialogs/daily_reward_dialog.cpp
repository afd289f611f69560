#include "dialogs/daily_reward_dialog.h"

#include "content/assets_manager.h"
#include "core/random_source.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
// Top to bottom under the header band: the sub text, the row of gifts, and
// (once a gift is chosen) the doubling offer's text and its button. Before
// the choice the row stands in the middle of the space under the sub text,
// as far from the text as from the panel's lower edge; it rises when the
// doubling offer comes in below it.
constexpr float HEADER_HEIGHT = 230;
constexpr Vec2 EXIT_POSITION{DailyRewardDialog::DESIGN_SIZE.x / 2 - 62, DailyRewardDialog::DESIGN_SIZE.y / 2 - 62};
constexpr float CONTENT_TOP = DailyRewardDialog::DESIGN_SIZE.y / 2 - HEADER_HEIGHT;
constexpr Vec2 SUB_TEXT_BOX{780, 140};
constexpr float SUB_TEXT_Y = CONTENT_TOP - 50 - SUB_TEXT_BOX.y / 2;
constexpr float GIFT_PITCH = 280;
constexpr float GIFTS_Y = SUB_TEXT_Y - SUB_TEXT_BOX.y / 2 - 40 - DailyRewardGiftButton::SIZE.y / 2;
constexpr float GIFTS_ALONE_Y = (SUB_TEXT_Y - SUB_TEXT_BOX.y / 2 - DailyRewardDialog::DESIGN_SIZE.y / 2) / 2;
constexpr float GIFTS_RISE_SECONDS = 0.3f;
constexpr Vec2 DOUBLE_TEXT_BOX{780, 100};
constexpr float DOUBLE_TEXT_Y = GIFTS_Y - DailyRewardGiftButton::SIZE.y / 2 - 30 - DOUBLE_TEXT_BOX.y / 2;
constexpr Vec2 WATCH_VIDEO_SIZE{640, 180};
constexpr float WATCH_VIDEO_Y = DOUBLE_TEXT_Y - DOUBLE_TEXT_BOX.y / 2 - 20 - WATCH_VIDEO_SIZE.y / 2;
}  // namespace

DailyRewardDialog::DailyRewardDialog(SceneNode& parent, const DialogArt& art, const AssetCatalogue* catalogue,
                                     Utils::RandomSource* rng_)
    : Dialog("DailyRewardDialog", DESIGN_SIZE, parent),
      rewardArt(RewardDialogArt::Load(catalogue)),
      rng(rng_ ? rng_ : &Utils::RandomSource::Shared()) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, DialogStyle::ORANGE);
    // The title keeps clear of the exit button in the band's corner.
    titleText = DialogStyle::AddText(body, "TitleText", 94, {DialogStyle::TitleWidthBesideExit(EXIT_POSITION.x), 160},
                                     Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(160, 80, 10, 150));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});
    exitButton = DialogStyle::AddExitButton(body, art, EXIT_POSITION);

    subText = DialogStyle::AddBodyText(body, "SubText", SUB_TEXT_BOX);
    subText->SetLocalPosition(Vec2{0, SUB_TEXT_Y});

    giftButtonsContainer = body.CreateChild<SceneNode>("DailyRewardGiftButtons");
    giftButtonsContainer->SetLocalPosition(Vec2{0, GIFTS_ALONE_Y});
    for (int i = 0; i < GIFT_COUNT; ++i) {
        auto* gift = giftButtonsContainer->CreateChild<DailyRewardGiftButton>(
            "DailyRewardGiftButton" + std::to_string(i + 1), art, rewardArt);
        gift->SetLocalPosition(Vec2{(i - 1) * GIFT_PITCH, 0});
        giftButtons.push_back(gift);
    }

    postRewardElements = body.CreateChild<SceneNode>("PostRewardElements");
    doubleYourRewardText =
        DialogStyle::AddText(*postRewardElements, "DoubleYourRewardText", 62, DOUBLE_TEXT_BOX, DialogStyle::TEXT_DARK);
    doubleYourRewardText->SetLocalPosition(Vec2{0, DOUBLE_TEXT_Y});
    watchVideoButton =
        DialogStyle::AddButton(*postRewardElements, "WatchVideoButton", WATCH_VIDEO_SIZE, INTERACTABLE_COLOR);
    watchVideoButton->SetLocalPosition(Vec2{0, WATCH_VIDEO_Y});
    DialogStyle::DressVideoButton(
        *watchVideoButton, art.videoIcon,
        {{WATCH_VIDEO_SIZE.x - 220, WATCH_VIDEO_SIZE.y * 0.6f}, 92, -WATCH_VIDEO_SIZE.x / 2 + 100}, mirroredRows);
}

DailyRewardDialog::~DailyRewardDialog() {
    routines.StopAll();
}

void DailyRewardDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    watchVideoButton->SetOnClick([this] { OnWatchVideoButtonClicked(); });
    for (DailyRewardGiftButton* gift : giftButtons) gift->Init(*this, host.GetTweens(), *rng);
    postRewardElements->SetActive(false);
    isBusy = false;
    rewardAmount = 0;
}

void DailyRewardDialog::Show() {
    // Each showing starts from closed gifts, even if an earlier one was not cleared.
    Clear();
    Dialog::Show();
}

void DailyRewardDialog::Hide() {
    routines.StopAll();
    Dialog::Hide();
}

void DailyRewardDialog::Clear() {
    routines.StopAll();
    for (DailyRewardGiftButton* gift : giftButtons) gift->Clear();
    if (dialogsScreenManager) {
        dialogsScreenManager->GetTweens().KillTweensOf(*giftButtonsContainer);
        dialogsScreenManager->GetTweens().KillTweensOf(*postRewardElements);
    }
    postRewardElements->SetActive(false);
    postRewardElements->SetAlpha(1);
    giftButtonsContainer->SetLocalPosition(Vec2{0, GIFTS_ALONE_Y});
    isBusy = false;
    rewardAmount = 0;
    isHideRequested = false;
    rewardGrace.End();
}

bool DailyRewardDialog::OnRewardSelected(int amount) {
    if (!dialogsScreenManager || rewardAmount > 0 || isHideRequested || isTransitioning) return false;
    isBusy = true;
    Vibrate();
    rewardAmount = amount;
    // The gift is the player's from this moment: credited and saved now, not
    // when the dialog closes, so closing the game meanwhile keeps it.
    dialogsScreenManager->CreditShuffles(amount);
    for (DailyRewardGiftButton* gift : giftButtons) gift->DisableClick();
    routines.Start(ShowPostRewardElements());
    return true;
}

Routine DailyRewardDialog::ShowPostRewardElements() {
    co_await WaitSeconds(BUSY_SECONDS);
    SetWatchVideoButtonIsInteractable(dialogsScreenManager->IsRewardedAdReady());
    dialogsScreenManager->GetTweens().Play(
        Tween::MoveTo(*giftButtonsContainer, Vec2{0, GIFTS_Y}, GIFTS_RISE_SECONDS).SetEase(Ease::OutQuad));
    postRewardElements->SetAlpha(0);
    dialogsScreenManager->GetTweens().Play(Tween::FadeTo(*postRewardElements, 1, GIFTS_RISE_SECONDS));
    postRewardElements->SetActive(true);
    isBusy = false;
}

void DailyRewardDialog::OnExitButtonClicked() {
    if (isTransitioning || isBusy || isHideRequested || rewardGrace.IsWaiting() || !AcceptClick()) return;
    isHideRequested = true;
    dialogsScreenManager->HideDailyRewardDialog(rewardAmount);
}

void DailyRewardDialog::OnWatchVideoButtonClicked() {
    IAdsManager* ads = dialogsScreenManager ? dialogsScreenManager->GetAdsManager() : nullptr;
    if (isTransitioning || isHideRequested || rewardGrace.IsWaiting() || !postRewardElements->IsActive() || !ads ||
        ads->IsShowingRewardedAd() || !ads->CheckIfRewardedAdReady())
        return;
    Vibrate();
    // The callbacks may come after the game shut down: they then do nothing.
    std::weak_ptr<int> alive = lifetime;
    const int giftAmount = rewardAmount;
    ads->ShowRewardedAd(
        Constants::ADS_RWD_PLACEMENT_DAILY_REWARD,
        [this, alive, giftAmount] {
            if (alive.expired()) return;
            rewardGrace.End();
            // The doubling is the player's even when it comes after the
            // dialog has gone: the gift once more, credited and saved.
            dialogsScreenManager->CreditShuffles(giftAmount);
            // A dialog already closed (and perhaps cleared) closes nothing else.
            if (isHideRequested || !isShowing) return;
            isHideRequested = true;
            rewardAmount = 2 * giftAmount;
            dialogsScreenManager->HideDailyRewardDialog(rewardAmount);
        },
        [this, alive] {
            // A video that cannot be shown closes the dialog with the single amount.
            if (alive.expired()) return;
            rewardGrace.End();
            if (isHideRequested || !isShowing) return;
            isHideRequested = true;
            dialogsScreenManager->HideDailyRewardDialog(rewardAmount);
        },
        nullptr);
    rewardGrace.Begin(routines, *ads);
}

void DailyRewardDialog::SetWatchVideoButtonIsInteractable(bool isInteractable) {
    watchVideoButton->SetInteractable(isInteractable);
    watchVideoButton->SetFaceColor(isInteractable ? INTERACTABLE_COLOR : NOT_INTERACTABLE_COLOR);
}

void DailyRewardDialog::OnRAAvailabilityChanged(bool isAvailable) {
    if (!postRewardElements->IsActive()) return;
    if (watchVideoButton->IsInteractable() != isAvailable) SetWatchVideoButtonIsInteractable(isAvailable);
}

void DailyRewardDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    if (!assets) return;
    SetLanguageText(titleText, "kDailyReward", Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    SetLanguageText(subText, "kDailyRewardTxt", DialogStyle::BODY_FONT, isUseUniFont);
    SetLanguageText(doubleYourRewardText, "kDoubleYourReward", Constants::FontType::MUSEO_SANS_ROUNDED_900,
                    isUseUniFont);
    SetLanguageText(DialogStyle::FindLabel(*watchVideoButton), "kWatchVideo",
                    Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    for (DailyRewardGiftButton* gift : giftButtons)
        SetTextFont(&gift->GetAmountText(), Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
}

}  // namespace Vandelorp::DialogsScreen
