/*
 * Builds and runs an offer that trades one rewarded video for an exclusive wallpaper. The
 * constructor lays out the nodes once; after Init, SetDialogType prepares each show by counting
 * it, picking the wallpaper from the total and loading its preview on first use. A press on the
 * action button goes to the ads manager, and the reward comes back through a callback that saves
 * the unlock, refreshes the wallpaper screen and closes the dialog if it is still up.
 */
#include "dialogs/pack_dialog.h"

#include <string>

#include "content/assets_manager.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/offer_art.h"
#include "engine/asset_catalogue.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float HEADER_HEIGHT = 290;
constexpr Color BAND_COLOR = DialogStyle::PURPLE;
constexpr Color TOP_LABEL_COLOR = DialogStyle::RED;
constexpr Vec2 PREVIEW_SIZE{315, 560};
// Shared by the rays and the preview, so the rays turn about the preview's centre.
constexpr float PREVIEW_Y = 80;
constexpr float PREVIEW_FRAME = 16;
}  // namespace

PackDialog::PackDialog(SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : Dialog("PackDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);

    // The rays turn behind the preview; the header band, drawn after them, covers their top.
    sunrayTransform = body.CreateChild<SpriteNode>("Sunray", offerArt.sunray);
    sunrayTransform->SetSize({860, 860});
    sunrayTransform->SetColor(Color::FromBytes(255, 206, 84, 235));
    sunrayTransform->SetLocalPosition(Vec2{0, PREVIEW_Y});

    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, BAND_COLOR);
    titleText = DialogStyle::AddText(body, "TitleText", 72,
                                     {DialogStyle::TitleWidthBesideExit(DESIGN_SIZE.x / 2 - 42), 200}, Color::White());
    titleText->SetWrapping(true);
    titleText->SetShadow({0, -6}, Color::FromBytes(60, 36, 120, 150));
    // Half the header below the panel's top edge and 18 further down: 700 - 145 - 18 = 537, which
    // leaves room for the ribbon hanging over the top.
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2 - 18});

    // The "limited offer" ribbon over the panel's top edge.
    auto* topLabel = body.CreateChild<SceneNode>("TopLabel");
    topLabel->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 + 8});
    auto* labelShadow = topLabel->CreateChild<ShapeNode>("Shadow", ShapeKind::RoundedRectangle, Vec2{560, 112});
    labelShadow->SetCornerRadius(56);
    labelShadow->SetColor(Color{0.04f, 0.07f, 0.2f, 0.18f});
    labelShadow->SetLocalPosition(Vec2{0, -10});
    auto* labelRim = topLabel->CreateChild<ShapeNode>("Rim", ShapeKind::RoundedRectangle, Vec2{560, 112});
    labelRim->SetCornerRadius(56);
    labelRim->SetColor(Color::White());
    // 20 smaller than the rim both ways and centred on it, which leaves a white border of 10. Each
    // corner radius is half its shape's height, giving round ends.
    auto* labelFace = topLabel->CreateChild<ShapeNode>("Face", ShapeKind::RoundedRectangle, Vec2{540, 92});
    labelFace->SetCornerRadius(46);
    labelFace->SetColor(TOP_LABEL_COLOR);
    topLabelText = DialogStyle::AddText(*topLabel, "Text", 56, {480, 80}, Color::White());
    topLabelText->SetShadow({0, -4}, Color::FromBytes(130, 20, 30, 140));

    exitButton = DialogStyle::AddExitButton(body, art, {DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42});

    // The preview in a white frame with a soft shadow.
    wpPreviewImage = DialogStyle::AddFramedPreview(body, PREVIEW_SIZE, PREVIEW_Y, PREVIEW_FRAME, 14, 28);

    // What the other pack offers list (hints, shuffles, a count of
    // backgrounds); the exclusive-ad offer hides or empties them.
    auto* hintIcon = DialogStyle::AddIcon(body, "HintIcon", art.hintIcon, 90);
    hintIcon->SetLocalPosition(Vec2{-330, -305});
    hintText = DialogStyle::AddText(body, "HintText", 52, {200, 80}, DialogStyle::TEXT_DARK);
    hintText->SetLocalPosition(Vec2{-190, -305});
    auto* shuffleIcon = DialogStyle::AddIcon(body, "ShuffleIcon", art.shuffleIcon, 90);
    shuffleIcon->SetLocalPosition(Vec2{130, -305});
    shuffleText = DialogStyle::AddText(body, "ShuffleText", 52, {200, 80}, DialogStyle::TEXT_DARK);
    shuffleText->SetLocalPosition(Vec2{270, -305});
    backgroundsCountText = DialogStyle::AddText(body, "BackgroundsCountText", 64, {200, 90}, DialogStyle::TEXT_DARK);
    backgroundsCountText->SetLocalPosition(Vec2{0, -260});
    backgroundsText =
        DialogStyle::AddText(body, "BackgroundsText", 64, {DESIGN_SIZE.x - 160, 100}, DialogStyle::TEXT_DARK);
    backgroundsText->SetLocalPosition(Vec2{0, -285});

    actionButton = DialogStyle::AddButton(body, "ActionButton", {700, 200}, DialogStyle::GREEN, "LabelText");
    actionButton->SetLocalPosition(Vec2{0, -480});
    actionButtonText =
        DialogStyle::DressVideoButton(*actionButton, art.videoIcon, {{440, 110}, 100, -245}, mirroredRows, "LabelText");
    // The offered hints and shuffles: each icon before its count.
    for (SceneNode* node : std::initializer_list<SceneNode*>{hintIcon, hintText, shuffleIcon, shuffleText})
        mirroredRows.Add(*node);
    stickerImage = actionButton->CreateChild<ShapeNode>("Sticker", ShapeKind::Circle, Vec2{120, 120});
    stickerImage->SetColor(DialogStyle::GOLD);
    stickerImage->SetLocalPosition(Vec2{330, 90});

    // SetDialogType switches these off for the exclusive-ad offer. The count text is not among
    // them, as it is emptied instead.
    nonBackgroundElements = {hintIcon, shuffleIcon, hintText, shuffleText, stickerImage};
}

void PackDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    actionButton->SetOnClick([this] { OnActionButtonClicked(); });
}

int PackDialog::ExclusiveAdWallpaperIndexForShowCount(int showCount) {
    // ceil(showCount / 3) - 1, in integers: shows 1-3 offer wallpaper 0, 4-6 wallpaper 1, ...
    if (showCount <= 0) return 0;
    // Adding 2 before the division rounds up: 3 shows give 5 / 3 - 1 = 0 and 4 give 6 / 3 - 1 = 1.
    // Without the check above, 0 shows would give 2 / 3 - 1 = -1.
    return (showCount + SHOWS_PER_WALLPAPER - 1) / SHOWS_PER_WALLPAPER - 1;
}

// Call it once per show: each call for the exclusive-ad offer adds to the saved total, so an extra
// call could move the offer on a wallpaper early. Needs the host and its data manager, so Init
// comes first. Any other type is only stored.
void PackDialog::SetDialogType(Constants::PackDialogType type) {
    dialogType = type;
    if (dialogType != Constants::PackDialogType::EXCLUSIVE_AD) return;
    ApplyExclusiveAdTexts();
    hintText->SetText("");
    shuffleText->SetText("");
    backgroundsCountText->SetText("");

    Data::DataManager& data = *dialogsScreenManager->GetDataManager();
    // Counted before the index is worked out, so the first show uses a total of 1. Saved at once,
    // so a show counts even if the player leaves without watching.
    data.IncrementExclusiveAdTotalShowCount();
    data.SetExclusiveAdWallpaperIndex(ExclusiveAdWallpaperIndexForShowCount(data.GetExclusiveAdTotalShowCount()));
    data.SaveLocalData();

    wpPreviewImage->SetSprite(GetPreviewSprite(data.GetExclusiveAdWallpaperIndex()));
    SetActionButtonIsInteractable(dialogsScreenManager->IsRewardedAdReady());
    for (SceneNode* element : nonBackgroundElements) element->SetActive(false);
    sunrayTransform->SetLocalRotation(0);
}

// Runs for each exclusive-ad show and again when the language changes, so the strings follow the
// language. Without an assets manager the old texts stay.
void PackDialog::ApplyExclusiveAdTexts() {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    topLabelText->SetText(assets->GetLanguageString("kLimitedOffer"));
    titleText->SetText(assets->GetLanguageString("kExclusiveBgUnlock"));
    backgroundsText->SetText(assets->GetLanguageString("kExclusiveBg"));
    if (actionButtonText) actionButtonText->SetText(assets->GetLanguageString("kWatchVideoAd"));
}

