#include "rooms/surprise_room_board.h"

#include <algorithm>

#include "board/board_helper.h"
#include "board/board_line.h"
#include "board/board_star.h"
#include "board/board_tile_view.h"
#include "core/log.h"
#include "device/audio_manager.h"
#include "device/vibration_manager.h"
#include "engine/routine_scheduler.h"
#include "rooms/room_board_views.h"
#include "rooms/room_prog_indicator.h"
#include "rooms/surprise_room.h"

namespace Vandelorp::GameScreen {

using namespace Board;
using Engine::Routine;
using Engine::SceneNode;
using Engine::WaitSeconds;
using Utils::Log;

namespace {
bool Erase(std::vector<BoardTile*>& list, const BoardTile* tile) {
    const auto it = std::find(list.begin(), list.end(), tile);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

SurpriseRoomBoard::SurpriseRoomBoard(Engine::TweenManager& tweens_, Engine::RoutineScheduler& scheduler, BoardArt art_,
                                     Utils::RandomSource& rng_)
    : SceneNode(NODE_NAME), tweens(tweens_), rng(rng_), art(std::move(art_)) {
    tilesContainer = CreateChild<SceneNode>("Tiles");
    line = CreateChild<BoardLine>();
    starsContainer = CreateChild<SceneNode>("Stars");
    routines.SetScheduler(scheduler);
}

SurpriseRoomBoard::~SurpriseRoomBoard() {
    routines.StopAll();
    for (const auto& child : tilesContainer->GetChildren())
        if (auto* view = dynamic_cast<BoardTileView*>(child.get())) view->DetachTile();
}

void SurpriseRoomBoard::Init(SurpriseRoom& room, IRoomProgIndicator& progIndicator, Device::AudioManager* audio,
                             Device::VibrationManager* vibration, float maxWidth_, float maxHeight_,
                             std::vector<Engine::Sprite> sprites) {
    surpriseRoom = &room;
    roomProgIndicator = &progIndicator;
    audioManager = audio;
    vibrationManager = vibration;
    maxWidth = maxWidth_;
    maxHeight = maxHeight_;
    iconSetSpritesList = std::move(sprites);
    selectedTilesList.clear();
    hintTilesList.clear();
    isCheckingSelectedTiles = false;
}

bool SurpriseRoomBoard::StartLevel(int totalCols, int totalRows) {
    if (!surpriseRoom) {
        Log::Error("surprise room: the board was dealt before it was initialised");
        return false;
    }
    const int n = static_cast<int>(iconSetSpritesList.size());
    if (n == 0) {
        Log::Error("surprise room: the surprise icon set has no sprites; no board is dealt");
        return false;
    }
    if (!tileMap.empty()) Clear();

    // 1. The icon numbers 1..n in a random order.
    std::vector<int> remaining;
    for (int type = 1; type <= n; ++type) remaining.push_back(type);
    std::vector<int> shuffled;
    while (!remaining.empty()) {
        const int index = rng.Range(0, static_cast<int>(remaining.size()));
        shuffled.push_back(remaining[static_cast<std::size_t>(index)]);
        remaining.erase(remaining.begin() + index);
    }
    // 2. Each icon twice, in that order, over again until every cell has one
    // (pairs only: an odd cell count leaves its last cell empty).
    const int cellCount = std::max(0, totalCols) * std::max(0, totalRows);
    std::vector<int> typeList;
    typeList.reserve(static_cast<std::size_t>(cellCount));
    for (std::size_t i = 0; static_cast<int>(typeList.size()) + 2 <= cellCount; i = (i + 1) % shuffled.size()) {
        typeList.push_back(shuffled[i]);
        typeList.push_back(shuffled[i]);
    }
    // 3. Placed at random, viewed, scaled and dealt.
    tileMap = BoardHelper::BuildTileMap(totalCols, totalRows, typeList, rng);
    RoomBoardViews::CreateTileViews(tileMap, *tilesContainer, tweens, art, iconSetSpritesList, false);
    RoomBoardViews::ScaleToFitScreen(totalCols, totalRows, maxWidth, maxHeight, *this);
    RoomBoardViews::PlayDealAnim(tileMap);
    if (audioManager) audioManager->PlayDealBoard();
    return true;
}

void SurpriseRoomBoard::Clear() {
    routines.StopAll();
    line->Clear();
    RoomBoardViews::DestroyTileViews(*tilesContainer);
    for (const auto& child : starsContainer->GetChildren()) child->Destroy();
    SetLocalScale(1.0f);
    tileMap.clear();
    selectedTilesList.clear();
    hintTilesList.clear();
    isCheckingSelectedTiles = false;
}

BoardTile* SurpriseRoomBoard::GetTile(int col, int row) const {
    if (row < 0 || row >= static_cast<int>(tileMap.size())) return nullptr;
    const TileRow& cells = tileMap[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<std::size_t>(col)].get();
}

bool SurpriseRoomBoard::IsTile(const SceneNode& node) const {
    return node.GetParent() == tilesContainer && dynamic_cast<const BoardTileView*>(&node) != nullptr &&
           !node.IsDestroyed();
}

int SurpriseRoomBoard::GetStarCount() const {
    return RoomBoardViews::CountLiveChildren(*starsContainer);
}

// --- Selection and matching ----------------------------------------------------

void SurpriseRoomBoard::OnTilePressed(SceneNode* tileTransform) {
    if (BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer)) tile->GetView()->OnPressed();
}

void SurpriseRoomBoard::OnTileReleased(SceneNode* tileTransform) {
    if (BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer)) tile->GetView()->OnReleased();
}

void SurpriseRoomBoard::OnTileClicked(SceneNode* tileTransform) {
    BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer);
    if (!tile || tile->IsEmpty()) return;
    const auto feedback = [this] {
        if (audioManager) audioManager->PlayClick();
        if (vibrationManager) vibrationManager->Vibrate();
    };
    if (std::find(selectedTilesList.begin(), selectedTilesList.end(), tile) != selectedTilesList.end()) {
        tile->GetView()->SetAsSelected(false);
        Erase(selectedTilesList, tile);
        feedback();
    } else if (selectedTilesList.size() < 2) {
        tile->GetView()->SetAsSelected(true);
        selectedTilesList.push_back(tile);
        feedback();
    }
    // The routine's first part runs inside this call.
    if (selectedTilesList.size() == 2 && !isCheckingSelectedTiles) routines.Start(CheckIfSelectedTilesConnected());
}

