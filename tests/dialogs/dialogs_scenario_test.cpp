// The dialog host inside the whole headless game: its buttons get the
// frame's touches through the game's own input path, and the game screen
// stands still while a dialog is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/lwd_prog_indicator_reward.h"
#include "dialogs/paused_dialog.h"
#include "engine/screenshot.h"
#include "harness/scenario.h"

namespace Vandelorp::Testing {
namespace {

TEST(DialogsScenarioTest, PauseDialogAnswersTapsInTheRunningGame) {
    Scenario s;
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 20));
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    host.ShowPausedDialog();
    s.Advance(0.5);
    ASSERT_TRUE(host.GetPausedDialog()->isShowing);
    ASSERT_TRUE(s.TapNode("ResumeButton"));
    s.Advance(0.5);
    EXPECT_FALSE(host.isShowing);
    const auto clips = s.GetPlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "click"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "uiHide"), clips.end());
    EXPECT_GE(s.GetVibrationCount(), 1);
}

TEST(DialogsScenarioTest, WinDialogOverTheGameScreen) {
    Scenario s;
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 20));
    s.Advance(1.0);
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    host.ShowLevelWinDialog(1, 0.6f, {{1, 0.5f}, {2, 1.0f}});
    s.Advance(0.62);
    const char* dir = std::getenv("VANDELORP_DIALOG_SHOTS");
    const std::string path = std::string(dir && *dir ? dir : "/tmp/dialogs") + "/game_win.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    EXPECT_TRUE(Engine::Screenshot::Save(s.GetEngine().GetScene(), 540, 960, path, &error)) << error;
    s.Advance(1.0);
    // The hint at 50 % was paid and flew to the game screen's hint button.
    EXPECT_TRUE(host.GetLevelWinDialog()->progRewardsList.size() == 1u);
}

}  // namespace
}  // namespace Vandelorp::Testing
