// Outside work and the headless clock: the registry that web requests and
// worker loads report to, the pacing rule (while work is in flight the
// virtual clock never runs ahead of the real time since the work began;
// without work it runs as fast as it can), and game time standing still in
// the background. Real time is a fake one the tests move, so nothing here
// depends on the machine's speed.
#include "engine/outside_work.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/asset_catalogue.h"
#include "engine/engine.h"
#include "engine/headless_pacer.h"
#include "harness/temp_dir.h"

namespace Vandelorp::Engine {
namespace {

namespace fs = std::filesystem;

TEST(OutsideWorkTest, TokensCountTheWorkInFlightAndNumberItsStretches) {
    double real = 10;
    // The registry reads time through this function, so changing `real` moves its clock.
    OutsideWork work([&] { return real; });
    EXPECT_FALSE(work.IsBusy());
    OutsideWork::Token first = work.Begin();
    real = 11;
    // This starts at 11 while the first token is still held, so it joins stretch 1 and the start
    // stays at 10.
    OutsideWork::Token second = work.Begin();
    EXPECT_EQ(work.GetCount(), 2);
    EXPECT_EQ(work.GetBusyPeriod(), 1u);
    EXPECT_EQ(work.GetBusySince(), 10) << "the stretch began with the first piece";

    OutsideWork::Token moved = std::move(first);
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(work.GetCount(), 2) << "moving a token is not a release";
    moved.Release();
    moved.Release();
    EXPECT_EQ(work.GetCount(), 1) << "a release counts once";
    // The lambda owns the token and is mutable because Release changes it. The join comes before
    // the check, so the release has happened by then.
    std::thread([t = std::move(second)]() mutable { t.Release(); }).join();
    EXPECT_FALSE(work.IsBusy()) << "released on another thread";

    // The count fell to zero above, so the next Begin opens stretch 2 with its own start, 12.
    real = 12;
    { OutsideWork::Token third = work.Begin(); }
    EXPECT_FALSE(work.IsBusy()) << "a token released when it goes";
    EXPECT_EQ(work.GetBusyPeriod(), 2u);
    EXPECT_EQ(work.GetBusySince(), 12);
}

TEST(OutsideWorkTest, ATokenMayOutliveItsRegistry) {
    OutsideWork::Token token;
    {
        OutsideWork work;
        // The registry is destroyed at the end of this block while the token is still held.
        token = work.Begin();
    }
    token.Release();  // no use of a registry that is gone (the sanitizer run would tell)
    EXPECT_FALSE(token.IsHeld());
}

// A pacer on a fake real clock: each wait moves the clock by what was asked
// (times `wakeShare`, for a wait that returns early).
struct FakePacing {
    double real = 100;
    // With 0.3, a wait of 0.1 s moves the clock by 0.03 s, so a single wait falls short and the
    // pacer has to wait again.
    double wakeShare = 1.0;
    int waits = 0;
    // The lambdas here and below capture `this`, so a FakePacing must stay where it was built.
    // `work` is declared before `pacer`, which is constructed from it.
    OutsideWork work{[this] { return real; }};
    HeadlessPacer pacer{work, [this](double seconds) {
                            ++waits;
                            real += seconds * wakeShare;
                        }};
};

TEST(HeadlessPacerTest, WhileWorkIsInFlightVirtualTimeNeverPassesRealTime) {
    for (const double wakeShare : {1.0, 0.3}) {
        FakePacing f;
        f.wakeShare = wakeShare;
        const double step = 1.0 / 60;
        double virtualNow = 5;
        // Without work the steps go as fast as they are asked for.
        for (int i = 0; i < 600; ++i, virtualNow += step) f.pacer.BeforeStep(virtualNow, step);
        // 600 steps of 1/60 s are 10 virtual seconds. The comparison is exact because without a
        // wait nothing changes `real`.
        EXPECT_EQ(f.real, 100) << "no work: the virtual clock ran 10 s ahead without waiting";
        EXPECT_EQ(f.waits, 0);

        OutsideWork::Token request = f.work.Begin();
        // Both clocks are marked as the request begins; from here on only their advances are
        // compared, not their values (15 virtual against 100 real).
        const double virtualStart = virtualNow, realStart = f.real;
        for (int i = 0; i < 300; ++i) {
            // BeforeStep gets the time before the step and the step's length, so the wait must
            // already cover the step about to be taken. That is why the check comes after
            // virtualNow has advanced.
            f.pacer.BeforeStep(virtualNow, step);
            virtualNow += step;
            ASSERT_LE(virtualNow - virtualStart, f.real - realStart + HeadlessPacer::TOLERANCE_SECONDS)
                << "step " << i << ", share " << wakeShare;
        }
        // The 300 steps make 5 s on both clocks. The upper bound in the loop alone would also pass
        // if the pacer waited too long.
        EXPECT_NEAR(f.real - realStart, virtualNow - virtualStart, 1e-3) << "and it kept pace, no slower";

        // Done: full speed again.
        request.Release();
        const double realAtEnd = f.real;
        for (int i = 0; i < 600; ++i, virtualNow += step) f.pacer.BeforeStep(virtualNow, step);
        EXPECT_EQ(f.real, realAtEnd);
    }
}

TEST(HeadlessPacerTest, ASlowMachineIsNotMadeToWait) {
    FakePacing f;
    OutsideWork::Token request = f.work.Begin();
    double virtualNow = 0;
    for (int i = 0; i < 100; ++i, virtualNow += 1.0 / 60) {
        // Real time gains 0.05 s against a step of about 0.017 s, and it does so before the first
        // BeforeStep, so even the first step is already covered.
        f.real += 0.05;  // each frame takes longer than its step
        f.pacer.BeforeStep(virtualNow, 1.0 / 60);
    }
    EXPECT_EQ(f.waits, 0);
}

TEST(HeadlessPacerTest, WorkThatEndsDuringTheWaitEndsTheWait) {
    FakePacing f;
    OutsideWork::Token request = f.work.Begin();
    // This replaces the fixture's wait. It returns after a quarter of the time asked for and ends
    // the work, so the pacer must look at the registry again before it waits for the rest.
    f.pacer.SetWait([&](double seconds) {
        f.real += seconds / 4;
        request.Release();  // the answer arrived
    });
    const double realBefore = f.real;
    f.pacer.BeforeStep(0, 1.0);
    // The step of 1.0 s asks for one second, of which 0.25 s passes; going on to wait for the
    // remainder would show as more.
    EXPECT_NEAR(f.real - realBefore, 0.25, 1e-9) << "no further wait once nothing is in flight";
}

TEST(HeadlessPacerTest, EachStretchOfWorkIsMeasuredFromItsOwnStart) {
    FakePacing f;
    double virtualNow = 0;
    const double step = 1.0 / 60;
    // Work that ended long ago in virtual time does not make later work wait for it.
    { OutsideWork::Token early = f.work.Begin(); }
    // These steps put virtual time 10 s ahead while real time stands still. Measured from the
    // early stretch, the late one would have to make up those 10 s.
    for (int i = 0; i < 600; ++i, virtualNow += step) f.pacer.BeforeStep(virtualNow, step);
    OutsideWork::Token late = f.work.Begin();
    const double realBefore = f.real;
    f.pacer.BeforeStep(virtualNow, step);
    EXPECT_NEAR(f.real - realBefore, step, 1e-9) << "one step's worth, not ten seconds";
}

TEST(AssetCatalogueOutsideWorkTest, ALoadIsOutsideWorkUntilItsWorkerHasFinished) {
    const fs::path root = Vandelorp::Testing::FreshTempDir("vandelorp_outside_work_");
    fs::create_directories(root);
    std::ofstream(root / "a.txt") << "text";
    // Declared outside the block so that it outlives the catalogue, which holds a pointer to it.
    OutsideWork work;
    {
        AssetCatalogue catalogue(root, 1, &work);
        bool isDelivered = false;
        catalogue.LoadTextAsync("a.txt", [&](TextAsset) { isDelivered = true; });
        // The stretch number is checked rather than IsBusy, because the worker may already have
        // finished by now; the number stays at 1 either way.
        EXPECT_EQ(work.GetBusyPeriod(), 1u) << "the load was reported when asked for";
        catalogue.WaitForLoads();
        EXPECT_FALSE(work.IsBusy()) << "released by the worker, before the frame delivers it";
        catalogue.Poll();
        EXPECT_TRUE(isDelivered);
        // The path climbs out of the root and is refused. Had it been reported as work, the idle
        // registry would have opened stretch 2.
        catalogue.LoadTextAsync("../refused.txt", [](TextAsset) {});
        EXPECT_EQ(work.GetBusyPeriod(), 1u) << "a refused path never leaves the frame thread";
        catalogue.Poll();
    }
    // The catalogue is gone by now, so none of its loads can still be reading from the folder.
    fs::remove_all(root);
}

// ---- the headless frame loop ------------------------------------------------------------------

class NullGame : public IGame {
public:
    void Start(Engine&) override {}
    void Update(Engine&) override {
        if (onUpdate) onUpdate();
    }
    // Work a test wants done inside a frame goes here; left empty, Update does nothing.
    std::function<void()> onUpdate;
};

class HeadlessEngineTest : public ::testing::Test {
protected:
    // The engine is initialised first, then its real time and its waiting are replaced by `real`,
    // and only then is the game started. No frame therefore runs on the machine's own clock, and a
    // wait costs no actual time.
    void SetUp() override {
        root = Vandelorp::Testing::FreshTempDir("vandelorp_headless_engine_");
        fs::create_directories(root);
        EngineConfig config;
        config.isHeadless = true;
        config.assetsRoot = root;
        std::string error;
        ASSERT_TRUE(engine.Init(config, error)) << error;
        engine.GetOutsideWork().SetRealTimeSource([this] { return real; });
        engine.GetHeadlessPacer().SetWait([this](double seconds) { real += seconds; });
        engine.StartGame(game);
    }
    void TearDown() override { fs::remove_all(root); }
    // Calls RunFrame directly, so a test can look at the clocks between frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(game);
    }

