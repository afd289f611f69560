// The developer tools as the program attaches them to the game; the game's
// command line chooses which work: the autoplay bot (--autoplay N), the bot's
// sign-in (--autoplay-sign-in), and the showcase that opens --show NAME once
// the game screen is up.
#pragma once

#include <memory>
#include <optional>

#include "app/game_tools.h"
#include "devtools/autoplay_bot.h"
#include "devtools/screen_showcase.h"
#include "devtools/sign_in_bot.h"

namespace Vandelorp::DevTools {

class GameDevTools : public App::IGameTools {
public:
    // The tools attached to that game (null: none, or not these).
    static GameDevTools* Of(App::Game& game);

    void OnStart(const App::GameToolsAccess& game) override;
    void Update(const App::GameToolsAccess& game) override;
    bool IsFinished() const override;
    int GetExitCode() const override;

    // The autoplay bot, when --autoplay was given.
    AutoplayBot* GetAutoplayBot() { return autoplayBot.get(); }
    // The bot's sign-in, when --autoplay-sign-in was given.
    SignInBot* GetSignInBot() { return signInBot.get(); }
    // What --show NAME opens (each name the command line accepts has an opener here).
    ScreenShowcase& GetShowcase() { return showcase; }
    // The parts of the game the tools were handed at start (null before then):
    // what the balance report and the browser's test hook read besides the bots.
    const App::GameToolsAccess* GetGame() const { return game ? &*game : nullptr; }

private:
    void RegisterShowcase(const App::GameToolsAccess& game);

    std::optional<App::GameToolsAccess> game;
    std::unique_ptr<AutoplayBot> autoplayBot;
    std::unique_ptr<SignInBot> signInBot;
    ScreenShowcase showcase;
    double gameScreenStartTime = -1;
    bool isShowDone = false;
};

}  // namespace Vandelorp::DevTools
