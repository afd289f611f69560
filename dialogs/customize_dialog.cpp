/*
 * Offers two choices on cards, a wallpaper change and a new icon set paid for with a rewarded
 * video. Exit and wallpaper close the dialog at once and hand the host an action saying what comes
 * next. The video way is longer: the ad's reward callback starts a routine that asks the game
 * screen for a random icon set, waits for the answer and closes the dialog only on success. The
 * click handlers ask IsBlocked first, which joins the states of the transition, the ad, the
 * pending reward and the loading.
 */
#include "dialogs/customize_dialog.h"

#include <memory>
#include <optional>

#include "content/assets_manager.h"
#include "core/log.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/offer_art.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float HEADER_HEIGHT = 230;
constexpr Color BAND_COLOR = Color::FromBytes(36, 182, 168);
constexpr Vec2 CARD_SIZE{800, 420};
constexpr Vec2 BUTTON_SIZE{700, 165};

// One choice on a soft card: a picture on a white disc with the sub-text
// beside it; the caller adds the button along the bottom. Returns the group.
SceneNode* AddChoiceCard(SceneNode& body, const std::string& name, float y, const Sprite& picture, float pictureSize,
                         TextNode*& subText) {
    // Children are placed relative to the group, so a whole card moves by its y alone. Inside the
    // 420 high card the disc spans 188 to -12, which leaves the strip below it for the caller's
    // button: 165 high around -105, it reaches from -22.5 to -187.5.
    auto* group = body.CreateChild<SceneNode>(name);
    group->SetLocalPosition(Vec2{0, y});
    auto* card = group->CreateChild<ShapeNode>("Card", ShapeKind::RoundedRectangle, CARD_SIZE);
    card->SetCornerRadius(44);
    card->SetColor(DialogStyle::PANEL_INSET);
    auto* disc = group->CreateChild<ShapeNode>("PictureDisc", ShapeKind::Circle, Vec2{200, 200});
    disc->SetColor(Color::White());
    disc->SetLocalPosition(Vec2{-268, 88});
    DialogStyle::AddIcon(*group, "Picture", picture, pictureSize)->SetLocalPosition(Vec2{-268, 90});
    subText = DialogStyle::AddBodyText(*group, "SubText", {480, 180});
    subText->SetLocalPosition(Vec2{100, 88});
    return group;
}
}  // namespace

CustomizeDialog::CustomizeDialog(SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : Dialog("CustomizeDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, BAND_COLOR);
    titleText = DialogStyle::AddText(body, "TitleText", 104,
                                     {DialogStyle::TitleWidthBesideExit(DESIGN_SIZE.x / 2 - 42), 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(10, 90, 84, 150));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});
    exitButton = DialogStyle::AddExitButton(body, art, {DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42});

    // The header band ends at 345. The two cards then cover 320 to -100 and -125 to -545, with 25
    // between them and 30 left above the panel's lower edge; a taller card needs new y values for
    // both.
    SceneNode* wp = AddChoiceCard(body, "WP", 110, art.wallpaperIcon, 130, changeWPSubText);
    changeWPButton = DialogStyle::AddButton(*wp, "ChangeWPButton", BUTTON_SIZE, DialogStyle::BLUE);
    changeWPButton->SetLocalPosition(Vec2{0, -105});
    changeWPButtonText = DialogStyle::FindLabel(*changeWPButton);

    SceneNode* rv = AddChoiceCard(body, "RV", -335, offerArt.iconSet, 170, watchVideoSubText);
    watchVideoButton = DialogStyle::AddButton(*rv, "WatchVideoButton", BUTTON_SIZE, INTERACTABLE_COLOR);
    watchVideoButton->SetLocalPosition(Vec2{0, -105});
    watchVideoButtonText = DialogStyle::DressVideoButton(
        *watchVideoButton, art.videoIcon, {{BUTTON_SIZE.x - 260, 100}, 90, -BUTTON_SIZE.x / 2 + 105}, mirroredRows);
    // Each card's picture beside its text.
    for (SceneNode* card : {wp, rv})
        for (const auto& child : card->GetChildren())
            if (child.get() != changeWPButton && child.get() != watchVideoButton) mirroredRows.Add(*child);
}

void CustomizeDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    changeWPButton->SetOnClick([this] { OnChangeWPButtonClicked(); });
    watchVideoButton->SetOnClick([this] { OnWatchVideoButtonClicked(); });
    isChangingIconSet = false;
}

void CustomizeDialog::Show() {
    // Asks for the ad's state afresh at each showing, before the dialog appears, so the button
    // doesn't come up with a state left from an earlier one.
    const bool isReady = dialogsScreenManager->IsRewardedAdReady();
    if (watchVideoButton->IsInteractable() != isReady) SetWatchVideoButtonIsInteractable(isReady);
    Dialog::Show();
}

void CustomizeDialog::OnRAAvailabilityChanged(bool isAvailable) {
    if (watchVideoButton->IsInteractable() != isAvailable) SetWatchVideoButtonIsInteractable(isAvailable);
}

