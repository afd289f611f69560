/*
 * Builds a marker from a line and an icon, and flies it to a world point when its reward is
 * claimed. The flight's tween runs the caller's callback on arrival and then destroys the marker,
 * so a claimed marker needs no other cleanup.
 */
#include "game_screen/prog_indicator_reward.h"

#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

namespace {
constexpr Vec2 LINE_SIZE{0.09f, 0.72f};
constexpr float ICON_SIZE = 0.78f;
constexpr float ICON_Y = -0.78f;
}  // namespace

ProgIndicatorReward::ProgIndicatorReward(TweenManager& tweens_, int type, float p, const Sprite& iconSprite,
                                         Color color)
    : SceneNode(NODE_NAME), tweens(tweens_), rewardType(type), perc(p) {
    line = CreateChild<ShapeNode>("Line", ShapeKind::Rectangle, LINE_SIZE);
    line->SetColor(color);
    line->SetLocalPosition(Vec3{0, 0, -0.1f});
    icon = CreateChild<SpriteNode>("Icon", iconSprite);
    icon->SetSize({ICON_SIZE, ICON_SIZE});
    icon->SetBakeToDrawnSize(true);
    icon->SetColor(color);
    icon->SetLocalPosition(Vec3{0, ICON_Y, -0.2f});
    // A marker at the full end of the bar shows its icon without a line.
    line->SetActive(perc < 1.0f);
}

float ProgIndicatorReward::AnimToPos(Vec2 worldTarget, float startDelay, std::function<void()> onCompleteCallback) {
    line->SetActive(false);
    const Transform2D parentToWorld = GetParent() ? GetParent()->GetWorldTransform() : Transform2D{};
    // The target is brought into the parent's space and shifted by the icon's offset, so the icon
    // lands on the point rather than the marker's origin. With the icon at y -0.78, the marker
    // stops 0.78 above the target.
    const Vec2 target = parentToWorld.Inverse().Apply(worldTarget) - icon->GetLocalPosition().XY();
    tweens.Play(Tween::MoveTo(*this, target, FLIGHT_DURATION)
                    .SetDelay(startDelay)
                    .SetEase(Ease::Linear)
                    .OnComplete([this, callback = std::move(onCompleteCallback)] {
                        // The callback runs first, while the marker still exists.
                        if (callback) callback();
                        Destroy();
                    }));
    return startDelay + FLIGHT_DURATION;
}

}  // namespace Vandelorp::GameScreen
