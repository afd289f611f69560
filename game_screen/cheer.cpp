/*
 * Builds a praise picture at scale zero, so it stays unseen until Play runs one sequence that
 * grows, holds and fades it.
 */
#include "game_screen/cheer.h"

#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

Cheer::Cheer(const Sprite& picture) : SpriteNode(NODE_NAME, picture) {
    SetSize({SIZE, SIZE});
    SetLocalScale(0.0f);
}

void Cheer::Play(TweenManager& tweens) {
    // The last step destroys the node, so don't use a kept pointer afterwards.
    tweens.Play(Sequence()
                    .Append(Tween::ScaleTo(*this, 1.0f, GROW_DURATION).SetEase(Ease::Linear))
                    .AppendInterval(STAY_DURATION)
                    .Append(Tween::FadeTo(*this, 0.0f, FADE_DURATION).SetEase(Ease::Linear))
                    .OnComplete([this] { Destroy(); }));
}

}  // namespace Vandelorp::GameScreen
