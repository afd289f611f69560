/*
 * Builds the pause dialog and turns its three buttons into one call to the host, HidePausedDialog,
 * whose flag is true only for starting over. The constructor places the nodes without wording,
 * Init connects the buttons, and OnLanguageChanged fills in the texts and fonts. What resuming or
 * restarting does to the level is left to the host.
 */
#include "dialogs/paused_dialog.h"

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

PausedDialog::PausedDialog(SceneNode& parent, const DialogArt& art) : Dialog("PausedDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, 230, DialogStyle::BLUE);
    titleText =
        DialogStyle::AddText(body, "TitleText", 104, {DialogStyle::TitleWidthBesideExit(398), 170}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(20, 70, 140, 140));
    titleText->SetLocalPosition(Vec2{0, 355});
    // 42 in from the panel's right and top edges: 880 / 2 - 42 = 398 and 940 / 2 - 42 = 428. These
    // are plain numbers, so a new DESIGN_SIZE means changing them, and the title's 398, by hand.
    exitButton = DialogStyle::AddExitButton(body, art, {398, 428});

    // A large pause sign between the title and the buttons.
    auto* disc = body.CreateChild<ShapeNode>("PauseDisc", ShapeKind::Circle, Vec2{180, 180});
    disc->SetColor(Color::FromBytes(206, 228, 252));
    disc->SetLocalPosition(Vec2{0, 108});
    // Same centre as the disc and created after it, so it is drawn on top.
    SpriteNode* pause = DialogStyle::AddIcon(body, "PauseIcon", art.pauseIcon, 108);
    pause->SetColor(DialogStyle::BLUE);
    pause->SetLocalPosition(Vec2{0, 108});

    resumeButton = DialogStyle::AddButton(body, "ResumeButton", {640, 180}, DialogStyle::GREEN);
    resumeButton->SetLocalPosition(Vec2{0, -110});
    startOverButton = DialogStyle::AddButton(body, "StartOverButton", {640, 180}, DialogStyle::ORANGE);
    // 180 high at -110 and -330, the two buttons leave a gap of 40 and end 50 above the panel's
    // lower edge at -470.
    startOverButton->SetLocalPosition(Vec2{0, -330});
}

void PausedDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    resumeButton->SetOnClick([this] { OnResumeButtonClicked(); });
    startOverButton->SetOnClick([this] { OnStartOverButtonClicked(); });
}

void PausedDialog::OnExitButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HidePausedDialog(false);
}

void PausedDialog::OnResumeButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HidePausedDialog(false);
}

void PausedDialog::OnStartOverButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HidePausedDialog(true);
}

void PausedDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString("kPaused"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    const struct {
        DialogButton* button;
        const char* key;
    } labels[] = {{startOverButton, "kStartOver"}, {resumeButton, "kResume"}};
    for (const auto& l : labels) {
        // A button without a label is passed over; the other still gets its text.
        if (TextNode* label = DialogStyle::FindLabel(*l.button)) {
            label->SetText(assets->GetLanguageString(l.key));
            SetTextFont(label, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
        }
    }
}

}  // namespace Vandelorp::DialogsScreen
