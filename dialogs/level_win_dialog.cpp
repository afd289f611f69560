/*
 * Plays the end-of-level reward sequence: two bars fill, reward icons fly to the dash buttons, and
 * the dialog closes by button, by a timed auto-next or by itself after a wallpaper reward.
 * SetProgAndAchIndicator loads the level's numbers and credits the rewards at once, so what
 * follows is display only. Update starts the bar tweens, and flights launched during or after them
 * end in OnRewardLanded. The landings-due counters hold the dash numbers behind the player's
 * record until the icons arrive. Clear stops everything and returns the state to idle.
 */
#include "dialogs/level_win_dialog.h"

#include <algorithm>

#include "content/analytics_parameter.h"
#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "dialogs/bar_fill_node.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/lwd_prog_indicator_reward.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/tween_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
// Both bar replays and the achievement icon's flight belong to this group, so IsAnimating can hold
// back closing and Clear can stop them together. The auto-next fill stays outside it; otherwise
// the next button would be refused for the whole countdown.
constexpr int TWEEN_GROUP = Constants::TWEEN_ID_LEVEL_WIN_DIALOG_GENERIC;
// The unscaled space the star bar needs; FitInParent shrinks the bar when the dialog is smaller
// than this.
constexpr Vec2 PROG_INDICATOR_SIZE{960, 240};
constexpr float PROG_INDICATOR_Y = -10;
constexpr float STAR_X = -420;
// 544 inside the 568-wide track leaves 12 units free at either end.
constexpr float ACH_BAR_LENGTH = 544;
constexpr float ACH_Y = -612;
// Where rewards fly when no game screen tells where its dash buttons are.
constexpr Vec2 FALLBACK_HINT_BUTTON_POS{380, -860};
// In the same canvas space as GetDashButtonPos, because DashPosIn sends either one through the
// same conversion.
constexpr Vec2 FALLBACK_SHUFFLE_BUTTON_POS{190, -860};

// Half the shorter side as radius gives fully round ends: a 852 x 92 bar gets a radius of 46.
ShapeNode* AddRounded(SceneNode& parent, const std::string& name, Vec2 size, Color color, Vec2 pos = {}) {
    auto* s = parent.CreateChild<ShapeNode>(name, ShapeKind::RoundedRectangle, size);
    s->SetCornerRadius(std::min(size.x, size.y) / 2);
    s->SetColor(color);
    s->SetLocalPosition(pos);
    return s;
}
}  // namespace

// The art is also kept in a member because reward markers and the achievement icon's sprite are
// chosen later, for each level.
LevelWinDialog::LevelWinDialog(SceneNode& parent, const DialogArt& a)
    : Dialog("LevelWinDialog", DESIGN_SIZE, parent), art(a) {
    Build(a);
}

// The auto-next tween calls back into this object, so it must not outlive it.
LevelWinDialog::~LevelWinDialog() {
    autoNextAnim.Kill();
}

