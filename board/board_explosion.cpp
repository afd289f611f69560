// A burst where a bomb or a lightning strike removes a tile.
#include "board/board_explosion.h"

#include "board/board_art.h"
#include "core/constants.h"

namespace Vandelorp::Board {

BoardExplosion::BoardExplosion(Engine::TweenManager& tweens, const BoardArt& art) : BoardSpriteAnim(NODE_NAME) {
    SetSize({SIZE, SIZE});
    duration = PlayOnce(tweens, art.explosionFrames, BoardArt::EFFECT_ANIM_FPS,
                        Utils::Constants::TWEEN_ID_BOARD_GENERIC, [this] { Destroy(); });
}

}  // namespace Vandelorp::Board