// Returns a reference to a member, either the cached slot or noPreview, so it stays valid as long
// as the dialog. An index outside 0 to 6 gives noPreview. A failed load is logged and leaves the
// slot invalid, so the next request tries the file again.
const Sprite& PackDialog::GetPreviewSprite(int index) {
    if (index < 0 || index >= EXCLUSIVE_AD_PREVIEW_COUNT) return noPreview;
    Sprite& preview = exclusiveAdBGPreviewSpritesArray[static_cast<std::size_t>(index)];
    const AssetCatalogue* catalogue = dialogsScreenManager->GetCatalogue();
    if (preview.IsValid() || !catalogue) return preview;
    const std::string path = "Wallpapers/Previews/exclusive-ad-" + std::to_string(index) + ".webp";
    ImageAsset image = catalogue->LoadImage(path);
    if (!image.isOk) {
        Utils::Log::Warning("pack dialog: no preview: " + image.error);
        return preview;
    }
    // release() gives up the image's ownership, so from the next line on the picture is in the
    // hands of Adopt and nothing here frees it.
    std::string error;
    if (std::shared_ptr<Texture> texture = Texture::Adopt(image.value.release(), &error))
        preview = Sprite(texture, path);
    else
        Utils::Log::Warning("pack dialog: " + path + ": " + error);
    return preview;
}

// Scaled by the frame time to keep the speed independent of the frame rate: at -50 degrees a
// second, a 0.02 s frame turns the rays by -1 degree. While the dialog is hidden they stand still.
void PackDialog::Update(float deltaSeconds) {
    if (isShowing)
        sunrayTransform->SetLocalRotation(sunrayTransform->GetLocalRotation() +
                                          SUNRAY_DEGREES_PER_SECOND * deltaSeconds);
}

void PackDialog::SetActionButtonIsInteractable(bool isInteractable) {
    actionButton->SetInteractable(isInteractable);
    // Greyed like every other offer's video button while no video is ready.
    actionButton->SetFaceColor(isInteractable ? DialogStyle::GREEN : DialogStyle::GREY);
}

void PackDialog::OnRAAvailabilityChanged(bool isAvailable) {
    if (dialogType == Constants::PackDialogType::EXCLUSIVE_AD) SetActionButtonIsInteractable(isAvailable);
}

// Checks readiness again at the click, since the button's state only reflects the last report.
void PackDialog::OnActionButtonClicked() {
    if (!AcceptClick()) return;
    IAdsManager* ads = dialogsScreenManager->GetAdsManager();
    if (!ads || ads->IsShowingRewardedAd() || !ads->CheckIfRewardedAdReady()) return;
    // The dialog may be destroyed before the video ends. Only the dialog owns lifetime, so this
    // weak pointer then expires and the callback returns without touching the dangling this.
    std::weak_ptr<int> alive = lifetime;
    ads->ShowRewardedAd(
        Constants::ADS_RWD_PLACEMENT_EXCLUSIVE_BG,
        [this, alive] {
            if (!alive.expired()) OnRewardReceived();
        },
        nullptr, nullptr);
}

void PackDialog::OnRewardReceived() {
    // The wallpaper was earned: it is unlocked even if the offer has closed in the meantime.
    Data::DataManager& data = *dialogsScreenManager->GetDataManager();
    // Saved before the screen is touched, so the unlock holds even when there is no wallpaper
    // screen to refresh.
    data.SetIsExclusiveAdWallpaperUnlocked(true);
    data.SaveLocalData();
    if (IWPSelectScreen* screen = dialogsScreenManager->GetWPSelectScreenManager())
        screen->RebuildButtons();
    else
        Utils::Log::Warning("pack dialog: no wallpaper screen to list the exclusive wallpaper on");
    if (isShowing) dialogsScreenManager->HidePackDialog();
}

void PackDialog::OnExitButtonClicked() {
    if (!AcceptClick()) return;
    dialogsScreenManager->HidePackDialog();
}

// Fonts are changed for all labels, whichever offer is set, but strings are looked up only for the
// exclusive-ad offer, the one this class has texts for.
void PackDialog::OnLanguageChanged(bool isUseUniFont) {
    for (TextNode* text : {topLabelText, titleText, backgroundsText, actionButtonText})
        SetTextFont(text, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    for (TextNode* text : {hintText, shuffleText, backgroundsCountText})
        SetTextFont(text, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    if (dialogType == Constants::PackDialogType::EXCLUSIVE_AD) ApplyExclusiveAdTexts();
}

}  // namespace Vandelorp::DialogsScreen
