#include "dialogs/shuffle_toast.h"

#include <algorithm>

#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "core/constants.h"
#include "core/log.h"
#include "device/vibration_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/tween_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float PANEL_RADIUS = 56;
// Left to right: the orange strip with the shuffle, the remote message (when
// there is one), the watch-video button.
constexpr float STRIP_WIDTH = 250;
constexpr float MESSAGE_MARGIN = 30;
constexpr Vec2 BUTTON_SIZE{380, 170};
constexpr float BUTTON_RIGHT_MARGIN = 30;
constexpr float BUTTON_LEFT_MARGIN = 40;  // from the strip when there is no message
// Without a message the panel holds just the strip and the button.
constexpr float COMPACT_WIDTH = STRIP_WIDTH + BUTTON_LEFT_MARGIN + BUTTON_SIZE.x + BUTTON_RIGHT_MARGIN;
}  // namespace

ShuffleToast::ShuffleToast(SceneNode& parent, const DialogArt& art) {
    rectTransform = parent.CreateChild<SceneNode>("ShuffleToast");
    body = rectTransform->CreateChild<SceneNode>("Body");
    panel = DialogStyle::AddPanel(*body, DESIGN_SIZE, DialogStyle::PANEL);
    panel->SetCornerRadius(PANEL_RADIUS);
    for (const auto& child : body->GetChildren())
        if (auto* shape = dynamic_cast<ShapeNode*>(child.get()); shape && shape != panel)
            panelShadows.push_back({shape, shape->GetSize().x - DESIGN_SIZE.x});
    // A coloured strip along the left end, where the shuffle sits.
    strip = body->CreateChild<ShapeNode>("Strip", ShapeKind::RoundedRectangle, Vec2{STRIP_WIDTH, DESIGN_SIZE.y});
    strip->SetCornerRadius(PANEL_RADIUS);
    strip->SetColor(DialogStyle::ORANGE);
    stripEdge = body->CreateChild<ShapeNode>("StripEdge", ShapeKind::Rectangle, Vec2{PANEL_RADIUS, DESIGN_SIZE.y});
    stripEdge->SetColor(DialogStyle::ORANGE);
    iconDisc = body->CreateChild<ShapeNode>("IconDisc", ShapeKind::Circle, Vec2{190, 190});
    iconDisc->SetColor(Color::White());
    shuffleIcon = DialogStyle::AddIcon(*body, "ShuffleIcon", art.shuffleIcon, 140);

    messageText = DialogStyle::AddText(*body, "MessageText", 50, {DESIGN_SIZE.x, 260}, DialogStyle::TEXT_DARK);
    messageText->SetWrapping(true);

    watchVideoButton = DialogStyle::AddButton(*body, "WatchVideoButton", BUTTON_SIZE, INTERACTABLE_COLOR);
    ButtonTints tints = watchVideoButton->GetTints();
    tints.disabled = Color::White();  // the grey face says it
    watchVideoButton->SetTints(tints);
    const float faceY = watchVideoButton->GetFaceCenter().y;
    watchVideoButtonText = DialogStyle::FindLabel(*watchVideoButton);
    if (watchVideoButtonText) {
        watchVideoButtonText->SetBoxSize({BUTTON_SIZE.x - 40, 60});
        watchVideoButtonText->SetFontSize(46);
        watchVideoButtonText->SetLocalPosition(Vec2{0, faceY - 34});
    }
    DialogStyle::AddIcon(*watchVideoButton, "VideoIcon", art.videoIcon, 74)->SetLocalPosition(Vec2{0, faceY + 32});

    exitButton = DialogStyle::AddExitButton(*body, art, {0, 0});
    LayOut(false);
    rectTransform->SetActive(false);
}

void ShuffleToast::LayOut(bool hasMessage) {
    const float width = hasMessage ? DESIGN_SIZE.x : COMPACT_WIDTH;
    const float left = -width / 2, right = width / 2;
    panel->SetSize({width, DESIGN_SIZE.y});
    for (const PanelShadow& shadow : panelShadows)
        shadow.shape->SetSize({width + shadow.grow, shadow.shape->GetSize().y});
    strip->SetLocalPosition(Vec2{left + STRIP_WIDTH / 2, 0});
    stripEdge->SetLocalPosition(Vec2{left + STRIP_WIDTH - PANEL_RADIUS / 2, 0});
    iconDisc->SetLocalPosition(Vec2{left + STRIP_WIDTH / 2, 0});
    shuffleIcon->SetLocalPosition(Vec2{left + STRIP_WIDTH / 2, 2});
    const float buttonX = right - BUTTON_RIGHT_MARGIN - BUTTON_SIZE.x / 2;
    watchVideoButton->SetLocalPosition(Vec2{buttonX, -24});
    // The message fills the panel between the strip and the button.
    const float messageLeft = left + STRIP_WIDTH + MESSAGE_MARGIN;
    const float messageRight = buttonX - BUTTON_SIZE.x / 2 - MESSAGE_MARGIN;
    messageText->SetBoxSize({std::max(0.0f, messageRight - messageLeft), messageText->GetBoxSize().y});
    messageText->SetLocalPosition(Vec2{(messageLeft + messageRight) / 2, 0});
    messageText->SetActive(hasMessage);
    exitButton->SetLocalPosition(Vec2{right - 62, DESIGN_SIZE.y / 2 - 18});
}

ShuffleToast::~ShuffleToast() {
    slideAnim.Kill();
    routines.StopAll();
}

