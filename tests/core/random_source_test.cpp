/*
 * Pins the bounds of RandomSource's draws and shows that two generators with one seed run in step.
 */
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <set>

using Vandelorp::Utils::RandomSource;

TEST(RandomSourceTest, RangeIsHalfOpenAndPercentIsOneToHundred) {
    RandomSource rng(42);
    std::set<int> seen;
    int minPercent = 1000, maxPercent = -1;
    // With 20000 draws, missing one of 3 to 6 or an end of the percent range is practically
    // impossible.
    for (int i = 0; i < 20000; ++i) {
        int v = rng.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        int p = rng.Percent();
        minPercent = std::min(minPercent, p);
        maxPercent = std::max(maxPercent, p);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(minPercent, 1);
    EXPECT_EQ(maxPercent, 100);
    EXPECT_EQ(rng.Range(5, 5), 5);
}

TEST(RandomSourceTest, SameSeedSameSequence) {
    RandomSource a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
