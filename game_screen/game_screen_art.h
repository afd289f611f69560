// The pictures of the game screen's own parts: the dash buttons and their
// key slots, the timer's clock, the star bar's markers and
// glow, the tip's pointer and the cheers.
#pragma once

#include <vector>

#include "engine/sprite.h"

namespace Vandelorp::GameScreen {

struct GameScreenArt {
    Engine::Sprite dashPause;
    Engine::Sprite dashCustomize;
    Engine::Sprite dashChest;
    Engine::Sprite dashShuffle;
    Engine::Sprite dashHint;
    Engine::Sprite keyVacant;
    Engine::Sprite keyOccupied;
    Engine::Sprite timerClock;
    Engine::Sprite rewardHint;
    Engine::Sprite rewardShuffle;
    Engine::Sprite barGlow;
    Engine::Sprite tooltipTail;
    // The star the progress bar's stars land on (the board's star).
    Engine::Sprite star;
    std::vector<Engine::Sprite> cheers;
};

}  // namespace Vandelorp::GameScreen
