// The game's command-line options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
    bool isHelp = false;

    // Parses argv (without the program name). On a bad option or value returns
    // nullopt and sets `error` to a one-line explanation.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace Vandelorp::App
