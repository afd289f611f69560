#include "devtools/screen_showcase.h"

#include "board/board.h"
#include "core/constants.h"
#include "data/data_manager.h"
#include "dialogs/dialogs_screen_manager.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/prog_indicator.h"
#include "game_screen/time_indicator.h"
#include "game_screen/tooltips.h"
#include "rooms/tutorial_room.h"

namespace Vandelorp::DevTools {

using GameScreen::Dash;
using GameScreen::GameScreenManager;
using GameScreen::ProgIndicator;
using GameScreen::TimeIndicator;

using Utils::Constants;

void ScreenShowcase::Init(GameScreenManager& gsm, DialogsScreen::DialogsScreenManager& host, Data::DataManager& data) {
    gameScreenManager = &gsm;
    dialogsScreenManager = &host;
    dataManager = &data;
    Register("pause", [this] {
        Dash& dash = gameScreenManager->GetDash();
        dash.OnButtonClicked(&dash.GetButton(Constants::DashButtonType::PAUSE));
    });
    Register("leveljump", [this] {
        // The developer dialog is opened like the pause dialog: board and bar hidden first.
        if (gameScreenManager->OnShowOrHideUI(true)) dialogsScreenManager->ShowPausedTempDialog();
    });
    Register("win", [this] {
        // Level 1 won with every star collected, so both rewards fly.
        if (dataManager->GetLevelNum() != 1) RestartOnLevel(1);
        ProgIndicator& bar = gameScreenManager->GetProgIndicator();
        while (bar.GetStarPerc() < 1.0f) bar.IncrementStarCount();
        gameScreenManager->OnBoardComplete();
    });
    Register("continue", [this] {
        // From level 5 on a time-out offers extra time.
        if (dataManager->GetLevelNum() < 5) RestartOnLevel(5);
        RunOutOfTime();
    });
    Register("lose", [this] {
        if (dataManager->GetLevelNum() >= 5) RestartOnLevel(1);
        RunOutOfTime();
    });
    Register("tooltip-moves", [this] { gameScreenManager->GetTooltips().Show(Constants::TooltipType::OUT_OF_MOVES); });
    Register("tooltip-customize", [this] { gameScreenManager->GetTooltips().Show(Constants::TooltipType::CUSTOMIZE); });
    // The bonus rooms and their doors, opened as the board opens them.
    Register("chest", [this] { gameScreenManager->ShowChestRoom(); });
    Register("freegift", [this] { gameScreenManager->ShowFreeGiftRoom(); });
    Register("surprise", [this] { gameScreenManager->OnHideSurpriseUnlockDialog(true); });
    Register("surpriseunlock", [this] { dialogsScreenManager->ShowSurpriseUnlockDialog(); });
    Register("daily", [this] { dialogsScreenManager->ShowDailyRewardDialog(); });
    Register("tutorial", [this] {
        if (gameScreenManager->GetScreenState() != Constants::ScreenState::GAME_TUTORIAL_ROOM)
            gameScreenManager->ShowTutorialRoom();
    });
}

void ScreenShowcase::Register(const std::string& name, std::function<void()> open) {
    openers[name] = std::move(open);
}

std::vector<std::string> ScreenShowcase::GetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : openers) names.push_back(entry.first);
    return names;
}

bool ScreenShowcase::Open(const std::string& name) {
    auto it = openers.find(name);
    if (it == openers.end()) return false;
    // A new player's tutorial is left first (it counts as done), so that
    // what was asked for opens over the level.
    if (name != "tutorial" && gameScreenManager->GetScreenState() == Constants::ScreenState::GAME_TUTORIAL_ROOM)
        gameScreenManager->HideTutorialRoom();
    it->second();
    return true;
}

void ScreenShowcase::RestartOnLevel(int levelNum) {
    dataManager->SetLevelNum(levelNum);
    dataManager->SetProgRewardShowLevel(true);
    dataManager->SetSpecialTilesShowLevels(true);
    dataManager->SaveLocalData();
    gameScreenManager->ClearAndStartLevel();
}

void ScreenShowcase::RunOutOfTime() {
    // The countdown ends on the next frames, and the time-out follows as in play.
    TimeIndicator& timer = gameScreenManager->GetTimeIndicator();
    timer.StartLevel(0.05f, timer.GetExtraSeconds() > 0 ? timer.GetExtraSeconds()
                                                        : gameScreenManager->GetLevelParams().extraSeconds);
}

}  // namespace Vandelorp::DevTools
