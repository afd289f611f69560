// A star earned by a match: created on a path point (or where an effect
// removed a tile), it flies to the star bar's icon and is destroyed there.
#pragma once

#include <functional>

#include "engine/sprite_node.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class TweenManager;
}

namespace Vandelorp::Board {

class BoardStar : public Engine::SpriteNode {
public:
    static constexpr const char* NODE_NAME = "BoardStar";
    // Drawn size in board units.
    static constexpr float SIZE = 1.5f;
    // World units per second along the straight line to the target.
    static constexpr float SPEED = 22.0f;
    // Degrees of spin per second of flight.
    static constexpr float SPIN_PER_SECOND = 630.0f;
    // The curve's control points lie this far along each axis towards the target.
    static constexpr float CURVE_BEND = 0.15f;
    // The star shrinks to half size during the last tenth of its flight.
    static constexpr float SHRINK_START = 0.9f;
    static constexpr float SHRINK_SCALE = 0.5f;

    BoardStar(Engine::TweenManager& tweens, const Engine::Sprite& sprite);

    // Flies to the world point after startDelay along a cubic curve (linear
    // easing, duration = straight-line distance / 22), spinning and, at the
    // end, shrinking; all one sequence tagged TWEEN_ID_BOARD_STAR. On arrival
    // onComplete runs once and the star is destroyed. Returns the duration
    // plus the start delay.
    float AnimToPos(Engine::Vec2 worldTarget, float startDelay, std::function<void()> onComplete);
    bool IsFlying() const { return flight.IsActive(); }

private:
    Engine::TweenManager& tweens;
    Engine::TweenHandle flight;
};

}  // namespace Vandelorp::Board