void LevelWinDialog::Build(const DialogArt& a) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, 240, DialogStyle::ORANGE);

    // A crown of three stars over the header.
    const struct {
        // The side stars mirror each other at x 215 with opposite tilts; the larger middle one
        // sits 40 higher.
        float x, y, size, rotation;
    } crown[] = {{-215, 428, 150, 16}, {215, 428, 150, -16}, {0, 468, 206, 0}};
    for (const auto& s : crown) {
        SpriteNode* starNode = DialogStyle::AddIcon(body, "CrownStar", a.bigStar, s.size);
        starNode->SetLocalPosition(Vec2{s.x, s.y});
        starNode->SetLocalRotation(s.rotation);
        starNode->SetBakeToDrawnSize(false);
    }

    titleText =
        DialogStyle::AddText(body, "TitleText", 108, {DialogStyle::TitleWidthBesideExit(448), 170}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(196, 90, 10, 150));
    titleText->SetLocalPosition(Vec2{0, 300});

    exitButton = DialogStyle::AddExitButton(body, a, {448, 398});

    // The replayed star bar with its reward markers.
    progIndicator = body.CreateChild<SceneNode>("ProgIndicator");
    progIndicator->SetLocalPosition(Vec2{0, PROG_INDICATOR_Y});
    progIndicatorDesignSize = PROG_INDICATOR_SIZE;
    // A second look for the completely filled bar. It repeats the outline's 852 x 92 size and the
    // star's x, so SetProgIndicatorGlowVisible can swap the two looks in place.
    glow = progIndicator->CreateChild<SceneNode>("Glow");
    AddRounded(*glow, "GlowHaloOuter", {920, 156}, Color{1, 0.78f, 0.2f, 0.18f});
    AddRounded(*glow, "GlowHaloInner", {884, 124}, Color{1, 0.78f, 0.2f, 0.32f});
    AddRounded(*glow, "GlowBar", {852, 92}, Color::FromBytes(255, 206, 60));
    AddRounded(*glow, "GlowSheen", {800, 22}, Color{1, 1, 1, 0.4f}, {0, 20});
    SpriteNode* glowStar = DialogStyle::AddIcon(*glow, "GlowStar", a.star, 164);
    glowStar->SetLocalPosition(Vec3{STAR_X, 0, -3});
    glowLevelNumText = DialogStyle::AddText(*glow, "GlowLevelNumText", 56, {120, 70}, Color::White());
    glowLevelNumText->SetOutline(5, Color::FromBytes(170, 96, 0));
    glowLevelNumText->SetLocalPosition(Vec3{STAR_X, -6, -4});

    barOutline = AddRounded(*progIndicator, "BarOutline", {852, 92}, Color::FromBytes(176, 192, 220));
    // 16 smaller than the outline in both directions, which leaves an 8-unit rim all round.
    barMask = AddRounded(*progIndicator, "BarMask", {836, 76}, DialogStyle::BAR_TRACK);
    progBar = barMask->CreateChild<BarFillNode>("Bar", PROG_BAR_LENGTH, 56, DialogStyle::BAR_FILL);
    // Placed at the left end of the fill area; its x scale is the fill fraction, from 0 for empty
    // to 1 for full.
    progBar->SetLocalPosition(Vec2{-PROG_BAR_LENGTH / 2, 0});
    rewardsContainer = progIndicator->CreateChild<SceneNode>("Rewards");
    // Shares the bar's left origin, so a marker at fraction p belongs at p * PROG_BAR_LENGTH and
    // meets the bar's tip when the fill is p.
    rewardsContainer->SetLocalPosition(Vec3{-PROG_BAR_LENGTH / 2, 0, -2});
    star = DialogStyle::AddIcon(*progIndicator, "Star", a.star, 140);
    star->SetLocalPosition(Vec3{STAR_X, 0, -3});
    levelNumText = DialogStyle::AddText(*progIndicator, "LevelNumText", 50, {104, 60}, Color::White());
    levelNumText->SetOutline(5, Color::FromBytes(170, 96, 0));
    levelNumText->SetLocalPosition(Vec3{STAR_X, -5, -4});

    nextLevelButton = DialogStyle::AddButton(body, "NextLevelButton", {640, 190}, DialogStyle::GREEN);
    nextLevelButton->SetLocalPosition(Vec2{0, -268});
    if (TextNode* label = DialogStyle::FindLabel(*nextLevelButton)) label->SetLocalPosition(Vec2{0, 18});
    autoNextTrack = AddRounded(*nextLevelButton, "AutoNextTrack", {420, 18}, Color{0.1f, 0.25f, 0, 0.22f}, {0, -44});
    autoNextMask = nextLevelButton->CreateChild<BarFillNode>("AutoNextMask", 420, 18, Color::White());
    autoNextMask->SetGloss(0);
    // The left end of the 420-wide track, at the track's own height; the countdown drives only the
    // x scale.
    autoNextMask->SetLocalPosition(Vec2{-210, -44});

    // The achievement card under the panel.
    achIndicator = body.CreateChild<SceneNode>("AchIndicator");
    achIndicator->SetLocalPosition(Vec2{0, ACH_Y});
    auto* card = achIndicator->CreateChild<SceneNode>("Card");
    DialogStyle::AddPanel(*card, {800, 214}, DialogStyle::PANEL);
    auto* achMask = AddRounded(*achIndicator, "BarMask", {568, 56}, DialogStyle::BAR_TRACK, {-78, -18});
    achBar = achMask->CreateChild<BarFillNode>("Bar", ACH_BAR_LENGTH, 38, DialogStyle::BAR_FILL_ACH);
    achBar->SetLocalPosition(Vec2{-ACH_BAR_LENGTH / 2, 0});
    achCountText = DialogStyle::AddText(*achIndicator, "AchCountText", 46, {300, 60}, DialogStyle::TEXT_SOFT);
    achCountText->SetLocalPosition(Vec2{-78, 46});
    auto* badgeRing = achIndicator->CreateChild<ShapeNode>("RewardBadgeRing", ShapeKind::Circle, Vec2{176, 176});
    badgeRing->SetColor(DialogStyle::GOLD);
    badgeRing->SetLocalPosition(Vec2{292, 0});
    auto* badge = achIndicator->CreateChild<ShapeNode>("RewardBadge", ShapeKind::Circle, Vec2{150, 150});
    badge->SetColor(Color::FromBytes(255, 246, 214));
    badge->SetLocalPosition(Vec2{292, 0});
    rewardIcon = DialogStyle::AddIcon(*achIndicator, "RewardIcon", a.wallpaperIcon, 118);
    rewardIcon->SetLocalPosition(Vec3{292, 0, -1});
    // OnAchDone moves the icon away to the dash, and Clear needs this position to bring it back.
    rewardIconDefaultPos = rewardIcon->GetLocalPosition();
    // Hidden until SetProgAndAchIndicator is called for a level that still has a milestone ahead.
    achIndicator->SetActive(false);
}

void LevelWinDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitOrNextLevelButtonClicked(); });
    nextLevelButton->SetOnClick([this] { OnExitOrNextLevelButtonClicked(); });
    const CloudServices::CloudServicesManager* cloud = host.GetCloudServicesManager();
    // Auto-next is opt-in: it needs a cloud manager and a value of exactly 1, so a missing manager
    // or another number turns it off.
    isAutoNextEnabled = cloud && cloud->RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_AUTO_NEXT) == 1;
    autoNextMask->SetActive(isAutoNextEnabled);
    autoNextTrack->SetActive(isAutoNextEnabled);
    progRewardsList.clear();
    flyingRewardsList.clear();
    // Started and done both true is the idle state: Update then has no replay to start and no
    // markers to check until SetProgAndAchIndicator resets the flags.
    isProgIndicatorBarAnimStarted = true;
    isProgIndicatorBarAnimDone = true;
    SetProgIndicatorGlowVisible(false);
    achIndicatorRewardType = RewardType::NONE;
    isAchIndicatorBarAnimStarted = true;
    isRewardReceived = false;
    isEarnCelebrated = false;
    hintLandingsDue = 0;
    shuffleLandingsDue = 0;
}

void LevelWinDialog::FitInParent() {
    Dialog::FitInParent();
    const Vec2 size = GetSize();
    // Only ever shrinks, by the tighter of the two ratios. A size of 720 x 1000 gives min(720 /
    // 960, 1000 / 240) = 0.75; anything at least 960 x 240 resets the scale to 1.
    if (size.x < progIndicatorDesignSize.x || size.y < progIndicatorDesignSize.y)
        progIndicator->SetLocalScale(std::min(size.x / progIndicatorDesignSize.x, size.y / progIndicatorDesignSize.y));
    else
        progIndicator->SetLocalScale(1.0f);
}

