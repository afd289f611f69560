/*
 * Moves a play head along a start delay and repeated cycles, and turns each move into sweeps over
 * one cycle's content, which subclasses render. Advance and CompleteNow drive the top-level
 * animation through Sweep, which picks the forward or backward walk. A kill or a throwing callback
 * sets isKilled on the root, and the walks check that flag between steps, so one stop ends the
 * whole tree.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>
#include <string>

#include "engine/tween_manager.h"

namespace Vandelorp::Engine {

namespace {

constexpr double INFINITE_TIME = std::numeric_limits<double>::infinity();

double Clamp(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}

// The cycle a play head position belongs to when it was reached going
// forwards: a position exactly on a boundary is the end of the earlier cycle.
long long CycleEndingAt(double u, double cycle, int loops) {
    // With a cycle of 2, u = 4 gives ceil(2) - 1 = 1, the second play, while u = 4.5 gives 2.
    if (u <= 0 || !std::isfinite(cycle)) return 0;
    long long k = static_cast<long long>(std::ceil(u / cycle)) - 1;
    if (loops > 0) k = std::min<long long>(k, loops - 1);
    return std::max<long long>(k, 0);
}

// The same going backwards: a position on a boundary is the start of the later cycle.
long long CycleStartingAt(double u, double cycle, int loops) {
    if (u <= 0 || !std::isfinite(cycle)) return 0;
    long long k = static_cast<long long>(std::floor(u / cycle));
    // The very end has no later cycle and stays in the last play: cycle 2, three loops, u = 6
    // gives 3, cut to 2.
    if (loops > 0) k = std::min<long long>(k, loops - 1);
    return std::max<long long>(k, 0);
}

}  // namespace

Animation::~Animation() = default;

void Animation::SetDelay(float seconds) {
    // Negative, NaN and infinite values all become 0.
    delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

void Animation::SetLoops(int count, LoopType type) {
    loops = count < 0 ? INFINITE_LOOPS : std::max(count, 1);
    loopType = type;
}

int Animation::EffectiveLoops() const {
    // An endless loop of nothing would never let time pass: it plays once.
    if (loops < 0) return cycleDuration > 0 ? INFINITE_LOOPS : 1;
    return loops;
}

double Animation::GetTotalDuration() const {
    const int n = EffectiveLoops();
    if (n < 0) return INFINITE_TIME;
    return delay + cycleDuration * n;
}

bool Animation::AreTargetsAlive() const {
    for (const auto& link : links)
        if (link.expired()) return false;
    return AreOwnTargetsAlive();
}

void Animation::BeginPlay(TweenManager* owner) {
    manager = owner;
    SetRoot(this);
}

void Animation::Advance(double dt) {
    if (IsFinished() || isPaused) return;
    if (!AreTargetsAlive()) {
        isKilled = true;
        return;
    }
    const double from = position;
    // The head starts at BEFORE_START (-1), yet time counts from 0: a first step of 0.1 sweeps
    // from -1 to 0.1 and so crosses time 0 itself. A negative dt counts as 0.
    const double to = std::max(position, 0.0) + std::max(dt, 0.0);
    // While this is set, CompleteNow called from a callback only leaves a request, so a sweep is
    // never entered twice.
    isSweeping = true;
    Sweep(from, to, false);
    isSweeping = false;
    position = std::min(to, GetTotalDuration());
    if (isCompleteRequested) CompleteNow();
}

void Animation::CompleteNow() {
    if (IsFinished()) return;
    if (isSweeping) {
        isCompleteRequested = true;
        return;
    }
    if (!AreTargetsAlive()) {
        isKilled = true;
        return;
    }
    double end = GetTotalDuration();
    if (!std::isfinite(end)) {
        // An endless loop ends with the cycle in progress.
        const double u = std::max(position - delay, 0.0);
        const long long k = CycleEndingAt(u, cycleDuration, INFINITE_LOOPS);
        // With delay 0.5, cycle 1 and position 2.8, u is 2.3 and k is 2, so the end is 0.5 + 3 =
        // 3.5.
        end = delay + CycleStart(k + 1);
    }
    isSweeping = true;
    Sweep(std::max(position, BEFORE_START), end, false);
    isSweeping = false;
    position = end;
    // A finite timeline completes inside SweepForward. An endless one never reaches its infinite
    // total, so it completes here unless the sweep was killed.
    if (!IsFinished()) {
        isComplete = true;
        Fire(onComplete);
    }
}

void Animation::Sweep(double from, double to, bool isSilent) {
    const double total = GetTotalDuration();
    from = Clamp(from, BEFORE_START, total);
    to = Clamp(to, BEFORE_START, total);
    if (to == from) return;
    if (!links.empty()) {
        for (const auto& link : links)
            if (link.expired()) {
                StopForDeletedTarget();
                return;
            }
    }
    if (to > from)
        SweepForward(from, to, isSilent);
    else
        SweepBackward(from, to);
}

void Animation::SweepForward(double from, double to, bool isSilent) {
    if (to < delay) return;  // still waiting out the delay
    if (!isStarted) {
        // SweepBackward leaves this set, so going forward again after a rewind neither captures
        // start values nor fires onStart a second time.
        isStarted = true;
        CaptureStart();
        if (IsStopped()) return;
        if (!isSilent) {
            Fire(onStart);
            if (IsStopped()) return;
        }
    }
    const int n = EffectiveLoops();
    const double cycle = cycleDuration;
    const double uFrom = from - delay;
    const double uTo = to - delay;
    long long kFrom = 0, kTo = 0;
    if (cycle <= 0) {
        kTo = n - 1;  // zero-length: the timeline is reached once, and every loop plays now
    } else {
        kFrom = uFrom < 0 ? 0 : CycleEndingAt(uFrom, cycle, n);
        kTo = CycleEndingAt(uTo, cycle, n);
    }
    // Each pass covers one play, from a to b in that play's own time. With cycle 1 and no delay,
    // moving from 0.8 to 1.3 sweeps 0.8 to 1, then BEFORE_START to 0.3; in yoyo the second becomes
    // 1 to 0.7.
    for (long long k = kFrom; k <= kTo; ++k) {
        const double a =
            k == kFrom ? (uFrom < 0 ? BEFORE_START : Clamp(uFrom - CycleStart(k), 0, cycle)) : BEFORE_START;
        const double b = k == kTo ? Clamp(uTo - CycleStart(k), 0, cycle) : cycle;
        if (k > kFrom && loopType == LoopType::Restart) {
            SweepContent(cycle, BEFORE_START, true);  // back to the start values
            if (IsStopped()) return;
        }
        if (loopType == LoopType::Yoyo && k % 2 == 1) {
            // A backwards play: content runs from the end to the start.
            const double ca = a < 0 ? cycle : cycle - a;
            // A finished backwards play runs on to BEFORE_START, not 0, so content at time 0 is
            // crossed too.
            const double cb = b >= cycle ? BEFORE_START : cycle - b;
            SweepContent(ca, cb, isSilent);
        } else {
            SweepContent(a, b, isSilent);
        }
        if (IsStopped()) return;
    }
    if (!isSilent) {
        Fire(onUpdate);
        if (IsStopped()) return;
    }
    const double total = GetTotalDuration();
    if (std::isfinite(total) && to >= total && !isComplete) {
        // Set before the callback runs, so a CompleteNow made inside it finds the animation
        // finished and returns.
        isComplete = true;
        if (!isSilent) Fire(onComplete);
    }
}

// Only members of a sequence move backwards (its yoyo plays and restart
// rewinds); nothing fires on the way back.
void Animation::SweepBackward(double from, double to) {
    if (!isStarted) return;
    const double uFrom = from - delay;
    if (uFrom < 0) return;
    // Cleared so that a later forward move can reach the end and complete again.
    isComplete = false;
    const int n = EffectiveLoops();
    const double cycle = cycleDuration;
    const double uTo = to - delay;
    long long kFrom = 0, kTo = 0;
    if (cycle <= 0) {
        kFrom = n - 1;
    } else {
        kFrom = CycleStartingAt(uFrom, cycle, n);
        kTo = uTo < 0 ? 0 : CycleStartingAt(uTo, cycle, n);
    }
    // Plays are walked last to first. With cycle 1, two loops and no delay, moving from 2 to 0.5
    // in restart mode sweeps play 1 from 1 to BEFORE_START, then play 0 from 1 to 0.5.
    for (long long k = kFrom; k >= kTo; --k) {
        const double a = k == kFrom ? Clamp(uFrom - CycleStart(k), 0, cycle) : cycle;
        const double b = k == kTo ? (uTo < 0 ? BEFORE_START : Clamp(uTo - CycleStart(k), 0, cycle)) : BEFORE_START;
        if (k < kFrom && loopType == LoopType::Restart) {
            SweepContent(BEFORE_START, cycle, true);  // to the end values of the earlier play
            if (IsStopped()) return;
        }
        if (loopType == LoopType::Yoyo && k % 2 == 1) {
            // Taking back a reversed play moves its content forwards, so ca is below cb here.
            const double ca = a >= cycle ? BEFORE_START : cycle - a;
            const double cb = b < 0 ? cycle : cycle - b;
            SweepContent(ca, cb, true);
        } else {
            SweepContent(a, b, true);
        }
        if (IsStopped()) return;
    }
}

void Animation::Fire(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        ReportError(std::string("tween callback threw: ") + e.what());
        // The kill lands on the root, so a throwing callback in a sequence member stops the whole
        // sequence.
        root->isKilled = true;
    } catch (...) {
        ReportError("tween callback threw an unknown exception");
        root->isKilled = true;
    }
}

void Animation::ReportError(std::string_view message) const {
    if (root->manager)
        root->manager->ReportError(message);
    else
        std::cerr << "[tween] " << message << '\n';
}

}  // namespace Vandelorp::Engine
