/*
 * Turns raw frame deltas into capped steps and running totals.
 */
#include "engine/clock.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine {

namespace {

float Sanitize(float delta) {
    return std::isfinite(delta) && delta > 0 ? delta : 0.0f;
}

}  // namespace

void Clock::Advance(float gameDelta, float realDelta) {
    gameDelta = Sanitize(gameDelta);
    realDelta = Sanitize(realDelta);
    frameTime = std::min(gameDelta, MAX_FRAME_DELTA);
    realFrameTime = std::min(realDelta, MAX_FRAME_DELTA);
    gameTime += frameTime;
    // Uses the uncapped delta: a 2 s stall adds 2 here but only 0.1 to gameTime.
    realTime += realDelta;
    ++frameCount;
}

}  // namespace Vandelorp::Engine
