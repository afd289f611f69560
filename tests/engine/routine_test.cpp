/*
 * Tests coroutine routines by stepping a clock and a scheduler by hand, with no window or real
 * time. Starting a routine on an owner runs its body inside that call up to the first wait that
 * does not hold yet; later parts run from the scheduler's update. The tests log events stamped
 * with a frame number and compare the whole log, so both the order and the frame of a resumption
 * are pinned. Objects that report their own destruction show when a stopped routine's locals are
 * gone. Flags, counters and handles passed by reference belong to the test body and must outlive
 * the routines using them.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/routine_handle.h"
#include "engine/routine_owner.h"
#include "engine/routine_scheduler.h"

using namespace Vandelorp::Engine;

namespace {

// The expected frame counts depend on this step: 0.1 s is taken to last 6 frames and 1.0 s to last
// 60.
constexpr float FRAME = Clock::HEADLESS_FRAME_DELTA;

// Sets a flag when destroyed: shows that a routine's frame (and its locals) is gone.
struct DestroyedFlag {
    explicit DestroyedFlag(bool& f) : flag(&f) {}
    // Emptying the source leaves one live holder however often the flag is moved: from the
    // caller's temporary into the coroutine's parameter, then into its local. Without it, the
    // first moved-from object to die would report destruction while the routine still waits.
    DestroyedFlag(DestroyedFlag&& o) noexcept : flag(std::exchange(o.flag, nullptr)) {}
    ~DestroyedFlag() {
        if (flag) *flag = true;
    }
    // Not owned; null once moved from.
    bool* flag;
};

// Public: the routines under test are coroutine lambdas that reach the fixture.
class RoutineTest : public ::testing::Test {
public:
    // One frame of the engine loop: the clock advances, then routines update.
    void Frame(float gameDelta = FRAME, float realDelta = FRAME) {
        // Time must move before the update, or waits would be judged by the previous frame's time.
        // The counter also rises first, so a part resumed by the first Frame() logs "@1".
        clock.Advance(gameDelta, realDelta);
        ++frame;
        scheduler.Update();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    std::string At(const std::string& event) { return event + "@" + std::to_string(frame); }

    // Declaration order matters: the scheduler is built on the clock and the owner on the
    // scheduler, and destruction runs in reverse. The log goes before the owner, so locals of a
    // routine still waiting at teardown must not write to it when destroyed.
    Clock clock;
    RoutineScheduler scheduler{clock};
    RoutineOwner owner{scheduler};
    std::vector<std::string> log;
    int frame = 0;
};

// --- Starting ---

TEST_F(RoutineTest, FirstPartRunsInsideTheCallerUpToTheFirstWait) {
    // The routine lambdas here capture nothing and take what they need as parameters. A coroutine
    // keeps its parameters in its own frame, while captures stay in the lambda object, which the
    // routine could outlive.
    auto steps = [](RoutineTest& t) -> Routine {
        t.log.push_back(t.At("step 1"));
        co_await WaitSeconds(0);  // no wait at all
        t.log.push_back(t.At("step 2"));
        co_await NextFrame();
        t.log.push_back(t.At("step 3"));
    };
    log.push_back("before");
    auto handle = owner.Start(steps(*this));
    log.push_back("after");
    EXPECT_EQ(log, (std::vector<std::string>{"before", "step 1@0", "step 2@0", "after"}));
    EXPECT_TRUE(handle.IsRunning());
    Frame();
    EXPECT_EQ(log.back(), "step 3@1");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(handle.IsCompleted());
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateIsNotResumedInThatUpdate) {
    int tests = 0;
    auto inner = [](RoutineTest& t, int& tests) -> Routine {
        t.log.push_back(t.At("inner starts"));
        // The test at the await makes the count 1, which is not above 1, so the routine suspends.
        // Were it also visited by the update that started it, the count would reach 2 and it would
        // go on in frame 1 instead of 2.
        co_await WaitUntil([&tests] { return ++tests > 1; });  // holds from its second test on
        t.log.push_back(t.At("inner goes on"));
    };
    auto outer = [](RoutineTest& t, int& tests, decltype(inner) make) -> Routine {
        co_await NextFrame();
        // The returned handle is dropped; the owner keeps the routine going without it.
        t.owner.Start(make(t, tests));
        t.log.push_back(t.At("outer after start"));
    };
    owner.Start(outer(*this, tests, inner));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"inner starts@1", "outer after start@1"}));
    EXPECT_EQ(tests, 1);  // only the test at the await
    Frame();
    EXPECT_EQ(log.back(), "inner goes on@2");
}

// --- Waits ---

TEST_F(RoutineTest, GameSecondsWaitEndsOnTheRightFrame) {
    struct Case {
        float seconds;
        int frame;  // 0 = goes on at once
    };
    // Zero and negative waits do not suspend. For the others, adding up float steps may land a
    // hair beside the target, and the counts demand that this costs no extra frame: 0.1 s must end
    // on the 6th, not the 7th.
    const Case cases[] = {{0, 0}, {-1, 0}, {FRAME, 1}, {0.1f, 6}, {0.2f, 12}, {0.5f, 30}, {1.0f, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Optional, because 0 is a real answer: the first case resumes in frame 0.
        std::optional<int> resumedAt;
        auto wait = [](RoutineTest& t, float s, std::optional<int>& at) -> Routine {
            co_await WaitSeconds(s);
            at = t.frame;
        };
        // The fixture's frame counter runs on across the cases, so the wait is measured from here.
        const int startFrame = frame;
        owner.Start(wait(*this, c.seconds, resumedAt));
        while (!resumedAt && frame - startFrame < 100) Frame();
        // The loop gives up after 100 frames, well past the longest wait of 60, so a routine that
        // never resumes fails here instead of hanging the test.
        ASSERT_TRUE(resumedAt);
        EXPECT_EQ(*resumedAt - startFrame, c.frame);
    }
}

TEST_F(RoutineTest, GameAndRealTimeWaitsCountTheirOwnTime) {
    auto wait = [](RoutineTest& t, bool isReal) -> Routine {
        if (isReal)
            co_await WaitRealSeconds(1);
        else
            co_await WaitSeconds(1);
        t.log.push_back(t.At(isReal ? "real" : "game"));
    };
    owner.Start(wait(*this, false));
    owner.Start(wait(*this, true));
    for (int i = 0; i < 30; ++i) Frame(0, FRAME);  // game time stands (e.g. the app is paused)
    Frame(2.0f, 2.0f);                             // a stall: real time counts it, game time moves 0.1 s
    EXPECT_EQ(log, (std::vector<std::string>{"real@31"}));
    // Game time stands at 0.1 s after the stall. Eight frames bring it to 0.9 s, so the wait still
    // holds; the ninth reaches 1.0 s in frame 31 + 8 + 1 = 40.
    for (int i = 0; i < 8; ++i) Frame(0.1f, 0.1f);
    EXPECT_EQ(log.size(), 1u);
    Frame(0.1f, 0.1f);
    EXPECT_EQ(log.back(), "game@40");
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceIfItHoldsAndIsTestedOncePerFrame) {
    bool isReady = true;
    int tests = 0;
    auto wait = [](RoutineTest& t, bool& ready, int& tests) -> Routine {
        // The comma operator counts the test and then gives the condition's value.
        co_await WaitUntil([&] { return ++tests, ready; });
        t.log.push_back(t.At("ready"));
        ready = false;
        co_await WaitUntil([&] { return ++tests, ready; });
        t.log.push_back(t.At("ready again"));
    };
    owner.Start(wait(*this, isReady, tests));
    EXPECT_EQ(log, (std::vector<std::string>{"ready@0"}));
    // Both awaits tested once inside Start: the first held and went straight on, the second failed
    // and suspended.
    EXPECT_EQ(tests, 2);
    Frames(5);
    EXPECT_EQ(tests, 7);  // once per frame
    isReady = true;
    Frame();
    EXPECT_EQ(log.back(), "ready again@6");
    // The routine has ended, so its condition is no longer tested: the count stays at 2 + 5 + 1 =
    // 8.
    Frames(3);
    EXPECT_EQ(tests, 8);
}

TEST_F(RoutineTest, NextFrameMeansTheNextFrameWhereverTheWaitBegan) {
    auto wait = [](RoutineTest& t) -> Routine {
        co_await NextFrame();
        t.log.push_back(t.At("resumed"));
    };
    Frame();
    // Started between two updates (as from a touch handler): not resumed by
    // the update of the frame it was started in.
    clock.Advance(FRAME, FRAME);
    ++frame;
    // Frame() is spelled out here to put the start between the clock's advance and the update. The
    // counter reads 2 now, so the resumption is due in frame 3.
    owner.Start(wait(*this));
    scheduler.Update();
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"resumed@3"}));
}

// --- Stopping ---

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndItsFrameIsDestroyedAtOnce) {
    bool isDestroyed = false;
    auto wait = [](RoutineTest& t, DestroyedFlag flag) -> Routine {
        // Once moved, the parameter is empty, so only the destruction of this local can raise the
        // flag.
        DestroyedFlag local = std::move(flag);
        co_await WaitSeconds(0.5f);
        t.log.push_back("resumed");
    };
    auto handle = owner.Start(wait(*this, DestroyedFlag(isDestroyed)));
    // Ten frames are short of the 30 that 0.5 s takes, so the routine is still suspended when
    // stopped.
    Frames(10);
    handle.Stop();
    EXPECT_TRUE(isDestroyed);
    EXPECT_FALSE(handle.IsRunning());
    // Completed means the body ran to its end; a stopped routine is neither running nor completed.
    EXPECT_FALSE(handle.IsCompleted());
    // Runs well past frame 30, where the wait would have ended.
    Frames(60);
    EXPECT_TRUE(log.empty());
    handle.Stop();  // harmless
}

TEST_F(RoutineTest, StopAllAndOwnerDestructionStopEveryRoutineOfThatOwner) {
    bool aDestroyed = false, bDestroyed = false, otherDestroyed = false;
    // The name is taken by value because the string made from the literal dies when the Start
    // statement ends, long before the routine could use it.
    auto wait = [](RoutineTest& t, DestroyedFlag flag, std::string name) -> Routine {
        DestroyedFlag local = std::move(flag);
        co_await WaitUntil([] { return false; });
        t.log.push_back(name);
    };
    // Declared after the flags, so it is destroyed before them and its waiting routine can still
    // write to its flag at the end of the test.
    RoutineOwner other(scheduler);
    owner.Start(wait(*this, DestroyedFlag(aDestroyed), "a"));
    owner.Start(wait(*this, DestroyedFlag(bDestroyed), "b"));
    other.Start(wait(*this, DestroyedFlag(otherDestroyed), "other"));
    EXPECT_EQ(scheduler.GetRunningCount(), 3);
    owner.StopAll();
    EXPECT_TRUE(aDestroyed && bDestroyed);
    EXPECT_FALSE(otherDestroyed);
    EXPECT_EQ(owner.GetRunningCount(), 0);
    {
        RoutineOwner shortLived(scheduler);
        // Shares a flag just checked to be false. The routine named "other" goes on waiting, so
        // only this one can raise it by the check below.
        shortLived.Start(wait(*this, DestroyedFlag(otherDestroyed), "short"));
    }
    EXPECT_TRUE(otherDestroyed);
    EXPECT_EQ(scheduler.GetRunningCount(), 1);
    Frames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, RoutineStoppingItsOwnOwnerFromInsideEndsAtItsNextWait) {
    bool siblingDestroyed = false;
    auto sibling = [](DestroyedFlag flag) -> Routine {
        DestroyedFlag local = std::move(flag);
        co_await WaitSeconds(10);
    };
    auto stopper = [](RoutineTest& t) -> Routine {
        co_await WaitSeconds(0.1f);
        // A coroutine's frame cannot be destroyed while its body is executing, so the caller's own
        // end is put off to its next await. The sibling is suspended and can be destroyed.
        t.owner.StopAll();
        t.log.push_back("after StopAll");  // the rest of this step still runs
        co_await WaitSeconds(0);           // ends here, even though this wait is over at once
        t.log.push_back("never");
    };
    owner.Start(sibling(DestroyedFlag(siblingDestroyed)));
    auto handle = owner.Start(stopper(*this));
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"after StopAll"}));
    EXPECT_TRUE(siblingDestroyed);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.GetRunningCount(), 0);
}

TEST_F(RoutineTest, RoutineStoppingItselfByHandle) {
    RoutineHandle self;
    auto routine = [](RoutineTest& t, RoutineHandle& self) -> Routine {
        // This wait has to come before the handle is used: the handle is assigned when Start
        // returns, which happens once the routine has suspended here.
        co_await NextFrame();
        self.Stop();
        t.log.push_back("stopped itself");
        co_await NextFrame();
        t.log.push_back("never");
    };
    self = owner.Start(routine(*this, self));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped itself"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnOwnerFromInside) {
    // A component deleted by its own routine (a tile view removing itself).
    auto component = std::make_unique<RoutineOwner>(scheduler);
    bool siblingDestroyed = false;
    auto sibling = [](DestroyedFlag flag) -> Routine {
        DestroyedFlag local = std::move(flag);
        co_await WaitSeconds(10);
    };
    auto routine = [](RoutineTest& t, std::unique_ptr<RoutineOwner>& component) -> Routine {
        co_await NextFrame();
        // Deletes the owner while its routine is running. The lines after it still work because
        // the routine's frame outlives the owner until the next await, and both references point
        // at objects of the test, not into the owner.
        component.reset();
        t.log.push_back("owner gone");
        co_await NextFrame();
        t.log.push_back("never");
    };
    component->Start(sibling(DestroyedFlag(siblingDestroyed)));
    auto handle = component->Start(routine(*this, component));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"owner gone"}));
    EXPECT_TRUE(siblingDestroyed);
    // The handle still answers although the owner that gave it out is gone.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.GetRunningCount(), 0);
}

TEST_F(RoutineTest, SchedulerDestroyedBeforeItsOwnersLeavesThemSafe) {
    bool isDestroyed = false;
    auto wait = [](DestroyedFlag flag) -> Routine {
        DestroyedFlag local = std::move(flag);
        co_await WaitSeconds(1);
    };
    auto lateOwner = std::make_unique<RoutineOwner>();
    RoutineHandle handle;
    {
        RoutineScheduler local(clock);
        lateOwner->SetScheduler(local);
        handle = lateOwner->Start(wait(DestroyedFlag(isDestroyed)));
    }
    // The scheduler's destruction destroyed the suspended frame. The handle and the owner outlive
    // it, so the calls that follow must not reach into it.
    EXPECT_TRUE(isDestroyed);
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();
    lateOwner->StopAll();
    // An unbound owner discards what it is asked to start.
    bool discarded = false;
    EXPECT_FALSE(lateOwner->Start(wait(DestroyedFlag(discarded))).IsValid());
    EXPECT_TRUE(discarded);
    lateOwner.reset();
}

// --- Routines and other routines ---

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAStepAndGoesOnWhenItEnds) {
    auto sub = [](RoutineTest& t, float seconds) -> Routine {
        t.log.push_back(t.At("sub starts"));
        co_await WaitSeconds(seconds);
        t.log.push_back(t.At("sub ends"));
    };
    auto main = [](RoutineTest& t, decltype(sub) make) -> Routine {
        const bool first = co_await make(t, 0);  // no wait: goes on at once
        t.log.push_back(t.At(first ? "first done" : "first failed"));
        // The step waits 6 frames, and the bool it yields tells whether it ran to its end rather
        // than being stopped.
        const bool second = co_await make(t, 0.1f);
        t.log.push_back(t.At(second ? "second done" : "second failed"));
    };
    auto handle = owner.Start(main(*this, sub));
    EXPECT_EQ(log, (std::vector<std::string>{"sub starts@0", "sub ends@0", "first done@0", "sub starts@0"}));
    Frames(6);
    // The awaiting routine goes on in the same update as the one it waited for.
    EXPECT_EQ(log, (std::vector<std::string>{"sub starts@0", "sub ends@0", "first done@0", "sub starts@0", "sub ends@6",
                                             "second done@6"}));
    EXPECT_TRUE(handle.IsCompleted());
}

TEST_F(RoutineTest, StoppingTheAwaitingRoutineStopsTheOneItRunsAsAStep) {
    bool subDestroyed = false;
    auto sub = [](DestroyedFlag flag) -> Routine {
        DestroyedFlag local = std::move(flag);
        co_await WaitSeconds(1);
    };
    auto main = [](RoutineTest& t, bool& flag, decltype(sub) make) -> Routine {
        co_await make(DestroyedFlag(flag));
        t.log.push_back("never");
    };
    auto handle = owner.Start(main(*this, subDestroyed, sub));
    // The awaiting routine and its step count as two, both under the same owner.
    EXPECT_EQ(owner.GetRunningCount(), 2);
    handle.Stop();
    EXPECT_TRUE(subDestroyed);
    EXPECT_EQ(owner.GetRunningCount(), 0);
    // Longer than the step's 1 s (60 frames), so a step that had survived would have ended and
    // resumed the awaiting routine.
    Frames(80);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, AwaitingAHandleGivesFalseWhenThatRoutineIsStopped) {
    RoutineOwner other(scheduler);
    auto longWait = []() -> Routine { co_await WaitSeconds(100); };
    // 0.05 s is 3 frames, hence "completed@3" below.
    auto shortWait = []() -> Routine { co_await WaitSeconds(0.05f); };
    auto waiter = [](RoutineTest& t, RoutineHandle h) -> Routine {
        const bool isCompleted = co_await h;
        t.log.push_back(t.At(isCompleted ? "completed" : "stopped"));
    };
    auto slow = other.Start(longWait());
    auto fast = other.Start(shortWait());
    owner.Start(waiter(*this, slow));
    owner.Start(waiter(*this, fast));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"completed@3"}));
    other.StopAll();  // between updates
    // Stopping does not resume the waiter from inside StopAll; the next update does, which gives
    // "stopped@4".
    EXPECT_EQ(log.size(), 1u);
    Frame();
    EXPECT_EQ(log.back(), "stopped@4");
    // Awaiting a routine that already ended goes on at once.
    owner.Start(waiter(*this, fast));
    EXPECT_EQ(log.back(), "completed@4");
}

// --- Errors ---

TEST_F(RoutineTest, ExceptionsAreReportedAndEndOnlyTheirRoutine) {
    std::vector<std::string> errors;
    // The message arrives as a view, so it is copied into a string to be kept after the handler
    // returns.
    scheduler.SetErrorHandler([&](std::string_view m) { errors.emplace_back(m); });
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken step");
    };
    auto badCondition = []() -> Routine {
        int tests = 0;
        // The first test returns false so that the routine suspends; the exception then comes from
        // the second test, inside the scheduler's update rather than inside Start.
        co_await WaitUntil([&tests]() -> bool {
            if (++tests > 1) throw std::runtime_error("broken condition");
            return false;
        });
    };
    auto survivor = [](RoutineTest& t) -> Routine {
        co_await WaitSeconds(0.1f);
        t.log.push_back("survivor");
    };
    auto a = owner.Start(thrower());
    auto b = owner.Start(badCondition());
    owner.Start(survivor(*this));
    Frames(10);
    // Must stop the test on failure, since both entries are indexed next. Both routines fail in
    // frame 1, and the one started first reports first.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken step"), std::string::npos);
    EXPECT_NE(errors[0].find("routine_test.cpp"), std::string::npos);  // where it was started
    EXPECT_NE(errors[1].find("broken condition"), std::string::npos);
    EXPECT_FALSE(a.IsRunning() || a.IsCompleted());
    EXPECT_FALSE(b.IsRunning() || b.IsCompleted());
    EXPECT_EQ(log, (std::vector<std::string>{"survivor"}));
}

// --- Load: many routines of many kinds together (also an ASan leak check) ---

TEST_F(RoutineTest, ManyRoutinesStartedAndStoppedAtRandomPointsLeaveNothingBehind) {
    int destroyed = 0, created = 0;
    struct Counter {
        explicit Counter(int& d) : destroyed(&d) {}
        // As with DestroyedFlag, a moved-from counter reports nothing, so each chain of moves
        // counts as one destruction.
        Counter(Counter&& o) noexcept : destroyed(std::exchange(o.destroyed, nullptr)) {}
        ~Counter() {
            if (destroyed) ++*destroyed;
        }
        int* destroyed;
    };
    auto leaf = [](Counter c, int kind) -> Routine {
        Counter local = std::move(c);
        for (int i = 0; i < 3; ++i) {
            // The first pass waits 0 s, so this kind also covers awaits that never suspend.
            if (kind == 0) co_await WaitSeconds(0.05f * i);
            if (kind == 1) co_await NextFrame();
            if (kind == 2) co_await WaitRealSeconds(0.03f);
        }
    };
    auto parent = [](RoutineTest& t, int& created, int& destroyed, decltype(leaf) make, int n) -> Routine {
        Counter local{destroyed};
        ++created;
        for (int i = 0; i < n; ++i) {
            // Raised right before the matching Counter is made, so the totals agree even if the
            // parent is stopped during the await that follows.
            ++created;
            co_await make(Counter{destroyed}, i % 3);
            ++created;
            // Started on the owner, not awaited: this leaf may outlive its parent, and stopping
            // the parent does not stop it.
            t.owner.Start(make(Counter{destroyed}, (i + 1) % 3));
        }
    };
    std::vector<RoutineHandle> handles;
    // The loop count runs from 0 to 4, so some parents end inside Start. Unstopped, a parent with
    // n loops makes 1 + 2n counters: 200 over all 40, which leaves room for the early stops in the
    // bound of 100 below.
    for (int i = 0; i < 40; ++i) handles.push_back(owner.Start(parent(*this, created, destroyed, leaf, i % 5)));
    for (int f = 0; f < 40; ++f) {
        Frame();
        // Stops handles 0, 7, 14 and so on up to 35, within the 40 stored. Some of these routines
        // have already ended, so stopping an ended one is covered too.
        if (f % 7 == 0) handles[f].Stop();
    }
    owner.StopAll();
    EXPECT_EQ(scheduler.GetRunningCount(), 0);
    EXPECT_GT(created, 100);
    // Checked while the handles still exist: holding a handle must not keep a routine's locals
    // alive.
    EXPECT_EQ(destroyed, created);
}

}  // namespace
