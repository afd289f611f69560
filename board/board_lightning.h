// The bolt drawn over the whole board when a lightning pair strikes; it
// plays its frames once and destroys itself.
#pragma once

#include "board/board_sprite_anim.h"

namespace Vandelorp::Board {

struct BoardArt;

class BoardLightning : public BoardSpriteAnim {
public:
    static constexpr const char* NODE_NAME = "BoardLightning";

    // height: the board's playable height in board units (the bolt spans it).
    BoardLightning(Engine::TweenManager& tweens, const BoardArt& art, float height);
    float GetDuration() const { return duration; }

private:
    float duration;
};

}  // namespace Vandelorp::Board
