// Step-wise routines as C++20 coroutines: a function returning Routine that
// waits with co_await between its steps. A routine is started through a
// RoutineOwner; its first part runs at once, inside the caller, up to its
// first wait, and the RoutineScheduler resumes it when the wait is over.
//
// Waits (each is a co_await inside a Routine):
//   co_await WaitSeconds(s);      game seconds; s <= 0 goes on at once
//   co_await WaitRealSeconds(s);  wall-clock seconds (Clock::GetRealTime)
//   co_await WaitUntil(pred);     goes on at once if pred already holds,
//                                 otherwise tests it once per frame
//   co_await NextFrame();         the first scheduler update of a later frame
//   co_await OtherRoutine(args);  runs it as part of this one (same owner; it
//                                 is stopped with this one) and waits for it
//   co_await handle;              waits for a routine started elsewhere
// Awaiting a routine gives true when it ran to its end, false when it was
// stopped or ended by an exception.
//
// A coroutine lambda keeps its captures in the lambda object, not in the
// routine: pass what the routine needs as parameters instead.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace Vandelorp::Engine {

struct RoutineState;
class RoutineHandle;

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

struct NextFrame {};

// What a routine's co_await turns into: suspends unless the wait is already over.
class RoutineAwaiter {
public:
    RoutineAwaiter(RoutineState* state, bool isReady, bool readyResult) noexcept
        : state(state), isReady(isReady), readyResult(readyResult) {}
    bool await_ready() const noexcept { return isReady; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    bool await_resume() const noexcept;

private:
    RoutineState* state;
    bool isReady;
    bool readyResult;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() noexcept;
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        RoutineAwaiter await_transform(WaitSeconds wait);
        RoutineAwaiter await_transform(WaitRealSeconds wait);
        RoutineAwaiter await_transform(WaitUntil wait);
        RoutineAwaiter await_transform(NextFrame wait);
        RoutineAwaiter await_transform(Routine routine);
        RoutineAwaiter await_transform(const RoutineHandle& handle);
    };

    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is simply discarded.
    ~Routine();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) noexcept : handle(h) {}
    std::coroutine_handle<promise_type> Release() noexcept { return std::exchange(handle, {}); }

    friend class RoutineOwner;
    friend class RoutineScheduler;

    std::coroutine_handle<promise_type> handle;
};

}  // namespace Vandelorp::Engine
