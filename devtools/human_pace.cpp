#include "devtools/human_pace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vandelorp::DevTools {

double HumanPace::Uniform() {
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

double HumanPace::Next(double plannedSeconds, int tilesOnBoard) {
    if (plannedSeconds <= 0) return plannedSeconds;
    // A normal draw (Box-Muller) made log-normal: the median wait is the planned one.
    const double u1 = 1.0 - Uniform();  // (0, 1]: the logarithm stays finite
    const double u2 = Uniform();
    const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    const double factor = std::clamp(std::exp(SPREAD_SIGMA * normal), MIN_FACTOR, MAX_FACTOR);
    double seconds = (plannedSeconds + SEARCH_SECONDS_PER_TILE * std::max(tilesOnBoard, 0)) * factor;
    if (Uniform() < THINK_CHANCE) seconds += THINK_MIN_SECONDS + (THINK_MAX_SECONDS - THINK_MIN_SECONDS) * Uniform();
    return seconds;
}

}  // namespace Vandelorp::DevTools
