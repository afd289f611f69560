// The bonus rooms inside the whole headless game, reached the way a player
// reaches them and played through the real touch path: three keys and the
// chest room, the free gift room (its exit refused while a video shows), the
// surprise tile's unlock dialog (declined, or its video opening the room
// that is then cleared), the tutorial on a fresh install and from the
// header, and the daily reward at the tenth second of a level past level 7.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile.h"
#include "board/board_tile_view.h"
#include "core/helper.h"
#include "data/data_manager.h"
#include "devtools/rooms_autoplay.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/surprise_unlock_dialog.h"
#include "dialogs/wp_unlock_dialog.h"
#include "engine/button_node.h"
#include "engine/text_node.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/time_indicator.h"
#include "game_screen/wallpaper.h"
#include "harness/scenario.h"
#include "menus/nav_screen_manager.h"
#include "rooms/chest_room.h"
#include "rooms/chest_room_chest.h"
#include "rooms/free_gift_room.h"
#include "rooms/surprise_room.h"
#include "rooms/surprise_room_board.h"
#include "rooms/tutorial_room.h"
#include "services/ads_manager.h"
#include "services/simulated_ad_overlay.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;
using Utils::Constants;
using ScreenState = Constants::ScreenState;

namespace {

// A returning player on level levelIndex + 1, with more saved fields.
ScenarioOptions Player(int levelIndex, nlohmann::json more = nlohmann::json::object()) {
    ScenarioOptions options = Testing::TutorialDone();
    options.state["levelIndex"] = levelIndex;
    options.state.update(more);
    return options;
}

// Level 17 with its surprise pair dealt; today's daily reward already taken
// (it would come at the tenth second).
ScenarioOptions SurpriseLevel() {
    return Player(16, {{"levelShowSurprise", 17}, {"dailyRewardReceivedTime", Utils::Helper::GetUnixTimeSeconds()}});
}

struct Game {
    explicit Game(ScenarioOptions options) : s(std::move(options)) {
        EXPECT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 15));
        s.Advance(1.2);  // the deal
    }
    GameScreen::GameScreenManager& Screen() { return s.Parts().GetGameScreenManager(); }
    DialogsScreen::DialogsScreenManager& Host() { return s.Parts().GetDialogsScreenManager(); }
    Data::DataManager& Data() { return s.Parts().GetDataManager(); }
    ScreenState State() { return Screen().GetScreenState(); }
    Board::Board& Board() { return Screen().GetBoard(); }

    // A world node through the touch path, then its effects.
    void Tap(const Engine::SceneNode& node, double settle = 0.5) {
        s.TapNode(node);
        s.Advance(settle);
    }
    // Waits for a video, watches it to its reward and closes it.
    bool WatchVideoToTheEnd() {
        if (!s.WatchVideoAndTapClose()) return false;
        s.Advance(2.0);
        return true;
    }
    bool WaitForVideo() {
        return s.RunUntil([&] { return s.Parts().GetAdsManager().CheckIfRewardedAdReady(); }, 15);
    }
    // Joins pairs on the level's board until the special pair of that type
    // is matched (other pairs first while it cannot be joined yet).
    bool MatchSpecialPair(int type) {
        for (int step = 0; step < 80; ++step) {
            if (!s.RunUntil([&] { return !Board().IsCheckingSelectedTiles() && Screen().IsPlayable(); }, 5))
                return false;
            std::vector<Board::BoardTile*> specials, others;
            for (const auto& row : Board().GetTileMap())
                for (const auto& tile : row)
                    if (tile->IsEmpty())
                        continue;
                    else if (tile->GetType() == type)
                        specials.push_back(tile.get());
                    else if (tile->GetType() > 0)
                        others.push_back(tile.get());
            if (specials.size() < 2) return specials.empty() && step > 0;
            const Board::TileMap& map = Board().GetTileMap();
            std::pair<Board::BoardTile*, Board::BoardTile*> pair{nullptr, nullptr};
            if (Board::BoardHelper::FindConnection(map, *specials[0], *specials[1])) {
                pair = {specials[0], specials[1]};
            } else {
                for (auto* a : others)
                    for (auto* b : others)
                        if (!pair.first && a != b && a->GetType() == b->GetType() &&
                            Board::BoardHelper::FindConnection(map, *a, *b))
                            pair = {a, b};
            }
            if (!pair.first) return false;
            const bool isSpecial = pair.first->GetType() == type;
            Tap(*Board::Board::GetView(pair.first), 0.1);
            Tap(*Board::Board::GetView(pair.second), 0.8);
            if (isSpecial) return true;
        }
        return false;
    }
    int Events(const std::string& name, const nlohmann::json& params = nullptr) {
        std::ifstream in(s.GetDataDir() / "events.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (!e.is_object() || e.value("name", "") != name) continue;
            if (!params.is_null() && e.value("params", nlohmann::json::object()) != params) continue;
            ++count;
        }
        return count;
    }
    std::string DashText(Constants::DashButtonType type) {
        return Screen().GetDash().GetButton(type).GetCountText().GetText();
    }

    Scenario s;
};

