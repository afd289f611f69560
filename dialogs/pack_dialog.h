// The pack dialog, shown here only as the exclusive-ad wallpaper offer: a
// limited offer that unlocks one exclusive wallpaper for one rewarded video.
// Each show counts towards the player's total; every three shows the offer
// moves on to the next of the seven exclusive-ad wallpapers, whose preview it
// shows over turning rays. A watched video unlocks that wallpaper (listed as
// wallpaper 67 on the wallpaper screen from then on).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/constants.h"
#include "dialogs/dialog.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;
struct OfferArt;

class PackDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{960, 1400};
    static constexpr float SUNRAY_DEGREES_PER_SECOND = -50.0f;
    // Shows per exclusive-ad wallpaper before the offer moves on to the next.
    static constexpr int SHOWS_PER_WALLPAPER = 3;
    static constexpr int EXCLUSIVE_AD_PREVIEW_COUNT = 7;

    PackDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt);

    void Init(DialogsScreenManager& host) override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;
    void OnRAAvailabilityChanged(bool isAvailable) override;

    // Configures the next show (called by the host just before Show): for the
    // exclusive-ad offer the texts, one more show counted and saved, the
    // wallpaper on offer (ceil(shows / 3) - 1) and its preview, the action
    // button's state, the hint and shuffle elements hidden.
    void SetDialogType(Utils::Constants::PackDialogType dialogType);
    void SetActionButtonIsInteractable(bool isInteractable);
    void OnActionButtonClicked();
    void OnExitButtonClicked();

    // The exclusive-ad wallpaper offered for a total of `showCount` shows.
    static int ExclusiveAdWallpaperIndexForShowCount(int showCount);

    Utils::Constants::PackDialogType dialogType = Utils::Constants::PackDialogType::EXCLUSIVE_AD;

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetActionButton() const { return *actionButton; }
    Engine::SpriteNode& GetPreviewImage() const { return *wpPreviewImage; }
    Engine::SpriteNode& GetSunray() const { return *sunrayTransform; }
    Engine::TextNode& GetTitleText() const { return *titleText; }
    const std::vector<Engine::SceneNode*>& GetNonBackgroundElements() const { return nonBackgroundElements; }

private:
    // The preview of exclusive-ad wallpaper `index`, read from
    // Wallpapers/Previews the first time it is shown.
    const Engine::Sprite& GetPreviewSprite(int index);
    void ApplyExclusiveAdTexts();
    void OnRewardReceived();

    DialogButton* exitButton = nullptr;
    Engine::SpriteNode* sunrayTransform = nullptr;
    Engine::TextNode* topLabelText = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::SpriteNode* wpPreviewImage = nullptr;
    Engine::TextNode* hintText = nullptr;
    Engine::TextNode* shuffleText = nullptr;
    Engine::TextNode* backgroundsCountText = nullptr;
    Engine::TextNode* backgroundsText = nullptr;
    DialogButton* actionButton = nullptr;
    Engine::TextNode* actionButtonText = nullptr;
    Engine::SceneNode* stickerImage = nullptr;
    std::vector<Engine::SceneNode*> nonBackgroundElements;
    std::array<Engine::Sprite, EXCLUSIVE_AD_PREVIEW_COUNT> exclusiveAdBGPreviewSpritesArray{};
    Engine::Sprite noPreview;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
