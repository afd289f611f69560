/*
 * Turns each duration into a bucket number through its logarithm, and answers percentiles by
 * adding up bucket counts until the wanted rank is reached.
 */
#include "devtools/duration_histogram.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::DevTools {

namespace {

const double LOG_RATIO = std::log(DurationHistogram::BUCKET_RATIO);

int BucketOf(double micros) {
    if (!(micros >= DurationHistogram::LOWEST_MICROS)) return 0;  // below the lowest, and NaN
    const double steps = std::floor(std::log(micros / DurationHistogram::LOWEST_MICROS) / LOG_RATIO);
    // Exactly 0.01 gives steps = 0 and so bucket 1, as bucket 0 is kept for smaller values.
    return static_cast<int>(std::min<double>(steps + 1, DurationHistogram::BUCKET_COUNT - 1));
}

// The geometric middle of bucket i (its lower bound for bucket 0).
double MiddleOf(int i) {
    if (i == 0) return 0;
    return DurationHistogram::LOWEST_MICROS * std::exp((static_cast<double>(i) - 0.5) * LOG_RATIO);
}

}  // namespace

void DurationHistogram::Add(double micros) {
    if (count == 0 || micros < min) min = micros;
    if (count == 0 || micros > max) max = micros;
    ++count;
    std::uint32_t& bucket = buckets[static_cast<std::size_t>(BucketOf(micros))];
    // A full bucket stays at its limit; wrapping to 0 would lose its whole weight.
    if (bucket < UINT32_MAX) ++bucket;
}

double DurationHistogram::Percentile(double p) const {
    if (count == 0) return 0;
    // With 4 values, p = 0.5 gives rank 2; p = 0 is raised to rank 1.
    const auto rank =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(p * static_cast<double>(count))), 1, count);
    if (rank == count) return max;
    std::int64_t seen = 0;
    for (int i = 0; i < BUCKET_COUNT; ++i) {
        seen += buckets[static_cast<std::size_t>(i)];
        if (seen >= rank) return std::clamp(MiddleOf(i), min, max);
    }
    return max;
}

}  // namespace Vandelorp::DevTools
