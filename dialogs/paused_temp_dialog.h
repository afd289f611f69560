// The level-jump dialog, a developer tool: moves the saved level by -10,
// -1, +1 or +10 and restarts play there once the new level's icon set has
// loaded. Nothing in the game's own flow opens it; its labels are numbers.
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class PausedTempDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 780};

    PausedTempDialog(Engine::SceneNode& parent, const DialogArt& art);

    void Init(DialogsScreenManager& host) override;
    void Show() override;

    // Exit 0; the level buttons their step.
    void OnSkipButtonClicked(int skipCount);

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetButton(int skipCount) const;
    Engine::TextNode& GetLevelNumText() const { return *levelNumText; }

private:
    DialogButton* exitButton = nullptr;
    DialogButton* minusTenButton = nullptr;
    DialogButton* minusOneButton = nullptr;
    DialogButton* plusOneButton = nullptr;
    DialogButton* plusTenButton = nullptr;
    Engine::TextNode* levelNumText = nullptr;
};

}  // namespace Vandelorp::DialogsScreen
