/*
 * Launches routines, resumes them when their waits are over and destroys their frames. Launch runs
 * the first part at once; after that Update tests waiting routines with IsWaitOver and passes the
 * ready ones to Resume, which runs the code to its next wait or its end. End destroys the frame
 * and, after a normal finish, resumes the awaiters in the same call. A routine stopped while its
 * own code runs is only marked by Stop; Resume ends it once it suspends.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <utility>

#include "engine/clock.h"
#include "engine/routine_owner.h"
#include "engine/routine_state.h"

namespace Vandelorp::Engine {

namespace {

// Time waits end this close to their deadline, so that a wait of n frames'
// worth of seconds is not pushed one frame late by rounding.
constexpr double TIME_TOLERANCE = 1e-6;

bool IsEnded(const std::shared_ptr<RoutineState>& state) {
    return state->isEnded;
}

}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& c) : clock(c) {}

RoutineScheduler::~RoutineScheduler() {
    // Set first, so that routines started by destructors during the stops below are refused by
    // Launch.
    isShuttingDown = true;
    auto all = std::move(routines);
    all.insert(all.end(), startedDuringUpdate.begin(), startedDuringUpdate.end());
    routines.clear();
    startedDuringUpdate.clear();
    for (const auto& state : all) Stop(state);
    for (const auto& state : all) state->scheduler = nullptr;
    for (RoutineOwner* owner : owners) owner->scheduler = nullptr;
}

std::shared_ptr<RoutineState> RoutineScheduler::Launch(Routine routine, RoutineOwner* owner, const CodePlace& where) {
    auto handle = routine.Release();
    if (!handle) return nullptr;
    if (isShuttingDown) {
        handle.destroy();
        return nullptr;
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->scheduler = this;
    state->owner = owner;
    state->startedAt = where;
    state->isNew = isUpdating;
    // Needed before Resume, because the first co_await reads the state through the promise.
    handle.promise().state = state.get();
    if (owner) {
        std::erase_if(owner->routines, IsEnded);
        // Listed before the first part runs, so that a StopAll made from inside it reaches this
        // routine.
        owner->routines.push_back(state);
    }
    (isUpdating ? startedDuringUpdate : routines).push_back(state);
    Resume(state);  // the first part runs now, inside the caller
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    const std::shared_ptr<RoutineState> state = s;  // kept alive while its code runs
    if (state->isEnded || state->isStopped || state->isRunning || !state->handle) return;
    // Read before awaited is reset below; await_resume returns it to the routine.
    if (state->wait == RoutineState::Wait::Routine && state->awaited) state->awaitResult = state->awaited->isCompleted;
    state->wait = RoutineState::Wait::None;
    state->predicate = nullptr;
    state->awaited.reset();
    state->child.reset();
    state->isRunning = true;
    state->handle.resume();
    state->isRunning = false;
    // done() holds after a return and after an exception; isStopped catches a routine holding at a
    // co_await after a stop.
    if (state->handle.done() || state->isStopped) End(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->isEnded || state->isStopped) return;
    state->isStopped = true;
    if (!state->isRunning) End(state);  // a running one ends when it next suspends
}

void RoutineScheduler::End(const std::shared_ptr<RoutineState>& s) {
    const std::shared_ptr<RoutineState> state = s;
    if (state->isEnded) return;
    // Set before anything is destroyed, so that a Stop reached again from a local's destructor
    // returns at once.
    state->isEnded = true;
    state->isCompleted = !state->isStopped && !state->isFailed && state->handle && state->handle.done();
    // The fields are emptied into locals first, since the destructors run below may call back into
    // the scheduler.
    auto handle = std::exchange(state->handle, {});
    auto child = std::move(state->child);
    auto awaiters = std::move(state->awaiters);
    state->child.reset();
    state->awaiters.clear();
    state->awaited.reset();
    state->predicate = nullptr;
    state->wait = RoutineState::Wait::None;
    if (handle) handle.destroy();  // runs the destructors of the routine's locals
    // Stopping goes down the chain: the child's End stops its own child in turn.
    if (child && !state->isCompleted) Stop(child);
    if (!state->isCompleted) return;  // awaiters of a stopped routine go on at the next Update
    // With A awaiting B and B awaiting C, the end of C resumes B, and if B then finishes, A goes
    // on too, all in this call. An awaiter started in the current Update is left for a later one.
    for (const auto& weak : awaiters) {
        auto awaiter = weak.lock();
        if (awaiter && awaiter->wait == RoutineState::Wait::Routine && awaiter->awaited == state && !awaiter->isNew)
            Resume(awaiter);
    }
}

bool RoutineScheduler::IsWaitOver(const RoutineState& state) const {
    switch (state.wait) {
        case RoutineState::Wait::GameTime:
            // With a deadline of 10.5, a clock at 10.4999995 gives 10.5000005 and the wait is
            // over.
            return clock.GetGameTime() + TIME_TOLERANCE >= state.deadline;
        case RoutineState::Wait::RealTime:
            return clock.GetRealTime() + TIME_TOLERANCE >= state.deadline;
        case RoutineState::Wait::Until:
            return state.predicate && state.predicate();
        case RoutineState::Wait::NextFrame:
            return clock.GetFrameCount() > state.frame;
        case RoutineState::Wait::Routine:
            return !state.awaited || state.awaited->isEnded;
        case RoutineState::Wait::None:
        case RoutineState::Wait::Never:
            return false;
    }
    return false;
}

void RoutineScheduler::Update() {
    if (isUpdating || isShuttingDown) return;  // called from inside a routine: ignored
    isUpdating = true;
    // Routines started meanwhile go to startedDuringUpdate, so this list keeps its size.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<RoutineState> state = routines[i];
        if (state->isEnded || state->isStopped || state->isRunning) continue;
        bool isOver = false;
        try {
            // Only the condition is guarded here; an exception from the routine's body goes to
            // unhandled_exception.
            isOver = IsWaitOver(*state);
        } catch (const std::exception& e) {
            ReportError("routine started at " + std::string(state->startedAt.file_name()) + ":" +
                        std::to_string(state->startedAt.line_number()) +
                        " ended: its wait condition threw: " + e.what());
            state->isFailed = true;
            Stop(state);
            continue;
        } catch (...) {
            ReportError("routine started at " + std::string(state->startedAt.file_name()) + ":" +
                        std::to_string(state->startedAt.line_number()) + " ended: its wait condition threw");
            state->isFailed = true;
            Stop(state);
            continue;
        }
        if (isOver) Resume(state);
    }
    isUpdating = false;
    // Removed only after the loop, which goes by index.
    std::erase_if(routines, IsEnded);
    for (const auto& state : startedDuringUpdate) {
        state->isNew = false;
        if (!state->isEnded) routines.push_back(state);
    }
    startedDuringUpdate.clear();
}

// Both lists count, so routines started during an Update are included before they are merged.
int RoutineScheduler::GetRunningCount() const {
    int count = 0;
    for (const auto* list : {&routines, &startedDuringUpdate})
        for (const auto& state : *list)
            if (!state->isEnded && !state->isStopped) ++count;
    return count;
}

void RoutineScheduler::ReportError(std::string_view message) const {
    if (errorHandler)
        errorHandler(message);
    else
        std::cerr << "[routine] " << message << '\n';
}

}  // namespace Vandelorp::Engine
