// What the surprise room asks of the dash bar under the board (Dash): where
// its shuffle and hint buttons are, for the reward flights, and the shake
// that points at the shuffle button when no pair is left.
#pragma once

#include "core/constants.h"
#include "engine/math.h"

namespace Vandelorp::GameScreen {

class IRoomDash {
public:
    virtual ~IRoomDash() = default;
    // World position of the button.
    virtual Engine::Vec2 GetButtonPos(Utils::Constants::DashButtonType buttonType) const = 0;
    virtual void PlayButtonShakeAnim(Utils::Constants::DashButtonType buttonType) = 0;
};

}  // namespace Vandelorp::GameScreen
