// The bot's fixed-size record of frame update times gives the percentiles a
// sort of every value gives, to a bucket's width, and the exact largest.
#include "devtools/duration_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace Vandelorp::DevTools {
namespace {

double SortedPercentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

TEST(DurationHistogramTest, PercentilesMatchASortOfEveryValue) {
    // Frame-like times: most a few microseconds, a long tail, a few spikes.
    std::mt19937_64 random(7);
    std::lognormal_distribution<double> usual(std::log(6.0), 0.6);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) values.push_back(i % 997 == 0 ? 300 + (i % 13) * 400.0 : usual(random));
    values.push_back(16355.25);
    values.push_back(0.0);  // a frame too short for the clock
    DurationHistogram histogram;
    for (double v : values) histogram.Add(v);

    EXPECT_EQ(histogram.GetCount(), static_cast<std::int64_t>(values.size()));
    EXPECT_EQ(histogram.GetMax(), 16355.25);
    EXPECT_EQ(histogram.GetMin(), 0.0);
    EXPECT_EQ(histogram.Percentile(1.0), 16355.25);
    for (double p : {0.001, 0.5, 0.9, 0.99, 0.995, 0.999, 0.9999}) {
        const double exact = SortedPercentile(values, p);
        EXPECT_NEAR(histogram.Percentile(p), exact, exact * (DurationHistogram::BUCKET_RATIO - 1)) << "p=" << p;
    }
}

TEST(DurationHistogramTest, EmptyOneValueAndValuesOutOfRange) {
    DurationHistogram histogram;
    EXPECT_EQ(histogram.Percentile(0.5), 0);
    EXPECT_EQ(histogram.GetMax(), 0);
    histogram.Add(42.5);
    for (double p : {0.0, 0.5, 0.999, 1.0}) EXPECT_EQ(histogram.Percentile(p), 42.5);  // never off the one value
    histogram.Add(5e9);   // beyond the last bucket: still the exact largest
    histogram.Add(1e-6);  // below the first
    EXPECT_EQ(histogram.Percentile(1.0), 5e9);
    EXPECT_EQ(histogram.Percentile(0.2), 1e-6);
    EXPECT_NEAR(histogram.Percentile(0.5), 42.5, 42.5 * (DurationHistogram::BUCKET_RATIO - 1));
}

}  // namespace
}  // namespace Vandelorp::DevTools
