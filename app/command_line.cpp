#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace Vandelorp::App {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool isAtGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            cl.links.push_back(v);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            std::int64_t frames = 0;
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
    if (isAtGiven && cl.screenshotPath.empty()) {
        error = "--at is only meaningful with --screenshot";
        return std::nullopt;
    }
    if (!cl.screenshotPath.empty()) cl.isHeadless = true;  // screenshots render off screen
    return cl;
}

std::string CommandLine::Usage() {
    return "usage: vandelorp [options]\n"
           "  --data-dir DIR           player data folder (default: the per-user data folder)\n"
           "  --seed N                 seed the game's random source\n"
           "  --headless               no window, no audio device, virtual clock (1/60 s per frame)\n"
           "  --screenshot FILE.png    render the frame at --at SECONDS (headless) to a PNG and exit\n"
           "  --at SECONDS             game time of the screenshot (default 0)\n"
           "  --window WxH             window size in pixels (default 540x960)\n"
           "  --frames N               headless: stop after N frames\n"
           "  --link URL               deliver an app link at start (e.g. the free-shuffle link)\n"
           "  --verbose                log debug messages\n"
           "  --help                   this text\n";
}

}  // namespace Vandelorp::App