// Prepares one showing of the dialog. Markers are appended and rewards are credited on each call,
// so Init or Clear must have emptied the previous state, and a second call for the same win would
// pay again.
void LevelWinDialog::SetProgAndAchIndicator(int level, float progStarPerc,
                                            const std::vector<std::array<float, 2>>& progRawRewardsPropList) {
    levelNum = level;
    levelNumText->SetText(std::to_string(level));
    glowLevelNumText->SetText(std::to_string(level));
    progIndicatorTargetPerc = progStarPerc;
    // The replay always starts from an empty bar, whatever the last showing left behind.
    progBar->SetLocalScale(Vec2{0, 1});

    for (const std::array<float, 2>& entry : progRawRewardsPropList) {
        auto reward = std::make_unique<LWDProgIndicatorReward>(*rewardsContainer, art);
        // An entry holds the reward type first and its place on the bar second, as a fraction: 0.5
        // puts the marker halfway along.
        reward->Init(static_cast<int>(entry[0]), entry[1]);
        reward->GetNode().SetLocalPosition(Vec2{entry[1] * PROG_BAR_LENGTH, 0});
        progRewardsList.push_back(std::move(reward));
    }

    // Arms the replay; the next Update while the dialog is showing starts the tween.
    isProgIndicatorBarAnimStarted = false;
    isProgIndicatorBarAnimDone = false;
    SetProgIndicatorGlowVisible(false);

    if (level <= ACH_LAST_LEVEL) {
        int milestone = ACH_LAST_LEVEL;
        RewardType reward = RewardType::WALLPAPER;
        // Picks the next milestone at or above the level: 3 aims for 4 and a wallpaper, 6 for 8
        // and a hint, 12 for 18 and a shuffle. Levels above 18 keep the defaults, ACH_LAST_LEVEL
        // and a wallpaper.
        if (level <= 4) {
            milestone = 4;
        } else if (level <= 8) {
            milestone = 8;
            reward = RewardType::HINT;
        } else if (level <= 18) {
            milestone = 18;
            reward = RewardType::SHUFFLE;
        }
        // Every basic wallpaper unlocked already: the milestone pays a shuffle.
        if (reward == RewardType::WALLPAPER &&
            dialogsScreenManager->GetDataManager()->GetBasicWallpaperUnlockedIndex() >
                Constants::WALLPAPER_BASIC_MAX_INDEX - 1)
            reward = RewardType::SHUFFLE;
        achIndicatorRewardType = reward;
        rewardIcon->SetSprite(reward == RewardType::WALLPAPER ? art.wallpaperIcon
                              : reward == RewardType::HINT    ? art.hintIcon
                                                              : art.shuffleIcon);
        // Reaches 1 only on the milestone itself, and equal numbers divide to exactly 1.0f, which
        // the later >= 1.0f tests rely on. Level 6 of 8 gives 0.75, level 8 gives 1.
        achIndicatorTargetPerc = static_cast<float>(level) / static_cast<float>(milestone);
        // Starts where the previous level ended, so the replay shows one level's gain: for level 6
        // of 8 it runs from 0.625 to 0.75. The clamp keeps level 0 from producing a negative
        // scale.
        achBar->SetLocalScale(Vec2{std::max(0.0f, static_cast<float>(level - 1) / static_cast<float>(milestone)), 1});
        achCountText->SetText(std::to_string(std::max(level, 0)) + " / " + std::to_string(milestone));
        isAchIndicatorBarAnimStarted = false;
        achIndicator->SetActive(true);
        // Raises the whole dialog while the card hangs below the panel. The other branch sets the
        // position back, since the same dialog serves later levels without a card.
        GetRoot().SetLocalPosition(Vec2{0, ACH_LIFT});
    } else {
        achIndicator->SetActive(false);
        GetRoot().SetLocalPosition(Vec2{0, 0});
    }
    // Has to come last: it reads the marker list, both target fractions and the achievement reward
    // set above.
    CreditRewards();
}

