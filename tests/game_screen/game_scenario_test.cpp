// The game screen inside the whole headless game, with the real dialog host:
// start-up onto the saved level, a level played through touches to the win
// dialog and on to the next level, the dialogs' order after a time-out, the
// offer dialogs' alternation, the autoplay bot and --show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "devtools/autoplay_bot.h"
#include "devtools/game_dev_tools.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_multi_dialog.h"
#include "dialogs/level_lose_dialog.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/paused_dialog.h"
#include "dialogs/paused_temp_dialog.h"
#include "dialogs/times_up_continue_dialog.h"
#include "engine/button_node.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/time_indicator.h"
#include "game_screen/tooltips.h"
#include "harness/scenario.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;
using Utils::Constants;

namespace {

// Starts the game and waits until the first level is dealt.
void StartPlaying(Scenario& s) {
    // An ASSERT macro needs a function that returns void. A failure here ends this helper, not the
    // test that called it.
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 10));
    s.Advance(1.2);  // the deal
}

// Reads the whole log again on each call, so the result is the total since the log began, not
// since the last call. A line that is not valid JSON parses to a discarded value, fails is_object
// and is skipped; a log that cannot be opened counts as 0.
int CountEvents(Scenario& s, const std::string& name) {
    std::ifstream in(s.GetDataDir() / "events.jsonl");
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("name", "") == name) ++count;
    }
    return count;
}