    fs::path root;
    double real = 50;
    Engine engine;
    NullGame game;
};

TEST_F(HeadlessEngineTest, TheVirtualClockWaitsForOutsideWorkAndOnlyForIt) {
    Clock& clock = engine.GetClock();
    // 600 frames of 1/60 s make the ten seconds expected below.
    Frames(600);
    EXPECT_NEAR(clock.GetRealTime(), 10, 1e-3);
    EXPECT_EQ(real, 50) << "nothing in flight: ten virtual seconds in no real time";

    // A request goes out during a frame and is answered 120 frames later.
    OutsideWork::Token request;
    // Counting starts with the hook: frame 1 is the single one run next and frame 121 is the last
    // of the loop after it.
    int frame = 0;
    game.onUpdate = [&] {
        if (++frame == 1) request = engine.GetOutsideWork().Begin();
        if (frame == 121) request.Release();
    };
    Frames(1);
    // Marked after the frame that sent the request, so the 120 frames that follow account for the
    // whole difference: 120 / 60 = 2 s.
    const double virtualStart = clock.GetRealTime(), realStart = real;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_LE(clock.GetRealTime() - virtualStart, real - realStart + HeadlessPacer::TOLERANCE_SECONDS)
            << "frame " << i;
    }
    EXPECT_NEAR(real - realStart, 2.0, 0.02) << "the request's two seconds were real ones";
    EXPECT_FLOAT_EQ(clock.GetFrameTime(), Clock::HEADLESS_FRAME_DELTA) << "the steps themselves did not change";

