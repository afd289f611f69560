/*
 * Builds a header, a reward picture and two containers that share the space below: the invitation
 * and the provider choice. Show selects the invitation, the sign-in click swaps to the providers,
 * and a provider click marks the dialog busy, raises the host's overlay and calls the matching
 * AuthManager method. Hide undoes the busy state and the overlay. The click handlers exist only
 * after Init, and a provider can start only once SetAuthManager has supplied a manager.
 */
#include "dialogs/sign_in_dialog.h"

#include "content/assets_manager.h"
#include "core/helper.h"
#include "core/log.h"
#include "data/auth_manager.h"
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

namespace {
constexpr float HEADER_HEIGHT = 230;
constexpr Vec2 PROVIDER_BUTTON_SIZE{640, 150};

// The label is set once here; OnLanguageChanged later changes its font but not its words.
DialogButton* AddProviderButton(SceneNode& parent, const std::string& name, const std::string& label, Color color,
                                float y) {
    DialogButton* button = DialogStyle::AddButton(parent, name, PROVIDER_BUTTON_SIZE, color);
    button->SetLocalPosition(Vec2{0, y});
    if (TextNode* text = DialogStyle::FindLabel(*button)) text->SetText(label);  // the provider's own name
    return button;
}
}  // namespace

SignInDialog::SignInDialog(SceneNode& parent, const DialogArt& art, const Sprite& sunray)
    : Dialog("SignInDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, DialogStyle::PURPLE);
    // A long title ("New Rewards Available!"): a size at which it fits between
    // the exit buttons without shrinking below 80 %.
    titleText = DialogStyle::AddText(body, "TitleText", 64,
                                     {DialogStyle::TitleWidthBesideExit(DESIGN_SIZE.x / 2 - 42), 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(60, 40, 120, 140));
    // Half a band below the panel's top edge: 1080 / 2 - 230 / 2 = 425.
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});
    // The x of 880 / 2 - 42 = 398 is also what the title's width is computed from, so change both
    // together.
    exitButton = DialogStyle::AddExitButton(body, art, {DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42});

    // The reward: the sign-in wallpaper, with turning rays behind it.
    auto* reward = body.CreateChild<SceneNode>("Reward");
    reward->SetLocalPosition(Vec2{0, 170});
    sunrayTransform = reward->CreateChild<SpriteNode>("Sunray", sunray);
    sunrayTransform->SetSize({520, 520});
    sunrayTransform->SetColor(Color{DialogStyle::PURPLE.r, DialogStyle::PURPLE.g, DialogStyle::PURPLE.b, 0.55f});
    auto* halo = reward->CreateChild<ShapeNode>("Halo", ShapeKind::Circle, Vec2{300, 300});
    halo->SetColor(DialogStyle::PANEL_INSET);
    SpriteNode* icon = DialogStyle::AddIcon(*reward, "WallpaperIcon", art.wallpaperIcon, 190);
    icon->SetColor(DialogStyle::PURPLE);

    initialElementsContainer = body.CreateChild<SceneNode>("InitialElements");
    subText = DialogStyle::AddBodyText(*initialElementsContainer, "SubText", {DESIGN_SIZE.x - 140, 170});
    subText->SetLocalPosition(Vec2{0, -110});
    signInButton = DialogStyle::AddButton(*initialElementsContainer, "SignInButton", {640, 180}, DialogStyle::GREEN);
    signInButton->SetLocalPosition(Vec2{0, -350});
    signInButtonText = DialogStyle::FindLabel(*signInButton);

    // The buttons are 150 high and 180 apart, which leaves gaps of 30.
    platformButtonsContainer = body.CreateChild<SceneNode>("PlatformButtons");
    googleButton = AddProviderButton(*platformButtonsContainer, "GoogleButton", "Google", DialogStyle::BLUE, -60);
    facebookButton = AddProviderButton(*platformButtonsContainer, "FacebookButton", "Facebook",
                                       Color::FromBytes(66, 103, 178), -240);
    appleButton =
        AddProviderButton(*platformButtonsContainer, "AppleButton", "Apple", Color::FromBytes(30, 30, 34), -420);
}

void SignInDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    // Apple is the lowest of the three, so hiding it leaves no hole between the others.
    appleButton->SetActive(Utils::Helper::GetPlatformName() == "iOS");
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    signInButton->SetOnClick([this] { OnSignInButtonClicked(); });
    googleButton->SetOnClick([this] { OnGoogleButtonClicked(); });
    facebookButton->SetOnClick([this] { OnFacebookButtonClicked(); });
    appleButton->SetOnClick([this] { OnAppleButtonClicked(); });
    isBusy = false;
}

// The reset comes before the base Show, so a dialog closed on the provider choice does not open
// with it still visible.
void SignInDialog::Show() {
    initialElementsContainer->SetActive(true);
    platformButtonsContainer->SetActive(false);
    sunrayTransform->SetLocalRotation(0);
    Dialog::Show();
}

// Runs for a cancelled dialog as well as a finished sign-in, so the overlay is switched off even
// if no provider was started.
void SignInDialog::Hide() {
    isBusy = false;
    dialogsScreenManager->SetOverlayVisibility(false);
    Dialog::Hide();
}

// Scaling by the frame time keeps the speed the same at any frame rate: 0.1 s turns the rays by -5
// degrees, a full turn takes 7.2 s. The angle keeps falling until Show sets it back to 0.
void SignInDialog::Update(float deltaSeconds) {
    if (isShowing)
        sunrayTransform->SetLocalRotation(sunrayTransform->GetLocalRotation() +
                                          SUNRAY_DEGREES_PER_SECOND * deltaSeconds);
}

// isBusy is tested first, so a click during a sign-in never reaches AcceptClick and causes no
// vibration.
bool SignInDialog::AcceptButton() {
    return !isBusy && AcceptClick();
}

void SignInDialog::OnExitButtonClicked() {
    if (!AcceptButton()) return;
    dialogsScreenManager->HideSignInDialog(false);
}

void SignInDialog::OnSignInButtonClicked() {
    if (!AcceptButton()) return;
    initialElementsContainer->SetActive(false);
    platformButtonsContainer->SetActive(true);
}

// Takes the login method as a member pointer so that the three provider handlers share the same
// guards and order of steps. Without a manager it returns before isBusy is set, so the exit button
// still works.
void SignInDialog::StartProvider(void (Data::AuthManager::*start)()) {
    if (!AcceptButton()) return;
    if (!authManager) {
        Utils::Log::Warning("SignInDialog: no sign-in logic is attached");
        return;
    }
    // Busy before the provider starts: a sign-in that fails at once closes
    // the dialog, and the close ends the busy state again.
    isBusy = true;
    // The overlay must also be up before the start: raised afterwards, it would stay over the
    // screen when a login fails at once, because Hide would already have run.
    dialogsScreenManager->SetOverlayVisibility(true);
    (authManager->*start)();
}

void SignInDialog::OnGoogleButtonClicked() {
    StartProvider(&Data::AuthManager::GoogleStartLogin);
}
void SignInDialog::OnFacebookButtonClicked() {
    StartProvider(&Data::AuthManager::FacebookStartLogin);
}
void SignInDialog::OnAppleButtonClicked() {
    StartProvider(&Data::AuthManager::AppleStartLogin);
}

// Without a host or its assets, the texts and fonts stay as they are.
void SignInDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString("kNewRewardsAvail"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    subText->SetText(assets->GetLanguageString("kLoginTxt"));
    SetBodyTextFont(subText, isUseUniFont);
    if (signInButtonText) {
        signInButtonText->SetText(assets->GetLanguageString("kSignin"));
        SetTextFont(signInButtonText, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
    // The hidden Apple button is included too, which does no harm; a button without a label is
    // skipped.
    for (DialogButton* button : {googleButton, facebookButton, appleButton})
        if (TextNode* label = DialogStyle::FindLabel(*button))
            SetTextFont(label, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
}

}  // namespace Vandelorp::DialogsScreen
