// The rate dialog: asks the player to rate the game; "Rate Now" leads to the
// store's in-app review (the host sends the rating events first).
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class RateAppDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 1020};

    RateAppDialog(Engine::SceneNode& parent, const DialogArt& art);

    void Init(DialogsScreenManager& host) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    void OnRateUsButtonClicked();
    void OnNoThanksButtonClicked();

    DialogButton& GetRateUsButton() const { return *rateUsButton; }
    DialogButton& GetNoThanksButton() const { return *noThanksButton; }

private:
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    DialogButton* rateUsButton = nullptr;
    Engine::TextNode* rateUsButtonText = nullptr;
    DialogButton* noThanksButton = nullptr;
    Engine::TextNode* noThanksButtonText = nullptr;
};

}  // namespace Vandelorp::DialogsScreen
