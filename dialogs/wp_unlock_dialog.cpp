/*
 * Announces a won wallpaper with a preview in front of turning rays and offers to change the
 * background. SetWPIndex fetches the preview from the wallpaper screen through the host, so it
 * finds a picture only after Init. Both buttons close the dialog through HideWPUnlockDialog, with
 * false from the exit button and true from the change button. The flag set by SetIsFromLevelWin
 * holds for one showing, since Hide clears it.
 */
#include "dialogs/wp_unlock_dialog.h"

#include <array>
#include <string>

#include "content/assets_manager.h"
#include "core/log.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/offer_art.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float HEADER_HEIGHT = 230;
constexpr Color BAND_COLOR = Color::FromBytes(236, 92, 150);
constexpr float PREVIEW_Y = 80;
constexpr float PREVIEW_FRAME = 14;
// One full turn takes 12 seconds.
constexpr float SUNRAY_DEGREES_PER_SECOND = -30.0f;
}  // namespace

WPUnlockDialog::WPUnlockDialog(SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : Dialog("WPUnlockDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    sunray = body.CreateChild<SpriteNode>("Sunray", offerArt.sunray);
    sunray->SetSize({780, 780});
    sunray->SetColor(Color::FromBytes(255, 206, 84, 230));
    sunray->SetLocalPosition(Vec2{0, PREVIEW_Y});
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, BAND_COLOR);
    // The title's width is worked out from the same x that the exit button gets below,
    // DESIGN_SIZE.x / 2 - 42. Change both together, or the title may run under the button.
    titleText = DialogStyle::AddText(body, "TitleText", 92,
                                     {DialogStyle::TitleWidthBesideExit(DESIGN_SIZE.x / 2 - 42), 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(120, 30, 70, 150));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});
    exitButton = DialogStyle::AddExitButton(body, art, {DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42});

    wpPreviewImage = DialogStyle::AddFramedPreview(body, PREVIEW_SIZE, PREVIEW_Y, PREVIEW_FRAME, 12, 24);
    // Two stars on the frame's corners: something was won.
    for (const auto& [x, y, size, turn] : {std::array<float, 4>{-PREVIEW_SIZE.x / 2 - 10, PREVIEW_Y + 225, 120, -14},
                                           std::array<float, 4>{PREVIEW_SIZE.x / 2 + 14, PREVIEW_Y - 200, 96, 12}}) {
        // The larger star sits 10 outside the preview's left edge and 225 above its centre, the
        // smaller one 14 outside the right edge and 200 below.
        SpriteNode* star = DialogStyle::AddIcon(body, "Star", art.bigStar, size);
        star->SetLocalPosition(Vec2{x, y});
        star->SetLocalRotation(turn);
        star->SetBakeToDrawnSize(false);
    }

    subText = DialogStyle::AddBodyText(body, "SubText", {DESIGN_SIZE.x - 140, 120});
    subText->SetLocalPosition(Vec2{0, -265});

    changeWPButton = DialogStyle::AddButton(body, "ChangeWPButton", {680, 185}, DialogStyle::BLUE);
    changeWPButton->SetLocalPosition(Vec2{0, -455});
    changeWPButtonText = DialogStyle::FindLabel(*changeWPButton);
    // Icon and label are centred on the button's face rather than on its node, so both take their
    // height from here.
    const float faceY = changeWPButton->GetFaceCenter().y;
    if (changeWPButtonText) {
        // Beside the icon the label has less room than a plain button's: a
        // size at which "Change Background" fits without shrinking below 80 %.
        changeWPButtonText->SetFontSize(54);
        // Centred at 55, a box of 440 spans -165 to 275. The icon of 100 at -240 spans -290 to
        // -190, which leaves a gap of 25 between them.
        changeWPButtonText->SetBoxSize({440, 105});
        changeWPButtonText->SetLocalPosition(Vec2{55, faceY});
    }
    SpriteNode* icon = DialogStyle::AddIcon(*changeWPButton, "WallpaperIcon", art.wallpaperIcon, 100);
    icon->SetLocalPosition(Vec2{-240, faceY});
    mirroredRows.Add(*icon);
    if (changeWPButtonText) mirroredRows.Add(*changeWPButtonText);
}

void WPUnlockDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    changeWPButton->SetOnClick([this] { OnChangeWPButtonClicked(); });
    isFromLevelWin = false;
}

void WPUnlockDialog::Show() {
    // The rays start from the same angle at each showing, and the angle that Update adds up does
    // not grow from one showing to the next.
    sunray->SetLocalRotation(0);
    Dialog::Show();
}

void WPUnlockDialog::Hide() {
    Dialog::Hide();
    // Cleared after the base class has hidden the dialog, so the flag still holds during that
    // call.
    isFromLevelWin = false;
}

void WPUnlockDialog::Update(float deltaSeconds) {
    // Scaling by the frame time keeps the speed the same at any frame rate; a hidden dialog's rays
    // stand still.
    if (isShowing) sunray->SetLocalRotation(sunray->GetLocalRotation() + SUNRAY_DEGREES_PER_SECOND * deltaSeconds);
}

void WPUnlockDialog::SetWPIndex(int index) {
    // The index is stored even when no screen can supply a picture.
    wpIndex = index;
    IWPSelectScreen* screen = dialogsScreenManager ? dialogsScreenManager->GetWPSelectScreenManager() : nullptr;
    if (!screen) {
        Utils::Log::Warning("wallpaper unlock dialog: no wallpaper screen to take the preview of wallpaper " +
                            std::to_string(index) + " from");
        // An empty sprite replaces the old one, so the preview cannot show an earlier wallpaper
        // under the new index.
        wpPreviewImage->SetSprite({});
        return;
    }
    wpPreviewImage->SetSprite(screen->GetWallpaperIconSprite(index));
}

void WPUnlockDialog::SetIsFromLevelWin(bool isOn) {
    isFromLevelWin = isOn;
}

void WPUnlockDialog::OnExitButtonClicked() {
    // A refused click ends here, before the host is asked to hide anything.
    if (!AcceptClick()) return;
    dialogsScreenManager->HideWPUnlockDialog(false);
}

void WPUnlockDialog::OnChangeWPButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HideWPUnlockDialog(true);
}

void WPUnlockDialog::OnLanguageChanged(bool isUseUniFont) {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    // Without an assets manager the texts keep what they show.
    if (!assets) return;
    SetLanguageText(titleText, "kCongrats", Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    SetLanguageText(subText, "kNewBackgroundTxt", DialogStyle::BODY_FONT, isUseUniFont);
    SetLanguageText(changeWPButtonText, "kChangeBackground", Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
}

}  // namespace Vandelorp::DialogsScreen