TEST(RoomsScenarioTest, ThreeKeysOpenTheChestRoomAndLeavingItGoesOnWithTheLevel) {
    Game g(Player(4, {{"keyCount", 3}}));
    ASSERT_EQ(g.Screen().GetDash().GetOccupiedChestKeyCount(), 3);
    const int hintsBefore = g.Data().GetHintCount();
    const int wallpaperBefore = g.Data().GetBasicWallpaperUnlockedIndex();
    g.Tap(g.Screen().GetDash().GetButton(Constants::DashButtonType::CHEST), 1.0);
    ASSERT_EQ(g.State(), ScreenState::GAME_CHEST_ROOM);
    const float timeInRoom = g.Screen().GetTimeIndicator().GetCurrentSeconds();
    // The slots empty as the keys move into the room; the saved count keeps
    // the keys not yet used until their chests open.
    EXPECT_EQ(g.Data().GetKeyCount(), 3);
    EXPECT_EQ(g.Screen().GetDash().GetOccupiedChestKeyCount(), 0);
    EXPECT_FALSE(g.Screen().GetWallpaper().IsActiveInHierarchy());

    // A wallpaper, a hint and an empty chest; no video: no thanks, continue.
    GameScreen::ChestRoom& room = g.Screen().GetChestRoom();
    std::deque<int> rolls{10, 90, 45};
    room.SetPercentRoll([&] {
        const int r = rolls.empty() ? 90 : rolls.front();
        if (!rolls.empty()) rolls.pop_front();
        return r;
    });
    for (int i : {0, 4, 8}) g.Tap(room.GetChest(i), 1.5);
    ASSERT_EQ(room.GetChestsOpenedCount(), 3);
    EXPECT_EQ(g.Data().GetKeyCount(), 0);
    EXPECT_EQ(g.Screen().GetTimeIndicator().GetCurrentSeconds(), timeInRoom);  // the countdown waits in the room
    Utils::RandomSource rng(3);
    for (int n = 0; n < 6 && g.State() == ScreenState::GAME_CHEST_ROOM; ++n) {
        if (Engine::SceneNode* next = DevTools::RoomsAutoplay::NextChestRoomTap(room, false, rng)) {
            g.Tap(*next, 1.0);
        } else {
            g.s.Advance(0.5);
        }
    }
    ASSERT_EQ(g.State(), ScreenState::GAME);
    EXPECT_TRUE(g.Screen().GetWallpaper().IsActiveInHierarchy());
    EXPECT_EQ(g.Data().GetHintCount(), hintsBefore + 1);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::HINT), std::to_string(hintsBefore + 1));
    EXPECT_EQ(g.Data().GetBasicWallpaperUnlockedIndex(), wallpaperBefore + 1);
    ASSERT_TRUE(g.s.RunUntil([&] { return g.Host().wpUnlockDialog && g.Host().wpUnlockDialog->isShowing; }, 3));
    // The level goes on once the dialog is answered.
    g.Tap(dynamic_cast<DialogsScreen::WPUnlockDialog*>(g.Host().wpUnlockDialog)->GetExitButton(), 1.5);
    EXPECT_FALSE(g.Host().IsShowing());
    EXPECT_TRUE(g.Screen().IsPlayable());
    g.s.Advance(2.0);
    EXPECT_LT(g.Screen().GetTimeIndicator().GetCurrentSeconds(), timeInRoom);
}