void LevelWinDialog::CreditRewards() {
    // What the bars will reach is known now: it is the player's at once,
    // credited and saved before anything animates, so closing the game while
    // the dialog is up keeps it. The flights only bring the counts to the dash.
    Data::DataManager& data = *dialogsScreenManager->GetDataManager();
    for (const auto& reward : progRewardsList) {
        // The same limit the replay applies, so credited markers and flying markers agree. With a
        // target of 0.6, markers at 0.3 and 0.6 are paid and one at 0.9 is not.
        if (reward->perc > progIndicatorTargetPerc) continue;
        if (reward->rewardType == Constants::PROG_REWARD_TYPE_HINT) {
            data.AddToHintCount(1);
            // One landing is owed for each hint credited; OnRewardLanded pays these off, and Clear
            // settles what is left.
            ++hintLandingsDue;
        } else if (reward->rewardType == Constants::PROG_REWARD_TYPE_SHUFFLE) {
            data.AddToShuffleCount(1);
            ++shuffleLandingsDue;
        } else {
            continue;  // an unknown reward is not paid
        }
        isRewardReceived = true;
    }
    if (achIndicatorRewardType != RewardType::NONE && achIndicatorTargetPerc >= 1.0f) {
        CloudServices::CloudServicesManager* cloud = dialogsScreenManager->GetCloudServicesManager();
        if (achIndicatorRewardType == RewardType::WALLPAPER) {
            // No landing is counted here because a wallpaper does not fly to the dash.
            data.AddToBasicWallpaperUnlockedIndex(1);
        } else if (achIndicatorRewardType == RewardType::HINT) {
            data.AddToHintCount(1);
            ++hintLandingsDue;
            if (cloud) cloud->AnalyticsLogCustomEvent("reward_1_earned");
        } else {
            data.AddToShuffleCount(1);
            ++shuffleLandingsDue;
            if (cloud) {
                // The board is optional; without one the event carries "0x0" and 0 in place of its
                // details.
                const IDialogsBoard* board = dialogsScreenManager->GetBoard();
                const std::vector<CloudServices::AnalyticsParameter> params{
                    {"puzzle_number", std::int64_t{levelNum}},
                    {"grid_size", board ? board->GetBoardSize() : std::string("0x0")},
                    {"icon_type_count", std::int64_t{board ? board->GetIconTypeCount() : 0}}};
                cloud->AnalyticsLogCustomEvent("reward_2_earned", params);
                cloud->AnalyticsLogCustomEvent("shuffle_hint_earned", params);
            }
        }
        isRewardReceived = true;
    }
    // One save covers the markers and the achievement together, and a win that earned nothing does
    // not trigger it.
    if (isRewardReceived) dialogsScreenManager->SaveLocalAndCloud();
}

void LevelWinDialog::Show() {
    Dialog::Show();
    // The buttons stay locked until the routine started below finds the next level's icons loaded.
    SetButtonsInteractable(false);
    // Empties the countdown bar, which may still be full from an earlier showing.
    if (isAutoNextEnabled) autoNextMask->SetLocalScale(Vec2{0, 1});
    routines.Start(AllowNextLevelButtonClickWhenReady());
}

void LevelWinDialog::Hide() {
    // Stopped first so that a countdown still running cannot press the button on a dialog that is
    // already leaving.
    autoNextAnim.Kill();
    // Nothing may unlock the buttons or close the dialog a second time once it goes.
    routines.StopAll();
    Dialog::Hide();
}

void LevelWinDialog::Update(float) {
    if (!isShowing) return;
    TweenManager& tweens = dialogsScreenManager->GetTweens();
    // The flag is set before the tween starts, so the replay is started once; markers are looked
    // at from the next frame on.
    if (!isProgIndicatorBarAnimStarted) {
        isProgIndicatorBarAnimStarted = true;
        tweens.Play(Tween::ScaleTo(*progBar, Vec2{progIndicatorTargetPerc, 1}, BAR_REPLAY_SECONDS)
                        .SetEase(Ease::Linear)
                        .SetGroup(TWEEN_GROUP)
                        .OnComplete([this] { OnProgReplayDone(); }));
    } else if (!isProgIndicatorBarAnimDone) {
        GiveProgRewardIfPercMet();
    }
    if (!isAchIndicatorBarAnimStarted) {
        isAchIndicatorBarAnimStarted = true;
        // Runs on its own flag beside the star bar's replay and is held back by ACH_DELAY_SECONDS.
        // Levels without a card leave the flag true and skip this.
        tweens.Play(Tween::ScaleTo(*achBar, Vec2{achIndicatorTargetPerc, 1}, BAR_REPLAY_SECONDS)
                        .SetDelay(ACH_DELAY_SECONDS)
                        .SetEase(Ease::Linear)
                        .SetGroup(TWEEN_GROUP)
                        .OnComplete([this] { OnAchDone(); }));
    }
}

