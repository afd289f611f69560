// What the game screen asks of the navigation header: the current screen
// state (the header holds it), whether the side menu is open, the header's
// measurements, and telling it when a tip covers its buttons.
#pragma once

#include "core/constants.h"
#include "game_screen/header_layout.h"

namespace Vandelorp::GameScreen {

class IGameScreenNav {
public:
    using ScreenState = Utils::Constants::ScreenState;

    virtual ~IGameScreenNav() = default;
    virtual ScreenState GetScreenState() const = 0;
    virtual void SetScreenState(ScreenState state) = 0;
    virtual bool CheckIfSideMenuIsShown() const = 0;
    virtual HeaderLayout GetHeaderLayout() const = 0;
    virtual void OnShowTooltip() = 0;
    virtual void OnHideTooltip() = 0;
};

}  // namespace Vandelorp::GameScreen