void SurpriseRoomBoard::ClearSelectedTiles() {
    while (!selectedTilesList.empty()) {
        if (BoardTileView* view = RoomBoardViews::GetView(selectedTilesList.back())) view->SetAsSelected(false);
        selectedTilesList.pop_back();
    }
}

void SurpriseRoomBoard::ClearHintTiles() {
    while (!hintTilesList.empty()) {
        if (BoardTileView* view = RoomBoardViews::GetView(hintTilesList.back())) view->SetAsHint(false);
        hintTilesList.pop_back();
    }
}

Routine SurpriseRoomBoard::CheckIfSelectedTilesConnected() {
    isCheckingSelectedTiles = true;
    // A pair was removed since the board was last tested for completion and
    // moves, and when the last removed pair's last star lands.
    bool isBoardChanged = false;
    float lastLanding = 0.0f;
    while (selectedTilesList.size() == 2) {
        BoardTile* tileA = selectedTilesList[0];
        BoardTile* tileB = selectedTilesList[1];
        std::optional<PathPoints> path;
        if (tileA->GetType() == tileB->GetType()) path = BoardHelper::FindConnection(tileMap, *tileA, *tileB);
        if (!path) {
            for (BoardTile* tile : {tileA, tileB}) {
                if (BoardTileView* view = RoomBoardViews::GetView(tile)) {
                    view->SetAsSelected(false);
                    view->PlayShakeAnim();
                }
            }
            selectedTilesList.clear();
            if (audioManager) audioManager->PlayMatchNotFound();
            continue;
        }
        if (audioManager) audioManager->PlayMatchFound();
        co_await WaitSeconds(MATCH_FOUND_WAIT);

        ClearHintTiles();
        tileA->GetView()->SetAsEmpty();
        tileB->GetView()->SetAsEmpty();
        // A tile selected meanwhile stays selected.
        Erase(selectedTilesList, tileA);
        Erase(selectedTilesList, tileB);
        std::vector<BoardStar*> starList;
        for (const BoardPoint& p : *path)
            starList.push_back(RoomBoardViews::CreateStar(*starsContainer, tweens, art.star, p));
        line->Draw(RoomBoardViews::CollectCorners(*path), GetLocalScale().x);
        surpriseRoom->OnConnectionFound(static_cast<int>(path->size()));
        co_await WaitSeconds(LINE_WAIT);

        line->Clear();
        const Engine::Vec2 target = roomProgIndicator->GetStarPos();
        lastLanding = 0.0f;
        for (int k = 0; k < static_cast<int>(starList.size()); ++k) {
            lastLanding = std::max(lastLanding, starList[static_cast<std::size_t>(k)]->AnimToPos(
                                                    target, STAR_DELAY_STEP * static_cast<float>(k), [this] {
                                                        roomProgIndicator->IncrementStarCount();
                                                        if (audioManager) audioManager->PlayCoin();
                                                        if (vibrationManager) vibrationManager->Vibrate();
                                                    }));
        }
        isBoardChanged = true;
    }
    // The completion and out-of-moves test waits until the selection is back
    // to one tile, so a pair tapped during the waits is tested first; it runs
    // whether that pair was then joined or refused, or a refused pair would
    // leave a board without a move unnoticed (and the room has no other way out).
    if (isBoardChanged) {
        if (BoardHelper::GetRemainingTilesCount(tileMap) == 0) {
            routines.Start(CompleteAfter(lastLanding));
        } else if (!BoardHelper::FindRandomPairTiles(tileMap, rng)) {
            surpriseRoom->OnBoardOutOfMoves();
        }
    }
    isCheckingSelectedTiles = false;
}

