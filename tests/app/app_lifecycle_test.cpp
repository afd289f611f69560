// The app leaving and ending, through the whole headless game: going to the
// background (the app event, the window minimised or losing the focus) saves
// the player's record, stops the level's countdown and opens the pause dialog
// on return; a quit request saves what the record holds before the run ends;
// and nothing is written before start-up has the record.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/helper.h"
#include "data/data_manager.h"
#include "data/web_req_manager.h"
#include "devtools/game_dev_tools.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/paused_dialog.h"
#include "engine/engine.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/prog_indicator.h"
#include "game_screen/time_indicator.h"
#include "shell_fixture.h"

namespace Vandelorp::Testing {
namespace {

using ScreenState = Utils::Constants::ScreenState;

// A returning player on level `levelIndex` + 1 whose daily reward was taken
// today (so no dialog opens over the level).
ScenarioOptions PlayerOnLevel(int levelIndex, nlohmann::json settings = nlohmann::json::object()) {
    ScenarioOptions options = TutorialDone();
    options.state["levelIndex"] = levelIndex;
    options.state["isConsentDone"] = true;
    options.state["isDataSharingAllowed"] = true;
    options.state["dailyRewardReceivedTime"] = Utils::Helper::GetUnixTimeSeconds();
    options.settings = std::move(settings);
    return options;
}

struct Playing {
    explicit Playing(ScenarioOptions options) : s(std::move(options)) {
        EXPECT_TRUE(RunUntilGameScreen(s));
        s.Advance(2.0);  // the deal
        EXPECT_TRUE(Screen().IsPlayable());
        EXPECT_EQ(Screen().GetScreenState(), ScreenState::GAME);
    }
    GameScreen::GameScreenManager& Screen() { return s.Parts().GetGameScreenManager(); }
    DialogsScreen::DialogsScreenManager& Host() { return s.Parts().GetDialogsScreenManager(); }
    Data::DataManager& Data() { return s.Parts().GetDataManager(); }
    float Countdown() { return Screen().GetTimeIndicator().GetCurrentSeconds(); }
    Engine::Input& Input() { return s.GetEngine().GetInput(); }

