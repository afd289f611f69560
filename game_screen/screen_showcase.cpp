/*
 * Opens named states of the game screen on request. Init keeps three pointers and fills a table of
 * openers; Open finds one by name and runs it. The openers drive the same screen objects that play
 * does, first restarting on another level where the current one would not lead to the wanted
 * state. They capture this object, so it must stay alive and in place while they can be run.
 */
#include "game_screen/screen_showcase.h"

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

namespace Vandelorp::GameScreen {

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
        // The loop ends only when the fraction reaches 1, so it relies on IncrementStarCount
        // raising it.
        ProgIndicator& bar = gameScreenManager->GetProgIndicator();
        while (bar.GetStarPerc() < 1.0f) bar.IncrementStarCount();
        gameScreenManager->OnBoardComplete();
    });
    Register("continue", [this] {
        // From level 5 on a time-out offers extra time.
        if (dataManager->GetLevelNum() < 5) RestartOnLevel(5);
        RunOutOfTime();
    });
    // The counterpart of "continue", with the same threshold. On level 7 "continue" stays and
    // "lose" restarts on level 1; on level 3 "lose" stays and "continue" restarts on level 5.
    Register("lose", [this] {
        if (dataManager->GetLevelNum() >= 5) RestartOnLevel(1);
        RunOutOfTime();
    });
    Register("tooltip-moves", [this] { gameScreenManager->GetTooltips().Show(Constants::TooltipType::OUT_OF_MOVES); });
    Register("tooltip-customize", [this] { gameScreenManager->GetTooltips().Show(Constants::TooltipType::CUSTOMIZE); });
}

// Registering a name again replaces its earlier opener.
void ScreenShowcase::Register(const std::string& name, std::function<void()> open) { openers[name] = std::move(open); }

std::vector<std::string> ScreenShowcase::GetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : openers) names.push_back(entry.first);
    return names;
}

// False means the name is unknown and nothing was touched. True means the opener ran, not that a
// dialog appeared: "leveljump" shows none if OnShowOrHideUI refuses.
bool ScreenShowcase::Open(const std::string& name) {
    auto it = openers.find(name);
    if (it == openers.end()) return false;
    it->second();
    return true;
}

// The level number and both flags are set and saved before the restart, so the level starts from
// the new data.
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
    // StartLevel overwrites the extra seconds that a later continue adds, so the current value is
    // passed back in, or the level's own if there is none yet. 0.05 rounds up to a displayed 0:01.
    timer.StartLevel(0.05f, timer.GetExtraSeconds() > 0 ? timer.GetExtraSeconds()
                                                        : gameScreenManager->GetLevelParams().extraSeconds);
}

}  // namespace Vandelorp::GameScreen
