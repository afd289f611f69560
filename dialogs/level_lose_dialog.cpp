/*
 * Builds the time-up dialog and closes it through the host from either of its buttons. The
 * constructor creates the nodes, Init connects the clicks and OnLanguageChanged supplies the
 * wording. Both handlers end in the same HideLevelLoseDialog call, so what happens next is up to
 * the host; the exit path differs only in the events it sends first.
 */
#include "dialogs/level_lose_dialog.h"

#include "content/assets_manager.h"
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

LevelLoseDialog::LevelLoseDialog(SceneNode& parent, const DialogArt& art)
    : Dialog("LevelLoseDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, 230, Color::FromBytes(92, 110, 150));
    // Works out to {418, 398}. The title's width is derived from the same x, so moving the button
    // also resizes the title's box.
    const Vec2 exitPosition{DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42};
    titleText = DialogStyle::AddText(body, "TitleText", 96, {DialogStyle::TitleWidthBesideExit(exitPosition.x), 170},
                                     Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(30, 40, 70, 140));
    // The middle of the header band: 880 / 2 - 230 / 2 = 325.
    titleText->SetLocalPosition(Vec2{0, 325});
    exitButton = DialogStyle::AddExitButton(body, art, exitPosition);

    // The stopped clock on a soft disc.
    auto* halo = body.CreateChild<ShapeNode>("ClockHalo", ShapeKind::Circle, Vec2{330, 330});
    halo->SetColor(DialogStyle::PANEL_INSET);
    halo->SetLocalPosition(Vec2{0, 20});
    SpriteNode* clock = DialogStyle::AddIcon(body, "ClockIcon", art.clockIcon, 250);
    clock->SetLocalPosition(Vec2{0, 24});
    clock->SetLocalRotation(-8);
    clock->SetBakeToDrawnSize(false);

    startOverButton = DialogStyle::AddButton(body, "StartOverButton", {640, 190}, DialogStyle::GREEN);
    startOverButton->SetLocalPosition(Vec2{0, -268});
}

void LevelLoseDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    startOverButton->SetOnClick([this] { OnStartOverButtonClicked(); });
}

void LevelLoseDialog::OnExitButtonClicked() {
    if (!AcceptClick()) return;
    // Both event receivers are optional, and a missing one does not keep the dialog from closing.
    // The events go out on this click, not when the dialog appears, and the start-over button does
    // not send them.
    if (Attribution::IAttributionEvents* attribution = dialogsScreenManager->GetAttributionManager())
        attribution->TrackEvent(Constants::ATTRIBUTION_EVENT_START_OVER_DIALOG_SHOWN);
    if (SocialSdk::ISocialEvents* social = dialogsScreenManager->GetSocialSdkManager())
        social->LogEvent("Start Over Dialog Shown");
    dialogsScreenManager->HideLevelLoseDialog();
}

void LevelLoseDialog::OnStartOverButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HideLevelLoseDialog();
}

void LevelLoseDialog::OnLanguageChanged(bool isUseUniFont) {
    // Read without a null check, so the host has to be set before the language is applied.
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    if (TextNode* label = DialogStyle::FindLabel(*startOverButton)) {
        label->SetText(assets->GetLanguageString("kStartOver"));
        SetTextFont(label, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
    titleText->SetText(assets->GetLanguageString("kTimesUp"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
}

}  // namespace Vandelorp::DialogsScreen
