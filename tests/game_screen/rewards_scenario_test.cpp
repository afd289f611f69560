// Rewards inside the whole headless game: each is in the saved record the
// moment it is granted (a won level's, the daily gift), a watched video's
// reward that comes after its video closed still reaches the player who
// tries to leave at once (the free gift, the chest room's extra key), and
// the dash shows the record's counts after the free-shuffle link.
#include <gtest/gtest.h>

#include <fstream>

#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "core/helper.h"
#include "data/data_manager.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/level_win_dialog.h"
#include "engine/text_node.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/game_screen_manager.h"
#include "harness/scenario.h"
#include "rooms/chest_room.h"
#include "rooms/chest_room_chest.h"
#include "rooms/free_gift_room.h"
#include "services/ads_manager.h"
#include "services/simulated_ad_overlay.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;
using Utils::Constants;
using ScreenState = Constants::ScreenState;

namespace {

// A returning player on level levelIndex + 1, with more saved fields and
// settings; today's daily reward taken unless the test wants it.
ScenarioOptions Player(int levelIndex, nlohmann::json more = nlohmann::json::object(),
                       nlohmann::json settings = nlohmann::json::object()) {
    ScenarioOptions options = Testing::TutorialDone();
    options.state["levelIndex"] = levelIndex;
    options.state["dailyRewardReceivedTime"] = 4102444800;  // in 2100: not offered today
    options.state.update(more);
    options.settings = std::move(settings);
    return options;
}

// Every watched video's reward comes after the video closed, as networks may send it.
const nlohmann::json LATE_REWARDS{{"ads", {{"rewardAfterHidden", 1.0}}}};

struct Game {
    explicit Game(ScenarioOptions options) : s(std::move(options)) {
        EXPECT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 15));
        s.Advance(1.2);  // the deal
    }
    GameScreen::GameScreenManager& Screen() { return s.Parts().GetGameScreenManager(); }
    DialogsScreen::DialogsScreenManager& Host() { return s.Parts().GetDialogsScreenManager(); }
    Data::DataManager& Data() { return s.Parts().GetDataManager(); }
    ScreenState State() { return Screen().GetScreenState(); }
    std::string DashText(Constants::DashButtonType type) {
        return Screen().GetDash().GetButton(type).GetCountText().GetText();
    }
    // The record as the file holds it: what a game closed now would find.
    nlohmann::json Saved() {
        std::ifstream in(s.GetDataDir() / "sdata" / "state.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    void Tap(const Engine::SceneNode& node, double settle = 0.5) {
        s.TapNode(node);
        s.Advance(settle);
    }
    bool WaitForVideo() {
        return s.RunUntil([&] { return s.Parts().GetAdsManager().CheckIfRewardedAdReady(); }, 15);
    }
    // Waits for the video, watches it to its end and closes it; the frames
    // that deliver the close tap run, nothing more.
    bool WatchVideoAndClose() {
        return s.WatchVideoAndTapClose() &&
               s.RunUntil([&] { return !s.Parts().GetAdsManager().GetIsShowingRewardedAd(); }, 1);
    }
    // Taps joinable pairs through the touch path until the board is empty.
    bool ClearBoardByTouch() {
        Board::Board& board = Screen().GetBoard();
        for (int guard = 0; guard < 100; ++guard) {
            if (Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap()) == 0) return true;
            auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
            if (!pair) return false;
            s.TapNode(*Board::Board::GetView(pair->first));
            s.TapNode(*Board::Board::GetView(pair->second));
            if (!s.RunUntil([&] { return !board.IsCheckingSelectedTiles(); }, 5)) return false;
            s.Advance(0.05);
        }
        return false;
    }

    Scenario s;
};

