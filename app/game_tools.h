// Developer tools the program attaches to the game (the autoplay and sign-in
// bots, the --show showcase): the game calls them at fixed points of its run
// and knows nothing else of them. Without tools the game plays as a player's.
#pragma once

namespace Vandelorp::App {

class Game;

class IGameTools {
public:
    virtual ~IGameTools() = default;
    // Game::Start, before the start-up sequence: the screens exist but are not built yet.
    virtual void OnStart(Game& game) = 0;
    // Every frame, after the shell, the dialogs and the game screen have had theirs.
    virtual void Update(Game& game) = 0;
    // The tools' work is done and the run may end (e.g. the bot played its attempts).
    virtual bool IsFinished() const = 0;
    // The program's exit status for the tools' part of the run: 1 when one could not go on.
    virtual int GetExitCode() const = 0;
};

}  // namespace Vandelorp::App
