// What the four hint and shuffle offers share: the player is out of hints (or
// shuffles) and may watch one rewarded video for one more. The offer answers
// its exit button (nothing is granted) and its watch-video button (the host
// grants the hint or shuffle once the video's reward arrives), and greys the
// watch-video button whenever no video is ready. HintDialog, HintMultiDialog,
// ShuffleDialog and ShuffleMultiDialog are this offer in its two kinds and
// two layouts: a compact one and a larger one with a prize stage.
#pragma once

#include <memory>

#include "dialogs/dialog.h"
#include "dialogs/reward_grace.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;
struct OfferArt;

class FreeOfferDialog : public Dialog {
public:
    enum class Kind { HINT, SHUFFLE };
    enum class Layout { SINGLE, MULTI };

    static constexpr Engine::Color INTERACTABLE_COLOR = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color NOT_INTERACTABLE_COLOR = Engine::Color::FromBytes(105, 105, 105);
    // Degrees per second the prize stage's rays turn in the larger layout.
    static constexpr float SUNRAY_DEGREES_PER_SECOND = -20.0f;

    static Engine::Vec2 DesignSize(Kind kind, Layout layout);

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;
    void OnRAAvailabilityChanged(bool isAvailable) override;

    void SetWatchVideoButtonIsInteractable(bool isInteractable);
    void OnWatchVideoButtonClicked();
    void OnExitButtonClicked();

    Kind GetKind() const { return kind; }
    Layout GetLayout() const { return layout; }
    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetWatchVideoButton() const { return *watchVideoButton; }
    Engine::TextNode& GetTitleText() const { return *titleText; }
    // Null in the hint offers, which have no sub-text.
    Engine::TextNode* GetSubText() const { return subText; }
    // A video of this offer is on screen or its reward may still arrive.
    bool IsAwaitingReward() const { return rewardGrace.IsWaiting(); }

protected:
    FreeOfferDialog(std::string name, Kind kind, Layout layout, Engine::SceneNode& parent, const DialogArt& art,
                    const OfferArt& offerArt);

private:
    void BuildPrize(Engine::SceneNode& body, const DialogArt& art, const OfferArt& offerArt, float y);
    void OnRewardReceived();

    Kind kind;
    Layout layout;
    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    DialogButton* watchVideoButton = nullptr;
    Engine::TextNode* watchVideoButtonText = nullptr;
    Engine::TextNode* amountText = nullptr;
    Engine::SpriteNode* sunray = nullptr;
    RewardGrace rewardGrace;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
