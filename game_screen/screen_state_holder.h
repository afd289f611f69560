// Holds the screen state and measures the header for the game screen while
// the game runs without its navigation header: no side menu, no header
// buttons to hide under a tip.
#pragma once

#include "game_screen/game_screen_nav.h"

namespace Vandelorp::Engine {
class Camera;
}

namespace Vandelorp::GameScreen {

class ScreenStateHolder : public IGameScreenNav {
public:
    explicit ScreenStateHolder(const Engine::Camera& camera) : camera(camera) {}

    ScreenState GetScreenState() const override { return screenState; }
    void SetScreenState(ScreenState state) override { screenState = state; }
    bool CheckIfSideMenuIsShown() const override { return false; }
    HeaderLayout GetHeaderLayout() const override { return HeaderLayout::FromCamera(camera); }
    void OnShowTooltip() override {}
    void OnHideTooltip() override {}

private:
    const Engine::Camera& camera;
    ScreenState screenState = ScreenState::NONE;
};

}  // namespace Vandelorp::GameScreen