void LevelWinDialog::GiveProgRewardIfPercMet() {
    // The first marker the bar has reached (one per frame).
    const float fill = progBar->GetLocalScale().x;
    // Takes the first match in list order, which need not be the one furthest left on the bar.
    const auto next =
        std::find_if(progRewardsList.begin(), progRewardsList.end(), [fill](const auto& r) { return fill >= r->perc; });
    if (next == progRewardsList.end()) return;
    // Ownership leaves the list before the erase, so the marker's object survives the removal of
    // its slot.
    std::unique_ptr<LWDProgIndicatorReward> reward = std::move(*next);
    progRewardsList.erase(next);
    const int type = reward->rewardType;
    Constants::DashButtonType button = Constants::DashButtonType::HINT;
    if (type == Constants::PROG_REWARD_TYPE_SHUFFLE)
        button = Constants::DashButtonType::SHUFFLE;
    else if (type != Constants::PROG_REWARD_TYPE_HINT)
        return;  // an unknown reward is dropped unpaid (the marker goes with it)
    LWDProgIndicatorReward* flying = reward.get();
    // This list keeps the marker alive during its flight; the landing callback finds it again by
    // its raw pointer and releases it.
    flyingRewardsList.push_back(std::move(reward));
    // Converted into the space of the marker's parent, because the flight works on the marker's
    // local position.
    const Vec2 target = DashPosIn(*flying->GetNode().GetParent(), button);
    flying->AnimToPos(dialogsScreenManager->GetTweens(), target, [this, flying, type] {
        OnRewardLanded(type);
        std::erase_if(flyingRewardsList, [flying](const auto& r) { return r.get() == flying; });
    });
}

void LevelWinDialog::OnRewardLanded(int progRewardType) {
    // Credited when the dialog was set up; the dash counts it as it lands
    // (the record less what is still on its way).
    const Data::DataManager& data = *dialogsScreenManager->GetDataManager();
    if (progRewardType == Constants::PROG_REWARD_TYPE_SHUFFLE) {
        // With 2 hints owned and 2 credited, the record says 4: the first landing leaves one due
        // and shows 3, the second shows 4. Shuffles are counted the same way. The floor at 0 keeps
        // an uncounted landing from raising the shown number above the record.
        shuffleLandingsDue = std::max(0, shuffleLandingsDue - 1);
        dialogsScreenManager->ShowShuffleCount(data.GetShuffleCount() - shuffleLandingsDue);
    } else {
        hintLandingsDue = std::max(0, hintLandingsDue - 1);
        dialogsScreenManager->ShowHintCount(data.GetHintCount() - hintLandingsDue);
    }
    CelebrateFirstReward();
}

void LevelWinDialog::OnProgReplayDone() {
    isProgIndicatorBarAnimDone = true;
    // Exactly the fill the rewards were credited for.
    progBar->SetLocalScale(Vec2{progIndicatorTargetPerc, 1});
    // Every marker the final bar reached is paid now, even two at the same
    // place (the replay takes at most one per frame).
    std::size_t before = 0;
    // Stops when the list is empty or a pass removed nothing. With a target of 0.5 and markers at
    // 0.5, 0.5 and 0.9, the size goes from 3 to 2 to 1, and the third pass leaves it at 1. Dropped
    // markers of unknown type also shrink the list, so they do not end the loop early.
    do {
        before = progRewardsList.size();
        GiveProgRewardIfPercMet();
    } while (!progRewardsList.empty() && progRewardsList.size() < before);
    // Only a completely full bar gets the glow and confetti. Closing is refused for as long as the
    // host reports the confetti as enabled.
    if (progBar->GetLocalScale().x >= 1.0f) {
        SetProgIndicatorGlowVisible(true);
        dialogsScreenManager->ReleaseConfetti();
    }
}

