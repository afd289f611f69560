/*
 * Counts work in progress and lets a thread wait until none is left. Begin raises the count and
 * returns a Token; releasing the token lowers it and wakes the waiters at zero. Tokens share
 * ownership of State, so one may outlive the OutsideWork that made it. The mutex in State guards
 * its fields, and the time source is called outside that lock.
 */
#include "engine/outside_work.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Vandelorp::Engine {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct OutsideWork::State {
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    RealTimeSource now;
    int count = 0;
    std::uint64_t period = 0;
    double busySince = 0;
};

OutsideWork::Token& OutsideWork::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        Release();
        state = std::move(other.state);
    }
    return *this;
}

void OutsideWork::Token::Release() {
    if (!state) return;
    // Emptying the token first makes a second Release do nothing, and the local pointer keeps
    // State alive through the notify below.
    const std::shared_ptr<State> s = std::move(state);
    state = nullptr;
    bool isIdle = false;
    {
        std::lock_guard lock(s->mutex);
        if (s->count > 0) --s->count;
        isIdle = s->count == 0;
    }
    if (isIdle) s->idle.notify_all();
}

OutsideWork::OutsideWork() : OutsideWork(SteadySeconds) {}

OutsideWork::OutsideWork(RealTimeSource now) : state(std::make_shared<State>()) {
    state->now = now ? std::move(now) : RealTimeSource(SteadySeconds);
}

void OutsideWork::SetRealTimeSource(RealTimeSource now) {
    std::lock_guard lock(state->mutex);
    state->now = now ? std::move(now) : RealTimeSource(SteadySeconds);
}

double OutsideWork::Now() const {
    RealTimeSource now;
    {
        std::lock_guard lock(state->mutex);
        now = state->now;
    }
    return now();
}

OutsideWork::Token OutsideWork::Begin() {
    // Read before locking, because Now takes the same mutex, which cannot be locked twice by one
    // thread.
    const double now = Now();
    std::lock_guard lock(state->mutex);
    // Only the step from 0 to 1 opens a new period: two overlapping tokens share period 1, and a
    // Begin after both are released starts period 2.
    if (state->count++ == 0) {
        ++state->period;
        state->busySince = now;
    }
    return Token(state);
}

int OutsideWork::GetCount() const {
    std::lock_guard lock(state->mutex);
    return state->count;
}

std::uint64_t OutsideWork::GetBusyPeriod() const {
    std::lock_guard lock(state->mutex);
    return state->period;
}

double OutsideWork::GetBusySince() const {
    std::lock_guard lock(state->mutex);
    return state->busySince;
}

void OutsideWork::WaitUntilIdleFor(double seconds) const {
    // Written this way round so that NaN returns at once too.
    if (!(seconds > 0)) return;
    std::unique_lock lock(state->mutex);
    state->idle.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return state->count == 0; });
}

}  // namespace Vandelorp::Engine
