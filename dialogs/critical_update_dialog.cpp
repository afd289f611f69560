/*
 * Builds a dialog with two ways out, its exit button and its update button, which meet in Answer.
 * The constructor makes the nodes with English texts, Init connects the clicks, and
 * OnLanguageChanged replaces the texts and fonts. Answer closes the dialog through the host and
 * passes on which button was pressed. One flag lets a single answer through per showing, and Show
 * clears it again.
 */
#include "dialogs/critical_update_dialog.h"

#include "content/assets_manager.h"
#include "device/audio_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float HEADER_HEIGHT = 230;
}

CriticalUpdateDialog::CriticalUpdateDialog(SceneNode& parent, const DialogArt& art)
    : Dialog("CriticalUpdateDialog", DESIGN_SIZE, parent) {
    // Positions count from the panel's centre with y upwards, so the header band covers 430 down
    // to 200. The message box, 280 high around 60, begins right at that edge and ends at -80; the
    // update button spans -160 to -340, 90 above the panel's lower edge.
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, DialogStyle::RED);
    titleText = DialogStyle::AddText(body, "TitleText", 92,
                                     {DialogStyle::TitleWidthBesideExit(DESIGN_SIZE.x / 2 - 42), 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(130, 30, 30, 140));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});
    titleText->SetText(TITLE_TEXT);
    exitButton = DialogStyle::AddExitButton(body, art, {DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42});
    messageText = DialogStyle::AddBodyText(body, "MessageText", {DESIGN_SIZE.x - 140, 280});
    messageText->SetLocalPosition(Vec2{0, 60});
    messageText->SetText(MESSAGE_TEXT);
    updateButton = DialogStyle::AddButton(body, "UpdateButton", {640, 180}, DialogStyle::GREEN);
    updateButton->SetLocalPosition(Vec2{0, -250});
    updateButtonText = DialogStyle::FindLabel(*updateButton);
    if (updateButtonText) updateButtonText->SetText(UPDATE_BUTTON_TEXT);
}

void CriticalUpdateDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    updateButton->SetOnClick([this] { OnUpdateButtonClicked(); });
    isAnswered = false;
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
    SetBodyTextFont(messageText, false);
    SetTextFont(updateButtonText, Constants::FontType::MUSEO_SANS_ROUNDED_900, false);
}

void CriticalUpdateDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    // A table without the key keeps the English text.
    const auto text = [&](const char* key, const char* english) {
        // Without a host or an assets manager the string stays empty, so it takes the same way to
        // the English text as a missing key.
        std::string found = assets ? assets->GetLanguageString(key) : "";
        return found.empty() ? std::string(english) : found;
    };
    titleText->SetText(text(TITLE_TEXT_KEY, TITLE_TEXT));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    messageText->SetText(text(MESSAGE_TEXT_KEY, MESSAGE_TEXT));
    SetBodyTextFont(messageText, isUseUniFont);
    if (updateButtonText) {
        updateButtonText->SetText(text(UPDATE_BUTTON_TEXT_KEY, UPDATE_BUTTON_TEXT));
        SetTextFont(updateButtonText, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
}

void CriticalUpdateDialog::Show() {
    // The same object is shown again after an answer; without this reset both buttons would stay
    // dead the second time.
    isAnswered = false;
    Dialog::Show();
}

void CriticalUpdateDialog::Answer(bool isUpdate) {
    // No animation guard, so a tap during the pop-in counts; a second tap
    // would close the dialog again and open the store page twice.
    if (isAnswered) return;
    // Set before the host is called, so a click that arrives while the dialog is closing is
    // already refused.
    isAnswered = true;
    if (audioManager) audioManager->PlayClick();
    Vibrate();
    dialogsScreenManager->HideCriticalUpdateDialog(isUpdate);
}

void CriticalUpdateDialog::OnExitButtonClicked() {
    Answer(false);
}
void CriticalUpdateDialog::OnUpdateButtonClicked() {
    Answer(true);
}

}  // namespace Vandelorp::DialogsScreen
