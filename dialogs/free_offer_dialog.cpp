/*
 * Builds and runs the offer that trades one rewarded video for a free hint or a free shuffle. One
 * class serves both prizes and both sizes: kind and layout are set by the constructor, and the
 * measures, colours, pictures and texts follow from them. The constructor builds the nodes, but
 * Init has to run before Show, a click or a language change, because these use the host pointer
 * without a check. A click on the video button opens the ad and starts a wait, rewardGrace, which
 * the ad's callbacks end. The prize then leaves through the host, as the action of a hide or as a
 * direct grant.
 */
#include "dialogs/free_offer_dialog.h"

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
constexpr float WATCH_VIDEO_LABEL_SIZE = 68;
constexpr Color HINT_COLOR = DialogStyle::BLUE;
constexpr Color SHUFFLE_COLOR = DialogStyle::ORANGE;

// Where the parts of each layout sit (design units, y up from the centre).
struct Placement {
    float prizeY;
    float subTextY;
    float buttonY;
    Vec2 buttonSize;
};

// These positions are tied to DesignSize and HEADER_HEIGHT, so change them together. For the
// larger hint offer, 1120 high, the header ends at 560 - 230 = 330, the 560 high stage around y 35
// spans 315 to -245, and the 200 high button around -400 spans -300 to -500, above the panel's
// edge at -560. The hint rows carry a subTextY of 0 that is not read, since only the shuffle offer
// has a sub text.
Placement PlacementOf(FreeOfferDialog::Kind kind, FreeOfferDialog::Layout layout) {
    const bool isShuffle = kind == FreeOfferDialog::Kind::SHUFFLE;
    if (layout == FreeOfferDialog::Layout::SINGLE)
        return isShuffle ? Placement{120, -125, -330, {640, 190}} : Placement{55, 0, -300, {640, 190}};
    return isShuffle ? Placement{140, -250, -470, {700, 200}} : Placement{35, 0, -400, {700, 200}};
}

// A gold bubble saying how many the video gives; returns its number.
TextNode* AddAmountBadge(SceneNode& parent, Vec2 position, float size) {
    auto* badge = parent.CreateChild<SceneNode>("AmountBadge");
    badge->SetLocalPosition(position);
    auto* shadow = badge->CreateChild<ShapeNode>("Shadow", ShapeKind::Circle, Vec2{size + 16, size + 16});
    shadow->SetColor(Color{0.04f, 0.07f, 0.2f, 0.14f});
    shadow->SetLocalPosition(Vec2{0, -8});
    // The white disc is 14 wider than the gold one that follows, which leaves a ring of 7 units
    // around it.
    badge->CreateChild<ShapeNode>("Rim", ShapeKind::Circle, Vec2{size + 14, size + 14})->SetColor(Color::White());
    badge->CreateChild<ShapeNode>("Disc", ShapeKind::Circle, Vec2{size, size})->SetColor(DialogStyle::GOLD);
    // The number scales with the badge: a size of 110 gives a font size of 55 in a box of 99 by
    // 77.
    TextNode* amount =
        DialogStyle::AddText(*badge, "AmountText", size * 0.5f, {size * 0.9f, size * 0.7f}, Color::White());
    amount->SetShadow({0, -4}, Color::FromBytes(170, 110, 10, 150));
    amount->SetText("+1");
    return amount;
}
}  // namespace

// Takes kind and layout as arguments because the constructor calls it for the base class, before
// the dialog's own fields are set.
Vec2 FreeOfferDialog::DesignSize(Kind kind, Layout layout) {
    const bool isShuffle = kind == Kind::SHUFFLE;
    if (layout == Layout::SINGLE) return {880, isShuffle ? 1000.0f : 900.0f};
    return {960, isShuffle ? 1340.0f : 1120.0f};
}

