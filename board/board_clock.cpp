// A clock flying to the countdown.
#include "board/board_clock.h"

#include "board/board_art.h"
#include "core/constants.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Board {

using Engine::Sequence;
using Engine::Tween;
using Engine::Vec2;

BoardClock::BoardClock(Engine::TweenManager& tweens_, const std::vector<Engine::Sprite>& frames)
    : BoardSpriteAnim(NODE_NAME), tweens(tweens_) {
    SetSize({SIZE, SIZE});
    SetLoop(frames, BoardArt::TILE_ANIM_FPS);
}

// Measures the distance in world space, so a scaled parent does not change the speed, but moves
// the node in its parent's space. A flight of 11 units takes 0.5 s, with the shrink starting at
// 0.45 s and lasting 0.05 s.
float BoardClock::AnimToPos(Vec2 worldTarget, std::function<void()> onComplete) {
    // Without a parent the identity transform applies, so local and world coordinates are the
    // same.
    const Engine::Transform2D parentToWorld = GetParent() ? GetParent()->GetWorldTransform() : Engine::Transform2D{};
    const Vec2 start = GetLocalPosition().XY();
    const Vec2 target = parentToWorld.Inverse().Apply(worldTarget);
    const float duration = (worldTarget - parentToWorld.Apply(start)).Length() / SPEED;
    const float shrinkTo = GetLocalScale().x * SHRINK_SCALE;
    flight = tweens.Play(
        Sequence()
            .Insert(0.0f, Tween::MoveTo(*this, target, duration))
            .Insert(SHRINK_START * duration, Tween::ScaleTo(*this, shrinkTo, (1.0f - SHRINK_START) * duration))
            .SetGroup(Utils::Constants::TWEEN_ID_BOARD_GENERIC)
            .OnComplete([this, onComplete = std::move(onComplete)] {
                // The callback runs before Destroy, while the clock still exists; an empty
                // std::function must not be called, hence the test.
                if (onComplete) onComplete();
                Destroy();
            }));
    return duration;
}

}  // namespace Vandelorp::Board
