// vandelorp: the game, windowed or headless.
#include "app/balance_report.h"
#include "app/game.h"
#include "core/log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using Vandelorp::App::CommandLine;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<CommandLine> commandLine = CommandLine::Parse(args, error);
    if (!commandLine) {
        std::fprintf(stderr, "vandelorp: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (commandLine->isHelp) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (commandLine->IsBalance()) {
        // Every attempt starts a game of its own: only errors are worth a line.
        if (!commandLine->isVerbose) Vandelorp::Utils::Log::SetMinimumLevel(Vandelorp::Utils::Log::Level::Error);
        return Vandelorp::App::BalanceReport::Run(
            *commandLine,
            [](const std::string& line) {
                std::fputs((line + "\n").c_str(), stdout);
                std::fflush(stdout);
            },
            [](const std::string& line) { std::fprintf(stderr, "vandelorp: %s\n", line.c_str()); });
    }

    // Ctrl-C and SIGTERM end the game through its quit path, which saves.
    Vandelorp::Engine::Engine::InstallQuitSignalHandlers();
    Vandelorp::App::Game game(*commandLine);
    if (!game.Init(error)) {
        std::fprintf(stderr, "vandelorp: %s\n", error.c_str());
        return 1;
    }
    Vandelorp::Engine::Engine& engine = game.GetEngine();

    if (!commandLine->screenshotPath.empty()) {
        // Run the virtual clock up to the asked time, then draw that frame.
        engine.StartGame(game);
        while (engine.GetClock().GetGameTime() + 1e-9 < commandLine->screenshotAt && !engine.IsQuitRequested())
            engine.RunFrame(game);
        if (!engine.SaveScreenshot(commandLine->screenshotPath, error)) {
            std::fprintf(stderr, "vandelorp: the screenshot could not be written: %s\n", error.c_str());
            return 1;
        }
        // A copy that found its data folder in use drew only its alert: it did not start.
        return game.IsDataFolderInUse() ? 1 : 0;
    }
    engine.Run(game, commandLine->maxFrames);
    return game.GetExitCode();
}
