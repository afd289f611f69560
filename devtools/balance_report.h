// The level-balance report a designer tunes the level table with: the bot
// plays each level several times, every attempt from a fresh player on that
// level (tutorial done), at a human pace and without continues (no video is
// ever ready, so a time-out is a loss), and the attempts of a level are
// summed up in one line.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "devtools/autoplay_bot.h"

namespace Vandelorp::DevTools {

// What the attempts of one level came to.
struct LevelBalance {
    int levelNum = 0;
    int attempts = 0;
    int wins = 0;
    std::vector<double> secondsLeftAtWins;
    int outOfMoves = 0;
    int hints = 0;
    int shuffles = 0;
    int specialPairs = 0;

    void Add(const DevTools::AutoplayAttempt& attempt);
    double GetWinRate() const;
    // The median of the countdown at the wins (0 without a win).
    double GetMedianSecondsLeft() const;
    // `level L: win_rate=… median_seconds_left=… out_of_moves=… hints=… shuffles=… special_pairs=…`,
    // the last four per attempt.
    std::string FormatLine() const;
};

class BalanceReport {
public:
    // The planned wait between the bot's taps (the pace spreads it) and how
    // often its second tap of a pair goes to a wrong tile.
    static constexpr double TAP_DELAY_SECONDS = 1.0;
    static constexpr int MISS_PERCENT = 6;
    // An attempt that runs this long (game seconds) without ending is given up.
    static constexpr double MAX_ATTEMPT_SECONDS = 3600;

    // The settings every attempt runs with: `base` (settings.json of the
    // designer's data folder, may be empty) with the rewarded videos turned off.
    static nlohmann::json AttemptSettings(const nlohmann::json& base);
    // The seed of attempt `run` of level `levelNum` under the report's seed.
    static std::uint64_t AttemptSeed(std::uint64_t seed, int levelNum, int run);

    // Plays one attempt of level `levelNum` in a fresh temporary data folder.
    // Nullopt, with the reason, when the game did not start or the bot could not finish.
    static std::optional<DevTools::AutoplayAttempt> PlayAttempt(int levelNum, std::uint64_t seed,
                                                                const nlohmann::json& settings, std::string& error);

    // The whole report for --balance: one line per level through `print`,
    // problems through `printError`. The exit status: 0, or 1 when an
    // attempt could not be played.
    static int Run(const App::CommandLine& commandLine, const std::function<void(const std::string&)>& print,
                   const std::function<void(const std::string&)>& printError);
};

}  // namespace Vandelorp::DevTools
