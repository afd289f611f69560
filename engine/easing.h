// Easing curves for tweens: map a tween's linear progress in [0, 1] to the
// eased progress (which may leave [0, 1] on the way, e.g. OutBack overshoots).
#pragma once

#include <string_view>

namespace Vandelorp::Engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

class Easing {
public:
    // The overshoot of the back curves (about 10 % past the end for OutBack).
    static constexpr float BACK_OVERSHOOT = 1.70158f;

    // Eased progress of t; t is clamped to [0, 1], and every curve maps 0 to
    // exactly 0 and 1 to exactly 1.
    static float Evaluate(Ease ease, float t);
    static std::string_view GetName(Ease ease);
};

}  // namespace Vandelorp::Engine
