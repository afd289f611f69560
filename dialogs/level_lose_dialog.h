// The level lose dialog: time ran out and no continue was taken. Both of
// its buttons play the same level again (after the host's fade-out); the
// exit button also reports that the player closed it.
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class LevelLoseDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{920, 880};

    LevelLoseDialog(Engine::SceneNode& parent, const DialogArt& art);

    void Init(DialogsScreenManager& host) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    void OnExitButtonClicked();
    void OnStartOverButtonClicked();

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetStartOverButton() const { return *startOverButton; }

private:
    DialogButton* exitButton = nullptr;
    DialogButton* startOverButton = nullptr;
    Engine::TextNode* titleText = nullptr;
};

}  // namespace Vandelorp::DialogsScreen