    Scenario s;
};

void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

struct LeaveAndReturn {
    const char* name;
    std::function<void(Playing&)> leave;
    std::function<void(Playing&)> comeBack;
};

void PrintTo(const LeaveAndReturn& way, std::ostream* out) {
    *out << way.name;
}

class BackgroundTest : public ::testing::TestWithParam<LeaveAndReturn> {};

TEST_P(BackgroundTest, SavesTheRecordStopsTheCountdownAndPausesTheLevel) {
    Playing p(PlayerOnLevel(7));
    // Something the file on disk lacks (as rewards paid in a dialog still open are).
    const int hints = p.Data().AddToHintCount(2);
    ASSERT_NE(ReadSavedState(p.s.GetDataDir())["hintCount"], hints);
    const float countdownBefore = p.Countdown();
    ASSERT_GT(countdownBefore, 10) << "a countdown that is running";

    GetParam().leave(p);
    p.s.Frames(1);
    EXPECT_EQ(ReadSavedState(p.s.GetDataDir())["hintCount"], hints) << "saved as the app left";
    const float countdownAway = p.Countdown();
    const double gameTimeAway = p.s.GetEngine().GetClock().GetGameTime();
    p.s.Advance(30);
    EXPECT_EQ(p.Countdown(), countdownAway) << "no level time passes in the background";
    EXPECT_EQ(p.s.GetEngine().GetClock().GetGameTime(), gameTimeAway);
    EXPECT_LT(countdownBefore - countdownAway, 0.1f);

    GetParam().comeBack(p);
    p.s.Frames(2);
    EXPECT_TRUE(p.Host().isShowing);
    p.s.Advance(0.5);
    EXPECT_TRUE(p.Host().GetPausedDialog()->isShowing) << "back on a paused level, as on a phone";
    p.s.Advance(2.5);
    EXPECT_EQ(p.Countdown(), countdownAway) << "the pause dialog holds the countdown";

    ASSERT_TRUE(p.s.TapNode("ResumeButton"));
    p.s.Advance(3);
    EXPECT_FALSE(p.Host().isShowing);
    EXPECT_LT(p.Countdown(), countdownAway - 1) << "resumed, the countdown goes on from where it stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BackgroundTest,
    ::testing::Values(LeaveAndReturn{"AppEvent",
                                     [](Playing& p) { p.Input().InjectAppEvent(Engine::AppEvent::EnteredBackground); },
                                     [](Playing& p) { p.Input().InjectAppEvent(Engine::AppEvent::EnteredForeground); }},
                      LeaveAndReturn{"WindowMinimised", [](Playing&) { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); },
                                     [](Playing&) { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); }},
                      LeaveAndReturn{"WindowLostTheFocus",
                                     [](Playing&) { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
                                     [](Playing&) { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }}),
    [](const ::testing::TestParamInfo<LeaveAndReturn>& info) { return std::string(info.param.name); });

TEST(BackgroundTest, ADialogAlreadyOverTheLevelStaysAndNoPauseDialogIsAdded) {
    Playing p(PlayerOnLevel(7));
    p.Host().ShowHelpDialog();
    p.s.Advance(1);
    ASSERT_TRUE(p.Host().isShowing);
    p.Input().InjectAppEvent(Engine::AppEvent::EnteredBackground);
    p.s.Frames(2);
    p.Input().InjectAppEvent(Engine::AppEvent::EnteredForeground);
    p.s.Advance(1);
    EXPECT_TRUE(p.Host().isShowing);
    EXPECT_FALSE(p.Host().GetPausedDialog()->isShowing);
}

TEST(BackgroundTest, AnUnchangedRecordIsNotWrittenAgain) {
    // Its save time is what the cloud merge compares: a save without a change
    // would make this device's copy look newer than another device's.
    Playing p(PlayerOnLevel(7));
    const std::filesystem::path file = p.s.GetDataDir() / "sdata" / "state.json";
    const auto written = std::filesystem::last_write_time(file);
    p.Input().InjectAppEvent(Engine::AppEvent::EnteredBackground);
    p.s.Frames(2);
    p.s.GetGame().Quit(p.s.GetEngine());
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "a save replaces the file";
}

TEST(BackgroundTest, ASignedInPlayersPendingCloudChangesGoOut) {
    // A cloud-save host that refuses connections: the request still goes out.
    ScenarioOptions options =
        PlayerOnLevel(7, {{"cloud", {{"saveHost", "https://127.0.0.1:9"}, {"user", "u"}, {"password", "p"}}}});
    options.state["userID"] = "g-7";
    options.state["authP"] = "g";
    Playing p(options);
    Data::WebReqManager& web = p.s.Parts().GetWebReqManager();
    const int saves = web.GetSentRequestCount(Data::WebReqManager::ENDPOINT_SAVE_DATA);
    p.Data().AddToHintCount(1);  // pending "hint"
    p.Input().InjectAppEvent(Engine::AppEvent::EnteredBackground);
    p.s.Frames(1);
    EXPECT_EQ(web.GetSentRequestCount(Data::WebReqManager::ENDPOINT_SAVE_DATA), saves + 1);
}

// ---- quitting ---------------------------------------------------------------------------------

TEST(QuitTest, TheRewardsOfAWinAreOnDiskWhenTheWindowClosesOverTheWinDialog) {
    Playing p(PlayerOnLevel(0));
    // Level 1 cleared with every star: both progress rewards fly to the dash.
    const int hints = p.Data().GetHintCount(), shuffles = p.Data().GetShuffleCount();
    ASSERT_TRUE(DevTools::GameDevTools::Of(p.s.GetGame())->GetShowcase().Open("win"));
    ASSERT_TRUE(p.s.RunUntil(
        [&] { return p.Data().GetHintCount() == hints + 1 && p.Data().GetShuffleCount() == shuffles + 1; }, 20));
    ASSERT_TRUE(p.Host().isShowing) << "the win dialog is still up";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    p.s.Frames(1);
    EXPECT_TRUE(p.s.GetEngine().IsQuitRequested());
    const nlohmann::json saved = ReadSavedState(p.s.GetDataDir());
    EXPECT_EQ(saved["levelIndex"], 1);
    EXPECT_EQ(saved["hintCount"], hints + 1);
    EXPECT_EQ(saved["shuffleCount"], shuffles + 1);
}

TEST(QuitTest, TheEndOfTheRunSavesWhatTheRecordHolds) {
    Playing p(PlayerOnLevel(3));
    const int hints = p.Data().AddToHintCount(4);
    p.s.GetGame().Quit(p.s.GetEngine());  // what Engine::Run does when its loop ends
    EXPECT_EQ(ReadSavedState(p.s.GetDataDir())["hintCount"], hints);
}

TEST(QuitTest, AQuitDuringStartUpLeavesTheSavedRecordAlone) {
    TempDir dir("quit_start");
    Data::LocalData player = ReturningPlayer();
    player.levelIndex = 41;
    player.hintCount = 17;
    WriteState(dir.Get(), player);
    const nlohmann::json before = ReadSavedState(dir.Get());
    ScenarioOptions options;
    options.dataDir = dir.Get();
    // The constructor runs the first frame; the quit and the background go with the next ones.
    Scenario s(options);
    s.GetEngine().GetInput().InjectQuit();
    s.GetEngine().GetInput().InjectAppEvent(Engine::AppEvent::EnteredBackground);
    s.Frames(1);
    s.GetGame().Quit(s.GetEngine());
    EXPECT_EQ(ReadSavedState(dir.Get()), before);
}

}  // namespace
}  // namespace Vandelorp::Testing
