// A player's pace for the bot: the wait before each action drawn around the
// planned one (a log-normal spread, clamped), with now and then a longer
// pause to think. Seeded, so a report is the same on every run.
#pragma once

#include <cstdint>
#include <random>

namespace Vandelorp::App {

class HumanPace {
public:
    // The spread of the wait: log-normal with this sigma round the planned wait.
    static constexpr double SPREAD_SIGMA = 0.35;
    static constexpr double MIN_FACTOR = 0.4;
    static constexpr double MAX_FACTOR = 3.0;
    // How often a player stops to think, and for how long (seconds).
    static constexpr double THINK_CHANCE = 0.08;
    static constexpr double THINK_MIN_SECONDS = 0.5;
    static constexpr double THINK_MAX_SECONDS = 3.0;

    explicit HumanPace(std::uint64_t seed) : engine(seed) {}

    // The wait actually taken for a planned wait of `plannedSeconds`.
    double Next(double plannedSeconds);

private:
    // Uniform in [0, 1), the same on every platform.
    double Uniform();

    std::mt19937_64 engine;
};

}  // namespace Vandelorp::App
