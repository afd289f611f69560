// The game's command-line options.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::App {

struct CommandLine {
    std::string dataDir;  // empty: the platform's per-user folder
    std::optional<std::uint64_t> seed;
    bool isHeadless = false;
    std::string screenshotPath;
    double screenshotAt = 0;
    int windowWidth = 540;
    int windowHeight = 960;
    std::int64_t maxFrames = -1;  // headless: stop after this many frames (-1: no limit)
    bool isVerbose = false;
    std::vector<std::string> links;  // delivered at start, as a platform delivers an app link
    int autoplayAttempts = 0;        // --autoplay N: the bot plays N level attempts, then the game exits (0: off)
    double autoplayDelay = 0.4;      // --autoplay-delay SECONDS: game seconds between the bot's taps
    // --autoplay-sign-in g|fb: before it plays, the bot signs in with that
    // provider through the side menu and the sign-in dialog (--autoplay 0:
    // it only signs in, and the game exits once the screens are rebuilt).
    std::string autoplaySignIn;
    bool isAutoplayGiven = false;  // --autoplay was given (0 attempts is a sign-in only)
    bool isAutoplayHints = false;  // --autoplay-hints: the bot asks for a hint before every match
    std::string showName;          // --show NAME: the screen or dialog opened once the game screen is up
    // --balance FIRST-LAST --runs N: the bot plays each of those levels N
    // times from a fresh player at a human pace and one line per level is
    // printed (0: off).
    int balanceFirst = 0;
    int balanceLast = 0;
    int balanceRuns = DEFAULT_BALANCE_RUNS;
    static constexpr int DEFAULT_BALANCE_RUNS = 20;
    static constexpr int MAX_BALANCE_LEVEL = 100000;
    static constexpr int MAX_BALANCE_RUNS = 10000;
    bool IsBalance() const { return balanceFirst > 0; }
    bool isHelp = false;

    // The screens and dialogs --show can open, with what each shows.
    struct ShowTarget {
        std::string_view name;
        std::string_view description;
    };
    static constexpr std::array<ShowTarget, 31> SHOW_TARGETS{{
        {"pause", "the pause dialog over a level in play"},
        {"leveljump", "the level-jump (developer) dialog"},
        {"win", "the level win dialog after level 1 won with both rewards reached"},
        {"continue", "the times-up continue dialog (level 5 timed out)"},
        {"lose", "the level lose dialog (level 1 timed out)"},
        {"tooltip-moves", "the out-of-moves tip pointing at the shuffle button"},
        {"tooltip-customize", "the customize tip pointing at the customize button"},
        {"signin", "the sign-in dialog (its invitation; needs a cloud-save service)"},
        {"rate", "the rate dialog"},
        {"critical", "the critical update dialog"},
        {"help", "the help dialog"},
        {"splash", "the splash (start-up stays there)"},
        {"terms", "the terms and conditions page of the consent regions"},
        {"adconsent", "the ad consent page of the consent regions"},
        {"language", "the language screen"},
        {"sidemenu", "the side menu over the game screen"},
        {"hint", "the free-hint offer (compact layout)"},
        {"hintmulti", "the free-hint offer in its larger layout (every third request)"},
        {"shuffle", "the free-shuffle offer (compact layout)"},
        {"shufflemulti", "the free-shuffle offer in its larger layout (every third request)"},
        {"pack", "the exclusive-ad wallpaper offer (counts as one of its shows)"},
        {"toast", "the shuffle toast with the remote message"},
        {"customize", "the customise dialog, opened from the button bar"},
        {"wpunlock", "the wallpaper unlock dialog for the newest basic wallpaper"},
        {"wallpapers", "the wallpaper select screen"},
        {"chest", "the chest room, as three keys open it"},
        {"freegift", "the free gift room"},
        {"surprise", "the surprise room (its video watched)"},
        {"surpriseunlock", "the surprise unlock dialog"},
        {"tutorial", "the tutorial room at its first step"},
        {"daily", "the daily reward dialog (uses up the day's offer)"},
    }};
    static bool IsShowTarget(std::string_view name);

    // Parses argv (without the program name). On a bad option or value returns
    // nullopt and sets `error` to a one-line explanation.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace Vandelorp::App
