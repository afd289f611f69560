// A flame where a fire pair burns a tile away.
#include "board/board_fire.h"

#include "board/board_art.h"
#include "core/constants.h"

namespace Vandelorp::Board {

BoardFire::BoardFire(Engine::TweenManager& tweens, const BoardArt& art) : BoardSpriteAnim(NODE_NAME) {
    SetSize({SIZE, SIZE});
    SetLocalScale(SCALE);
    duration = PlayOnce(tweens, art.fireFrames, BoardArt::EFFECT_ANIM_FPS, Utils::Constants::TWEEN_ID_BOARD_GENERIC,
                        [this] { Destroy(); });
}

}  // namespace Vandelorp::Board
