/*
 * Turns each co_await of a routine into a wait recorded in its RoutineState. An await_transform
 * overload either finds the wait already over and lets the routine go on, or writes the wait's
 * kind and data and suspends, which returns control to RoutineScheduler::Resume. The scheduler
 * later tests that data and resumes the routine, and await_resume hands over the result.
 * RoutineScheduler::Launch must set the promise's state before the first resume, since the
 * overloads use it unchecked.
 */
#include "engine/routine.h"

#include <exception>
#include <string>

#include "engine/clock.h"
#include "engine/routine_handle.h"
#include "engine/routine_scheduler.h"
#include "engine/routine_state.h"

namespace Vandelorp::Engine {

namespace {

std::string Where(const RoutineState& state) {
    return std::string(state.startedAt.file_name()) + ":" + std::to_string(state.startedAt.line_number());
}

}  // namespace

bool RoutineAwaiter::await_resume() const noexcept {
    return isReady ? readyResult : state->awaitResult;
}

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

// Runs inside the coroutine's own catch, so the bare throw gets the exception back with its type
// for the message. The routine then stops at its final suspend, where done() is true, so isFailed
// is what keeps End from counting it as completed.
void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "an unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (!state) return;
    state->isFailed = true;
    if (state->scheduler)
        state->scheduler->ReportError("routine started at " + Where(*state) + " ended by an exception: " + what);
}

// A routine that was stopped while its own code ran (it stopped itself or its
// owner) holds at its next co_await; the scheduler then destroys it.
#define VANDELORP_HOLD_IF_STOPPED()                     \
    do {                                                \
        if (state->isStopped || !state->scheduler) {    \
            state->wait = RoutineState::Wait::Never;    \
            return RoutineAwaiter(state, false, false); \
        }                                               \
    } while (false)

RoutineAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    VANDELORP_HOLD_IF_STOPPED();
    // Written as a negation so that NaN also goes on at once; a NaN deadline would never be
    // reached.
    if (!(wait.seconds > 0)) return RoutineAwaiter(state, true, true);
    state->wait = RoutineState::Wait::GameTime;
    state->deadline = state->scheduler->GetClock().GetGameTime() + wait.seconds;
    return RoutineAwaiter(state, false, false);
}

RoutineAwaiter Routine::promise_type::await_transform(WaitRealSeconds wait) {
    VANDELORP_HOLD_IF_STOPPED();
    if (!(wait.seconds > 0)) return RoutineAwaiter(state, true, true);
    state->wait = RoutineState::Wait::RealTime;
    state->deadline = state->scheduler->GetClock().GetRealTime() + wait.seconds;
    return RoutineAwaiter(state, false, false);
}

RoutineAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    VANDELORP_HOLD_IF_STOPPED();
    if (!wait.predicate) {
        state->scheduler->ReportError("routine started at " + Where(*state) +
                                      " waited on an empty condition; going on");
        return RoutineAwaiter(state, true, true);
    }
    // Tested inside the routine, so an exception thrown here can be caught there; one thrown in a
    // later Update ends the routine.
    if (wait.predicate()) return RoutineAwaiter(state, true, true);
    state->wait = RoutineState::Wait::Until;
    state->predicate = std::move(wait.predicate);
    return RoutineAwaiter(state, false, false);
}

RoutineAwaiter Routine::promise_type::await_transform(NextFrame) {
    VANDELORP_HOLD_IF_STOPPED();
    state->wait = RoutineState::Wait::NextFrame;
    // A routine that waits in frame 7 goes on once the count is 8, however many updates frame 7
    // has.
    state->frame = state->scheduler->GetClock().GetFrameCount();
    return RoutineAwaiter(state, false, false);
}

RoutineAwaiter Routine::promise_type::await_transform(Routine routine) {
    VANDELORP_HOLD_IF_STOPPED();
    // The awaited routine is part of this one: same owner, stopped with it.
    auto child = state->scheduler->Launch(std::move(routine), state->owner, state->startedAt);
    if (!child) return RoutineAwaiter(state, true, false);
    // Stored before the next stop check: if the child's first part stopped this routine, End needs
    // it to stop the child too.
    state->child = child;
    VANDELORP_HOLD_IF_STOPPED();  // its first part may have stopped this routine
    if (child->isEnded) return RoutineAwaiter(state, true, child->isCompleted);
    state->wait = RoutineState::Wait::Routine;
    state->awaited = child;
    // Weak, because this state already holds the child through awaited, and two strong references
    // would form a cycle.
    child->awaiters.push_back(state->weak_from_this());
    return RoutineAwaiter(state, false, false);
}

RoutineAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle) {
    VANDELORP_HOLD_IF_STOPPED();
    const std::shared_ptr<RoutineState>& target = handle.state;
    if (!target) return RoutineAwaiter(state, true, false);
    if (target.get() == state) {
        state->scheduler->ReportError("routine started at " + Where(*state) + " waited for itself; going on");
        return RoutineAwaiter(state, true, false);
    }
    if (target->isEnded) return RoutineAwaiter(state, true, target->isCompleted);
    // Only awaited is set, not child, so stopping this routine leaves the target running.
    state->wait = RoutineState::Wait::Routine;
    state->awaited = target;
    target->awaiters.push_back(state->weak_from_this());
    return RoutineAwaiter(state, false, false);
}

#undef VANDELORP_HOLD_IF_STOPPED

Routine::Routine(Routine&& other) noexcept : handle(other.Release()) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

}  // namespace Vandelorp::Engine
