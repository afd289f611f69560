// The wallpaper unlock dialog, shown after the player gained a wallpaper (a
// basic wallpaper won in a level, the chest room or the free gift room, or
// the sign-in wallpaper): it previews the wallpaper and offers to go to the
// wallpaper select screen. After a level win, closing it starts the next
// level, and choosing the wallpaper screen starts it when that screen closes.
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;
struct OfferArt;

class WPUnlockDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 1300};
    static constexpr Engine::Vec2 PREVIEW_SIZE{270, 480};

    WPUnlockDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt);

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    // The base hide, then the from-level-win mark is cleared.
    void Hide() override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    // The preview shows the wallpaper screen's thumbnail of wallpaper `index`.
    void SetWPIndex(int index);
    // Marks that the dialog follows a level win.
    void SetIsFromLevelWin(bool isFromLevelWin);
    bool GetIsFromLevelWin() const { return isFromLevelWin; }
    int GetWPIndex() const { return wpIndex; }

    void OnExitButtonClicked();
    void OnChangeWPButtonClicked();

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetChangeWPButton() const { return *changeWPButton; }
    Engine::SpriteNode& GetPreviewImage() const { return *wpPreviewImage; }

private:
    Engine::SpriteNode* wpPreviewImage = nullptr;
    Engine::SpriteNode* sunray = nullptr;
    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    DialogButton* changeWPButton = nullptr;
    Engine::TextNode* changeWPButtonText = nullptr;
    bool isFromLevelWin = false;
    int wpIndex = 0;
};

}  // namespace Vandelorp::DialogsScreen