TEST(RoomsScenarioTest, TheFreeGiftRoomIsLeftOnlyWhenNoVideoShows) {
    Game g(Player(9));
    ASSERT_TRUE(g.WaitForVideo());
    const int visits = g.Data().GetFreeGiftShowCount();
    g.Screen().ShowFreeGiftRoom();  // as the chest tile's match does
    g.s.Advance(0.5);
    ASSERT_EQ(g.State(), ScreenState::GAME_FREE_GIFT_ROOM);
    EXPECT_EQ(g.Data().GetFreeGiftShowCount(), visits + 1);
    GameScreen::FreeGiftRoom& room = g.Screen().GetFreeGiftRoom();
    ASSERT_TRUE(room.IsOpenChestButtonWatchVideoMode());
    g.Tap(room.GetOpenChestButton());
    ASSERT_TRUE(g.s.Parts().GetAdsManager().GetIsShowingRewardedAd());
    // The header's exit while the video plays: refused.
    g.Screen().HideFreeGiftRoom();
    EXPECT_EQ(g.State(), ScreenState::GAME_FREE_GIFT_ROOM);
    ASSERT_TRUE(g.WatchVideoToTheEnd());
    ASSERT_NE(room.GetRewardType(), Constants::RewardType::NONE);
    ASSERT_TRUE(g.s.RunUntil([&] { return room.GetContinueButton().IsActiveInHierarchy(); }, 5));
    g.Tap(room.GetContinueButton(), 1.0);
    EXPECT_EQ(g.State(), ScreenState::GAME);
    EXPECT_TRUE(g.Screen().GetBoard().IsActiveInHierarchy());
}

TEST(RoomsScenarioTest, TheSurpriseTileAsksAndADeclineContinuesTheLevel) {
    Game g(SurpriseLevel());
    ASSERT_TRUE(g.MatchSpecialPair(Constants::TILE_TYPE_SURPRISE));
    auto* unlock = dynamic_cast<DialogsScreen::SurpriseUnlockDialog*>(g.Host().GetSurpriseUnlockDialog());
    ASSERT_TRUE(g.s.RunUntil([&] { return unlock->isShowing; }, 5));
    g.Tap(unlock->GetLoseRewardsButton(), 1.5);
    EXPECT_FALSE(g.Host().IsShowing());
    EXPECT_EQ(g.State(), ScreenState::GAME);
    EXPECT_TRUE(g.Board().GetPendingActions().empty());
    EXPECT_TRUE(g.Screen().IsPlayable());
}

