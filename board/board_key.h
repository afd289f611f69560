// A key earned by matching a key pair: it flies to the chest button's first
// vacant key slot, fills it there and is destroyed.
#pragma once

#include <functional>

#include "board/board_sprite_anim.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Board {

class BoardKey : public BoardSpriteAnim {
public:
    static constexpr const char* NODE_NAME = "BoardKey";
    static constexpr float SIZE = 2.5f;
    // World units per second.
    static constexpr float SPEED = 12.5f;
    static constexpr float END_SCALE = 0.75f;

    BoardKey(Engine::TweenManager& tweens, const std::vector<Engine::Sprite>& frames);

    // Flies in a straight line to the world point (duration = distance /
    // 12.5, linear), shrinking to 0.75 of its size over the same time, tagged
    // TWEEN_ID_BOARD_KEY; on arrival onComplete runs and the key is
    // destroyed. Returns the duration.
    float AnimToPos(Engine::Vec2 worldTarget, std::function<void()> onComplete);

private:
    Engine::TweenManager& tweens;
    Engine::TweenHandle flight;
};

}  // namespace Vandelorp::Board
