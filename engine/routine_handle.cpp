/*
 * Reads a routine's progress from the shared RoutineState and passes Stop on to its scheduler; an
 * empty handle does nothing and answers false.
 */
#include "engine/routine_handle.h"

#include "engine/routine_scheduler.h"
#include "engine/routine_state.h"

namespace Vandelorp::Engine {

void RoutineHandle::Stop() const {
    if (state && state->scheduler) state->scheduler->Stop(state);
}

bool RoutineHandle::IsRunning() const {
    return state && !state->isEnded && !state->isStopped;
}

bool RoutineHandle::IsCompleted() const {
    return state && state->isCompleted;
}

}  // namespace Vandelorp::Engine
