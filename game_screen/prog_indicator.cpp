/*
 * Draws the star bar and keeps its fill, star count and reward markers in step. Init supplies the
 * art and must come before AddReward; Clear then resets the bar between levels, and StartLevel
 * sets the number and the star target. Each landed star raises the fill through SetFill, and
 * ClaimRewards later compares that same fraction with each marker's to decide which ones to grant.
 */
#include "game_screen/prog_indicator.h"

#include <algorithm>

#include "content/cloud_services_manager.h"
#include "data/data_manager.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/tween_manager.h"
#include "game_screen/dash.h"
#include "game_screen/game_screen_art.h"
#include "game_screen/prog_indicator_reward.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float BAR_X = -0.9f;  // the bar's left end, where fraction 0 lies
constexpr float BAR_HEIGHT = 0.5f;
constexpr float TRACK_PAD = 0.12f;
constexpr Vec2 STAR_POS{-1.55f, 0.04f};
constexpr float STAR_SIZE = 1.6f;
}  // namespace

ProgIndicator::ProgIndicator(TweenManager& tweens_) : SceneNode(NODE_NAME), tweens(tweens_) {
    glow = CreateChild<SpriteNode>("Glow");
    glow->SetSize({BAR_LENGTH + 1.4f, 1.45f});
    glow->SetColor(Color::FromBytes(255, 236, 140, 230));
    // Depths step down from the glow at the back (0.5) to the level number in front (0).
    glow->SetLocalPosition(Vec3{BAR_X + BAR_LENGTH * 0.5f, 0, 0.5f});
    // The track is centred on the bar and extends 0.12 past it on every side: the bar runs from
    // -0.9 to 3.1, the track from -1.02 to 3.22.
    track = CreateChild<ShapeNode>("Track", ShapeKind::RoundedRectangle,
                                   Vec2{BAR_LENGTH + 2 * TRACK_PAD, BAR_HEIGHT + 2 * TRACK_PAD});
    track->SetCornerRadius((BAR_HEIGHT + 2 * TRACK_PAD) * 0.5f);
    track->SetColor(Color::FromBytes(8, 24, 48, 170));
    track->SetLocalPosition(Vec3{BAR_X + BAR_LENGTH * 0.5f, 0, 0.4f});
    bar = CreateChild<ShapeNode>("Bar", ShapeKind::RoundedRectangle, Vec2{BAR_LENGTH, BAR_HEIGHT});
    // The pivot on the left end keeps that end fixed while SetFill scales the bar, so it grows to
    // the right.
    bar->SetPivot({0, 0.5f});
    bar->SetCornerRadius(BAR_HEIGHT * 0.5f);
    bar->SetColor(Color::FromBytes(255, 196, 36));
    bar->SetLocalPosition(Vec3{BAR_X, 0, 0.3f});
    // As a child of the bar, the shine shrinks and hides along with it.
    barShine = bar->CreateChild<ShapeNode>("Shine", ShapeKind::RoundedRectangle, Vec2{BAR_LENGTH - 0.2f, 0.14f});
    barShine->SetPivot({0, 0.5f});
    barShine->SetCornerRadius(0.07f);
    barShine->SetColor(Color::FromBytes(255, 255, 255, 110));
    barShine->SetLocalPosition(Vec3{0.1f, 0.1f, -0.01f});
    rewards = CreateChild<SceneNode>("Rewards");
    // The container starts at the bar's left end, so a marker's x is simply its fraction times
    // BAR_LENGTH.
    rewards->SetLocalPosition(Vec3{BAR_X, 0, 0.2f});
    star = CreateChild<SpriteNode>("Star");
    star->SetSize({STAR_SIZE, STAR_SIZE});
    star->SetBakeToDrawnSize(true);
    star->SetLocalPosition(Vec3{STAR_POS, 0.1f});
    levelNumText = CreateChild<TextNode>("LevelNumText");
    levelNumText->SetFontSize(0.56f);
    levelNumText->SetBoxSize({0.86f, 0.56f});
    levelNumText->SetBestFit(true, 0.25f);
    levelNumText->SetColor(Color::FromBytes(110, 52, 0));
    levelNumText->SetOutline(0.04f, Color::FromBytes(255, 246, 200));
    levelNumText->SetLocalPosition(Vec3{STAR_POS.x, STAR_POS.y - 0.1f, 0});
}

void ProgIndicator::Init(ProgIndicatorType t, const GameScreenArt& a) {
    // Only the address is kept, so the art must outlive its use here.
    art = &a;
    type = t;
    star->SetSprite(a.star);
    glow->SetSprite(a.barGlow);
    SetFill(0);
    levelNumText->SetText("");
    glow->SetActive(false);
    starCount = 0;
    maxStarCount = 0;
    rewardList.clear();
}

void ProgIndicator::SetFont(std::shared_ptr<FontFace> font) {
    levelNumText->SetFont(std::move(font));
}

void ProgIndicator::Clear() {
    SetFill(0);
    levelNumText->SetText("");
    glow->SetActive(false);
    starCount = 0;
    maxStarCount = 0;
    for (ProgIndicatorReward* reward : rewardList) {
        // Tweens are stopped before the marker goes, because a flight's completion handler still
        // uses it.
        tweens.KillTweensOf(*reward);
        reward->Destroy();
    }
    rewardList.clear();
}

