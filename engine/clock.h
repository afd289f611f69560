// The engine's one source of time: this frame's delta, game time, real time
// since start and the frame count, advanced once per frame by the frame loop.
#pragma once

#include <cstdint>

namespace Vandelorp::Engine {

class Clock {
public:
    // The longest step one frame may take. A stall (a debugger, a slow load,
    // the window being dragged) then moves game time by at most this much, so
    // it never fires every timer and tween of the game at once.
    static constexpr float MAX_FRAME_DELTA = 0.1f;
    // The step of the headless game's virtual clock (game and real time alike).
    static constexpr float HEADLESS_FRAME_DELTA = 1.0f / 60.0f;

    // Starts frame number GetFrameCount() + 1. Negative or non-finite deltas
    // count as 0; both deltas are clamped to MAX_FRAME_DELTA for this frame's
    // step, while real time since start adds the unclamped real delta (it is
    // wall-clock time, used for time stamps and real-time waits).
    void Advance(float gameDelta, float realDelta);

    // This frame's game delta, clamped (what game timers, tweens and waits use).
    float GetFrameTime() const { return frameTime; }
    // This frame's real delta, clamped (what real-time tweens use).
    float GetRealFrameTime() const { return realFrameTime; }
    // Sum of the clamped game deltas since start.
    double GetGameTime() const { return gameTime; }
    // Wall-clock seconds since start: the sum of the unclamped real deltas.
    double GetRealTime() const { return realTime; }
    // Frames advanced since start (0 before the first Advance).
    std::uint64_t GetFrameCount() const { return frameCount; }

private:
    float frameTime = 0;
    float realFrameTime = 0;
    double gameTime = 0;
    double realTime = 0;
    std::uint64_t frameCount = 0;
};

}  // namespace Vandelorp::Engine