// Reads the file instead of asking the data manager, so a check on it proves that the value was
// written out and not merely changed in memory. Exceptions are off: broken content gives a
// discarded value.
nlohmann::json SavedState(Scenario& s) {
    std::ifstream in(s.GetDataDir() / "sdata" / "state.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Taps joinable pairs through the touch path until the board is empty.
bool ClearBoardByTouch(Scenario& s) {
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    Board::Board& board = gsm.GetBoard();
    // Each round removes a pair or spends a tap on the shuffle button, and the limit ends a board
    // that never empties. The empty check comes first, so a full 4x3 board without shuffles takes
    // six rounds and returns true at the start of the seventh.
    for (int guard = 0; guard < 100; ++guard) {
        if (Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap()) == 0) return true;
        auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
        if (!pair) {
            s.TapNode(gsm.GetDash().GetButton(Constants::DashButtonType::SHUFFLE));
            s.Advance(0.3);
            continue;
        }
        s.TapNode(*Board::Board::GetView(pair->first));
        s.TapNode(*Board::Board::GetView(pair->second));
        // The next pair is looked up only after this check has ended, because until then the tile
        // map may still hold the pair just tapped.
        if (!s.RunUntil([&] { return !board.IsCheckingSelectedTiles(); }, 5)) return false;
        s.Advance(0.05);
    }
    return false;
}

// Searches depth first below root; root itself is not tested. An inactive child is skipped with
// everything under it, so a hidden button is not found. A node with the right name that is no
// ButtonNode is passed over, but its children are still searched. The tree keeps ownership of the
// result, which is null when nothing matches.
Engine::ButtonNode* FindButton(Engine::SceneNode& root, const std::string& name) {
    for (const auto& child : root.GetChildren()) {
        if (!child->IsActive()) continue;
        auto* button = dynamic_cast<Engine::ButtonNode*>(child.get());
        if (button && button->GetName() == name) return button;
        if (Engine::ButtonNode* found = FindButton(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

TEST(GameScenarioTest, GameOpensOnTheSavedLevel) {
    Scenario s;
    StartPlaying(s);
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    EXPECT_TRUE(gsm.IsGameActive());
    EXPECT_EQ(gsm.GetLevelParams().levelNum, 1);
    EXPECT_EQ(gsm.GetBoard().GetBoardSize(), "4x3");
}

TEST(GameScenarioTest, ALevelPlayedByTouchWinsAndTheWinDialogStartsTheNext) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    StartPlaying(s);
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    ASSERT_TRUE(ClearBoardByTouch(s));
    ASSERT_TRUE(s.RunUntil([&] { return host.GetLevelWinDialog()->isShowing; }, 5));
    // The saved index counts from 0 and the level number from 1: winning level 1 stores 1, which
    // is then played as level 2.
    EXPECT_EQ(SavedState(s)["levelIndex"], 1) << "the won level is saved before the dialog closes";
    EXPECT_EQ(CountEvents(s, "puzzle_complete"), 1);
    // The next-level button opens once the next icon set has loaded and the rewards have flown.
    DialogsScreen::DialogButton& next = host.GetLevelWinDialog()->GetNextLevelButton();
    // The condition also does the work: it taps each time it is asked until the dialog has closed.
    // Taps that come too early change nothing, and looking at isShowing first keeps a late tap
    // from landing on the screen behind.
    ASSERT_TRUE(s.RunUntil(
        [&] {
            if (!host.GetLevelWinDialog()->isShowing) return true;
            s.TapNode(next);
            return false;
        },
        15));
    // The dialog closing does not yet mean that the next level runs, so this is a wait of its own
    // before the level is read.
    ASSERT_TRUE(s.RunUntil([&] { return gsm.IsGameActive(); }, 3));
    EXPECT_EQ(gsm.GetLevelParams().levelNum, 2);
    EXPECT_EQ(gsm.GetBoard().GetBoardSize(), "4x4");
}

TEST(GameScenarioTest, DeclinedContinueShowsTheLoseDialogBeforeAQueuedDialog) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    StartPlaying(s);
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    // The number has to be set before the restart, which builds the level from it.
    s.Parts().GetDataManager().SetLevelNum(5);
    gsm.ClearAndStartLevel();
    s.Advance(1.2);
    // Starts the clock again with almost nothing on it, so the time-out comes within the 3 s
    // allowed below instead of after the level's full time.
    gsm.GetTimeIndicator().StartLevel(0.1f, 20);
    ASSERT_TRUE(s.RunUntil([&] { return host.GetTimesUpContinueDialog()->isShowing; }, 3));
    // Queued while the continue dialog is still up, so it is already waiting when the next dialog
    // is chosen. That is what puts the order to the test.
    host.AddToPendingDialogList(Constants::DialogType::WP_UNLOCK, false);
    // Nobody presses continue: the dial runs out and the lose dialog comes first.
    ASSERT_TRUE(s.RunUntil([&] { return host.GetLevelLoseDialog()->isShowing; }, 8));
    EXPECT_FALSE(host.pendingDialogList.empty()) << "the queued dialog waits behind the lose dialog";
    EXPECT_EQ(host.pendingDialogList.front(), Constants::DialogType::WP_UNLOCK);
    // Start over: the same level from a fresh board.
    s.TapNode(host.GetLevelLoseDialog()->GetStartOverButton());
    ASSERT_TRUE(s.RunUntil([&] { return gsm.IsGameActive(); }, 5));
    EXPECT_EQ(gsm.GetLevelParams().levelNum, 5);
    // The test left 0.1 on the clock, so more than 100 seconds shows that starting over gave the
    // level its own time back.
    EXPECT_GT(gsm.GetTimeIndicator().GetCurrentSeconds(), 100.0f);
}

TEST(GameScenarioTest, ResumingThePauseDialogLosesNoTime) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    StartPlaying(s);
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    s.TapNode(gsm.GetDash().GetButton(Constants::DashButtonType::PAUSE));
    ASSERT_TRUE(s.RunUntil([&] { return host.GetPausedDialog()->isShowing; }, 2));
    // Read only once the dialog shows, since the clock may still run between the tap and the
    // opening.
    const float left = gsm.GetTimeIndicator().GetCurrentSeconds();
    s.Advance(30);
    // Compared as equal floats, not within a tolerance: thirty seconds in the dialog must not take
    // a single tick.
    EXPECT_FLOAT_EQ(gsm.GetTimeIndicator().GetCurrentSeconds(), left);
    s.TapNode(host.GetPausedDialog()->GetResumeButton());
    ASSERT_TRUE(s.RunUntil([&] { return !host.IsShowing(); }, 2));
    // Here a small tolerance is needed, as a frame of play may pass before the wait sees the
    // dialog gone.
    EXPECT_NEAR(gsm.GetTimeIndicator().GetCurrentSeconds(), left, 0.05f) << "the clock waited for the fade-out";
    EXPECT_TRUE(gsm.GetBoard().GetTilesContainer().IsActive());
}

TEST(GameScenarioTest, HintTapsWithNoHintsLeftAlternateTheOfferDialogs) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    StartPlaying(s);
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    // The offers are for watching a video, so one has to be ready before the first tap.
    ASSERT_TRUE(s.RunUntil([&] { return gsm.IsRewardedAdReady(); }, 15)) << "the simulated network fills a video";
    Data::DataManager& data = s.Parts().GetDataManager();
    // The record and the text on the button are set separately, so that both say that no hint is
    // left.
    data.AddToHintCount(-data.GetHintCount());
    gsm.GetDash().SetHintCountText(0);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        s.TapNode(gsm.GetDash().GetButton(Constants::DashButtonType::HINT));
        DialogsScreen::Dialog* single = host.hintDialog;
        DialogsScreen::Dialog* multi = host.hintMultiDialog;
        ASSERT_TRUE(single && multi);
        ASSERT_TRUE(s.RunUntil([&] { return single->isShowing || multi->isShowing; }, 3));
        // Kept in a variable because the flag changes once the dialog is closed, while the choice
        // is needed until then.
        const bool isSingle = single->isShowing;
        shown.push_back(isSingle ? "single" : "multi");
        // Declined: its exit button.
        DialogsScreen::Dialog& dialog = isSingle ? *single : *multi;
        // Both dialogs are handled through their common base, so the button is looked up by its
        // name in the node tree.
        Engine::ButtonNode* exit = FindButton(dialog.GetRoot(), "ExitButton");
        ASSERT_NE(exit, nullptr);
        s.TapNode(*exit);
        // The next tap must wait for this, or it would meet the closing dialog instead of the hint
        // button.
        ASSERT_TRUE(s.RunUntil([&] { return !host.IsShowing(); }, 3));
    }
    // Single, single, multi (the counter starts again), single.
    EXPECT_EQ(shown, (std::vector<std::string>{"single", "single", "multi", "single"}));
    EXPECT_EQ(data.GetHintCount(), 0) << "an offer spends nothing";
}

