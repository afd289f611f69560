// The times-up continue dialog: from level 5 on, when the countdown ends, it
// offers one rewarded video for extra time while a round dial counts down.
// A watched video continues the level; letting the dial run out, or closing
// the video early, leads to the level lose dialog. One flag
// (isRewardedAdDone) makes exactly one outcome act, and a reward that arrives
// up to 1.5 s after the video closed still counts.
#pragma once

#include <memory>

#include "core/constants.h"
#include "dialogs/dialog.h"
#include "engine/routine.h"

namespace Vandelorp::Engine {
class TextNode;
}

namespace Vandelorp::DialogsScreen {

class DialHalfNode;
class DialogButton;
struct DialogArt;

class TimesUpContinueDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{900, 1080};
    // How long a closed video may still deliver its reward.
    static constexpr float REWARD_GRACE_SECONDS = 1.5f;
    static constexpr Engine::Color INTERACTABLE_COLOR = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color NOT_INTERACTABLE_COLOR = Engine::Color::FromBytes(105, 105, 105);

    TimesUpContinueDialog(Engine::SceneNode& parent, const DialogArt& art);

    void Init(DialogsScreenManager& host) override;
    void Show() override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;
    void OnRAAvailabilityChanged(bool isAvailable) override;

    // Both halves at their start rotations, the countdown at N + 1 seconds
    // (N = "more_time_countdown"), N on the dial.
    void ResetCountdownElements();
    void SetContinueButtonIsInteractable(bool isInteractable);
    void OnContinueButtonClicked();

    bool isRewardedAdDone = false;
    bool isCountdownActive = false;
    float initialCountdownSeconds = 0;
    float currentCountdownSeconds = 0;
    int currentDisplayedCountdownSeconds = 0;

    DialogButton& GetContinueButton() const { return *continueButton; }
    Engine::TextNode& GetCountText() const { return *countText; }
    DialHalfNode& GetRightElapsed() const { return *rightElapsed; }
    DialHalfNode& GetLeftElapsed() const { return *leftElapsed; }

private:
    Engine::Routine StartCountdownOnShow();
    Engine::Routine WaitBeforeRestartingLevel();
    void OnRewardReceived();
    void OnRewardFailed();
    void OnRewardHidden();

    DialogButton* continueButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    Engine::TextNode* countText = nullptr;
    DialHalfNode* rightElapsed = nullptr;
    DialHalfNode* leftElapsed = nullptr;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::DialogsScreen
