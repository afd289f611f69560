// A clock earned by matching a clock pair: it flies to the countdown, adds
// its share of the extra time there and is destroyed.
#pragma once

#include <functional>

#include "board/board_sprite_anim.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Board {

class BoardClock : public BoardSpriteAnim {
public:
    static constexpr const char* NODE_NAME = "BoardClock";
    static constexpr float SIZE = 2.0f;
    // Offset from the path point it is created on.
    static constexpr float OFFSET_X = -0.8f;
    static constexpr float OFFSET_Y = 0.8f;
    // World units per second.
    static constexpr float SPEED = 22.0f;
    static constexpr float SHRINK_START = 0.9f;
    static constexpr float SHRINK_SCALE = 0.5f;

    BoardClock(Engine::TweenManager& tweens, const std::vector<Engine::Sprite>& frames);

    // Flies in a straight line to the world point (duration = distance / 22,
    // linear, shrinking to half size in the last tenth), tagged
    // TWEEN_ID_BOARD_GENERIC; on arrival onComplete runs and the clock is
    // destroyed. Returns the duration.
    float AnimToPos(Engine::Vec2 worldTarget, std::function<void()> onComplete);

private:
    Engine::TweenManager& tweens;
    Engine::TweenHandle flight;
};

}  // namespace Vandelorp::Board
