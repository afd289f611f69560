// Resumes routines whose waits are over: one scheduler per engine, reading
// time from the engine's clock and updated once per frame by the frame loop
// (after input, so WaitUntil predicates see this frame's state).
//
// - Routines are resumed in the order they were started.
// - A routine started during Update runs its first part at once but is not
//   resumed again in the same Update.
// - When a routine ends, the routines awaiting it continue at once; when it is
//   stopped, they continue at the next Update (co_await gives false).
// - An exception escaping a routine (or thrown by its WaitUntil predicate) is
//   reported and ends that routine; the game goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/code_place.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"

namespace Vandelorp::Engine {

class Clock;
class RoutineOwner;
struct RoutineState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    // Stops every routine still running and detaches their owners.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Update();

    int GetRunningCount() const;
    const Clock& GetClock() const { return clock; }

    // Where errors go (a routine that threw); std::cerr by default.
    void SetErrorHandler(std::function<void(std::string_view)> handler) { errorHandler = std::move(handler); }
    void ReportError(std::string_view message) const;

private:
    friend class RoutineOwner;
    friend class RoutineHandle;
    friend struct Routine::promise_type;

    std::shared_ptr<RoutineState> Launch(Routine routine, RoutineOwner* owner, const CodePlace& where);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void End(const std::shared_ptr<RoutineState>& state);
    bool IsWaitOver(const RoutineState& state) const;

    const Clock& clock;
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<std::shared_ptr<RoutineState>> startedDuringUpdate;
    std::vector<RoutineOwner*> owners;
    bool isUpdating = false;
    bool isShuttingDown = false;
    std::function<void(std::string_view)> errorHandler;
};

}  // namespace Vandelorp::Engine