void CustomizeDialog::SetWatchVideoButtonIsInteractable(bool isInteractable) {
    // Clickability and colour change together here, which is why the callers can compare
    // IsInteractable alone to see whether anything needs updating.
    watchVideoButton->SetInteractable(isInteractable);
    watchVideoButton->SetFaceColor(isInteractable ? INTERACTABLE_COLOR : NOT_INTERACTABLE_COLOR);
}

bool CustomizeDialog::IsBlocked() const {
    const IAdsManager* ads = dialogsScreenManager->GetAdsManager();
    // Without an ads manager the last test is skipped, so exit and wallpaper still work when there
    // are no ads.
    return isTransitioning || isChangingIconSet || rewardGrace.IsWaiting() || (ads && ads->IsShowingRewardedAd());
}

void CustomizeDialog::OnExitButtonClicked() {
    if (IsBlocked()) return;
    Vibrate();
    dialogsScreenManager->HideCustomizeDialog(Constants::CustomizeDialogOnHideAction::NONE);
}

void CustomizeDialog::OnChangeWPButtonClicked() {
    if (IsBlocked()) return;
    Vibrate();
    dialogsScreenManager->HideCustomizeDialog(Constants::CustomizeDialogOnHideAction::WALLPAPER_SELECT);
}

void CustomizeDialog::OnWatchVideoButtonClicked() {
    IAdsManager* ads = dialogsScreenManager->GetAdsManager();
    // The null test stands before the readiness call. Readiness is asked again at the click
    // because the button's look only reflects the last state reported.
    if (IsBlocked() || !ads || !ads->CheckIfRewardedAdReady()) return;
    Vibrate();
    // The callbacks may run after the dialog is destroyed. The weak pointer expires together with
    // the lifetime member, so they must test it before touching anything through this.
    std::weak_ptr<int> alive = lifetime;
    ads->ShowRewardedAd(
        Constants::ADS_RWD_PLACEMENT_CHANGE_ICONS,
        [this, alive] {
            if (alive.expired()) return;
            // Ends the wait before the checks below, so that an ignored reward doesn't leave the
            // buttons blocked.
            rewardGrace.End();
            // A second reward, or one that arrives after the dialog closed, changes nothing more.
            if (!isShowing || isChangingIconSet) return;
            routines.Start(ChangeIconSetAndHideWhenReady());
        },
        [this, alive] {
            // A video that fails leaves the dialog open, and the player can choose again.
            if (!alive.expired()) rewardGrace.End();
        },
        nullptr);
    // While this wait lasts IsBlocked refuses every button, so the dialog can't be closed by a
    // click between the video and its reward.
    rewardGrace.Begin(routines, *ads);
}

Routine CustomizeDialog::ChangeIconSetAndHideWhenReady() {
    // Set before the first wait, so clicks and a second reward are turned away during the load.
    isChangingIconSet = true;
    IGameScreen* gameScreen = dialogsScreenManager->GetGameScreenManager();
    // The answer outlives this routine if it is stopped first. The wait's
    // condition holds only a plain pointer: the frame keeps the answer alive.
    const auto result = std::make_shared<std::optional<bool>>();
    const std::optional<bool>* answer = result.get();
    bool isOk = false;
    if (gameScreen) {
        gameScreen->ChangeIconSetToRandom([result](bool isLoaded) { *result = isLoaded; });
        // The optional keeps three cases apart: empty while loading, false for a failed load, true
        // for a loaded set. Waiting on has_value therefore also ends on failure.
        co_await WaitUntil([answer] { return answer->has_value(); });
        isOk = **answer;
    } else {
        // isOk stays false here, so the dialog remains open just as after a failed load.
        Utils::Log::Warning("customize dialog: no game screen to change the icon set on");
    }
    if (isOk)
        dialogsScreenManager->HideCustomizeDialog(Constants::CustomizeDialogOnHideAction::CHANGE_ICONS);
    else
        Utils::Log::Warning("customize dialog: the new icon set did not load; the board keeps its icons");
    // After a failure the dialog is still up, and this lets its buttons answer again.
    isChangingIconSet = false;
}

void CustomizeDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    // There are no built-in texts to fall back on, so without an assets manager the labels stay as
    // they are.
    if (!assets) return;
    const struct {
        TextNode* text;
        const char* key;
        Constants::FontType font;
    } texts[] = {
        {titleText, "kCustomize", Constants::FontType::MUSEO_SANS_ROUNDED_1000},
        {changeWPSubText, "kCustomizeTxt1", DialogStyle::BODY_FONT},
        {watchVideoSubText, "kCustomizeTxt2", DialogStyle::BODY_FONT},
        {changeWPButtonText, "kChangeBackground", Constants::FontType::MUSEO_SANS_ROUNDED_900},
        {watchVideoButtonText, "kWatchVideoAd", Constants::FontType::MUSEO_SANS_ROUNDED_900},
    };
    for (const auto& t : texts) {
        if (!t.text) continue;
        t.text->SetText(assets->GetLanguageString(t.key));
        SetTextFont(t.text, t.font, isUseUniFont);
    }
}

}  // namespace Vandelorp::DialogsScreen
