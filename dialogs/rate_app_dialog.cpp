/*
 * Asks the player to rate the app, with two ways out: rate or decline. Both go to the host through
 * HideRateAppDialog, true for rating, and what follows is up to the host. The constructor builds
 * the nodes and keeps the button labels, Init connects the clicks, and OnLanguageChanged fills in
 * the wording.
 */
#include "dialogs/rate_app_dialog.h"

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
// Sizes the band and also places the title and the stars, so they move along when it changes.
constexpr float HEADER_HEIGHT = 230;
constexpr float BUTTON_GAP = 40;
}  // namespace

RateAppDialog::RateAppDialog(SceneNode& parent, const DialogArt& art) : Dialog("RateAppDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, DialogStyle::ORANGE);
    titleText = DialogStyle::AddText(body, "TitleText", 96, {DESIGN_SIZE.x - 160, 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(150, 80, 10, 140));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});

    // Five stars: what the player is asked for.
    auto* stars = body.CreateChild<SceneNode>("Stars");
    stars->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT - 80});
    for (int i = 0; i < 5; ++i) {
        // The middle star is larger and sits 20 higher. Centres are 140 apart, from -280 for i = 0
        // to 280 for i = 4; beside the big one that leaves 140 - 75 - 60 = 5 between icons.
        SpriteNode* star = DialogStyle::AddIcon(*stars, "Star" + std::to_string(i), art.star, i == 2 ? 150.0f : 120.0f);
        star->SetLocalPosition(Vec2{(i - 2) * 140.0f, i == 2 ? 20.0f : 0.0f});
    }

    subText = DialogStyle::AddBodyText(body, "SubText", {DESIGN_SIZE.x - 140, 170});
    subText->SetLocalPosition(Vec2{0, 0});
    rateUsButton = DialogStyle::AddButton(body, "RateUsButton", {640, 180}, DialogStyle::GREEN);
    rateUsButton->SetLocalPosition(Vec2{0, -195});
    rateUsButtonText = DialogStyle::FindLabel(*rateUsButton);
    noThanksButton = DialogStyle::AddButton(body, "NoThanksButton", {520, 130}, DialogStyle::GREY);
    // Below Rate Now's shadow with a clear gap, so the two read as two buttons.
    const float rateUsBottom = rateUsButton->GetLocalPosition().y + rateUsButton->GetDrawnRect().y;
    // The centre lies half the button's own height under the gap: with a lower edge at -300 and a
    // height of 130 it would be -300 - 40 - 65 = -405. Rate Now must be placed before this, as its
    // position is read above.
    noThanksButton->SetLocalPosition(Vec2{0, rateUsBottom - BUTTON_GAP - noThanksButton->GetSize().y / 2});
    noThanksButtonText = DialogStyle::FindLabel(*noThanksButton);
}

void RateAppDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    rateUsButton->SetOnClick([this] { OnRateUsButtonClicked(); });
    noThanksButton->SetOnClick([this] { OnNoThanksButtonClicked(); });
}

void RateAppDialog::OnRateUsButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HideRateAppDialog(true);
}

void RateAppDialog::OnNoThanksButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HideRateAppDialog(false);
}

void RateAppDialog::OnLanguageChanged(bool isUseUniFont) {
    // The host may not be set yet; a call before then leaves the texts as they are instead of
    // dereferencing null.
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString("having_fun"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    subText->SetText(assets->GetLanguageString("rate_txt"));
    SetBodyTextFont(subText, isUseUniFont);
    const struct {
        TextNode* text;
        const char* key;
    } texts[] = {{rateUsButtonText, "rate_btn"}, {noThanksButtonText, "no_thanks"}};
    for (const auto& t : texts) {
        // The labels come from FindLabel in the constructor and may be null.
        if (!t.text) continue;
        t.text->SetText(assets->GetLanguageString(t.key));
        SetTextFont(t.text, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
}

}  // namespace Vandelorp::DialogsScreen