TEST(RoomsScenarioTest, TheSurpriseVideoOpensTheRoomWhoseRewardsReachTheDashAtTheEnd) {
    Game g(SurpriseLevel());
    ASSERT_TRUE(g.WaitForVideo());
    ASSERT_TRUE(g.MatchSpecialPair(Constants::TILE_TYPE_SURPRISE));
    auto* unlock = dynamic_cast<DialogsScreen::SurpriseUnlockDialog*>(g.Host().GetSurpriseUnlockDialog());
    ASSERT_TRUE(g.s.RunUntil([&] { return unlock->isShowing; }, 5));
    g.Tap(unlock->GetWatchVideoButton());
    ASSERT_TRUE(g.WatchVideoToTheEnd());
    ASSERT_TRUE(g.s.RunUntil([&] { return g.State() == ScreenState::GAME_SURPRISE_ROOM; }, 3));
    // Only the shuffle and hint buttons are left on the dash, and they work on the room's board.
    GameScreen::Dash& dash = g.Screen().GetDash();
    EXPECT_TRUE(dash.GetButton(Constants::DashButtonType::HINT).IsActiveInHierarchy());
    EXPECT_FALSE(dash.GetButton(Constants::DashButtonType::PAUSE).IsActiveInHierarchy());
    EXPECT_FALSE(g.Screen().GetTimeIndicator().IsActiveInHierarchy());
    // An offer over the room hides them; they come back when it closes.
    ASSERT_TRUE(g.Screen().OnShowOrHideUI(true));
    EXPECT_FALSE(dash.GetButton(Constants::DashButtonType::HINT).IsActiveInHierarchy());
    g.Screen().OnShowOrHideUI(false);
    EXPECT_TRUE(dash.GetButton(Constants::DashButtonType::SHUFFLE).IsActiveInHierarchy());
    EXPECT_TRUE(dash.GetButton(Constants::DashButtonType::HINT).IsActiveInHierarchy());
    EXPECT_FALSE(dash.GetButton(Constants::DashButtonType::CHEST).IsActiveInHierarchy());
    const int hintsBefore = g.Data().GetHintCount();
    const int shufflesBefore = g.Data().GetShuffleCount();
    g.s.Advance(1.0);
    g.Tap(dash.GetButton(Constants::DashButtonType::HINT), 0.2);
    EXPECT_EQ(g.Data().GetHintCount(), hintsBefore - 1);
    GameScreen::SurpriseRoom& room = g.Screen().GetSurpriseRoom();
    for (int n = 0; n < 400 && g.State() == ScreenState::GAME_SURPRISE_ROOM; ++n) {
        const auto move = DevTools::RoomsAutoplay::NextSurpriseRoomMove(room);
        if (move.tile) {
            g.Tap(*move.tile, 0.15);
        } else if (move.isShuffleNeeded) {
            g.Tap(dash.GetButton(Constants::DashButtonType::SHUFFLE), 1.0);
        } else {
            g.s.Advance(0.3);
        }
    }
    ASSERT_EQ(g.State(), ScreenState::GAME);
    // The bar filled: two hints and two shuffles came (less the hint and any shuffle spent).
    EXPECT_GE(g.Data().GetHintCount(), hintsBefore + 1);
    EXPECT_EQ(g.DashText(Constants::DashButtonType::HINT), std::to_string(g.Data().GetHintCount()));
    EXPECT_EQ(g.DashText(Constants::DashButtonType::SHUFFLE), std::to_string(g.Data().GetShuffleCount()));
    EXPECT_GE(g.Data().GetShuffleCount(), shufflesBefore);
    EXPECT_TRUE(dash.GetButton(Constants::DashButtonType::PAUSE).IsActiveInHierarchy());
    EXPECT_TRUE(g.Screen().GetTimeIndicator().IsActiveInHierarchy());
    EXPECT_TRUE(g.Screen().IsPlayable());
}

TEST(RoomsScenarioTest, TheWinWaitsWhileTheSurpriseUnlockDialogIsOpen) {
    Game g(SurpriseLevel());
    ASSERT_TRUE(g.MatchSpecialPair(Constants::TILE_TYPE_SURPRISE));
    auto* unlock = dynamic_cast<DialogsScreen::SurpriseUnlockDialog*>(g.Host().GetSurpriseUnlockDialog());
    ASSERT_TRUE(g.s.RunUntil([&] { return unlock->isShowing; }, 5));
    g.Screen().OnBoardComplete();  // the last pair's stars landed meanwhile
    g.s.Advance(3.0);
    EXPECT_FALSE(g.Host().GetLevelWinDialog()->isShowing);
    EXPECT_EQ(g.Screen().GetWinCount(), 0);
    g.Tap(unlock->GetLoseRewardsButton());
    EXPECT_TRUE(g.s.RunUntil([&] { return g.Host().GetLevelWinDialog()->isShowing; }, 5));
}