void LevelWinDialog::OnAchDone() {
    // Below the milestone the card has only shown its progress, and there is nothing to fly or
    // celebrate.
    if (achIndicatorTargetPerc < 1.0f) return;
    if (achIndicatorRewardType == RewardType::WALLPAPER) {
        // Unlocked (and saved) when the dialog was set up.
        CelebrateFirstReward();
        // A wallpaper closes the dialog without a press, as soon as the routine's conditions are
        // met.
        routines.Start(SaveRewardsAndHideWhenReady());
        return;
    }
    if (achIndicatorRewardType != RewardType::HINT && achIndicatorRewardType != RewardType::SHUFFLE) return;
    const auto button = achIndicatorRewardType == RewardType::HINT ? Constants::DashButtonType::HINT
                                                                   : Constants::DashButtonType::SHUFFLE;
    TweenManager& tweens = dialogsScreenManager->GetTweens();
    const Vec2 target = DashPosIn(*rewardIcon->GetParent(), button);
    // The move and the shrink below run side by side for the same time. Only the move has a
    // completion callback, so the landing is counted once.
    tweens.Play(Tween::MoveTo(*rewardIcon, target, LWDProgIndicatorReward::FLIGHT_SECONDS)
                    .SetEase(Ease::Linear)
                    .SetGroup(TWEEN_GROUP)
                    .OnComplete([this] {
                        // Stays hidden at the dash until Clear makes it visible again for the next
                        // showing.
                        rewardIcon->SetActive(false);
                        OnRewardLanded(achIndicatorRewardType == RewardType::HINT
                                           ? Constants::PROG_REWARD_TYPE_HINT
                                           : Constants::PROG_REWARD_TYPE_SHUFFLE);
                    }));
    tweens.Play(Tween::ScaleTo(*rewardIcon, Vec2{0.5f, 0.5f}, LWDProgIndicatorReward::FLIGHT_SECONDS)
                    .SetEase(Ease::Linear)
                    .SetGroup(TWEEN_GROUP));
}

void LevelWinDialog::CelebrateFirstReward() {
    // Several rewards may land in one showing, but the sound and vibration come with the first
    // only; Init and Clear reset the flag.
    if (isEarnCelebrated) return;
    isEarnCelebrated = true;
    if (audioManager) audioManager->PlayEarn();
    Vibrate();
}

Routine LevelWinDialog::AllowNextLevelButtonClickWhenReady() {
    // The game screen started loading the next level's icon set just before
    // this dialog: the next level cannot start before it is there.
    co_await WaitUntil([this] {
        const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
        // Without an assets manager there is no loading to wait for, and the buttons unlock at
        // once.
        return !assets || !assets->GetIsLoadingIconSetSprites();
    });
    SetButtonsInteractable(true);
    if (isAutoNextEnabled) {
        // The handle is kept so that Hide, Clear and the destructor can stop the countdown. On
        // completion it runs the button's own handler, with the same checks as a press.
        autoNextAnim =
            dialogsScreenManager->GetTweens().Play(Tween::Float(0, 1, AUTO_NEXT_SECONDS,
                                                                [this](float fill) {
                                                                    autoNextMask->SetLocalScale(Vec2{fill, 1});
                                                                })
                                                       .SetEase(Ease::Linear)
                                                       .OnComplete([this] { OnExitOrNextLevelButtonClicked(); }));
    }
}

Routine LevelWinDialog::SaveRewardsAndHideWhenReady() {
    // Waits for the conditions the button handler tests, but polls them where the handler simply
    // ignores the press. It then closes directly, without the handler's vibration.
    co_await WaitUntil(
        [this] { return !isTransitioning && !IsAnimating() && !dialogsScreenManager->CheckIfConfettiIsEnabled(); });
    SaveRewardsAndHide();
}

bool LevelWinDialog::IsAnimating() const {
    return dialogsScreenManager->GetTweens().IsGroupRunning(TWEEN_GROUP);
}

void LevelWinDialog::OnExitOrNextLevelButtonClicked() {
    // A press during a transition, a grouped tween or confetti is dropped, not queued; the player
    // has to press again.
    if (isTransitioning || IsAnimating() || dialogsScreenManager->CheckIfConfettiIsEnabled()) return;
    Vibrate();
    SaveRewardsAndHide();
}

// Tells the host whether a wallpaper was earned. Level 4 normally gives true; level 8 gives false
// because its reward is a hint, and so does a wallpaper milestone that was switched to a shuffle.
void LevelWinDialog::SaveRewardsAndHide() {
    // The rewards were credited and saved when the dialog was set up: closing
    // neither credits nor saves them again.
    const bool isRewardWP =
        isRewardReceived && achIndicatorTargetPerc >= 1.0f && achIndicatorRewardType == RewardType::WALLPAPER;
    dialogsScreenManager->HideLevelWinDialog(isRewardWP);
    // Cleared after the flag above has been worked out, so a repeated call could not report the
    // wallpaper again.
    isRewardReceived = false;
}

