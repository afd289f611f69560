// A record of durations (microseconds) of a fixed size, for the percentiles
// of the frame update over runs of millions of frames: counts in
// logarithmic buckets a fraction of a percent wide, with the exact smallest
// and largest value beside them. A percentile is the middle of the bucket
// its rank falls in (within BUCKET_RATIO of the exact value), never outside
// the smallest and largest recorded; the 100th is the exact largest.
#pragma once

#include <array>
#include <cstdint>

namespace Vandelorp::DevTools {

class DurationHistogram {
public:
    // Bucket i holds values in [LOWEST * RATIO^(i-1), LOWEST * RATIO^i);
    // bucket 0 everything below LOWEST, the last everything from HIGHEST on.
    static constexpr double LOWEST_MICROS = 0.01;
    static constexpr double HIGHEST_MICROS = 1e8;  // 100 s
    static constexpr double BUCKET_RATIO = 1.005;
    static constexpr int BUCKET_COUNT = 4620;  // covers LOWEST..HIGHEST at that ratio

    void Add(double micros);
    std::int64_t GetCount() const { return count; }
    double GetMax() const { return count ? max : 0; }
    double GetMin() const { return count ? min : 0; }
    // The value at rank ceil(p * count) (counted from 1) in sorted order, as
    // a sort of every value would give it, to the bucket's width; 0 when empty.
    double Percentile(double p) const;

private:
    std::array<std::uint32_t, BUCKET_COUNT> buckets{};
    std::int64_t count = 0;
    double min = 0;
    double max = 0;
};

}  // namespace Vandelorp::DevTools
