/*
 * Shows the saved level number and offers steps of -10, -1, +1 and +10 from it. All five buttons
 * end in OnSkipButtonClicked, with 0 for the exit button. The dialog itself does not change the
 * level; it only passes the step to the host through HidePausedTempDialog.
 */
#include "dialogs/paused_temp_dialog.h"

#include "content/assets_manager.h"
#include "data/data_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

PausedTempDialog::PausedTempDialog(SceneNode& parent, const DialogArt& art)
    : Dialog("PausedTempDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, 230, DialogStyle::PURPLE);
    // The saved level, as a number.
    levelNumText = DialogStyle::AddText(body, "LevelNumText", 120, {600, 140}, Color::White());
    levelNumText->SetShadow({0, -7}, Color::FromBytes(60, 30, 120, 140));
    levelNumText->SetLocalPosition(Vec2{0, 278});
    exitButton = DialogStyle::AddExitButton(body, art, {398, 348});

    // Each row holds the address of a member pointer, so the loop both creates the button and
    // stores it in its field. At x of -200 and 200 and 340 wide, the columns stand 60 apart; the
    // rows, 190 high at 25 and -205, stand 40 apart.
    const struct {
        DialogButton** field;
        const char* name;
        const char* label;
        Vec2 pos;
        Color color;
    } buttons[] = {{&minusTenButton, "MinusTenLevel", "-10", {-200, 25}, DialogStyle::BLUE},
                   {&plusTenButton, "PlusTenLevel", "+10", {200, 25}, DialogStyle::GREEN},
                   {&minusOneButton, "MinusOneLevel", "-1", {-200, -205}, DialogStyle::BLUE},
                   {&plusOneButton, "PlusOneLevel", "+1", {200, -205}, DialogStyle::GREEN}};
    for (const auto& b : buttons) {
        *b.field = DialogStyle::AddButton(body, b.name, {340, 190}, b.color);
        (*b.field)->SetLocalPosition(b.pos);
        if (TextNode* text = DialogStyle::FindLabel(**b.field)) {
            text->SetText(b.label);
            text->SetFontSize(100);
        }
    }
}

void PausedTempDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnSkipButtonClicked(0); });
    minusOneButton->SetOnClick([this] { OnSkipButtonClicked(-1); });
    plusOneButton->SetOnClick([this] { OnSkipButtonClicked(1); });
    minusTenButton->SetOnClick([this] { OnSkipButtonClicked(-10); });
    plusTenButton->SetOnClick([this] { OnSkipButtonClicked(10); });
    // No texts to translate: the numbers are drawn in the rounded face.
    for (DialogButton* b : {minusOneButton, plusOneButton, minusTenButton, plusTenButton})
        SetTextFont(DialogStyle::FindLabel(*b), Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
    // Set once here, since this class does not override OnLanguageChanged.
    SetTextFont(levelNumText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
}

void PausedTempDialog::Show() {
    // Read afresh before each show, as the level may have changed since the last one. Needs the
    // host and its data manager, so Init comes first.
    levelNumText->SetText(std::to_string(dialogsScreenManager->GetDataManager()->GetLevelNum()));
    Dialog::Show();
}

void PausedTempDialog::OnSkipButtonClicked(int skipCount) {
    if (!AcceptClick()) return;
    dialogsScreenManager->HidePausedTempDialog(skipCount);
}

// Matches the steps given in Init. Any other value, 0 included, returns the exit button, so
// GetButton(5) does too.
DialogButton& PausedTempDialog::GetButton(int skipCount) const {
    switch (skipCount) {
        case -10:
            return *minusTenButton;
        case -1:
            return *minusOneButton;
        case 1:
            return *plusOneButton;
        case 10:
            return *plusTenButton;
        default:
            return *exitButton;
    }
}

}  // namespace Vandelorp::DialogsScreen
