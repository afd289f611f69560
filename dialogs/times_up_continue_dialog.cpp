/*
 * Runs a timed offer that ends in either EXTEND_LEVEL or LEVEL_LOSE. Show resets the dial and
 * starts a routine that sets the countdown going after the opening transition; from then on Update
 * drives the dial and the timeout. An accepted click halts the countdown and leaves the outcome to
 * the video's callbacks: a reward extends the level, a failure resumes the countdown, and a video
 * closed without a reward loses the level after a short wait. Init has to run before Show, which
 * needs the host.
 */
#include "dialogs/times_up_continue_dialog.h"

#include <algorithm>
#include <cmath>

#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "dialogs/dial_half_node.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float DIAL_RADIUS = 190;
constexpr float DIAL_Y = 90;
constexpr Color DIAL_REMAINING = Color::FromBytes(255, 150, 44);
constexpr Color DIAL_ELAPSED = Color::FromBytes(220, 228, 242);

ShapeNode* AddDisc(SceneNode& parent, const std::string& name, float diameter, Color color) {
    auto* disc = parent.CreateChild<ShapeNode>(name, ShapeKind::Circle, Vec2{diameter, diameter});
    disc->SetColor(color);
    return disc;
}
}  // namespace

TimesUpContinueDialog::TimesUpContinueDialog(SceneNode& parent, const DialogArt& art)
    : Dialog("TimesUpContinueDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, 230, DialogStyle::RED);
    titleText = DialogStyle::AddText(body, "TitleText", 104, {740, 170}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(150, 30, 30, 140));
    titleText->SetLocalPosition(Vec2{0, 425});

    // The dial: the remaining time in orange under the elapsed part, which
    // sweeps clockwise from the top; a white rim hides the sweep's edge.
    auto* countdown = body.CreateChild<SceneNode>("Countdown");
    // The dial's parts are placed relative to this node, so DIAL_Y moves them all together.
    countdown->SetLocalPosition(Vec2{0, DIAL_Y});
    ShapeNode* shadow = AddDisc(*countdown, "DialShadow", 2 * DIAL_RADIUS + 28, Color{0.04f, 0.07f, 0.2f, 0.1f});
    shadow->SetLocalPosition(Vec2{0, -14});
    AddDisc(*countdown, "DialRim", 2 * DIAL_RADIUS + 24, Color::White());
    AddDisc(*countdown, "DialRemaining", 2 * DIAL_RADIUS, DIAL_REMAINING);
    auto* right = countdown->CreateChild<SceneNode>("Right");
    // Each half covers one side and turns about the dial's centre, so two of them are needed to
    // sweep the full circle. Their radius of 192 goes 2 beyond the orange disc's 190, which leaves
    // no orange line at the outside.
    rightElapsed =
        right->CreateChild<DialHalfNode>("BGElapsed", DialHalfNode::Side::RIGHT, DIAL_RADIUS + 2, DIAL_ELAPSED);
    auto* left = countdown->CreateChild<SceneNode>("Left");
    leftElapsed = left->CreateChild<DialHalfNode>("BGElapsed", DialHalfNode::Side::LEFT, DIAL_RADIUS + 2, DIAL_ELAPSED);
    auto* rim = countdown->CreateChild<ShapeNode>("DialEdge", ShapeKind::Ring,
                                                  Vec2{2 * DIAL_RADIUS + 24, 2 * DIAL_RADIUS + 24});
    rim->SetRingThickness(16);
    rim->SetColor(Color::White());
    AddDisc(*countdown, "DialFaceShadow", 2 * DIAL_RADIUS - 96, Color{0.04f, 0.07f, 0.2f, 0.12f})
        ->SetLocalPosition(Vec2{0, -8});
    // The face is 276 across on a disc of 380, which leaves a coloured band 52 wide to show the
    // time.
    AddDisc(*countdown, "DialFace", 2 * DIAL_RADIUS - 104, Color::White());
    countText = DialogStyle::AddText(*countdown, "CountText", 170, {240, 200}, DialogStyle::TEXT_DARK);
    countText->SetLocalPosition(Vec2{0, 6});

    subText = DialogStyle::AddBodyText(body, "SubText", {800, 150});
    subText->SetLocalPosition(Vec2{0, -200});

    continueButton = DialogStyle::AddButton(body, "ContinueButton", {640, 190}, INTERACTABLE_COLOR);
    continueButton->SetLocalPosition(Vec2{0, -420});
    DialogStyle::DressVideoButton(*continueButton, art.videoIcon, {{420, 140}, 96, -215}, mirroredRows);
}

void TimesUpContinueDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    continueButton->SetOnClick([this] { OnContinueButtonClicked(); });
    isRewardedAdDone = false;
    isCountdownActive = false;
    currentCountdownSeconds = 0;
}

void TimesUpContinueDialog::Show() {
    // Runs before the dialog appears, so the player never sees the dial as the last showing left
    // it.
    ResetCountdownElements();
    SetContinueButtonIsInteractable(dialogsScreenManager->IsRewardedAdReady());
    Dialog::Show();
    routines.Start(StartCountdownOnShow());
}

Routine TimesUpContinueDialog::StartCountdownOnShow() {
    // The opening transition does not cost the player any time, because the countdown starts only
    // after it.
    co_await WaitUntil([this] { return !isTransitioning && isShowing; });
    // True means that no video is pending. The click handler requires it, so the button cannot
    // start a video before this point.
    isRewardedAdDone = true;
    isCountdownActive = true;
}

void TimesUpContinueDialog::ResetCountdownElements() {
    rightElapsed->SetLocalRotation(Constants::TIMES_UP_CONTINUE_COUNTDOWN_RIGHT_START_ROTATION);
    leftElapsed->SetLocalRotation(Constants::TIMES_UP_CONTINUE_COUNTDOWN_LEFT_START_ROTATION);
    const CloudServices::CloudServicesManager* cloud = dialogsScreenManager->GetCloudServicesManager();
    // Without a cloud manager the count is 5. The configured value is 64 bits wide and is held to
    // 0 to 3600 before it is narrowed to int.
    const std::int64_t n =
        cloud ? cloud->RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_MORE_TIME_COUNTDOWN) : 5;
    // A value below 0 would end the dial before it starts: at least a 0 on the dial for one second.
    const int shown = static_cast<int>(std::clamp<std::int64_t>(n, 0, 3600));
    // The extra second gives each number its full time, the 0 included. With 5 the countdown
    // starts at 6.0 seconds: the dial reads 5 until 5.0 has passed, and 0 during the last second.
    initialCountdownSeconds = currentCountdownSeconds = static_cast<float>(shown + 1);
    currentDisplayedCountdownSeconds = shown;
    countText->SetText(std::to_string(shown));
}

void TimesUpContinueDialog::Update(float deltaSeconds) {
    if (!isCountdownActive) return;
    currentCountdownSeconds -= deltaSeconds;
    // The share of time left, from 1 down to 0. With 6 seconds in all, 4.5 left gives 0.75, and
    // the right half has turned 360 * 0.25 = 90 degrees. With 1.5 left it is 0.25, the right half
    // is at its end, and the left one has turned 360 * (0.5 - 0.25) = 90 degrees.
    const float p = std::clamp(currentCountdownSeconds / initialCountdownSeconds, 0.0f, 1.0f);
    if (p >= 0.5f) {
        rightElapsed->SetLocalRotation(Constants::TIMES_UP_CONTINUE_COUNTDOWN_RIGHT_START_ROTATION - 360.0f * (1 - p));
    } else {
        // A frame can step over the exact middle, which would leave the right half a little short
        // of its end. It is put there once, and the comparison spares the later frames the same
        // call.
        if (rightElapsed->GetLocalRotation() != Constants::TIMES_UP_CONTINUE_COUNTDOWN_RIGHT_END_ROTATION)
            rightElapsed->SetLocalRotation(Constants::TIMES_UP_CONTINUE_COUNTDOWN_RIGHT_END_ROTATION);
        leftElapsed->SetLocalRotation(Constants::TIMES_UP_CONTINUE_COUNTDOWN_LEFT_START_ROTATION - 360.0f * (0.5f - p));
    }
    // Tested after the dial was turned, so the sweep is complete when time runs out. The flag is
    // cleared before the host is called, so a later Update cannot hide the dialog a second time,
    // and the return keeps a negative number off the dial.
    if (currentCountdownSeconds <= 0) {
        isCountdownActive = false;
        dialogsScreenManager->HideTimesUpContinueDialog(Constants::TimesUpContinueOnHideAction::LEVEL_LOSE);
        return;
    }
    // Rounds down, so 4.99 seconds show as 4. The text is set only when the whole number changes,
    // not on every frame.
    const int displayed = static_cast<int>(std::floor(currentCountdownSeconds));
    if (displayed != currentDisplayedCountdownSeconds) {
        currentDisplayedCountdownSeconds = displayed;
        countText->SetText(std::to_string(displayed));
    }
}

