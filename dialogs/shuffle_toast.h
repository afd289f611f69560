// The shuffle toast: a small banner that slides up from the bottom of the
// screen between levels with a message from the remote configuration and
// gives that many shuffles for one rewarded video. It is not a Dialog (it
// slides instead of popping in); the dialog host shows and hides it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/reward_grace.h"
#include "engine/math.h"
#include "engine/routine_owner.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SceneNode;
class ShapeNode;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class DialogButton;
class DialogsScreenManager;
struct DialogArt;

class ShuffleToast {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{1040, 330};
    static constexpr float SLIDE_SECONDS = 0.25f;
    // How far below the host's lower edge the hidden toast waits.
    static constexpr float HIDDEN_GAP = 20.0f;
    // How high above that edge the shown toast's lower edge stands, in inches of the display.
    static constexpr float SHOWN_LIFT_INCHES = 0.6f;
    static constexpr Engine::Color INTERACTABLE_COLOR = Engine::Color::FromBytes(223, 38, 73);
    static constexpr Engine::Color NOT_INTERACTABLE_COLOR = Engine::Color::FromBytes(105, 105, 105);

    ShuffleToast(Engine::SceneNode& parent, const DialogArt& art);
    ~ShuffleToast();
    ShuffleToast(const ShuffleToast&) = delete;
    ShuffleToast& operator=(const ShuffleToast&) = delete;

    // Caches the host, fits the width into the safe area, computes the hidden
    // and shown positions (displayDpi: the display's pixel density), connects
    // the buttons, reward 0, placed hidden and inactive.
    void Init(DialogsScreenManager& host, float displayDpi);
    // Reads the reward and the message, sets the watch-video button, slides up.
    void Show();
    // Slides down, then deactivates.
    void Hide();
    void OnWatchVideoButtonClicked();
    void OnExitButtonClicked();
    void OnRAAvailabilityChanged(bool isAvailable);
    void SetWatchVideoButtonIsInteractable(bool isInteractable);
    void OnLanguageChanged(bool isUseUniFont);

    bool IsActive() const;
    Engine::SceneNode& GetRoot() const { return *rectTransform; }
    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetWatchVideoButton() const { return *watchVideoButton; }
    Engine::TextNode& GetMessageText() const { return *messageText; }

    // Shuffles granted for the video (the remote "message_reward", read at each show).
    int rewardAmount = 0;
    Engine::Vec2 hiddenPos{};
    Engine::Vec2 shownPos{};
    bool isTransitioning = false;

private:
    struct PanelShadow {
        Engine::ShapeNode* shape;
        float grow;  // how much wider than the panel
    };
    // Places the parts for a toast with or without the remote message.
    void LayOut(bool hasMessage);
    void Vibrate();
    void OnRewardReceived(int amount);

    DialogsScreenManager* dialogScreenManager = nullptr;
    Engine::SceneNode* rectTransform = nullptr;
    Engine::SceneNode* body = nullptr;
    Engine::Vec2 size = DESIGN_SIZE;
    Engine::ShapeNode* panel = nullptr;
    std::vector<PanelShadow> panelShadows;
    Engine::ShapeNode* strip = nullptr;
    Engine::ShapeNode* stripEdge = nullptr;
    Engine::ShapeNode* iconDisc = nullptr;
    Engine::SpriteNode* shuffleIcon = nullptr;
    DialogButton* exitButton = nullptr;
    DialogButton* watchVideoButton = nullptr;
    Engine::TextNode* watchVideoButtonText = nullptr;
    Engine::TextNode* messageText = nullptr;
    Engine::TweenHandle slideAnim;
    RewardGrace rewardGrace;
    Engine::RoutineOwner routines;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
