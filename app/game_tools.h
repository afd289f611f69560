// Developer tools the program attaches to the game (the autoplay and sign-in
// bots, the --show showcase): the game calls them at fixed points of its run
// and knows nothing else of them. Without tools the game plays as a player's.
#pragma once

#include <functional>

namespace Vandelorp::Engine {
class Engine;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::Device {
class AlertsManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
class UtilityDialogs;
}  // namespace Vandelorp::DialogsScreen
namespace Vandelorp::GameScreen {
class GameScreenManager;
}
namespace Vandelorp::NavScreen {
class IMenusHost;
class NavScreenManager;
}  // namespace Vandelorp::NavScreen

namespace Vandelorp::App {

class Game;
struct CommandLine;

// The parts of the game the tools read and drive: the bots tap through the
// engine's input and read the screens and the player data; the showcase opens
// the screens and dialogs --show names.
struct GameToolsAccess {
    Engine::Engine& engine;
    const CommandLine& commandLine;
    GameScreen::GameScreenManager& gameScreen;
    DialogsScreen::DialogsScreenManager& dialogs;
    // The sign-in dialog and the help dialog's links.
    DialogsScreen::UtilityDialogs& utilityDialogs;
    // The header and its side menu.
    NavScreen::NavScreenManager& navScreen;
    // The screen changes (the language and wallpaper screens).
    NavScreen::IMenusHost& screens;
    Data::DataManager& data;
    Device::AlertsManager& alerts;
    // The game screen is laid out and its first level was started.
    std::function<bool()> isGameScreenStarted;
};

class IGameTools {
public:
    virtual ~IGameTools() = default;
    // Game::Start, before the start-up sequence: the screens exist but are not built yet.
    virtual void OnStart(const GameToolsAccess& game) = 0;
    // Every frame, after the shell, the dialogs and the game screen have had theirs.
    virtual void Update(const GameToolsAccess& game) = 0;
    // The tools' work is done and the run may end (e.g. the bot played its attempts).
    virtual bool IsFinished() const = 0;
    // The program's exit status for the tools' part of the run: 1 when one could not go on.
    virtual int GetExitCode() const = 0;
};

}  // namespace Vandelorp::App
