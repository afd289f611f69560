// A burst drawn where a bomb or a lightning strike removes a tile; it plays
// its frames once and destroys itself.
#pragma once

#include "board/board_sprite_anim.h"

namespace Vandelorp::Board {

struct BoardArt;

class BoardExplosion : public BoardSpriteAnim {
public:
    static constexpr const char* NODE_NAME = "BoardExplosion";
    static constexpr float SIZE = 3.75f;

    BoardExplosion(Engine::TweenManager& tweens, const BoardArt& art);
    // Seconds the burst lasts.
    float GetDuration() const { return duration; }

private:
    float duration;
};

}  // namespace Vandelorp::Board