TEST(GameScenarioTest, APairRefusedWhileAMatchFinishesStillEarnsTheFreeShuffleOfLevelOne) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    StartPlaying(s);
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    Board::Board& board = gsm.GetBoard();
    ASSERT_EQ(board.GetBoardSize(), "4x3");
    // Only the 1s can be joined, and once they are gone nothing can.
    const char* rows[] = {"112", "343", "625", "546"};
    // Columns and rows count from 1 and the strings from 0. Column 1 of row 2 reads rows[1][0], a
    // '3': type 3, with the sprite at index 2. Six types appear twice each, which fills the twelve
    // tiles.
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= 3; ++col) {
            const int type = rows[row - 1][col - 1] - '0';
            Board::Board::GetView(board.GetTile(col, row))
                ->SetIconAndType(board.GetIconSetSpriteList()[static_cast<std::size_t>(type - 1)], type, true);
        }
    }
    // A rehearsal: the two 1s are taken off by giving them type 0, the board is asked whether it
    // is stuck, and then they are put back. Without it, a changed joining rule could leave a move
    // open and the shuffle below would never be due.
    for (int col : {1, 2}) board.GetTile(col, 1)->SetType(0);
    ASSERT_TRUE(board.CheckIfOutOfMoves()) << "the layout leaves no move once the 1s are gone";
    for (int col : {1, 2}) board.GetTile(col, 1)->SetType(1);

    s.TapNode(*Board::Board::GetView(board.GetTile(1, 1)));
    s.TapNode(*Board::Board::GetView(board.GetTile(2, 1)));
    // While the line shows, a 3 and a 4: they cannot be joined.
    ASSERT_TRUE(s.RunUntil([&] { return board.GetTile(1, 1)->IsEmpty(); }, 1));
    s.TapNode(*Board::Board::GetView(board.GetTile(1, 2)));
    s.TapNode(*Board::Board::GetView(board.GetTile(2, 2)));
    // Both tiles were accepted as a selection although the first match was not finished, so the
    // wait below covers the refusal too.
    ASSERT_EQ(board.GetSelectedTiles().size(), 2u);
    ASSERT_TRUE(s.RunUntil([&] { return !board.IsCheckingSelectedTiles(); }, 3));
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap()), 10) << "the 3 and the 4 stay";
    EXPECT_EQ(gsm.GetOutOfMovesCount(), 1);
    EXPECT_FALSE(board.CheckIfOutOfMoves()) << "shuffled for free";
    // Two checks ended on this stuck board, the match and the refused pair, yet together they give
    // one shuffle and one report.
    EXPECT_EQ(CountEvents(s, "free_shuffle_granted"), 1);
    EXPECT_EQ(CountEvents(s, "no_match_available"), 1);
}