FreeOfferDialog::FreeOfferDialog(std::string name, Kind k, Layout l, SceneNode& parent, const DialogArt& art,
                                 const OfferArt& offerArt)
    : Dialog(std::move(name), DesignSize(k, l), parent), kind(k), layout(l) {
    const Vec2 size = DesignSize(kind, layout);
    const Placement at = PlacementOf(kind, layout);
    const Color bandColor = kind == Kind::HINT ? HINT_COLOR : SHUFFLE_COLOR;
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, size, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, size, HEADER_HEIGHT, bandColor);
    // The width is worked out from size.x / 2 - 42, the same x the exit button gets below (398 on
    // an 880 wide panel). Moving the button means changing both, or the title's room no longer
    // matches it.
    titleText = DialogStyle::AddText(body, "TitleText", 90, {DialogStyle::TitleWidthBesideExit(size.x / 2 - 42), 150},
                                     Color::White());
    // The shadow is the band's own colour at 45 percent brightness, so it suits the blue and the
    // orange header alike.
    titleText->SetShadow({0, -7}, Color{bandColor.r * 0.45f, bandColor.g * 0.45f, bandColor.b * 0.45f, 0.55f});
    titleText->SetLocalPosition(Vec2{0, size.y / 2 - HEADER_HEIGHT / 2});
    exitButton = DialogStyle::AddExitButton(body, art, {size.x / 2 - 42, size.y / 2 - 42});

    BuildPrize(body, art, offerArt, at.prizeY);

    if (kind == Kind::SHUFFLE) {
        subText = DialogStyle::AddBodyText(body, "SubText", {size.x - 140, 130});
        subText->SetLocalPosition(Vec2{0, at.subTextY});
    }

    watchVideoButton = DialogStyle::AddButton(body, "WatchVideoButton", at.buttonSize, INTERACTABLE_COLOR);
    watchVideoButton->SetLocalPosition(Vec2{0, at.buttonY});
    // The label's room and the offset follow the button's width: 640 gives a box 400 wide and an
    // offset of -320 + 105 = -215.
    watchVideoButtonText = DialogStyle::DressVideoButton(
        *watchVideoButton, art.videoIcon, {{at.buttonSize.x - 240, 150}, 96, -at.buttonSize.x / 2 + 105}, mirroredRows);
    if (watchVideoButtonText) {
        // A label too long for one line takes two.
        watchVideoButtonText->SetFontSize(WATCH_VIDEO_LABEL_SIZE);
        watchVideoButtonText->SetWrapping(true);
    }
}

// Fills amountText in both layouts, but creates sunray only in the larger one; Show and Update
// test sunray for that reason.
void FreeOfferDialog::BuildPrize(SceneNode& body, const DialogArt& art, const OfferArt& offerArt, float y) {
    const Sprite& icon = kind == Kind::HINT ? art.hintIcon : art.shuffleIcon;
    auto* prize = body.CreateChild<SceneNode>("Prize");
    prize->SetLocalPosition(Vec2{0, y});
    if (layout == Layout::SINGLE) {
        auto* halo = prize->CreateChild<ShapeNode>("Halo", ShapeKind::Circle, Vec2{330, 330});
        halo->SetColor(DialogStyle::PANEL_INSET);
        SpriteNode* image = DialogStyle::AddIcon(*prize, "Icon", icon, 220);
        image->SetLocalPosition(Vec2{0, 4});
        amountText = AddAmountBadge(*prize, {120, -100}, 110);
        return;
    }
    // The larger layout: the prize on a lit stage, turning rays behind it.
    const Color bandColor = kind == Kind::HINT ? HINT_COLOR : SHUFFLE_COLOR;
    auto* stage = prize->CreateChild<ShapeNode>("Stage", ShapeKind::RoundedRectangle, Vec2{820, 560});
    stage->SetCornerRadius(52);
    // Mixes a quarter of the band colour with three quarters white: a channel of 0 becomes 0.75
    // and a channel of 1 stays 1, so the stage is a pale tint of the header.
    stage->SetColor(Color{bandColor.r * 0.25f + 0.75f, bandColor.g * 0.25f + 0.75f, bandColor.b * 0.25f + 0.75f, 1});
    sunray = prize->CreateChild<SpriteNode>("Sunray", offerArt.sunray);
    sunray->SetSize({540, 540});
    sunray->SetColor(Color{1, 1, 1, 0.95f});
    auto* halo = prize->CreateChild<ShapeNode>("Halo", ShapeKind::Circle, Vec2{360, 360});
    halo->SetColor(Color{1, 1, 1, 0.75f});
    SpriteNode* image = DialogStyle::AddIcon(*prize, "Icon", icon, 300);
    image->SetLocalPosition(Vec2{0, 6});
    amountText = AddAmountBadge(*prize, {190, -150}, 140);
    // A green sticker with the video sign: one video, one more.
    auto* sticker = prize->CreateChild<SceneNode>("Sticker");
    sticker->SetLocalPosition(Vec2{-300, 185});
    sticker->SetLocalRotation(12);
    sticker->CreateChild<ShapeNode>("Rim", ShapeKind::Circle, Vec2{150, 150})->SetColor(Color::White());
    sticker->CreateChild<ShapeNode>("Disc", ShapeKind::Circle, Vec2{134, 134})->SetColor(INTERACTABLE_COLOR);
    DialogStyle::AddIcon(*sticker, "VideoIcon", art.videoIcon, 84)->SetBakeToDrawnSize(false);
}

void FreeOfferDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    // The handlers are attached here and not in the constructor because both need the host, which
    // the dialog is first given in Init.
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    watchVideoButton->SetOnClick([this] { OnWatchVideoButtonClicked(); });
}

