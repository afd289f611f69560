// A flame drawn where a fire pair burns a tile away; it plays its frames
// once and destroys itself.
#pragma once

#include "board/board_sprite_anim.h"

namespace Vandelorp::Board {

struct BoardArt;

class BoardFire : public BoardSpriteAnim {
public:
    static constexpr const char* NODE_NAME = "BoardFire";
    static constexpr float SIZE = 2.5f;
    // Fires are drawn at this scale.
    static constexpr float SCALE = 0.8f;

    BoardFire(Engine::TweenManager& tweens, const BoardArt& art);
    float GetDuration() const { return duration; }

private:
    float duration;
};

}  // namespace Vandelorp::Board
