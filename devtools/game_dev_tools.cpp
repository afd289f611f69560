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
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

GameDevTools* GameDevTools::Of(App::Game& game) {
    return dynamic_cast<GameDevTools*>(game.GetTools());
}

void GameDevTools::OnStart(App::Game& game) {
    const App::CommandLine& commandLine = game.GetCommandLine();
    if (commandLine.autoplayAttempts > 0) {
        autoplayBot = std::make_unique<AutoplayBot>();
        AutoplayBot::Game botGame;
        botGame.engine = &game.GetEngine();
        botGame.gameScreenManager = &game.GetGameScreenManager();
        botGame.dialogsScreenManager = &game.GetDialogsScreenManager();
        botGame.dataManager = &game.GetDataManager();
        botGame.isGameScreenStarted = [&game] { return game.IsGameScreenStarted(); };
        AutoplayBot::Options options;
        options.attempts = commandLine.autoplayAttempts;
        options.tapDelaySeconds = static_cast<float>(commandLine.autoplayDelay);
        options.isLeaningOnHints = commandLine.isAutoplayHints;
        options.seed = commandLine.seed.value_or(1);
        autoplayBot->Init(options, std::move(botGame), PrintLine);
    }
    SignInBot::Provider signInProvider = SignInBot::Provider::GOOGLE;
    if (SignInBot::ParseProvider(commandLine.autoplaySignIn, signInProvider)) {
        signInBot = std::make_unique<SignInBot>();
        SignInBot::Game signInGame;
        signInGame.engine = &game.GetEngine();
        signInGame.navScreenManager = &game.GetNavScreenManager();
        signInGame.dialogsScreenManager = &game.GetDialogsScreenManager();
        signInGame.getSignInDialog = [&game] { return game.GetUtilityDialogs().GetSignInDialog(); };
        signInGame.dataManager = &game.GetDataManager();
        signInGame.alertsManager = &game.GetAlertsManager();
        signInGame.isGameScreenStarted = [&game] { return game.IsGameScreenStarted(); };
        signInBot->Init(signInProvider, std::move(signInGame), static_cast<float>(commandLine.autoplayDelay),
                        PrintLine);
    }
    RegisterShowcase(game);
}

void GameDevTools::Update(App::Game& game) {
    // With --autoplay-sign-in the bot plays once it has signed in.
    if (signInBot && !signInBot->IsFinished())
        signInBot->Update();
    else if (autoplayBot && (!signInBot || signInBot->IsSucceeded()))
        autoplayBot->Update();
    const std::string& showName = game.GetCommandLine().showName;
    if (game.IsGameScreenStarted() && !showName.empty() && !isShowDone) {
        const double now = game.GetEngine().GetClock().GetGameTime();
        if (gameScreenStartTime < 0) gameScreenStartTime = now;
        if (now - gameScreenStartTime >= ScreenShowcase::OPEN_DELAY_SECONDS) {
            isShowDone = true;
            if (!showcase.Open(showName)) Log::Error("--show " + showName + " has no opener");
        }
    }
}

bool GameDevTools::IsFinished() const {
    if (signInBot && !signInBot->IsFinished()) return false;
    if (signInBot && (!signInBot->IsSucceeded() || !autoplayBot)) return true;
    return autoplayBot && autoplayBot->IsFinished();
}

int GameDevTools::GetExitCode() const {
    if (signInBot && !signInBot->IsSucceeded()) return 1;
    return autoplayBot && !autoplayBot->IsSucceeded() ? 1 : 0;
}

void GameDevTools::RegisterShowcase(App::Game& game) {
    using App::MainManager;
    DialogsScreen::DialogsScreenManager& dialogs = game.GetDialogsScreenManager();
    GameScreen::GameScreenManager& gameScreen = game.GetGameScreenManager();
    Data::DataManager& data = game.GetDataManager();
    MainManager& mainManager = game.GetMainManager();
    showcase.Init(gameScreen, dialogs, data);
    // The start-up shows these itself (MainManager stops there).
    for (const char* name : {MainManager::SHOW_SPLASH, MainManager::SHOW_TERMS, MainManager::SHOW_AD_CONSENT})
        showcase.Register(name, [name] { Log::Info(std::string("--show ") + name + " was shown during start-up"); });
    showcase.Register(MainManager::SHOW_LANGUAGE, [&mainManager] { mainManager.GameToLanguageSelectScreen(); });
    showcase.Register(MainManager::SHOW_SIDE_MENU, [&game] { game.GetNavScreenManager().OnMenuButtonClicked(); });
    showcase.Register("signin", [&dialogs] { dialogs.ShowSignInDialog(); });
    showcase.Register("rate", [&dialogs] { dialogs.ShowRateAppDialog(); });
    showcase.Register("critical", [&dialogs] { dialogs.ShowCriticalUpdateDialog(); });
    showcase.Register("help", [&dialogs] { dialogs.ShowHelpDialog(); });
    // The offers, the customise and wallpaper unlock dialogs and the wallpaper screen.
    // The request counters decide the layout: the 1st request of three is compact, the 3rd the larger one.
    showcase.Register("hint", [&dialogs] {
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
        dialogs.SetWPUnlockDialogIndex(data.GetBasicWallpaperUnlockedIndex());
        dialogs.ShowWPUnlockDialog();
    });
    showcase.Register("wallpapers", [&mainManager] { mainManager.GameToWPSelectScreen(); });
}

}  // namespace Vandelorp::DevTools
