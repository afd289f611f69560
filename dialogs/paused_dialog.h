// The pause dialog: the level stands still while it is up; the player
// resumes (the exit button does the same) or starts the level over.
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class PausedDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 940};

    PausedDialog(Engine::SceneNode& parent, const DialogArt& art);

    void Init(DialogsScreenManager& host) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    void OnExitButtonClicked();
    void OnResumeButtonClicked();
    void OnStartOverButtonClicked();

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetResumeButton() const { return *resumeButton; }
    DialogButton& GetStartOverButton() const { return *startOverButton; }

private:
    DialogButton* exitButton = nullptr;
    DialogButton* resumeButton = nullptr;
    DialogButton* startOverButton = nullptr;
    Engine::TextNode* titleText = nullptr;
};

}  // namespace Vandelorp::DialogsScreen
