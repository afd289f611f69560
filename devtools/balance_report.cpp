/*
 * Plays the requested levels with the autoplay bot and condenses the attempts into a line of
 * averages per level. Run prepares one set of settings, then has PlayAttempt build a complete
 * headless game for each level and run, with its own data folder and a seed derived from the
 * report's. The bot hands its outcome back through a callback; LevelBalance adds it up, and the
 * line is printed after the level's last run. Attempts share no game state, so one that fails
 * costs the level a sample and sets the exit status without stopping the rest.
 */
#include "devtools/balance_report.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/game.h"
#include "app/settings_file.h"
#include "board/board.h"
#include "board/board_helper.h"
#include "data/local_data.h"
#include "devtools/game_dev_tools.h"
#include "devtools/human_pace.h"

namespace Vandelorp::DevTools {

using App::CommandLine;
using App::ReadSettingsObject;
using App::SETTINGS_FILE_NAME;

namespace {

// The buffer bounds the text: anything past 63 characters is cut off rather than written beyond
// it. Fixed(0.666, 2) gives "0.67".
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// A level whose attempts all failed has a count of 0 here, so the guard makes its averages 0
// instead of dividing by zero.
double PerAttempt(int count, int attempts) {
    return attempts > 0 ? static_cast<double>(count) / attempts : 0;
}

// A fresh folder for one attempt, removed when the attempt ends.
class AttemptFolder {
public:
    // The process id separates reports running side by side, the counter separates attempts within
    // one. An earlier process may have had the same id and left its folder behind, hence the
    // removal first; otherwise its saved state could leak into this attempt. The second call
    // resets ec, so isMade tells of the creation alone.
    AttemptFolder() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("vandelorp-balance-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path / "sdata", ec);
        isMade = !ec;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // folder then stays behind.
    ~AttemptFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    AttemptFolder(const AttemptFolder&) = delete;
    AttemptFolder& operator=(const AttemptFolder&) = delete;

    bool isMade = false;
    std::filesystem::path path;
};

// The SplitMix64 step. Each operation in it can be undone, so different inputs give different
// outputs, and neighbouring inputs end up far apart.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

// --- LevelBalance ---------------------------------------------------------------

void LevelBalance::Add(const DevTools::AutoplayAttempt& attempt) {
    // Counts wins and losses alike, as this is the divisor of the per-attempt averages. The
    // seconds left are kept for wins alone, so losses don't pull the median down.
    ++attempts;
    if (attempt.isWon) {
        ++wins;
        secondsLeftAtWins.push_back(attempt.secondsLeft);
    }
    outOfMoves += attempt.outOfMoves;
    hints += attempt.hints;
    shuffles += attempt.shuffles;
    specialPairs += attempt.specialPairs;
}

double LevelBalance::GetWinRate() const {
    return PerAttempt(wins, attempts);
}

double LevelBalance::GetMedianSecondsLeft() const {
    if (secondsLeftAtWins.empty()) return 0;
    // Sorts a copy, leaving the recorded order alone. Wins with 10, 20, 40 and 90 seconds left
    // give mid = 2 and a median of (20 + 40) / 2 = 30; with three wins mid = 1 is the middle one.
    std::vector<double> sorted = secondsLeftAtWins;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

std::string LevelBalance::FormatLine() const {
    return "level " + std::to_string(levelNum) + ": win_rate=" + Fixed(GetWinRate(), 2) +
           " median_seconds_left=" + Fixed(GetMedianSecondsLeft(), 1) +
           " out_of_moves=" + Fixed(PerAttempt(outOfMoves, attempts), 2) +
           " hints=" + Fixed(PerAttempt(hints, attempts), 2) + " shuffles=" + Fixed(PerAttempt(shuffles, attempts), 2) +
           " special_pairs=" + Fixed(PerAttempt(specialPairs, attempts), 2);
}

// --- BalanceReport --------------------------------------------------------------

nlohmann::json BalanceReport::AttemptSettings(const nlohmann::json& base) {
    // A base that isn't an object is replaced, since looking up a key by name in an array or a
    // number would throw. A missing "ads" is created as null by the lookup below and then becomes
    // an object as well; other settings pass through unchanged.
    nlohmann::json settings = base.is_object() ? base : nlohmann::json::object();
    // No video ever loads: no continue, no free hint or shuffle, no ad in between.
    if (!settings["ads"].is_object()) settings["ads"] = nlohmann::json::object();
    settings["ads"]["fillRate"] = 0.0;
    return settings;
}

std::uint64_t BalanceReport::AttemptSeed(std::uint64_t seed, int levelNum, int run) {
    // The level sits above bit 20 and the run below it, so pairs don't collide while runs stay
    // under 1048576: level 3, run 2 gives 3145728 ^ 2 = 3145730. Mixing the seed first keeps
    // nearby report seeds from merely swapping attempts among each other.
    return Mix(Mix(seed) ^ (static_cast<std::uint64_t>(levelNum) << 20) ^ static_cast<std::uint64_t>(run));
}

std::optional<DevTools::AutoplayAttempt> BalanceReport::PlayAttempt(int levelNum, std::uint64_t seed,
                                                                    const nlohmann::json& settings,
                                                                    std::string& error) {
    // Declared before the game so that it is destroyed after it: the folder must exist for as long
    // as the game may read or write there.
    AttemptFolder folder;
    if (!folder.isMade) {
        error = "no temporary folder for an attempt at " + folder.path.string();
        return std::nullopt;
    }
    // A player who finished the tutorial and stands on the level.
    Data::LocalData player;
    // The saved index counts from 0: level 12 is stored as 11.
    player.levelIndex = levelNum - 1;
    player.isTutorialDone = true;
    // Both streams are temporaries, closed at the end of their statement, so the files are
    // complete on disk before the game's Init.
    std::ofstream(folder.path / "sdata" / "state.json") << player.ToJsonText();
    std::ofstream(folder.path / "settings.json") << settings.dump(2);

    App::CommandLine cl;
    cl.isHeadless = true;
    cl.dataDir = folder.path.string();
    cl.seed = seed;
    cl.autoplayAttempts = 1;
    cl.autoplayDelay = TAP_DELAY_SECONDS;
    auto game = std::make_unique<App::Game>(cl);
    game->AttachTools(std::make_unique<GameDevTools>());
    if (!game->Init(error)) return std::nullopt;
    Engine::Engine& engine = game->GetEngine();
    engine.StartGame(*game);

    // The bot exists once GameDevTools::OnStart has seen autoplayAttempts above 0. Its pace,
    // misses and listener are set here, ahead of the first frame run below.
    AutoplayBot* bot = GameDevTools::Of(*game)->GetAutoplayBot();
    if (!bot) {
        error = "the bot did not start";
        return std::nullopt;
    }
    std::optional<DevTools::AutoplayAttempt> result;
    // The altered seed gives the pace a different starting value from the game's, yet one fixed by
    // it, so an attempt repeats with the same waits. The lambda shares ownership, keeping the pace
    // alive as long as the bot's options hold it.
    auto pace = std::make_shared<HumanPace>(seed ^ 0x9ACEULL);
    DevTools::AutoplayBot::Options& options = bot->GetOptions();
    const App::GameToolsAccess& parts = *GameDevTools::Of(*game)->GetGame();
    GameScreen::GameScreenManager& gsm = parts.gameScreen;
    options.pace = [pace, &gsm](double planned) {
        // In play the eye searches the tiles left; in a dialog it only reads.
        const bool isInPlay = gsm.IsPlayable() && !gsm.IsDialogShowing();
        // Zero tiles removes the search time from HumanPace::Next, leaving the planned wait with
        // its spread and the occasional pause.
        const int tiles = isInPlay ? Board::BoardHelper::GetRemainingTilesCount(gsm.GetBoard().GetTileMap()) : 0;
        return pace->Next(planned, tiles);
    };
    options.missPercent = MISS_PERCENT;
    options.onAttemptEnd = [&result](const DevTools::AutoplayAttempt& attempt) { result = attempt; };
    bot->SetOutput({});  // the report prints its own lines

    // A backstop in game time, not wall time. It is twice the bot's own STUCK_SECONDS (3600
    // against 1800), so a stuck attempt normally ends with the bot giving up.
    const auto maxFrames = static_cast<std::int64_t>(MAX_ATTEMPT_SECONDS / Engine::Clock::HEADLESS_FRAME_DELTA);
    bool isLevelDrawn = false;
    for (std::int64_t frame = 0; frame < maxFrames && !game->IsFinished() && !engine.IsQuitRequested(); ++frame) {
        // The frame runs before the check so that finished initialisation is noticed at once,
        // ahead of the next frame, which may deal the level. Had the deal already happened, the
        // draws below would come too late for it, and the attempt is rejected.
        engine.RunFrame(*game);
        Data::DataManager& data = parts.data;
        if (!isLevelDrawn && data.GetIsInitDone()) {
            // The saved record is read and the level not dealt yet: the special
            // tiles and progress rewards are drawn for it as for a player who
            // arrives there (the draws a restored record gets).
            isLevelDrawn = true;
            if (game->IsGameScreenStarted()) {
                error = "level " + std::to_string(levelNum) + " was dealt before its special tiles were drawn";
                return std::nullopt;
            }
            data.SetProgRewardShowLevel(true);
            data.SetSpecialTilesShowLevels(true);
        }
    }
    // The result is missing when the frame limit or a quit ended the loop first. The seed in the
    // message is the attempt's own, already mixed, not the one from the command line.
    if (!result || !bot->IsSucceeded()) {
        error = "level " + std::to_string(levelNum) + ": the bot could not finish the attempt (seed " +
                std::to_string(seed) + ")";
        return std::nullopt;
    }
    // Numbers from another level would quietly distort this level's averages, so such an attempt
    // counts as failed.
    if (result->levelNum != levelNum) {
        error = "level " + std::to_string(levelNum) + ": the attempt was played on level " +
                std::to_string(result->levelNum);
        return std::nullopt;
    }
    return result;
}

int BalanceReport::Run(const CommandLine& cl, const std::function<void(const std::string&)>& print,
                       const std::function<void(const std::string&)>& printError) {
    nlohmann::json base = nlohmann::json::object();
    if (!cl.dataDir.empty()) {
        const std::filesystem::path file = std::filesystem::path(cl.dataDir) / SETTINGS_FILE_NAME;
        std::string problem;
        std::optional<nlohmann::json> read = ReadSettingsObject(file.string(), problem);
        if (!read) {
            printError(problem);
            return 1;
        }
        base = std::move(*read);
    }
    const nlohmann::json settings = AttemptSettings(base);
    // The default seed is fixed, so two reports without a seed play the same attempts.
    const std::uint64_t seed = cl.seed.value_or(1);
    int status = 0;
    for (int level = cl.balanceFirst; level <= cl.balanceLast; ++level) {
        LevelBalance balance;
        balance.levelNum = level;
        for (int run = 0; run < cl.balanceRuns; ++run) {
            std::string error;
            const std::optional<DevTools::AutoplayAttempt> attempt =
                PlayAttempt(level, AttemptSeed(seed, level, run), settings, error);
            // A failed attempt is left out of the averages: with 10 runs and 2 failures they
            // divide by 8. The line is still printed, and status stays 1 whatever succeeds later.
            if (!attempt) {
                printError(error);
                status = 1;
                continue;
            }
            balance.Add(*attempt);
        }
        print(balance.FormatLine());
    }
    return status;
}

}  // namespace Vandelorp::DevTools
