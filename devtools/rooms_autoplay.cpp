/*
 * Picks the next thing to tap from the current state of a room or dialog, keeping nothing between
 * calls. Each method returns null, or an empty move, while its room or dialog isn't shown, then
 * tests the states in order of priority, so the order of the checks is the rule. The surprise and
 * tutorial rooms share one pair search. The caller does the tapping and asks again afterwards.
 */
#include "devtools/rooms_autoplay.h"

#include <vector>

#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialog_button.h"
#include "dialogs/surprise_unlock_dialog.h"
#include "rooms/chest_room.h"
#include "rooms/chest_room_chest.h"
#include "rooms/free_gift_room.h"
#include "rooms/free_gift_room_chest.h"
#include "rooms/surprise_room.h"
#include "rooms/surprise_room_board.h"
#include "rooms/tutorial_room.h"
#include "rooms/tutorial_room_board.h"

namespace Vandelorp::DevTools {

using GameScreen::ChestRoom;
using GameScreen::ChestRoomChest;
using GameScreen::FreeGiftRoom;
using GameScreen::SurpriseRoom;
using GameScreen::SurpriseRoomBoard;
using GameScreen::TutorialRoom;
using GameScreen::TutorialRoomBoard;

using Board::BoardHelper;
using Board::BoardTile;
using Engine::SceneNode;

namespace {

bool IsShownNow(const SceneNode& node) {
    return node.IsActiveInHierarchy();
}

// Tiles still growing in from the deal cannot be touched yet.
bool IsDealing(const Board::TileMap& map) {
    // Empty cells and tiles without a view are skipped, so a cleared board never counts as
    // dealing.
    for (const auto& row : map)
        for (const auto& tile : row)
            if (!tile->IsEmpty() && tile->GetView() && tile->GetView()->GetLocalScale().x < 0.95f) return true;
    return false;
}

// The tile to tap of a joinable pair: the partner of a lone selected tile
// when it has one, else the first tile of any joinable pair.
SceneNode* PairTile(const Board::TileMap& map, const std::vector<BoardTile*>& selected) {
    // With one tile selected the search is for its partner; with none, or more than one, any pair
    // will do.
    if (selected.size() == 1) {
        for (const auto& row : map)
            for (const auto& tile : row)
                if (!tile->IsEmpty() && tile.get() != selected[0] && tile->GetType() == selected[0]->GetType() &&
                    BoardHelper::FindConnection(map, *selected[0], *tile))
                    return tile->GetView();
        return selected[0]->GetView();  // no partner: deselect it
    }
    // Built afresh with the same seed on each call, so this search draws nothing from the caller's
    // random source.
    Utils::RandomSource fixed(1);
    if (const auto pair = BoardHelper::FindRandomPairTiles(map, fixed)) return pair->first->GetView();
    return nullptr;
}

}  // namespace

SceneNode* RoomsAutoplay::NextChestRoomTap(const ChestRoom& room, bool isVideoReady, Utils::RandomSource& rng) {
    if (!room.IsShown()) return nullptr;
    // Checked before the chests, so a visible continue button wins even if closed chests remain.
    if (room.GetContinueButton().IsActiveInHierarchy()) return &room.GetContinueButton();
    if (room.GetChestsOpenedCount() < room.GetMaxChestsOpenedCount()) {
        std::vector<ChestRoomChest*> closed;
        for (int i = 0; i < ChestRoom::CHEST_COUNT; ++i)
            if (!room.GetChest(i).IsOpened()) closed.push_back(&room.GetChest(i));
        if (closed.empty()) return nullptr;
        // The index relies on Range leaving out its upper bound: three closed chests must give 0
        // to 2.
        return closed[static_cast<std::size_t>(rng.Range(0, static_cast<int>(closed.size())))];
    }
    if (!room.GetMoreKeysElements().IsActive()) return nullptr;  // a video is on, or the offer comes back
    // If any of the three conditions fails, the choice falls through to no thanks, and to null if
    // that is hidden too.
    if (isVideoReady && room.IsWatchVideoButtonClickable() && IsShownNow(room.GetWatchVideoButton()))
        return &room.GetWatchVideoButton();
    if (IsShownNow(room.GetNoThanksButton())) return &room.GetNoThanksButton();
    return nullptr;
}

SceneNode* RoomsAutoplay::NextFreeGiftRoomTap(const FreeGiftRoom& room) {
    if (!room.IsShown()) return nullptr;
    if (room.GetContinueButton().IsActiveInHierarchy()) return &room.GetContinueButton();
    if (!room.GetChest().IsOpened() && room.GetOpenChestButton().IsActiveInHierarchy())
        return &room.GetOpenChestButton();
    return nullptr;
}

RoomsAutoplay::SurpriseMove RoomsAutoplay::NextSurpriseRoomMove(const SurpriseRoom& room) {
    SurpriseMove move;
    if (!room.IsShown()) return move;
    const SurpriseRoomBoard& board = room.GetRoomBoard();
    // A cleared or busy board must leave here: further down, a null tile is taken to mean that a
    // shuffle is needed.
    if (board.IsCheckingSelectedTiles() || BoardHelper::GetRemainingTilesCount(board.GetTileMap()) == 0 ||
        IsDealing(board.GetTileMap()))
        return move;
    move.tile = PairTile(board.GetTileMap(), board.GetSelectedTiles());
    // A lone selected tile without a partner is itself returned, so the shuffle is asked for on a
    // later call, once nothing is selected and no pair is found.
    move.isShuffleNeeded = move.tile == nullptr;
    return move;
}

SceneNode* RoomsAutoplay::NextTutorialRoomTap(const TutorialRoom& room) {
    if (!room.IsShown()) return nullptr;
    const TutorialRoomBoard& board = room.GetRoomBoard();
    if (board.IsCheckingSelectedTiles()) return nullptr;
    if (!room.IsAllStepsDone()) return room.GetTargetTileTransform();
    // The selection is gathered from the tile views here, in the form the pair search expects.
    std::vector<BoardTile*> selected;
    for (const auto& row : board.GetTileMap())
        for (const auto& tile : row)
            if (!tile->IsEmpty() && tile->GetView() && tile->GetView()->IsSelected()) selected.push_back(tile.get());
    return PairTile(board.GetTileMap(), selected);
}

Engine::ButtonNode* RoomsAutoplay::NextDailyRewardTap(const DialogsScreen::DailyRewardDialog& dialog, bool isVideoReady,
                                                      Utils::RandomSource& rng) {
    if (!dialog.isShowing || dialog.isTransitioning || dialog.isBusy) return nullptr;
    // A reward of 0 is read as no gift picked yet; any other amount leads to the video or the
    // exit.
    if (dialog.rewardAmount == 0) {
        const int count = dialog.GetGiftButtonCount();
        // Leaves before a random index would be drawn from an empty range.
        if (count == 0) return &dialog.GetExitButton();
        return &dialog.GetGiftButton(rng.Range(0, count));
    }
    if (isVideoReady && dialog.GetWatchVideoButton().IsInteractable()) return &dialog.GetWatchVideoButton();
    return &dialog.GetExitButton();
}

Engine::ButtonNode* RoomsAutoplay::NextSurpriseUnlockTap(const DialogsScreen::SurpriseUnlockDialog& dialog,
                                                         bool isVideoReady) {
    if (!dialog.isShowing || dialog.isTransitioning) return nullptr;
    if (isVideoReady && dialog.GetWatchVideoButton().IsInteractable()) return &dialog.GetWatchVideoButton();
    return &dialog.GetLoseRewardsButton();
}

}  // namespace Vandelorp::DevTools