void TimesUpContinueDialog::SetContinueButtonIsInteractable(bool isInteractable) {
    continueButton->SetInteractable(isInteractable);
    continueButton->SetFaceColor(isInteractable ? INTERACTABLE_COLOR : NOT_INTERACTABLE_COLOR);
}

void TimesUpContinueDialog::OnRAAvailabilityChanged(bool isAvailable) {
    if (continueButton->IsInteractable() != isAvailable) SetContinueButtonIsInteractable(isAvailable);
}

void TimesUpContinueDialog::OnContinueButtonClicked() {
    IAdsManager* ads = dialogsScreenManager->GetAdsManager();
    // isRewardedAdDone is false while a video's outcome is open, and isCountdownActive is false
    // before the dial starts and once it has run out. In either case a click must not start a
    // video.
    if (isTransitioning || !isRewardedAdDone || !isCountdownActive || !ads || ads->IsShowingRewardedAd() ||
        !ads->CheckIfRewardedAdReady())
        return;
    // Both flags change before the video is requested, so a callback that comes during the call
    // already finds the outcome open. Stopping the countdown keeps the dial from losing the level
    // behind the video.
    isRewardedAdDone = false;
    isCountdownActive = false;
    Vibrate();
    // The callbacks may come after this dialog is gone (the game shuts down
    // with a video open): they then do nothing.
    std::weak_ptr<int> alive = lifetime;
    ads->ShowRewardedAd(
        Constants::ADS_RWD_PLACEMENT_TIMES_UP,
        [this, alive] {
            if (!alive.expired()) OnRewardReceived();
        },
        [this, alive] {
            if (!alive.expired()) OnRewardFailed();
        },
        [this, alive] {
            if (!alive.expired()) OnRewardHidden();
        });
}

void TimesUpContinueDialog::OnRewardReceived() {
    // An outcome was already taken, so a second callback must not act on the host again.
    if (isRewardedAdDone) return;
    isRewardedAdDone = true;
    // Cancels the wait begun by OnRewardHidden, which would otherwise go on to lose the level
    // after the reward came.
    routines.StopAll();
    dialogsScreenManager->HideTimesUpContinueDialog(Constants::TimesUpContinueOnHideAction::EXTEND_LEVEL);
}

void TimesUpContinueDialog::OnRewardFailed() {
    if (isRewardedAdDone) return;
    // Setting the flag back lets the player click again. The countdown goes on from the seconds it
    // had left, since nothing resets them here.
    isRewardedAdDone = true;
    routines.StopAll();
    isCountdownActive = true;
}

void TimesUpContinueDialog::OnRewardHidden() {
    // When the reward or the failure came before the close, the flag is already set and no wait is
    // started.
    if (!isRewardedAdDone) routines.Start(WaitBeforeRestartingLevel());
}

Routine TimesUpContinueDialog::WaitBeforeRestartingLevel() {
    co_await WaitSeconds(REWARD_GRACE_SECONDS);
    // The flag is read again after the wait, because the outcome may have been settled in the
    // meantime.
    if (isRewardedAdDone) co_return;
    isRewardedAdDone = true;
    dialogsScreenManager->HideTimesUpContinueDialog(Constants::TimesUpContinueOnHideAction::LEVEL_LOSE);
}

void TimesUpContinueDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    if (TextNode* label = DialogStyle::FindLabel(*continueButton)) {
        label->SetText(assets->GetLanguageString("kContinue"));
        SetTextFont(label, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
    titleText->SetText(assets->GetLanguageString("kTimesUp"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    subText->SetText(assets->GetLanguageString("kExtraTimeTxt"));
    SetBodyTextFont(subText, isUseUniFont);
    // The count holds only digits and no translated string, so it gets the same font setting
    // whatever isUseUniFont says.
    SetTextFont(countText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
}

}  // namespace Vandelorp::DialogsScreen
