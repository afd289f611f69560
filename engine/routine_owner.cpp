/*
 * Binds a component's routines to a scheduler and keeps their states so they can be stopped
 * together. Owner and scheduler point at each other, so the destructor takes the owner out of the
 * scheduler's list.
 */
#include "engine/routine_owner.h"

#include <algorithm>
#include <iostream>

#include "engine/routine_scheduler.h"
#include "engine/routine_state.h"

namespace Vandelorp::Engine {

RoutineOwner::RoutineOwner(RoutineScheduler& s) {
    SetScheduler(s);
}

RoutineOwner::~RoutineOwner() {
    StopAll();
    // A routine that is destroying its own owner is stopped but not yet ended, so it is still
    // listed here.
    for (auto& state : routines) state->owner = nullptr;
    if (scheduler) std::erase(scheduler->owners, this);
}

void RoutineOwner::SetScheduler(RoutineScheduler& s) {
    if (scheduler == &s) return;
    // Routines already started stay with the scheduler that launched them.
    if (scheduler) std::erase(scheduler->owners, this);
    scheduler = &s;
    s.owners.push_back(this);
}

RoutineHandle RoutineOwner::Start(Routine routine, const char* file, unsigned line) {
    const CodePlace where{file, line};
    if (!scheduler) {
        std::cerr << "[routine] routine started at " << where.file_name() << ":" << where.line_number()
                  << " has no scheduler (owner not bound); discarded\n";
        return {};
    }
    return RoutineHandle(scheduler->Launch(std::move(routine), this, where));
}

void RoutineOwner::StopAll() {
    // A copy: destroying a routine runs its locals' destructors, which may
    // start or stop routines of this owner.
    const auto snapshot = routines;
    for (const auto& state : snapshot)
        if (state->scheduler) state->scheduler->Stop(state);
    std::erase_if(routines, [](const auto& state) { return state->isEnded; });
}

// A routine waiting on one it awaits directly counts as two, since both have this owner.
int RoutineOwner::GetRunningCount() const {
    return static_cast<int>(
        std::count_if(routines.begin(), routines.end(), [](const auto& s) { return !s->isEnded && !s->isStopped; }));
}

}  // namespace Vandelorp::Engine
