// Keeps the headless game's virtual clock from running ahead of the outside
// world. Headless, every frame moves the clock by a fixed step as fast as the
// machine allows, so a web request that takes two real seconds would see
// minutes of game time pass: its time-out, the game's "taking unusually long"
// alerts and every other wait measured against it would fire early, and more
// so on a faster or idler machine. While outside work is in flight (see
// OutsideWork), each step waits until the real time since that work began is
// at least the virtual time since it began; with nothing in flight the clock
// runs as fast as before. Only the frame loop's pace changes, never the
// clock's values, so a seeded run stays a seeded run.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/outside_work.h"

namespace Vandelorp::Engine {

class HeadlessPacer {
public:
    // Waits up to `seconds` of real time; may return early once no work is
    // in flight. Default: OutsideWork::WaitUntilIdleFor.
    using Wait = std::function<void(double seconds)>;
    // How far the virtual clock may be ahead when the pacer stops waiting.
    static constexpr double TOLERANCE_SECONDS = 1e-6;

    explicit HeadlessPacer(const OutsideWork& work, Wait wait = {});
    HeadlessPacer(const HeadlessPacer&) = delete;
    HeadlessPacer& operator=(const HeadlessPacer&) = delete;
    // Replaces the wait (tests, with a time source of their own).
    void SetWait(Wait wait);

    // Before the virtual clock moves from `virtualNow` to `virtualNow + step`
    // (seconds): returns at once when no work is in flight, otherwise once
    // the step would not take the clock past the real time since the work
    // began, or once the work has ended.
    void BeforeStep(double virtualNow, double step);

    // Real seconds this pacer has asked to wait in all (diagnostics and tests).
    double GetRequestedWaitSeconds() const { return requestedWaitSeconds; }

private:
    const OutsideWork& work;
    Wait wait;
    bool isAnchored = false;
    std::uint64_t anchorPeriod = 0;
    double anchorVirtual = 0;
    double anchorReal = 0;
    double requestedWaitSeconds = 0;
};

}  // namespace Vandelorp::Engine
