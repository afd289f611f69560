/*
 * Builds a reward marker out of simple shapes under one parent node, sets its look from a type and
 * a bar fraction, and moves it away with two tweens that run side by side. The constructor puts
 * both icons on the same spot, so Init has to follow it to leave at most one showing.
 */
#include "dialogs/lwd_prog_indicator_reward.h"

#include "core/constants.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_style.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/tween_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float BADGE_Y = 100;
constexpr float BADGE_SIZE = 116;
}  // namespace

LWDProgIndicatorReward::LWDProgIndicatorReward(SceneNode& parent, const DialogArt& art) {
    node = parent.CreateChild<SceneNode>("Reward");
    auto* tick = node->CreateChild<ShapeNode>("Line", ShapeKind::RoundedRectangle, Vec2{8, 58});
    tick->SetCornerRadius(4);
    tick->SetColor(Color{1, 1, 1, 0.95f});
    line = tick;
    // The badge: a white disc in a blue ring with the reward's icon.
    auto* stem = node->CreateChild<ShapeNode>("BadgeStem", ShapeKind::RoundedRectangle, Vec2{10, 40});
    stem->SetCornerRadius(5);
    stem->SetColor(Color::FromBytes(126, 202, 255));
    // With the numbers above the centre is at 100 - 58 - 10 = 32, so the 40-unit stem spans 12 to
    // 52 and runs 10 units into the ring, whose lower edge is at 42.
    stem->SetLocalPosition(Vec2{0, BADGE_Y - BADGE_SIZE / 2 - 10});
    auto* ring = node->CreateChild<ShapeNode>("BadgeRing", ShapeKind::Circle, Vec2{BADGE_SIZE, BADGE_SIZE});
    ring->SetColor(Color::FromBytes(126, 202, 255));
    ring->SetLocalPosition(Vec2{0, BADGE_Y});
    // 100 units across inside the 116-unit ring, which leaves a blue rim 8 units wide.
    auto* disc = node->CreateChild<ShapeNode>("Badge", ShapeKind::Circle, Vec2{BADGE_SIZE - 16, BADGE_SIZE - 16});
    disc->SetColor(Color::White());
    disc->SetLocalPosition(Vec2{0, BADGE_Y});
    hintIcon = DialogStyle::AddIcon(*node, "HintIcon", art.hintIcon, BADGE_SIZE * 0.7f);
    hintIcon->SetLocalPosition(Vec2{0, BADGE_Y});
    shuffleIcon = DialogStyle::AddIcon(*node, "ShuffleIcon", art.shuffleIcon, BADGE_SIZE * 0.7f);
    shuffleIcon->SetLocalPosition(Vec2{0, BADGE_Y});
}

LWDProgIndicatorReward::~LWDProgIndicatorReward() {
    // The tick, badge and icons are all children of this node, so they need no calls of their own.
    node->Destroy();
}

void LWDProgIndicatorReward::Init(int type, float p) {
    rewardType = type;
    perc = p;
    // A type that matches neither constant leaves the badge without an icon.
    shuffleIcon->SetActive(type == Constants::PROG_REWARD_TYPE_SHUFFLE);
    hintIcon->SetActive(type == Constants::PROG_REWARD_TYPE_HINT);
    line->SetActive(p < 1);
}

void LWDProgIndicatorReward::AnimToPos(TweenManager& tweens, Vec2 targetPos, std::function<void()> onCompleteCallback) {
    line->SetActive(false);
    constexpr int group = Constants::TWEEN_ID_LEVEL_WIN_DIALOG_GENERIC;
    // Only the move carries the callback, so a flight reports its end once although two tweens
    // run.
    tweens.Play(Tween::MoveTo(*node, targetPos, FLIGHT_SECONDS)
                    .SetEase(Ease::Linear)
                    .SetGroup(group)
                    .OnComplete(std::move(onCompleteCallback)));
    // Same duration and easing as the move, so a marker starting at full size is at 0.75 halfway
    // along.
    tweens.Play(Tween::ScaleTo(*node, Vec2{0.5f, 0.5f}, FLIGHT_SECONDS).SetEase(Ease::Linear).SetGroup(group));
}

}  // namespace Vandelorp::DialogsScreen
