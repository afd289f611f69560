// The level win dialog: replays the level's star bar from empty to the
// fill the player reached and flies every reward marker it passes to its
// dash button (one hint or shuffle each); for the first 100 levels a second,
// achievement bar fills one step per won level towards a milestone reward
// (a wallpaper, a hint or a shuffle). Every reward the bars will reach is
// credited and saved when the dialog is set up; the replay only shows it. Its next-puzzle and exit buttons stay
// locked until the next level's icon set has loaded, optionally followed by
// an automatic countdown; the result (a wallpaper earned or not) goes back
// to the host.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/constants.h"
#include "dialogs/dialog.h"
#include "engine/routine.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

class BarFillNode;
class DialogButton;
class LWDProgIndicatorReward;
struct DialogArt;

class LevelWinDialog : public Dialog {
public:
    using RewardType = Utils::Constants::RewardType;

    static constexpr Engine::Vec2 DESIGN_SIZE{1000, 900};
    // The bar's length; a marker for fraction p sits at p times it.
    static constexpr float PROG_BAR_LENGTH = 804;
    // How far the dialog moves up to make room for the achievement bar.
    static constexpr float ACH_LIFT = 208;
    static constexpr int ACH_LAST_LEVEL = 100;
    static constexpr float BAR_REPLAY_SECONDS = 0.5f;
    static constexpr float ACH_DELAY_SECONDS = 0.5f;
    static constexpr float AUTO_NEXT_SECONDS = 4.0f;

    LevelWinDialog(Engine::SceneNode& parent, const DialogArt& art);
    ~LevelWinDialog() override;

    void Init(DialogsScreenManager& host) override;
    void FitInParent() override;
    void Show() override;
    void Hide() override;
    void Update(float deltaSeconds) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    // Called by the host before Show(): the level just won, the bar's fill
    // (0..1) and the level's rewards as [type, fraction] pairs.
    void SetProgAndAchIndicator(int levelNum, float progStarPerc,
                                const std::vector<std::array<float, 2>>& progRawRewardsPropList);
    // The exit and next-level buttons (and the auto-next countdown).
    void OnExitOrNextLevelButtonClicked();
    void SaveRewardsAndHide();
    // After the host's fade-out: everything back to idle.
    void Clear();
    void SetProgIndicatorGlowVisible(bool isVisible);

    bool isAutoNextEnabled = false;
    float progIndicatorTargetPerc = 0;
    // The markers not yet taken, in the order of the level's reward list.
    std::vector<std::unique_ptr<LWDProgIndicatorReward>> progRewardsList;
    bool isProgIndicatorBarAnimStarted = true;
    bool isProgIndicatorBarAnimDone = true;
    RewardType achIndicatorRewardType = RewardType::NONE;
    float achIndicatorTargetPerc = 0;
    bool isAchIndicatorBarAnimStarted = true;
    // Rewards were granted in this showing (credited and saved at set-up).
    bool isRewardReceived = false;

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetNextLevelButton() const { return *nextLevelButton; }
    Engine::SceneNode& GetProgIndicator() const { return *progIndicator; }
    BarFillNode& GetProgBar() const { return *progBar; }
    Engine::SceneNode& GetAchIndicator() const { return *achIndicator; }
    BarFillNode& GetAchBar() const { return *achBar; }
    Engine::SpriteNode& GetRewardIcon() const { return *rewardIcon; }
    Engine::SceneNode& GetGlow() const { return *glow; }
    BarFillNode& GetAutoNextMask() const { return *autoNextMask; }
    Engine::TextNode& GetLevelNumText() const { return *levelNumText; }
    // Markers flying to the dash (taken from progRewardsList, not yet landed).
    int GetFlyingRewardCount() const { return static_cast<int>(flyingRewardsList.size()); }

private:
    void Build(const DialogArt& art);
    void GiveProgRewardIfPercMet();
    void OnProgReplayDone();
    void OnAchDone();
    // Credits and saves every reward the bars will reach.
    void CreditRewards();
    void OnRewardLanded(int progRewardType);
    // Earn sound and vibration for the first reward of a showing.
    void CelebrateFirstReward();
    void SetButtonsInteractable(bool isInteractable);
    bool IsAnimating() const;
    // Where a dash button is, in the space of node.
    Engine::Vec2 DashPosIn(const Engine::SceneNode& node, Utils::Constants::DashButtonType buttonType) const;
    Engine::Routine AllowNextLevelButtonClickWhenReady();
    Engine::Routine SaveRewardsAndHideWhenReady();

    const DialogArt& art;
    int levelNum = 0;
    Engine::TweenHandle autoNextAnim;
    std::vector<std::unique_ptr<LWDProgIndicatorReward>> flyingRewardsList;
    // Credited rewards whose flight to the dash has not landed yet.
    int hintLandingsDue = 0;
    int shuffleLandingsDue = 0;
    bool isEarnCelebrated = false;

    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    DialogButton* nextLevelButton = nullptr;
    BarFillNode* autoNextMask = nullptr;
    Engine::SceneNode* autoNextTrack = nullptr;
    Engine::SceneNode* progIndicator = nullptr;
    Engine::SceneNode* rewardsContainer = nullptr;
    Engine::SceneNode* barMask = nullptr;
    BarFillNode* progBar = nullptr;
    Engine::SceneNode* barOutline = nullptr;
    Engine::SceneNode* star = nullptr;
    Engine::TextNode* levelNumText = nullptr;
    Engine::TextNode* glowLevelNumText = nullptr;
    Engine::SceneNode* glow = nullptr;
    Engine::SceneNode* achIndicator = nullptr;
    BarFillNode* achBar = nullptr;
    Engine::SpriteNode* rewardIcon = nullptr;
    Engine::TextNode* achCountText = nullptr;
    Engine::Vec3 rewardIconDefaultPos{};
    Engine::Vec2 progIndicatorDesignSize{};
};

}  // namespace Vandelorp::DialogsScreen