    const double realAfter = real;
    // The hook is still set, but its counter is past 121, so no new work begins.
    Frames(600);
    EXPECT_EQ(real, realAfter) << "answered: full speed again";
}

TEST_F(HeadlessEngineTest, GameTimeStandsStillInTheBackground) {
    Clock& clock = engine.GetClock();
    Frames(60);
    Input& input = engine.GetInput();
    input.InjectAppEvent(AppEvent::EnteredBackground);
    // The event takes effect in a frame, so one is run before the times are noted.
    Frames(1);
    const double gameTime = clock.GetGameTime(), realTime = clock.GetRealTime();
    Frames(600);
    EXPECT_EQ(clock.GetGameTime(), gameTime);
    EXPECT_EQ(clock.GetFrameTime(), 0.0f);
    EXPECT_NEAR(clock.GetRealTime() - realTime, 10, 1e-3) << "real time goes on";
    input.InjectAppEvent(AppEvent::EnteredForeground);
    Frames(1);
    EXPECT_EQ(clock.GetGameTime(), gameTime) << "the frame that brings it back still had the background's interval";
    Frames(60);
    // 60 frames add one second: the ten seconds spent in the background aren't made up afterwards.
    EXPECT_NEAR(clock.GetGameTime() - gameTime, 1, 1e-3);
}

TEST_F(HeadlessEngineTest, AQuitRequestEndsTheRunAndTheGameIsToldOnce) {
    // Counts the calls, so being told twice fails as surely as not being told.
    struct QuittingGame : NullGame {
        int quits = 0;
        void Quit(Engine&) override { ++quits; }
    } quitting;
    engine.GetInput().InjectQuit();
    engine.Run(quitting, 1000);
    EXPECT_TRUE(engine.IsQuitRequested());
    EXPECT_EQ(engine.GetClock().GetFrameCount(), 1u) << "the frame that saw the request was the last";
    EXPECT_EQ(quitting.quits, 1);
}

}  // namespace
}  // namespace Vandelorp::Engine