TEST(GameScenarioTest, AutoplayPlaysItsAttemptsAndTheRecordAgrees) {
    ScenarioOptions options;
    // A fixed seed for the run; the checks below still hold for any split of the three attempts
    // into won and lost.
    options.seed = 11;
    options.autoplayAttempts = 3;
    Scenario s(options);
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsFinished(); }, 300));
    const DevTools::AutoplayStats& stats = DevTools::GameDevTools::Of(s.GetGame())->GetAutoplayBot()->GetStats();
    EXPECT_EQ(stats.levels, 3);
    EXPECT_EQ(stats.won + stats.lost, 3);
    // Only a win moves the saved index on. It starts at 0, so with two wins and one loss it ends
    // at 2.
    EXPECT_EQ(SavedState(s)["levelIndex"], stats.won);
    // A new player: the bot plays the tutorial first, reported as puzzle 0.
    EXPECT_EQ(stats.tutorials, 1);
    // The tutorial adds one to the wins: two won levels give three events.
    EXPECT_EQ(CountEvents(s, "puzzle_complete"), stats.won + 1);
    EXPECT_GT(stats.frames, 0);
    EXPECT_GT(stats.updateP99Micros, 0);
    // Only the start of the line is compared, since the number after "won=" depends on how the
    // attempts went.
    EXPECT_NE(
        DevTools::GameDevTools::Of(s.GetGame())->GetAutoplayBot()->GetSummaryLine().find("autoplay: levels=3 won="),
        std::string::npos);
    EXPECT_EQ(s.GetGame().GetExitCode(), 0);
}

TEST(GameScenarioTest, ShowOpensEachNamedDialogOrTip) {
    using Host = DialogsScreen::DialogsScreenManager;
    struct Case {
        const char* name;
        // Gets both the dialog host and the game screen, because the names open different things:
        // dialogs are judged by their isShowing flag, tips by the tooltips and rooms by the screen
        // state.
        std::function<bool(Host&, GameScreen::GameScreenManager&)> isOpen;
    };
    const Case cases[] = {
        {"pause", [](Host& h, auto&) { return h.GetPausedDialog()->isShowing; }},
        {"leveljump", [](Host& h, auto&) { return h.pausedTempDialog->isShowing; }},
        {"win", [](Host& h, auto&) { return h.GetLevelWinDialog()->isShowing; }},
        {"continue", [](Host& h, auto&) { return h.GetTimesUpContinueDialog()->isShowing; }},
        {"lose", [](Host& h, auto&) { return h.GetLevelLoseDialog()->isShowing; }},
        {"tooltip-moves", [](Host&, GameScreen::GameScreenManager& g) { return g.GetTooltips().IsShowing(); }},
        {"tooltip-customize", [](Host&, GameScreen::GameScreenManager& g) { return g.GetTooltips().IsShowing(); }},
        {"chest", [](Host&, auto& g) { return g.GetScreenState() == Constants::ScreenState::GAME_CHEST_ROOM; }},
        {"freegift", [](Host&, auto& g) { return g.GetScreenState() == Constants::ScreenState::GAME_FREE_GIFT_ROOM; }},
        {"surprise", [](Host&, auto& g) { return g.GetScreenState() == Constants::ScreenState::GAME_SURPRISE_ROOM; }},
        {"tutorial", [](Host&, auto& g) { return g.GetScreenState() == Constants::ScreenState::GAME_TUTORIAL_ROOM; }},
        {"surpriseunlock", [](Host& h, auto&) { return h.GetSurpriseUnlockDialog()->isShowing; }},
        {"daily", [](Host& h, auto&) { return h.GetDailyRewardDialog()->isShowing; }},
    };
    for (const Case& c : cases) {
        ScenarioOptions options = Vandelorp::Testing::TutorialDone();
        options.showName = c.name;
        // Each name gets a game of its own, so a dialog or room left open by one case cannot
        // satisfy the next.
        Scenario s(options);
        Host& host = s.Parts().GetDialogsScreenManager();
        GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
        // An EXPECT and not an ASSERT, so one name that fails to open is reported and the rest are
        // still tried.
        EXPECT_TRUE(s.RunUntil([&] { return c.isOpen(host, gsm); }, 6)) << c.name;
    }
}