// Availability may have changed since the last showing, so the button is matched to it before the
// dialog appears. The rays restart from 0, so each showing begins the same and the angle does not
// grow from one showing to the next.
void FreeOfferDialog::Show() {
    const bool isReady = dialogsScreenManager->IsRewardedAdReady();
    if (watchVideoButton->IsInteractable() != isReady) SetWatchVideoButtonIsInteractable(isReady);
    if (sunray) sunray->SetLocalRotation(0);
    Dialog::Show();
}

void FreeOfferDialog::Update(float deltaSeconds) {
    // Scaling by the elapsed time keeps the turning speed the same at any frame rate.
    if (sunray && isShowing)
        sunray->SetLocalRotation(sunray->GetLocalRotation() + SUNRAY_DEGREES_PER_SECOND * deltaSeconds);
}

void FreeOfferDialog::OnRAAvailabilityChanged(bool isAvailable) {
    if (watchVideoButton->IsInteractable() != isAvailable) SetWatchVideoButtonIsInteractable(isAvailable);
}

// Keeps the face colour in step with the clickable state. Callers compare only IsInteractable to
// decide whether to call this, so a state changed elsewhere would leave the wrong colour standing.
void FreeOfferDialog::SetWatchVideoButtonIsInteractable(bool isInteractable) {
    watchVideoButton->SetInteractable(isInteractable);
    watchVideoButton->SetFaceColor(isInteractable ? INTERACTABLE_COLOR : NOT_INTERACTABLE_COLOR);
}

void FreeOfferDialog::OnWatchVideoButtonClicked() {
    IAdsManager* ads = dialogsScreenManager->GetAdsManager();
    // The null test on ads has to come before the two calls through it. Waiting on rewardGrace
    // also blocks a second video while the first one's reward is still open.
    if (isTransitioning || rewardGrace.IsWaiting() || !ads || ads->IsShowingRewardedAd() ||
        !ads->CheckIfRewardedAdReady())
        return;
    Vibrate();
    // The reward may come after this dialog is gone (the game shuts down with
    // a video open): it then does nothing.
    std::weak_ptr<int> alive = lifetime;
    ads->ShowRewardedAd(
        kind == Kind::HINT ? Constants::ADS_RWD_PLACEMENT_FREE_HINT : Constants::ADS_RWD_PLACEMENT_FREE_SHUFFLE,
        [this, alive] {
            // Must stay ahead of any member access: alive does not keep the dialog in existence,
            // so once it has expired, this points to a destroyed object.
            if (alive.expired()) return;
            rewardGrace.End();
            OnRewardReceived();
        },
        [this, alive] {
            // This callback ends the wait without giving a prize, after which the exit button can
            // work again.
            if (!alive.expired()) rewardGrace.End();
        },
        nullptr);
    rewardGrace.Begin(routines, *ads);
}

void FreeOfferDialog::OnRewardReceived() {
    // A reward that arrives once the offer is closed (later than the offer
    // waits for it) is still the player's, but must not close whatever is up now.
    if (!isShowing) {
        if (kind == Kind::HINT)
            dialogsScreenManager->GrantFreeHint();
        else
            dialogsScreenManager->GrantFreeShuffle();
        return;
    }
    // Nothing is credited in this branch: the prize travels as the hide action. Calling the grant
    // here as well would risk giving it twice.
    if (kind == Kind::HINT)
        dialogsScreenManager->HideHintDialog(Constants::HintDialogOnHideAction::FREE_HINT);
    else
        dialogsScreenManager->HideShuffleDialog(Constants::ShuffleDialogOnHideAction::FREE_SHUFFLE);
}

void FreeOfferDialog::OnExitButtonClicked() {
    // While a watched video's reward may still come, the offer stays to receive it.
    if (rewardGrace.IsWaiting() || !AcceptClick()) return;
    // Leaving without a reward also passes an action, one that differs from FREE_HINT and
    // FREE_SHUFFLE, so the host can tell a declined offer from a watched video.
    if (kind == Kind::HINT)
        dialogsScreenManager->HideHintDialog(Constants::HintDialogOnHideAction::SEARCH_PACK);
    else
        dialogsScreenManager->HideShuffleDialog(Constants::ShuffleDialogOnHideAction::REFRESH_PACK);
}

void FreeOfferDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    // Without assets the texts and fonts stay as they were.
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString(kind == Kind::HINT ? "kUseHint" : "kShuffle"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    if (subText) {
        subText->SetText(assets->GetLanguageString("kShuffleTxt"));
        SetBodyTextFont(subText, isUseUniFont);
    }
    if (watchVideoButtonText) {
        watchVideoButtonText->SetText(assets->GetLanguageString("kWatchVideoAd"));
        SetTextFont(watchVideoButtonText, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
    // The badge's number is in the rounded face in every language.
    SetTextFont(amountText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
}

}  // namespace Vandelorp::DialogsScreen
