// A star earned by a match, flying to the star bar.
#include "board/board_star.h"

#include "core/constants.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Board {

using Engine::Sequence;
using Engine::Tween;
using Engine::Vec2;

// Flies a sprite to a world point along a curve. AnimToPos needs the star already parented and
// placed, since it converts the target into the parent's space and starts from the current
// position. Its sequence runs the callback on arrival and then destroys the node.
BoardStar::BoardStar(Engine::TweenManager& tweens_, const Engine::Sprite& sprite)
    : Engine::SpriteNode(NODE_NAME, sprite), tweens(tweens_) {
    SetSize({SIZE, SIZE});
}

float BoardStar::AnimToPos(Vec2 worldTarget, float startDelay, std::function<void()> onComplete) {
    const Engine::Transform2D parentToWorld = GetParent() ? GetParent()->GetWorldTransform() : Engine::Transform2D{};
    const Vec2 start = GetLocalPosition().XY();
    const Vec2 target = parentToWorld.Inverse().Apply(worldTarget);
    const float duration = (worldTarget - parentToWorld.Apply(start)).Length() / SPEED;
    // The path leaves along y and arrives along x: from (0, 0) to (10, 20) the control points are
    // (0, 3) and (1.5, 20).
    const Vec2 control1{start.x, start.y + CURVE_BEND * (target.y - start.y)};
    const Vec2 control2{start.x + CURVE_BEND * (target.x - start.x), target.y};
    const float shrinkTo = GetLocalScale().x * SHRINK_SCALE;
    // In a 2 second flight the shrink starts at 1.8 s and lasts 0.2 s, so it ends together with
    // the curve and the spin.
    flight = tweens.Play(
        Sequence()
            .Insert(0.0f, Tween::CurveTo(*this, control1, control2, target, duration))
            .Insert(0.0f, Tween::RotateBy(*this, SPIN_PER_SECOND * duration, duration))
            .Insert(SHRINK_START * duration, Tween::ScaleTo(*this, shrinkTo, (1.0f - SHRINK_START) * duration))
            .SetDelay(startDelay)
            .SetGroup(Utils::Constants::TWEEN_ID_BOARD_STAR)
            .OnComplete([this, onComplete = std::move(onComplete)] {
                flight.Kill();
                if (onComplete) onComplete();
                Destroy();
            }));
    return duration + startDelay;
}

}  // namespace Vandelorp::Board