Routine SurpriseRoomBoard::CompleteAfter(float seconds) {
    co_await WaitSeconds(seconds);
    surpriseRoom->OnBoardComplete();
}

// --- Hint and shuffle ----------------------------------------------------------

bool SurpriseRoomBoard::PerformHint() {
    if (isCheckingSelectedTiles || !hintTilesList.empty() || tileMap.empty()) return false;
    const std::optional<TilePair> pair = BoardHelper::FindRandomPairTiles(tileMap, rng);
    if (!pair) return false;
    for (BoardTile* tile : {pair->first, pair->second}) {
        tile->GetView()->SetAsHint(true);
        hintTilesList.push_back(tile);
    }
    ClearSelectedTiles();
    if (audioManager) audioManager->PlayHint();
    return true;
}

bool SurpriseRoomBoard::PerformShuffle(bool isIgnoreBusyCheck) {
    if (tileMap.empty() || (!isIgnoreBusyCheck && isCheckingSelectedTiles)) return false;
    ClearSelectedTiles();
    ClearHintTiles();
    const ShuffleResult result = BoardHelper::ShuffleTiles(tileMap, rng);
    if (!result) return false;
    for (TileRow& row : tileMap) {
        for (auto& tile : row) {
            BoardTileView* view = tile->GetView();
            if (!view) continue;
            view->SyncToTile();
            if (!tile->IsEmpty()) view->PlayShuffleAnim();
        }
    }
    if (audioManager) audioManager->PlayShuffle();
    return true;
}

}  // namespace Vandelorp::GameScreen
