// One frame of the engine's animation work at the load of a busy level: 2,000
// live tweens on scene nodes (single tweens and star-flight sequences) and 200
// routines waiting on game time, real time, the next frame or a condition.
// The frame budget is 16.7 ms; tweens and routines together must stay well
// under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_node.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

using namespace Vandelorp::Engine;

namespace {

constexpr int TWEEN_COUNT = 2000;
constexpr int ROUTINE_COUNT = 200;
constexpr int STAR_GROUP = 2;

// Member order matters: the scheduler is built on the clock and the owner on the scheduler.
// Destruction runs the other way, so the owner goes before its scheduler and the tweens before the
// nodes they move. Routines and callbacks keep a reference or pointer to this object, so it must
// stay at one address while they live.
struct World {
    Clock clock;
    SceneNode root{"root"};
    TweenManager tweens;
    RoutineScheduler scheduler{clock};
    RoutineOwner owner{scheduler};
    long long work = 0;

    // Spreads the tweens evenly over five shapes, 400 of each, and all loop without end so the
    // load stays level while frames are timed. Each gets a node of its own, so no two tweens drive
    // the same one.
    void AddTweens() {
        for (int i = 0; i < TWEEN_COUNT; ++i) {
            SceneNode& node = *root.CreateChild<SceneNode>("BoardTile");
            node.SetLocalPosition(Vec2{static_cast<float>(i % 14), static_cast<float>(i / 14)});
            // Seventeen lengths from 0.3 s to 1.9 s keep the loops from all turning over in the
            // same frame.
            const float duration = 0.3f + 0.1f * static_cast<float>(i % 17);
            // Groups run from 1 to 6. Group 7 is left empty, which the condition in Waiting relies
            // on.
            const int group = 1 + i % 6;
            switch (i % 5) {
                case 0:
                    tweens.Play(Tween::MoveTo(node, Vec2{3, 4}, duration)
                                    .SetLoops(Animation::INFINITE_LOOPS, LoopType::Yoyo)
                                    .SetGroup(group));
                    break;
                case 1:
                    tweens.Play(Tween::ScaleTo(node, 0.8f, duration)
                                    .SetEase(Ease::OutBack)
                                    .SetLoops(Animation::INFINITE_LOOPS, LoopType::Yoyo)
                                    .SetGroup(group));
                    break;
                case 2:
                    tweens.Play(Tween::FadeTo(node, 0, duration)
                                    .SetLoops(Animation::INFINITE_LOOPS, LoopType::Yoyo)
                                    .SetGroup(group)
                                    .SetDelay(0.01f * static_cast<float>(i % 30)));
                    break;
                case 3:
                    tweens.Play(Tween::RotateBy(node, 90, duration)
                                    .SetEase(Ease::InOutQuad)
                                    .SetLoops(Animation::INFINITE_LOOPS, LoopType::Restart)
                                    .SetGroup(group)
                                    .OnComplete([this] { ++work; }));
                    break;
                default: {
                    // A star flight: curve, joined spin, shrink over the last tenth.
                    Sequence flight;
                    // With a duration of 0.7 s the spin turns 441, the shrink starts at 0.63 s and
                    // lasts 0.07 s, so all three parts end together and the callback counts one
                    // per loop.
                    flight.Append(Tween::CurveTo(node, Vec2{0, 2}, Vec2{1, 8}, Vec2{6, 8}, duration))
                        .Join(Tween::RotateBy(node, 630 * duration, duration))
                        .Insert(0.9f * duration, Tween::ScaleTo(node, 0.5f, 0.1f * duration))
                        .AppendCallback([this] { ++work; })
                        .SetLoops(Animation::INFINITE_LOOPS)
                        .SetGroup(STAR_GROUP);
                    tweens.Play(std::move(flight));
                }
            }
        }
    }

    // The world comes by reference and must outlive the routine; the other arguments are copied
    // into the coroutine, so it can outlast the call that made it.
    static Routine Timed(World& w, float seconds, bool isReal) {
        for (;;) {
            if (isReal)
                co_await WaitRealSeconds(seconds);
            else
                co_await WaitSeconds(seconds);
            ++w.work;
        }
    }