void ShuffleToast::Init(DialogsScreenManager& host, float displayDpi) {
    dialogScreenManager = &host;
    routines.SetScheduler(host.GetRoutineScheduler());
    const Vec2 parentSize = host.GetSafeAreaSize();
    size = DESIGN_SIZE;
    if (parentSize.x > 0 && size.x > parentSize.x * 0.99f) size = size * (parentSize.x * 0.99f / size.x);
    body->SetLocalScale(size.x / DESIGN_SIZE.x);
    const float pixelsPerUnit = host.GetScene().GetCamera().GetCanvasPixelsPerUnit();
    const float lift = pixelsPerUnit > 0 ? SHOWN_LIFT_INCHES * displayDpi / pixelsPerUnit : 0;
    hiddenPos = {0, host.toastBaseHiddenYPos - size.y / 2 - HIDDEN_GAP};
    shownPos = {0, host.toastBaseHiddenYPos + size.y / 2 + lift};
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    watchVideoButton->SetOnClick([this] { OnWatchVideoButtonClicked(); });
    rewardAmount = 0;
    isTransitioning = false;
    rectTransform->SetLocalPosition(hiddenPos);
    rectTransform->SetActive(false);
}

bool ShuffleToast::IsActive() const {
    return rectTransform->IsActive();
}

void ShuffleToast::Show() {
    isTransitioning = true;
    const CloudServices::CloudServicesManager* cloud = dialogScreenManager->GetCloudServicesManager();
    const std::int64_t reward =
        cloud ? cloud->RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_MESSAGE_REWARD) : 0;
    // The remote value is a 64-bit number; more shuffles than this are not a reward the game can hold.
    rewardAmount = static_cast<int>(std::clamp<std::int64_t>(reward, 0, 1'000'000));
    // The message is shown as the remote configuration has it, in no particular language.
    messageText->SetText(cloud ? cloud->RemoteConfigGetStringValue(Constants::REMOTE_CONFIG_KEY_MESSAGE_TEXT) : "");
    // No message, no empty space for one: the toast shrinks to the shuffle and the button.
    LayOut(!messageText->GetText().empty());
    const bool isReady = dialogScreenManager->IsRewardedAdReady();
    if (watchVideoButton->IsInteractable() != isReady) SetWatchVideoButtonIsInteractable(isReady);
    rectTransform->SetLocalPosition(hiddenPos);
    rectTransform->SetActive(true);
    slideAnim.Kill();
    slideAnim = dialogScreenManager->GetTweens().Play(
        Tween::MoveTo(*rectTransform, shownPos, SLIDE_SECONDS).SetEase(Ease::OutQuad).OnComplete([this] {
            isTransitioning = false;
        }));
}

void ShuffleToast::Hide() {
    isTransitioning = true;
    slideAnim.Kill();
    slideAnim = dialogScreenManager->GetTweens().Play(
        Tween::MoveTo(*rectTransform, hiddenPos, SLIDE_SECONDS).SetEase(Ease::Linear).OnComplete([this] {
            rectTransform->SetActive(false);
            isTransitioning = false;
        }));
}

void ShuffleToast::Vibrate() {
    if (Device::VibrationManager* vibration = dialogScreenManager->GetVibrationManager()) vibration->Vibrate();
}

void ShuffleToast::OnWatchVideoButtonClicked() {
    IAdsManager* ads = dialogScreenManager->GetAdsManager();
    if (isTransitioning || rewardGrace.IsWaiting() || rewardAmount <= 0 || messageText->GetText().empty() || !ads ||
        ads->IsShowingRewardedAd() || !ads->CheckIfRewardedAdReady())
        return;
    Vibrate();
    std::weak_ptr<int> alive = lifetime;
    const int amount = rewardAmount;
    ads->ShowRewardedAd(
        Constants::ADS_RWD_PLACEMENT_CUSTOM_MESSAGE,
        [this, alive, amount] {
            if (alive.expired()) return;
            rewardGrace.End();
            OnRewardReceived(amount);
        },
        [this, alive] {
            if (!alive.expired()) rewardGrace.End();
        },
        nullptr);
    rewardGrace.Begin(routines, *ads);
}

void ShuffleToast::OnRewardReceived(int amount) {
    // The watched video's shuffles are the player's at once, saved before
    // anything else happens.
    dialogScreenManager->CreditShuffles(amount);
    // Only the toast that is up may be closed by its reward; a late reward for
    // a toast the player already closed would close whatever is up now.
    if (!IsActive() || isTransitioning) return;
    dialogScreenManager->HideShuffleToast(amount);
}

void ShuffleToast::OnExitButtonClicked() {
    // While a watched video's reward may still come, the toast stays to receive it.
    if (isTransitioning || rewardGrace.IsWaiting()) return;
    Vibrate();
    dialogScreenManager->HideShuffleToast(0);
}

void ShuffleToast::OnRAAvailabilityChanged(bool isAvailable) {
    if (watchVideoButton->IsInteractable() != isAvailable) SetWatchVideoButtonIsInteractable(isAvailable);
}

void ShuffleToast::SetWatchVideoButtonIsInteractable(bool isInteractable) {
    watchVideoButton->SetInteractable(isInteractable);
    watchVideoButton->SetFaceColor(isInteractable ? INTERACTABLE_COLOR : NOT_INTERACTABLE_COLOR);
}

void ShuffleToast::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogScreenManager->GetAssetsManager();
    if (!assets) return;
    if (watchVideoButtonText) {
        watchVideoButtonText->SetText(assets->GetLanguageString("kWatchVideoAd"));
        watchVideoButtonText->SetFont(assets->GetFontAsset(isUseUniFont ? Constants::FontType::ARIAL_UNICODE
                                                                        : Constants::FontType::MUSEO_SANS_ROUNDED_900));
    }
    // The remote message is no language table's text: it keeps the rounded face.
    if (!messageText->GetFont())
        messageText->SetFont(assets->GetFontAsset(Constants::FontType::MUSEO_SANS_ROUNDED_900));
}

}  // namespace Vandelorp::DialogsScreen