TEST(RoomsScenarioTest, AFreshInstallPlaysTheTutorialOnceAndTheHeaderOpensItAgain) {
    ScenarioOptions fresh;
    Game g(fresh);
    ASSERT_EQ(g.State(), ScreenState::GAME_TUTORIAL_ROOM);
    EXPECT_FALSE(g.Screen().GetTimeIndicator().IsActiveInHierarchy());
    EXPECT_TRUE(g.Screen().GetWallpaper().IsActiveInHierarchy());
    GameScreen::TutorialRoom& room = g.Screen().GetTutorialRoom();
    g.s.Advance(2.5);
    for (int n = 0; n < 200 && g.State() == ScreenState::GAME_TUTORIAL_ROOM; ++n) {
        if (Engine::SceneNode* tile = DevTools::RoomsAutoplay::NextTutorialRoomTap(room)) {
            g.Tap(*tile, 0.4);
        } else {
            g.s.Advance(0.4);
        }
    }
    ASSERT_EQ(g.State(), ScreenState::GAME);
    EXPECT_TRUE(g.Data().GetIsTutorialDone());
    EXPECT_TRUE(g.Screen().GetTimeIndicator().IsActiveInHierarchy());
    EXPECT_TRUE(g.Screen().IsPlayable());
    EXPECT_EQ(g.Events("puzzle_complete", {{"puzzle_number", 0}}), 1);
    EXPECT_EQ(g.Events("Tutorial Completed"), 1);

    // From the header's tutorial button; done before, so the exit leaves and nothing is recorded again.
    NavScreen::NavScreenManager& nav = g.s.Parts().GetNavScreenManager();
    g.Tap(*nav.GetTutorialButton(), 1.0);
    ASSERT_EQ(g.State(), ScreenState::GAME_TUTORIAL_ROOM);
    g.Tap(*nav.GetExitButton(), 1.0);
    EXPECT_EQ(g.State(), ScreenState::GAME);
    EXPECT_EQ(g.Events("puzzle_complete", {{"puzzle_number", 0}}), 1);
    EXPECT_EQ(g.Events("Tutorial Completed"), 1);
}

TEST(RoomsScenarioTest, TheDailyRewardComesAtTheTenthSecondPastLevelSevenOncePerDay) {
    struct Case {
        int levelIndex;
        bool isOffered;
    };
    for (const Case c : {Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex + 1));
        Game g(Player(c.levelIndex));
        auto* daily = dynamic_cast<DialogsScreen::DailyRewardDialog*>(g.Host().GetDailyRewardDialog());
        g.s.Advance(7.0);
        EXPECT_FALSE(daily->isShowing);
        g.s.Advance(3.5);
        ASSERT_EQ(daily->isShowing, c.isOffered);
        if (!c.isOffered) continue;
        const int shuffles = g.Data().GetShuffleCount();
        g.Tap(daily->GetGiftButton(1), 0.5);
        // Exit is refused while the gift opens.
        g.Tap(daily->GetExitButton(), 0.2);
        EXPECT_TRUE(daily->isShowing);
        ASSERT_TRUE(g.s.RunUntil([&] { return daily->GetPostRewardElements().IsActiveInHierarchy(); }, 3));
        const int amount = daily->rewardAmount;
        EXPECT_TRUE(amount == 2 || amount == 3) << amount;
        g.Tap(daily->GetExitButton(), 1.5);
        EXPECT_FALSE(g.Host().IsShowing());
        EXPECT_EQ(g.Data().GetShuffleCount(), shuffles + amount);
        EXPECT_EQ(g.DashText(Constants::DashButtonType::SHUFFLE), std::to_string(shuffles + amount));
        EXPECT_TRUE(g.Board().GetPendingActions().empty());
        // The next level the same day: no second offer.
        g.Screen().ClearAndStartLevel();
        g.s.Advance(12.0);
        EXPECT_FALSE(g.Host().IsShowing());
    }
}

}  // namespace
