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
constexpr float HEADER_HEIGHT = 230;
}

RateAppDialog::RateAppDialog(SceneNode& parent, const DialogArt& art) : Dialog("RateAppDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, DialogStyle::ORANGE);
    titleText = DialogStyle::AddText(body, "TitleText", 96, {DESIGN_SIZE.x - 160, 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(150, 80, 10, 140));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});

    // Five stars: what the player is asked for.
    auto* stars = body.CreateChild<SceneNode>("Stars");
    stars->SetLocalPosition(Vec2{0, 170});
    for (int i = 0; i < 5; ++i) {
        SpriteNode* star = DialogStyle::AddIcon(*stars, "Star" + std::to_string(i), art.star, i == 2 ? 150.0f : 120.0f);
        star->SetLocalPosition(Vec2{(i - 2) * 140.0f, i == 2 ? 20.0f : 0.0f});
    }

    subText = DialogStyle::AddText(body, "SubText", 54, {DESIGN_SIZE.x - 140, 170}, DialogStyle::TEXT_SOFT);
    subText->SetWrapping(true);
    subText->SetLocalPosition(Vec2{0, -30});
    rateUsButton = DialogStyle::AddButton(body, "RateUsButton", {640, 180}, DialogStyle::GREEN);
    rateUsButton->SetLocalPosition(Vec2{0, -225});
    rateUsButtonText = DialogStyle::FindLabel(*rateUsButton);
    noThanksButton = DialogStyle::AddButton(body, "NoThanksButton", {520, 130}, DialogStyle::GREY);
    noThanksButton->SetLocalPosition(Vec2{0, -390});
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
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString("having_fun"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    const struct {
        TextNode* text;
        const char* key;
    } texts[] = {{subText, "rate_txt"}, {rateUsButtonText, "rate_btn"}, {noThanksButtonText, "no_thanks"}};
    for (const auto& t : texts) {
        if (!t.text) continue;
        t.text->SetText(assets->GetLanguageString(t.key));
        SetTextFont(t.text, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
}

}  // namespace Vandelorp::DialogsScreen
