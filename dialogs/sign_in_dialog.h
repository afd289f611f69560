// The sign-in dialog: an invitation (signing in keeps progress in the cloud
// and unlocks the sign-in wallpaper) and, after "Sign In", the choice of
// provider. While a provider's sign-in runs the dialog is busy: its buttons
// do nothing and the host's overlay blocks the rest of the screen; the
// sign-in logic closes the dialog when it ends.
#pragma once

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class Sprite;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Data {
class AuthManager;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class SignInDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 1080};
    static constexpr float SUNRAY_DEGREES_PER_SECOND = -50.0f;

    SignInDialog(Engine::SceneNode& parent, const DialogArt& art, const Engine::Sprite& sunray);

    void SetAuthManager(Data::AuthManager* manager) { authManager = manager; }

    // Hides the Apple button except on iOS, connects the buttons, not busy.
    void Init(DialogsScreenManager& host) override;
    // Always opens on the invitation.
    void Show() override;
    // Not busy any more; the host's overlay goes.
    void Hide() override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    void OnExitButtonClicked();
    void OnSignInButtonClicked();
    void OnGoogleButtonClicked();
    void OnFacebookButtonClicked();
    void OnAppleButtonClicked();

    bool isBusy = false;

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetSignInButton() const { return *signInButton; }
    DialogButton& GetGoogleButton() const { return *googleButton; }
    DialogButton& GetFacebookButton() const { return *facebookButton; }
    DialogButton& GetAppleButton() const { return *appleButton; }
    Engine::SceneNode& GetInitialElements() const { return *initialElementsContainer; }
    Engine::SceneNode& GetPlatformButtons() const { return *platformButtonsContainer; }
    Engine::SpriteNode& GetSunray() const { return *sunrayTransform; }

private:
    // The guards every button shares: nothing while animating or busy; else a vibration.
    bool AcceptButton();
    void StartProvider(void (Data::AuthManager::*start)());

    Data::AuthManager* authManager = nullptr;
    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::SpriteNode* sunrayTransform = nullptr;
    Engine::SceneNode* initialElementsContainer = nullptr;
    Engine::TextNode* subText = nullptr;
    DialogButton* signInButton = nullptr;
    Engine::TextNode* signInButtonText = nullptr;
    Engine::SceneNode* platformButtonsContainer = nullptr;
    DialogButton* googleButton = nullptr;
    DialogButton* facebookButton = nullptr;
    DialogButton* appleButton = nullptr;
};

}  // namespace Vandelorp::DialogsScreen