TEST(RewardsScenarioTest, AWonLevelsRewardsAreSavedBeforeTheWinDialogClosesAndPaidOnce) {
    // Level 1 pays a hint at half the star bar and a shuffle at the full bar.
    Game g(Player(0));
    const int hints = g.Data().GetHintCount(), shuffles = g.Data().GetShuffleCount();
    ASSERT_TRUE(g.ClearBoardByTouch());
    DialogsScreen::LevelWinDialog& win = *g.Host().GetLevelWinDialog();
    ASSERT_TRUE(g.s.RunUntil([&] { return win.isShowing; }, 5));
    ASSERT_EQ(win.progIndicatorTargetPerc, 1.0f) << "every star of the board collected";
    // The dialog is still up: the file already holds the new level and both rewards.
    nlohmann::json saved = g.Saved();
    EXPECT_EQ(saved["levelIndex"], 1);
    EXPECT_EQ(saved["hintCount"], hints + 1);
    EXPECT_EQ(saved["shuffleCount"], shuffles + 1);

    // The rewards fly to the dash; closing pays nothing more.
    ASSERT_TRUE(g.s.RunUntil(
        [&] {
            if (!win.isShowing) return true;
            g.s.TapNode(win.GetNextLevelButton());
            return false;
        },
        15));
    ASSERT_TRUE(g.s.RunUntil([&] { return g.Screen().IsGameActive(); }, 3));
    EXPECT_EQ(g.Data().GetHintCount(), hints + 1);
    EXPECT_EQ(g.Data().GetShuffleCount(), shuffles + 1);
    saved = g.Saved();
    EXPECT_EQ(saved["hintCount"], hints + 1);
    EXPECT_EQ(saved["shuffleCount"], shuffles + 1);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::HINT), std::to_string(hints + 1));
    EXPECT_EQ(g.DashText(Constants::DashButtonType::SHUFFLE), std::to_string(shuffles + 1));
}

TEST(RewardsScenarioTest, TheDailyGiftIsSavedWhenChosenAndItsDoublingWhenTheVideoPays) {
    // Last taken two days ago: due today.
    Game g(Player(7, {{"dailyRewardReceivedTime", Utils::Helper::GetUnixTimeSeconds() - 2 * 86400}}, LATE_REWARDS));
    ASSERT_TRUE(g.WaitForVideo());
    auto* daily = dynamic_cast<DialogsScreen::DailyRewardDialog*>(g.Host().GetDailyRewardDialog());
    ASSERT_TRUE(g.s.RunUntil([&] { return daily->isShowing; }, 12));
    const int shuffles = g.Data().GetShuffleCount();
    g.Tap(daily->GetGiftButton(0), 0.1);
    const int amount = daily->rewardAmount;
    ASSERT_TRUE(amount == 2 || amount == 3) << amount;
    // Chosen, not yet closed: the file holds the gift.
    EXPECT_EQ(g.Saved()["shuffleCount"], shuffles + amount);

    ASSERT_TRUE(g.s.RunUntil([&] { return daily->GetPostRewardElements().IsActiveInHierarchy(); }, 3));
    ASSERT_TRUE(daily->GetWatchVideoButton().IsInteractable());
    g.s.Advance(0.5);  // the offer fades in
    g.Tap(daily->GetWatchVideoButton(), 0.1);
    ASSERT_TRUE(g.WatchVideoAndClose());
    // The late doubling closes the dialog; it is saved as it comes.
    ASSERT_TRUE(g.s.RunUntil([&] { return g.Data().GetShuffleCount() == shuffles + 2 * amount; }, 2));
    EXPECT_EQ(g.Saved()["shuffleCount"], shuffles + 2 * amount);
    ASSERT_TRUE(g.s.RunUntil([&] { return !g.Host().IsShowing(); }, 2));
    g.s.Advance(0.5);
    EXPECT_EQ(g.Data().GetShuffleCount(), shuffles + 2 * amount) << "closing credits nothing more";
    EXPECT_EQ(g.Saved()["shuffleCount"], shuffles + 2 * amount);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::SHUFFLE), std::to_string(shuffles + 2 * amount));
}

