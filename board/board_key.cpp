// A key flying to the chest button.
#include "board/board_key.h"

#include "board/board_art.h"
#include "core/constants.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Board {

using Engine::Sequence;
using Engine::Tween;
using Engine::Vec2;

// Flies a looping sprite to a world point. The constructor only sets size and frames; AnimToPos
// needs the key already parented and placed, because it reads both to turn the target into local
// coordinates. Move and shrink then run as one sequence that ends with the node's destruction.
BoardKey::BoardKey(Engine::TweenManager& tweens_, const std::vector<Engine::Sprite>& frames)
    : BoardSpriteAnim(NODE_NAME), tweens(tweens_) {
    SetSize({SIZE, SIZE});
    SetLoop(frames, BoardArt::TILE_ANIM_FPS);
}

float BoardKey::AnimToPos(Vec2 worldTarget, std::function<void()> onComplete) {
    const Engine::Transform2D parentToWorld = GetParent() ? GetParent()->GetWorldTransform() : Engine::Transform2D{};
    const Vec2 start = GetLocalPosition().XY();
    const Vec2 target = parentToWorld.Inverse().Apply(worldTarget);
    // Measured in world space, so the parent's scale does not change the speed: 25 world units
    // take 25 / 12.5 = 2 seconds.
    const float duration = (worldTarget - parentToWorld.Apply(start)).Length() / SPEED;
    flight = tweens.Play(Sequence()
                             .Insert(0.0f, Tween::MoveTo(*this, target, duration))
                             .Insert(0.0f, Tween::ScaleTo(*this, GetLocalScale().x * END_SCALE, duration))
                             .SetGroup(Utils::Constants::TWEEN_ID_BOARD_KEY)
                             .OnComplete([this, onComplete = std::move(onComplete)] {
                                 if (onComplete) onComplete();
                                 // Last, because the callback must run while the key still exists.
                                 Destroy();
                             }));
    return duration;
}

}  // namespace Vandelorp::Board
