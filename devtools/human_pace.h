// A player's pace for the bot: the wait before each action drawn around the
// planned one (a log-normal spread, clamped), plus the time the eye takes to
// find a pair among the tiles still on the board, with now and then a
// longer pause to think. Seeded, so a report is the same on every run.
#pragma once

#include <cstdint>
#include <random>

namespace Vandelorp::DevTools {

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
    // Looking for a pair: this many seconds per tile on the board, spent over
    // the two taps of a pair (a full 14 x 8 board: about 4.5 s a pair).
    static constexpr double SEARCH_SECONDS_PER_TILE = 0.02;

    explicit HumanPace(std::uint64_t seed) : engine(seed) {}

    // The wait actually taken for a planned wait of `plannedSeconds`, in play
    // with `tilesOnBoard` tiles left (0: not in play, no search).
    double Next(double plannedSeconds, int tilesOnBoard = 0);

private:
    // Uniform in [0, 1), the same on every platform.
    double Uniform();

    std::mt19937_64 engine;
};

}  // namespace Vandelorp::DevTools
