/*
 * Feeds a clock pairs of game and real deltas and checks the frame times, the totals and the frame
 * count that result. Frame times are held between 0 and 0.1 s, and the game total adds up those
 * clamped steps, while the real total adds the raw real deltas.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vandelorp::Engine;

TEST(ClockTest, FrameDeltaIsClampedAndSanitised) {
    struct Case {
        float delta, expected;
    };
    const Case cases[] = {
        {1.0f / 60, 1.0f / 60},
        {0.1f, 0.1f},
        {0.5f, 0.1f},
        {30.0f, 0.1f},
        {0, 0},
        {-1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        Clock clock;
        clock.Advance(c.delta, c.delta);
        EXPECT_FLOAT_EQ(clock.GetFrameTime(), c.expected);
        EXPECT_FLOAT_EQ(clock.GetRealFrameTime(), c.expected);
        // The expected float is widened to double, so the total after one step must match 0.1f,
        // not the double 0.1.
        EXPECT_DOUBLE_EQ(clock.GetGameTime(), c.expected);
    }
}

TEST(ClockTest, GameTimeSumsClampedStepsWhileRealTimeIsWallClock) {
    Clock clock;
    EXPECT_EQ(clock.GetFrameCount(), 0u);
    clock.Advance(Clock::HEADLESS_FRAME_DELTA, Clock::HEADLESS_FRAME_DELTA);
    clock.Advance(5.0f, 5.0f);  // a stall
    clock.Advance(0, 0.25f);    // game time standing, real time going on
    EXPECT_EQ(clock.GetFrameCount(), 3u);
    EXPECT_NEAR(clock.GetGameTime(), 1.0 / 60 + 0.1, 1e-6);
    EXPECT_NEAR(clock.GetRealTime(), 1.0 / 60 + 5.0 + 0.25, 1e-6);
    EXPECT_FLOAT_EQ(clock.GetFrameTime(), 0);
    // The last real delta of 0.25 is clamped for the frame, yet the total above counted it whole.
    EXPECT_FLOAT_EQ(clock.GetRealFrameTime(), 0.1f);
}

TEST(ClockTest, SixtyHeadlessFramesMakeOneSecond) {
    Clock clock;
    for (int i = 0; i < 60; ++i) clock.Advance(Clock::HEADLESS_FRAME_DELTA, Clock::HEADLESS_FRAME_DELTA);
    EXPECT_NEAR(clock.GetGameTime(), 1.0, 1e-5);
    EXPECT_NEAR(clock.GetRealTime(), 1.0, 1e-5);
}