// Leaves the star count, fill and markers as they are, so Clear has to run first when one level
// follows another.
void ProgIndicator::StartLevel(int level, int maxStars) {
    levelNum = level;
    maxStarCount = maxStars;
    levelNumText->SetText(std::to_string(level));
}

void ProgIndicator::StartTutorial() {
    // Sets the fill without touching the counts; the next IncrementStarCount recomputes it from
    // them.
    SetFill(0.5f);
}

void ProgIndicator::AddReward(int rewardType, float rawPerc) {
    // Without Init there are no icons to show, so the marker is silently left out.
    if (!art) return;
    const float p = rawPerc / 100.0f;
    const Color color = type == ProgIndicatorType::GAME ? GAME_MARKER_COLOR : Color::Black();
    const Sprite& icon = rewardType == Constants::PROG_REWARD_TYPE_SHUFFLE ? art->rewardShuffle : art->rewardHint;
    auto* reward = rewards->CreateChild<ProgIndicatorReward>(tweens, rewardType, p, icon, color);
    // A marker at 50 percent has p = 0.5 and sits at x = 2, the middle of the bar.
    reward->SetLocalPosition(Vec2{BAR_LENGTH * p, 0});
    rewardList.push_back(reward);
}

void ProgIndicator::IncrementStarCount() {
    // Counting goes on after the bar is full, so starCount can exceed maxStarCount.
    ++starCount;
    if (starPerc >= 1.0f) return;
    // 30 stars of 75 fill 0.4 of the bar. A target of zero or less fills it with the first star,
    // which also avoids dividing by zero.
    const float fill =
        maxStarCount <= 0 ? 1.0f : std::min(static_cast<float>(starCount) / static_cast<float>(maxStarCount), 1.0f);
    SetFill(fill);
    if (fill >= 1.0f) glow->SetActive(true);
}

Vec2 ProgIndicator::GetStarPos() const {
    return star->GetWorldPosition();
}

std::vector<ProgRewardProp> ProgIndicator::GetRawRewardsPropList() const {
    std::vector<ProgRewardProp> list;
    // Lists the markers still held, in the order they were added; a shuffle at 100 percent becomes
    // {2, 1}.
    for (const ProgIndicatorReward* reward : rewardList)
        list.push_back({static_cast<float>(reward->GetRewardType()), reward->GetPerc()});
    return list;
}

float ProgIndicator::ClaimRewards(Vec2 shuffleButtonPos, Vec2 hintButtonPos, Data::DataManager& dataManager,
                                  CloudServices::CloudServicesManager& cloudServicesManager, Dash& dash) {
    float endTime = 0;
    float delay = 0;
    std::vector<ProgIndicatorReward*> kept;
    for (ProgIndicatorReward* reward : rewardList) {
        // A marker exactly at the fill counts as reached. Unreached ones stay in the list for
        // later.
        if (reward->GetPerc() > starPerc) {
            kept.push_back(reward);
            continue;
        }
        if (reward->GetRewardType() == Constants::PROG_REWARD_TYPE_SHUFFLE) {
            dataManager.AddToShuffleCount(1);
            // The stored count has already gone up; only the dash text waits for the landing. The
            // callback holds references, so the data manager and dash must outlive the flight.
            endTime = reward->AnimToPos(shuffleButtonPos, delay, [&dataManager, &dash] {
                dash.SetShuffleCountText(dataManager.GetShuffleCount());
            });
            cloudServicesManager.AnalyticsLogCustomEvent("reward_2_earned");
            cloudServicesManager.AnalyticsLogCustomEvent("shuffle_hint_earned");
        } else if (reward->GetRewardType() == Constants::PROG_REWARD_TYPE_HINT) {
            dataManager.AddToHintCount(1);
            endTime = reward->AnimToPos(hintButtonPos, delay,
                                        [&dataManager, &dash] { dash.SetHintCountText(dataManager.GetHintCount()); });
            cloudServicesManager.AnalyticsLogCustomEvent("reward_1_earned");
        } else {
            kept.push_back(reward);
            continue;
        }
        // Only claimed markers advance the delay, so two claims start at 0 and 0.1 s and the
        // returned end time is 2.1 s.
        delay += CLAIM_STEP_DELAY;
    }
    // Claimed markers leave the list at once, so a second call cannot grant them again; each
    // destroys itself on landing.
    rewardList = std::move(kept);
    dataManager.SaveLocalData();
    dataManager.SaveCloudDataAsync();
    return endTime;
}

SceneNode& ProgIndicator::GetBar() {
    return *bar;
}
SceneNode& ProgIndicator::GetGlow() {
    return *glow;
}

// Fraction and drawn width change together here, so starPerc matches what the player sees.
void ProgIndicator::SetFill(float fill) {
    starPerc = fill;
    bar->SetLocalScale(Vec2{fill, 1.0f});
    bar->SetActive(fill > 0);
}

}  // namespace Vandelorp::GameScreen
