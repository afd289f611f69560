// The owner of a component's routines: starts them and stops them all, e.g.
// in the component's Clear(). Destroying the owner stops its routines.
#pragma once

#include <memory>
#include <vector>

#include "engine/code_place.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"

namespace Vandelorp::Engine {

class RoutineScheduler;
struct RoutineState;

class RoutineOwner {
public:
    // Unbound: SetScheduler before the first Start (components are built before Init).
    RoutineOwner() = default;
    explicit RoutineOwner(RoutineScheduler& scheduler);
    ~RoutineOwner();
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;

    void SetScheduler(RoutineScheduler& scheduler);

    // Runs the routine's first part now, inside this call, up to its first
    // wait. Without a scheduler the routine is reported and discarded.
    RoutineHandle Start(Routine routine, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
    // Stops every routine of this owner; safe from inside one of them (that
    // one ends at its next co_await).
    void StopAll();
    bool IsAnyRunning() const { return GetRunningCount() > 0; }
    int GetRunningCount() const;

private:
    friend class RoutineScheduler;

    RoutineScheduler* scheduler = nullptr;
    std::vector<std::shared_ptr<RoutineState>> routines;
};

}  // namespace Vandelorp::Engine
