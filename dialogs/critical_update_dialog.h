// The critical update dialog: this version of the game may no longer be
// played; "Update" opens the game's store page. Its texts are its layout's
// own (English), not looked up by language. Its buttons answer even while it
// pops in, but only the first answer counts.
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class CriticalUpdateDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 860};
    // The English texts; each language's come from its table under the keys below.
    static constexpr const char* TITLE_TEXT = "Update Required";
    static constexpr const char* MESSAGE_TEXT =
        "A new version of Vandelorp is available. Please update the game to keep playing.";
    static constexpr const char* UPDATE_BUTTON_TEXT = "Update";
    static constexpr const char* TITLE_TEXT_KEY = "kUpdateRequired";
    static constexpr const char* MESSAGE_TEXT_KEY = "kUpdateTxt";
    static constexpr const char* UPDATE_BUTTON_TEXT_KEY = "kUpdate";

    CriticalUpdateDialog(Engine::SceneNode& parent, const DialogArt& art);

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    void OnLanguageChanged(bool isUseUniFont) override;

    void OnExitButtonClicked();
    void OnUpdateButtonClicked();

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetUpdateButton() const { return *updateButton; }

private:
    void Answer(bool isUpdate);

    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* messageText = nullptr;
    DialogButton* exitButton = nullptr;
    DialogButton* updateButton = nullptr;
    Engine::TextNode* updateButtonText = nullptr;
    bool isAnswered = false;
};

}  // namespace Vandelorp::DialogsScreen
