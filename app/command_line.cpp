/*
 * Turns the argument list into a CommandLine and builds the help text. Parse works in two passes:
 * a loop reads each option and checks its value alone, then a chain of checks after the loop
 * rejects combinations that make no sense. Keeping the combinations for the end makes the order of
 * options on the command line irrelevant to them. Parse and Usage both take the names for --show
 * from SHOW_TARGETS, so a new entry there is accepted and listed without a change here.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Vandelorp::App {

namespace {
// Succeeds only if the whole text is one number that fits T. std::from_chars skips no leading
// spaces and takes no plus sign, and it stops at the first character that does not belong, so
// "12x" leaves ptr short of the end and fails. An unsigned T also refuses a minus sign.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

// The first problem found ends parsing with nullopt and a message in error; on success error is
// left untouched. When a single-valued option is repeated, the last one wins.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    // These flags record that an option was typed, which the stored values cannot show: "--at 0"
    // leaves screenshotAt equal to its default, yet it still needs --screenshot.
    bool isAtGiven = false;
    bool isAutoplayDelayGiven = false;
    bool isRunsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the option's value, so the loop does not read that value as an option. The
        // next argument is taken whatever it looks like: "--seed --headless" passes "--headless"
        // to the seed check, which refuses it. The reference a still names the option itself after
        // i has moved, so messages built from it stay right.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad option still gives an error rather than
            // the help.
            cl.isHelp = true;
        } else if (a == "--headless") {
            cl.isHeadless = true;
        } else if (a == "--verbose") {
            cl.isVerbose = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            cl.dataDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t seed = 0;
            // Parsed as unsigned, so "-1" is refused instead of wrapping round to a huge seed.
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a non-negative integer, not '" + v + "'";
                return std::nullopt;
            }
            cl.seed = seed;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            cl.screenshotPath = v;
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double at = std::strtod(v.c_str(), &end);
            // The end check refuses trailing text such as "5s". An empty value needs its own test,
            // because there strtod stops at the start, which is also the end. The isfinite test
            // catches "nan", which would pass both range comparisons since they are false for it.
            if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(at) || at < 0 || at > 86400) {
                error = "--at needs a number of seconds between 0 and 86400, not '" + v + "'";
                return std::nullopt;
            }
            cl.screenshotAt = at;
            isAtGiven = true;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing x must come first, since the substr calls rely on its
            // position. "540x960" splits at 3 into 540 and 960; in "540x960x2" the second part is
            // "960x2", which ParseNumber refuses.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 90 || h < 160 || w > 8192 || h > 8192) {
                error = "--window needs WIDTHxHEIGHT between 90x160 and 8192x8192, not '" + v + "'";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--link") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--link needs an address";
                return std::nullopt;
            }
            // Unlike the other options this one adds up: each --link is kept, in the order given.
            cl.links.push_back(v);
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            int attempts = 0;
            // Zero passes here because it is valid with --autoplay-sign-in, which may come later
            // in the list. The check after the loop decides.
            if (!ParseNumber(v, attempts) || attempts < 0 || attempts > 1'000'000) {
                error = "--autoplay needs a number of level attempts from 1 to 1000000, not '" + v + "'";
                return std::nullopt;
            }
            cl.autoplayAttempts = attempts;
            cl.isAutoplayGiven = true;
        } else if (a == "--autoplay-sign-in") {
            if (!value(v)) return std::nullopt;
            if (v != "g" && v != "fb") {
                error = "--autoplay-sign-in needs a provider, g (Google) or fb (Facebook), not '" + v + "'";
                return std::nullopt;
            }
            cl.autoplaySignIn = v;
        } else if (a == "--autoplay-delay") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const double delay = std::strtod(v.c_str(), &end);
            if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(delay) || delay < 0 || delay > 10) {
                error = "--autoplay-delay needs a number of seconds between 0 and 10, not '" + v + "'";
                return std::nullopt;
            }
            cl.autoplayDelay = delay;
            isAutoplayDelayGiven = true;
        } else if (a == "--autoplay-hints") {
            cl.isAutoplayHints = true;
        } else if (a == "--show") {
            if (!value(v)) return std::nullopt;
            if (!IsShowTarget(v)) {
                error = "--show does not know '" + v + "' (known:";
                for (const ShowTarget& t : SHOW_TARGETS) error += " " + std::string(t.name);
                error += ")";
                return std::nullopt;
            }
            cl.showName = v;
        } else if (a == "--balance") {
            if (!value(v)) return std::nullopt;
            const auto dash = v.find('-');
            int first = 0, last = 0;
            // "5-12" splits at the first dash into 5 and 12. "-5" has its dash at 0, so the first
            // part is empty and fails; "5--3" gives a last level of -3, which is below the first.
            if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), first) ||
                !ParseNumber(v.substr(dash + 1), last) || first < 1 || last < first || last > MAX_BALANCE_LEVEL) {
                error = "--balance needs levels FIRST-LAST with 1 <= FIRST <= LAST <= " +
                        std::to_string(MAX_BALANCE_LEVEL) + ", not '" + v + "'";
                return std::nullopt;
            }
            cl.balanceFirst = first;
            cl.balanceLast = last;
        } else if (a == "--runs") {
            if (!value(v)) return std::nullopt;
            int runs = 0;
            if (!ParseNumber(v, runs) || runs < 1 || runs > MAX_BALANCE_RUNS) {
                error = "--runs needs a number of attempts per level from 1 to " + std::to_string(MAX_BALANCE_RUNS) +
                        ", not '" + v + "'";
                return std::nullopt;
            }
            cl.balanceRuns = runs;
            isRunsGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            std::int64_t frames = 0;
            // Zero is accepted and differs from leaving the option out, which keeps -1 for no
            // limit.
            if (!ParseNumber(v, frames) || frames < 0) {
                error = "--frames needs a non-negative integer, not '" + v + "'";
                return std::nullopt;
            }
            cl.maxFrames = frames;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // From here on the checks compare options with each other, so they need the whole list to have
    // been read.
    if (cl.isAutoplayGiven && cl.autoplayAttempts == 0 && cl.autoplaySignIn.empty()) {
        error = "--autoplay needs a number of level attempts from 1 to 1000000 (0 only with --autoplay-sign-in)";
        return std::nullopt;
    }
    // Tests the flag and not the count, because "--autoplay 0" is a proper partner for the
    // sign-in.
    if (!cl.autoplaySignIn.empty() && !cl.isAutoplayGiven) {
        error = "--autoplay-sign-in is only meaningful with --autoplay (0: sign in only)";
        return std::nullopt;
    }
    if (!cl.autoplaySignIn.empty() && (!cl.showName.empty() || !cl.screenshotPath.empty())) {
        error = "--autoplay-sign-in cannot be combined with --show or --screenshot";
        return std::nullopt;
    }
    if (isAtGiven && cl.screenshotPath.empty()) {
        error = "--at is only meaningful with --screenshot";
        return std::nullopt;
    }
    // Tests the count, so a run that only signs in, with "--autoplay 0", cannot take a delay: it
    // makes no attempts to space out. The hints check below follows the same rule.
    if (isAutoplayDelayGiven && cl.autoplayAttempts == 0) {
        error = "--autoplay-delay is only meaningful with --autoplay";
        return std::nullopt;
    }
    if (cl.isAutoplayHints && cl.autoplayAttempts == 0) {
        error = "--autoplay-hints is only meaningful with --autoplay";
        return std::nullopt;
    }
    if (cl.autoplayAttempts > 0 && !cl.showName.empty()) {
        error = "--autoplay and --show cannot be combined (the bot would answer the shown dialog)";
        return std::nullopt;
    }
    if (cl.autoplayAttempts > 0 && !cl.screenshotPath.empty()) {
        error = "--autoplay and --screenshot cannot be combined";
        return std::nullopt;
    }
    // balanceRuns holds 20 even when nothing was typed, so only the flag can tell that --runs was
    // given.
    if (isRunsGiven && !cl.IsBalance()) {
        error = "--runs is only meaningful with --balance";
        return std::nullopt;
    }
    // Comparing maxFrames with 0 also catches "--frames 0", since only the default is negative.
    // --seed, --data-dir and --window remain allowed beside --balance.
    if (cl.IsBalance() && (cl.isAutoplayGiven || !cl.showName.empty() || !cl.screenshotPath.empty() ||
                           !cl.links.empty() || cl.maxFrames >= 0)) {
        error =
            "--balance plays its own attempts: it cannot be combined with --autoplay, --show, --screenshot, "
            "--link or --frames";
        return std::nullopt;
    }
    // Set after the checks, so both modes run headless whether or not --headless was typed.
    if (!cl.screenshotPath.empty() || cl.IsBalance())
        cl.isHeadless = true;  // off screen, on the virtual clock  // screenshots render off screen
    return cl;
}

// The match is exact, including case: "pause" is known and "Pause" is not.
bool CommandLine::IsShowTarget(std::string_view name) {
    for (const ShowTarget& t : SHOW_TARGETS)
        if (t.name == name) return true;
    return false;
}

std::string CommandLine::Usage() {
    std::string usage =
        "usage: vandelorp [options]\n"
        "  --data-dir DIR           player data folder (default: the per-user data folder)\n"
        "  --seed N                 seed the game's random source\n"
        "  --headless               no window, no audio device, virtual clock (1/60 s per frame)\n"
        "  --screenshot FILE.png    render the frame at --at SECONDS (headless) to a PNG and exit\n"
        "  --at SECONDS             game time of the screenshot (default 0)\n"
        "  --window WxH             window size in pixels (default 540x960)\n"
        "  --frames N               headless: stop after N frames\n"
        "  --link URL               deliver an app link at start (e.g. the free-shuffle link)\n"
        "  --autoplay N             a bot plays N level attempts through the touch path, prints one line per\n"
        "                           attempt and a summary, then exits (headless: as fast as the CPU allows)\n"
        "  --autoplay-delay SECONDS game seconds between the bot's taps (default 0.4)\n"
        "  --autoplay-sign-in g|fb  the bot first signs in (Google or Facebook) through the side menu and the\n"
        "                           sign-in dialog, then plays; --autoplay 0 only signs in and exits\n"
        "  --autoplay-hints         the bot asks for a hint before every match (a free-hint video when out)\n"
        "  --balance FIRST-LAST     headless: the bot plays each of those levels --runs times from a fresh\n"
        "                           player at a human pace (no continues) and prints one line per level:\n"
        "                           win rate, median seconds left at a win, out-of-moves events, hints,\n"
        "                           shuffles and special pairs per attempt (settings.json of --data-dir,\n"
        "                           if given, is used by every attempt; --seed makes it reproducible)\n"
        "  --runs N                 attempts per level for --balance (default 20)\n"
        "  --show NAME              open a screen or dialog once the game screen is up:\n";
    for (const ShowTarget& t : SHOW_TARGETS) {
        std::string line = "                             " + std::string(t.name);
        // Pads with spaces so that the descriptions start in one column. A line of 34 characters
        // grows to 48, while one of 50 grows to 51, so even a long name keeps one space before its
        // description. The template argument is spelled out because std::max needs both operands
        // to have the same type.
        line.resize(std::max<std::size_t>(line.size() + 1, 48), ' ');
        usage += line + std::string(t.description) + "\n";
    }
    usage +=
        ""
        "  --verbose                log debug messages\n"
        "  --help                   this text\n";
    return usage;
}

}  // namespace Vandelorp::App