    static Routine Waiting(World& w, int period, bool isAskingTweens) {
        for (;;) {
            // The game's "wait until ready": some conditions ask whether a
            // tween group is still running.
            co_await WaitUntil([&w, period, isAskingTweens] {
                // No tween is put in group 7, so this adds the cost of the query without holding
                // the routine back.
                if (isAskingTweens && w.tweens.IsGroupRunning(7)) return false;
                return w.clock.GetFrameCount() % static_cast<unsigned>(period) == 0;
            });
            ++w.work;
            // The frame count still divides by the period until the clock advances, so the routine
            // has to leave this frame before asking again.
            co_await NextFrame();
        }
    }

    // Gives 50 routines on game time, 50 on real time and 100 on a condition.
    void AddRoutines() {
        for (int i = 0; i < ROUTINE_COUNT; ++i) {
            switch (i % 4) {
                case 0:
                    // Here i is a multiple of 4, so the waits run from 0.05 s to 0.41 s.
                    owner.Start(Timed(*this, 0.05f + 0.01f * static_cast<float>(i % 40), false));
                    break;
                case 1:
                    owner.Start(Timed(*this, 0.2f, true));
                    break;
                default:
                    // The added 2 keeps the period between 2 and 51, never zero for the modulo.
                    // Ten of the 100 conditions also query the tweens, at i = 2, 22, 42 and so on.
                    owner.Start(Waiting(*this, 2 + i % 50, i % 20 == 2));
                    break;
            }
        }
    }

    void Frame(bool isTweening, bool isRoutining) {
        // The clock moves first because both updates read it, and it moves even when one of them
        // is switched off.
        clock.Advance(Clock::HEADLESS_FRAME_DELTA, Clock::HEADLESS_FRAME_DELTA);
        if (isRoutining) scheduler.Update();
        if (isTweening) tweens.Update(clock);
    }
};

void Run(benchmark::State& state, bool isTweening, bool isRoutining) {
    auto world = std::make_unique<World>();
    if (isTweening) world->AddTweens();
    if (isRoutining) world->AddRoutines();
    // At 1/60 s a frame this is 2 s, past the longest start delay of 0.29 s and the longest single
    // pass of 1.9 s.
    for (int i = 0; i < 120; ++i) world->Frame(isTweening, isRoutining);  // every tween under way
    for (auto _ : state) world->Frame(isTweening, isRoutining);
    benchmark::DoNotOptimize(world->work);
    state.counters["tweens"] = world->tweens.GetActiveCount();
    state.counters["routines"] = world->scheduler.GetRunningCount();
}

void BM_EngineFrame_TweensAndRoutines(benchmark::State& state) {
    Run(state, true, true);
}
void BM_EngineFrame_TweensOnly(benchmark::State& state) {
    Run(state, true, false);
}
void BM_EngineFrame_RoutinesOnly(benchmark::State& state) {
    Run(state, false, true);
}

// Short-lived stars: 30 flights played per frame, each landing after 0.4 s, so
// tweens are created and removed every frame as in a match burst.
void BM_EngineFrame_StarBurstChurn(benchmark::State& state) {
    auto world = std::make_unique<World>();
    std::vector<SceneNode*> stars;
    // 900 stars at 30 a frame come round again after 30 frames, or 0.5 s. A flight lasts 0.4 s, so
    // a star has landed before it is launched again.
    for (int i = 0; i < 30 * 30; ++i) stars.push_back(world->root.CreateChild<SceneNode>("Star"));
    std::size_t next = 0;
    auto frame = [&] {
        for (int i = 0; i < 30; ++i) {
            SceneNode& star = *stars[next++ % stars.size()];
            Sequence flight;
            flight.Append(Tween::CurveTo(star, Vec2{0, 2}, Vec2{1, 8}, Vec2{6, 8}, 0.4f))
                .Join(Tween::RotateBy(star, 252, 0.4f))
                .Insert(0.36f, Tween::ScaleTo(star, 0.5f, 0.04f))
                .SetGroup(STAR_GROUP)
                .OnComplete([&world] { ++world->work; });
            world->tweens.Play(std::move(flight));
        }
        world->Frame(true, false);
    };
    // A flight takes about 24 frames, so 60 are enough to reach the steady state of roughly 720
    // flights, with as many landing as starting.
    for (int i = 0; i < 60; ++i) frame();
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(world->work);
    state.counters["tweens"] = world->tweens.GetActiveCount();
}

}  // namespace

BENCHMARK(BM_EngineFrame_TweensAndRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame_TweensOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame_RoutinesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame_StarBurstChurn)->Unit(benchmark::kMicrosecond);