// Stops routines and tweens before the markers they work with are released, then restores the idle
// flags that Init also sets.
void LevelWinDialog::Clear() {
    routines.StopAll();
    autoNextAnim.Kill();
    dialogsScreenManager->GetTweens().KillGroup(TWEEN_GROUP);
    progRewardsList.clear();
    flyingRewardsList.clear();
    isProgIndicatorBarAnimStarted = true;
    isProgIndicatorBarAnimDone = true;
    SetProgIndicatorGlowVisible(false);
    // The icon can only have been moved, shrunk or hidden when an achievement was set up, so it is
    // restored only then.
    if (achIndicatorRewardType != RewardType::NONE) {
        rewardIcon->SetActive(true);
        rewardIcon->SetLocalScale(1.0f);
        rewardIcon->SetLocalPosition(rewardIconDefaultPos);
        achIndicatorRewardType = RewardType::NONE;
        isAchIndicatorBarAnimStarted = true;
    }
    // A flight that never landed: the dash shows what the player has.
    if (hintLandingsDue > 0)
        dialogsScreenManager->ShowHintCount(dialogsScreenManager->GetDataManager()->GetHintCount());
    // Settled before the counters are zeroed below, since a positive counter is what marks the
    // dash number as behind.
    if (shuffleLandingsDue > 0)
        dialogsScreenManager->ShowShuffleCount(dialogsScreenManager->GetDataManager()->GetShuffleCount());
    hintLandingsDue = 0;
    shuffleLandingsDue = 0;
    isRewardReceived = false;
    isEarnCelebrated = false;
}

// Exactly one look is visible at a time: the glow group, or the normal outline, track, star and
// number. The bar is a child of the track and disappears with it.
void LevelWinDialog::SetProgIndicatorGlowVisible(bool isVisible) {
    glow->SetActive(isVisible);
    barMask->SetActive(!isVisible);
    barOutline->SetActive(!isVisible);
    star->SetActive(!isVisible);
    levelNumText->SetActive(!isVisible);
}

void LevelWinDialog::SetButtonsInteractable(bool isInteractable) {
    exitButton->SetInteractable(isInteractable);
    nextLevelButton->SetInteractable(isInteractable);
}

void LevelWinDialog::OnLanguageChanged(bool isUseUniFont) {
    // Expects the host to be set already; only the assets manager may be missing, and then the
    // wording stays unchanged.
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString("kGoodJob"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    if (TextNode* label = DialogStyle::FindLabel(*nextLevelButton)) {
        label->SetText(assets->GetLanguageString("kNextPuzzle"));
        SetTextFont(label, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
    // The numbers are drawn in the rounded face in every language.
    for (TextNode* number : {levelNumText, glowLevelNumText, achCountText})
        SetTextFont(number, Constants::FontType::MUSEO_SANS_ROUNDED_1000, false);
}

// Gives a dash button's place in the local space of the given node, which should be the parent of
// whatever is to be moved there.
Vec2 LevelWinDialog::DashPosIn(const SceneNode& node, Constants::DashButtonType buttonType) const {
    const IGameScreen* gameScreen = dialogsScreenManager->GetGameScreenManager();
    const Vec2 canvasPos = gameScreen                                         ? gameScreen->GetDashButtonPos(buttonType)
                           : buttonType == Constants::DashButtonType::SHUFFLE ? FALLBACK_SHUFFLE_BUTTON_POS
                                                                              : FALLBACK_HINT_BUTTON_POS;
    // For an unscaled, unrotated node whose world origin is {100, -600}, the canvas point {380,
    // -860} becomes {280, -260}. Going through the inverse transform also accounts for the
    // dialog's lift and any scaling of the star bar.
    return node.GetWorldTransform().Inverse().Apply(canvasPos);
}

}  // namespace Vandelorp::DialogsScreen
