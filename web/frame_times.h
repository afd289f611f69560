// The time each of the page's recent frames took to run (the game's work and
// its drawing calls), for the figures the browser test reports.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Vandelorp::Web {

class FrameTimes {
public:
    static constexpr std::size_t KEPT = 600;  // ten seconds at 60 frames per second

    void Add(double milliseconds) {
        if (times.size() < KEPT) {
            times.push_back(milliseconds);
        } else {
            times[next] = milliseconds;
        }
        next = (next + 1) % KEPT;
        ++count;
    }
    std::size_t GetCount() const { return count; }
    // The share `fraction` (0 to 1) of the kept frames took at most this long.
    double Percentile(double fraction) const {
        if (times.empty()) return 0;
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }

private:
    std::vector<double> times;
    std::size_t next = 0;
    std::size_t count = 0;
};

}  // namespace Vandelorp::Web
