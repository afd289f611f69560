// The bolt over the board when a lightning pair strikes.
#include "board/board_lightning.h"

#include "board/board_art.h"
#include "core/constants.h"

namespace Vandelorp::Board {

BoardLightning::BoardLightning(Engine::TweenManager& tweens, const BoardArt& art, float height)
    : BoardSpriteAnim(NODE_NAME) {
    // Keep the frames' own proportions (the bolt is drawn twice as tall as wide).
    float aspect = 0.5f;
    if (!art.lightningEffectFrames.empty() && art.lightningEffectFrames.front().GetHeight() > 0) {
        const Engine::Sprite& first = art.lightningEffectFrames.front();
        aspect = static_cast<float>(first.GetWidth()) / static_cast<float>(first.GetHeight());
    }
    SetSize({height * aspect, height});
    duration = PlayOnce(tweens, art.lightningEffectFrames, BoardArt::EFFECT_ANIM_FPS,
                        Utils::Constants::TWEEN_ID_BOARD_GENERIC, [this] { Destroy(); });
}

}  // namespace Vandelorp::Board
