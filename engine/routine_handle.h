// A handle to a started routine: stop it, ask whether it still runs, or
// co_await it from another routine. Safe to keep after the routine ended.
#pragma once

#include <memory>

#include "engine/routine.h"

namespace Vandelorp::Engine {

struct RoutineState;

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state(std::move(state)) {}

    // Stops the routine: it never resumes, and its frame is destroyed at once
    // (or, when it stops itself, at its next co_await).
    void Stop() const;
    bool IsRunning() const;
    // It ran to its end (not stopped, no exception).
    bool IsCompleted() const;
    bool IsValid() const { return state != nullptr; }

private:
    friend struct Routine::promise_type;
    std::shared_ptr<RoutineState> state;
};

}  // namespace Vandelorp::Engine
