/*
 * Connects the command line to the tools that drive or open parts of the game. OnStart builds the
 * bots that were asked for and registers the openers; after that, Update advances at most one bot
 * per frame and opens the named screen once its delay has passed. The sign-in bot goes first, and
 * the autoplay bot waits for it to succeed. IsFinished and GetExitCode follow the same order, so a
 * failed sign-in ends the run with status 1 even though autoplay never began.
 */
#include "devtools/game_dev_tools.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/game.h"
#include "core/log.h"

namespace Vandelorp::DevTools {

using Utils::Log;

namespace {

void PrintLine(const std::string& line) {
    // Flushed per line, because output to a pipe or file is otherwise held back in a buffer and
    // would be lost in a crash.
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

GameDevTools* GameDevTools::Of(App::Game& game) {
    return dynamic_cast<GameDevTools*>(game.GetTools());
}

void GameDevTools::OnStart(const App::GameToolsAccess& game) {
    // The parameter hides the member of the same name, hence this->. From here on GetGame returns
    // non-null.
    this->game.emplace(game);
    const App::CommandLine& commandLine = game.commandLine;
    // Built even when a sign-in was requested too; it then sits idle until Update lets it run.
    if (commandLine.autoplayAttempts > 0) {
        autoplayBot = std::make_unique<AutoplayBot>();
        AutoplayBot::Game botGame;
        botGame.engine = &game.engine;
        botGame.gameScreenManager = &game.gameScreen;
        botGame.dialogsScreenManager = &game.dialogs;
        botGame.dataManager = &game.data;
        botGame.isGameScreenStarted = game.isGameScreenStarted;
        AutoplayBot::Options options;
        options.attempts = commandLine.autoplayAttempts;
        options.tapDelaySeconds = static_cast<float>(commandLine.autoplayDelay);
        options.isLeaningOnHints = commandLine.isAutoplayHints;
        options.seed = commandLine.seed.value_or(1);
        autoplayBot->Init(options, std::move(botGame), PrintLine);
    }
    // GOOGLE is merely a starting value: the bot is created only when ParseProvider accepts the
    // text.
    SignInBot::Provider signInProvider = SignInBot::Provider::GOOGLE;
    if (SignInBot::ParseProvider(commandLine.autoplaySignIn, signInProvider)) {
        signInBot = std::make_unique<SignInBot>();
        SignInBot::Game signInGame;
        signInGame.engine = &game.engine;
        signInGame.navScreenManager = &game.navScreen;
        signInGame.dialogsScreenManager = &game.dialogs;
        // Looks the dialog up on every call instead of storing a pointer now, so the bot gets
        // whatever the game holds at that moment.
        signInGame.getSignInDialog = [&utility = game.utilityDialogs] { return utility.GetSignInDialog(); };
        signInGame.dataManager = &game.data;
        signInGame.alertsManager = &game.alerts;
        signInGame.isGameScreenStarted = game.isGameScreenStarted;
        signInBot->Init(signInProvider, std::move(signInGame), static_cast<float>(commandLine.autoplayDelay),
                        PrintLine);
    }
    RegisterShowcase(game);
}

void GameDevTools::Update(const App::GameToolsAccess& game) {
    // With --autoplay-sign-in the bot plays once it has signed in.
    if (signInBot && !signInBot->IsFinished())
        signInBot->Update();
    else if (autoplayBot && (!signInBot || signInBot->IsSucceeded()))
        autoplayBot->Update();
    const std::string& showName = game.commandLine.showName;
    if (game.isGameScreenStarted() && !showName.empty() && !isShowDone) {
        const double now = game.engine.GetClock().GetGameTime();
        // The negative start value means the screen hasn't been seen yet. The delay runs in game
        // time from the first frame it is up: seen at 12 s, the opener fires on the first frame at
        // or after 12 s plus the delay.
        if (gameScreenStartTime < 0) gameScreenStartTime = now;
        if (now - gameScreenStartTime >= ScreenShowcase::OPEN_DELAY_SECONDS) {
            // Set before opening, so a name without an opener is logged once and not on every
            // frame.
            isShowDone = true;
            if (!showcase.Open(showName)) Log::Error("--show " + showName + " has no opener");
        }
    }
}

// Without either bot this stays false, so the tools never end the run. A sign-in on its own is
// done when it finishes; with autoplay as well, a successful sign-in hands the decision over to
// the autoplay bot.
bool GameDevTools::IsFinished() const {
    if (signInBot && !signInBot->IsFinished()) return false;
    if (signInBot && (!signInBot->IsSucceeded() || !autoplayBot)) return true;
    return autoplayBot && autoplayBot->IsFinished();
}

int GameDevTools::GetExitCode() const {
    // Checked first because an autoplay bot that never ran still reports success, its initial
    // value, and would hide the failed sign-in.
    if (signInBot && !signInBot->IsSucceeded()) return 1;
    return autoplayBot && !autoplayBot->IsSucceeded() ? 1 : 0;
}

void GameDevTools::RegisterShowcase(const App::GameToolsAccess& game) {
    using App::MainManager;
    // The openers capture these references and run long after this method returns. They stay bound
    // to the game's own objects, not to the local names, so those objects must outlive the
    // showcase's use.
    DialogsScreen::DialogsScreenManager& dialogs = game.dialogs;
    GameScreen::GameScreenManager& gameScreen = game.gameScreen;
    Data::DataManager& data = game.data;
    NavScreen::IMenusHost& screens = game.screens;
    showcase.Init(gameScreen, dialogs, data);
    // The start-up shows these itself (MainManager stops there).
    for (const char* name : {MainManager::SHOW_SPLASH, MainManager::SHOW_TERMS, MainManager::SHOW_AD_CONSENT})
        showcase.Register(name, [name] { Log::Info(std::string("--show ") + name + " was shown during start-up"); });
    showcase.Register(MainManager::SHOW_LANGUAGE, [&screens] { screens.GameToLanguageSelectScreen(); });
    showcase.Register(MainManager::SHOW_SIDE_MENU, [&nav = game.navScreen] { nav.OnMenuButtonClicked(); });
    showcase.Register("signin", [&dialogs] { dialogs.ShowSignInDialog(); });
    showcase.Register("rate", [&dialogs] { dialogs.ShowRateAppDialog(); });
    showcase.Register("critical", [&dialogs] { dialogs.ShowCriticalUpdateDialog(); });
    showcase.Register("help", [&dialogs] { dialogs.ShowHelpDialog(); });
    // The offers, the customise and wallpaper unlock dialogs and the wallpaper screen.
    // The request counters decide the layout: the 1st request of three is compact, the 3rd the larger one.
    showcase.Register("hint", [&dialogs] {
        // The count is set on each opening, so the layout doesn't depend on how many hints were
        // requested before.
        dialogs.SetHintDialogShowCount(0);
        dialogs.ShowHintDialog();
    });
    showcase.Register("hintmulti", [&dialogs] {
        dialogs.SetHintDialogShowCount(2);
        dialogs.ShowHintDialog();
    });
    showcase.Register("shuffle", [&dialogs] {
        dialogs.SetShuffleDialogShowCount(0);
        dialogs.ShowShuffleDialog();
    });
    showcase.Register("shufflemulti", [&dialogs] {
        dialogs.SetShuffleDialogShowCount(2);
        dialogs.ShowShuffleDialog();
    });
    showcase.Register("pack", [&dialogs] { dialogs.ShowPackDialog(Utils::Constants::PackDialogType::EXCLUSIVE_AD); });
    showcase.Register("toast", [&dialogs] { dialogs.ShowShuffleToast(); });
    showcase.Register("customize", [&dialogs, &gameScreen] {
        // As the button bar's customise button opens it: the board and bar hide first.
        if (gameScreen.OnShowOrHideUI(true)) dialogs.ShowCustomizeDialog();
    });
    showcase.Register("wpunlock", [&dialogs, &data] {
        // Read when the dialog opens, not at registration, so it follows what has been unlocked by
        // then.
        dialogs.SetWPUnlockDialogIndex(data.GetBasicWallpaperUnlockedIndex());
        dialogs.ShowWPUnlockDialog();
    });
    showcase.Register("wallpapers", [&screens] { screens.GameToWPSelectScreen(); });
}

}  // namespace Vandelorp::DevTools