TEST(RewardsScenarioTest, AFreeGiftPaidAfterItsVideoClosedReachesThePlayerWhoLeavesAtOnce) {
    // The third visit's gift is a shuffle.
    Game g(Player(9, {{"freeGiftShowCount", 2}}, LATE_REWARDS));
    ASSERT_TRUE(g.WaitForVideo());
    const int shuffles = g.Data().GetShuffleCount();
    g.Screen().ShowFreeGiftRoom();  // as the chest tile's match does
    g.s.Advance(0.5);
    GameScreen::FreeGiftRoom& room = g.Screen().GetFreeGiftRoom();
    ASSERT_TRUE(room.IsOpenChestButtonWatchVideoMode());
    g.Tap(room.GetOpenChestButton(), 0.1);
    ASSERT_TRUE(g.WatchVideoAndClose());
    ASSERT_EQ(room.GetRewardType(), Constants::RewardType::NONE) << "the reward is still on its way";
    // The player leaves by the header's exit at once and keeps trying.
    ASSERT_TRUE(g.s.RunUntil(
        [&] {
            g.Screen().HideFreeGiftRoom();
            return g.State() == ScreenState::GAME;
        },
        3));
    g.s.Advance(1.5);
    EXPECT_EQ(g.Data().GetShuffleCount(), shuffles + 1);
    EXPECT_EQ(g.Saved()["shuffleCount"], shuffles + 1);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::SHUFFLE), std::to_string(shuffles + 1));
}

TEST(RewardsScenarioTest, TheChestRoomsExtraKeyPaidAfterItsVideoClosedIsSavedAndOpensAChest) {
    Game g(Player(4, {{"keyCount", 3}}, LATE_REWARDS));
    ASSERT_TRUE(g.WaitForVideo());
    g.Tap(g.Screen().GetDash().GetButton(Constants::DashButtonType::CHEST), 1.0);
    ASSERT_EQ(g.State(), ScreenState::GAME_CHEST_ROOM);
    GameScreen::ChestRoom& room = g.Screen().GetChestRoom();
    room.SetPercentRoll([] { return 90; });  // hints
    const int hints = g.Data().GetHintCount();
    for (int i : {0, 1, 2}) {
        g.Tap(room.GetChest(i), 0.6);
        EXPECT_EQ(g.Saved()["keyCount"], 2 - i) << "a key is spent with its chest";
    }
    ASSERT_TRUE(room.GetWatchVideoButton().IsActiveInHierarchy());
    g.Tap(room.GetWatchVideoButton(), 0.1);
    ASSERT_TRUE(g.WatchVideoAndClose());
    // The header's exit at once, before the key has come: the room stays for it.
    g.Screen().HideChestRoom();
    EXPECT_EQ(g.State(), ScreenState::GAME_CHEST_ROOM);
    ASSERT_TRUE(g.s.RunUntil([&] { return room.GetMaxChestsOpenedCount() == 4; }, 2));
    EXPECT_EQ(g.Saved()["keyCount"], 1) << "the bought key is kept as it comes";
    g.Tap(room.GetChest(3), 0.6);
    EXPECT_EQ(g.Data().GetHintCount(), hints + 4);
    EXPECT_EQ(g.Saved()["hintCount"], hints + 4);
    EXPECT_EQ(g.Saved()["keyCount"], 0);
    g.s.Advance(2.0);
    g.Screen().HideChestRoom();
    EXPECT_EQ(g.State(), ScreenState::GAME);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::HINT), std::to_string(hints + 4));
    EXPECT_EQ(g.Screen().GetDash().GetOccupiedChestKeyCount(), 0);
}

TEST(RewardsScenarioTest, TheFreeShuffleLinkShowsTheNewCountOnTheDash) {
    ScenarioOptions options =
        Player(0, nlohmann::json::object(), {{"dynamicLinks", {{"appLinkPrefix", "https://play.vandelorp.test/"}}}});
    options.links = {"https://play.vandelorp.test/freeshuffle"};
    Game g(options);
    ASSERT_TRUE(g.s.RunUntil([&] { return g.Data().GetShuffleCount() == 6; }, 10));
    g.s.Frames(2);
    EXPECT_EQ(g.Saved()["shuffleCount"], 6);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::SHUFFLE), "6");
}

}  // namespace
