// The bookkeeping of one started routine, shared by the scheduler, its owner
// and its handles. It outlives the coroutine frame, which is destroyed as soon
// as the routine ends or is stopped.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/code_place.h"
#include "engine/routine.h"

namespace Vandelorp::Engine {

class RoutineOwner;
class RoutineScheduler;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    enum class Wait { None, GameTime, RealTime, Until, NextFrame, Routine, Never };

    std::coroutine_handle<Routine::promise_type> handle;
    RoutineScheduler* scheduler = nullptr;
    RoutineOwner* owner = nullptr;
    CodePlace startedAt;

    Wait wait = Wait::None;
    double deadline = 0;      // GameTime / RealTime
    std::uint64_t frame = 0;  // NextFrame: the frame it was asked in
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;  // Routine
    std::shared_ptr<RoutineState> child;    // a routine awaited directly: stopped with this one
    std::vector<std::weak_ptr<RoutineState>> awaiters;
    bool awaitResult = false;

    bool isRunning = false;  // its code is on the stack right now
    bool isNew = false;      // started during the current scheduler update
    bool isStopped = false;
    bool isFailed = false;  // an exception ended it
    bool isEnded = false;
    bool isCompleted = false;  // ended by running to its end
};

}  // namespace Vandelorp::Engine
