/*
 * Deals a random board of icon pairs, passes touches on to the match sequence, and turns that
 * sequence's callbacks into sounds, vibration, stars on the bar and reports to the room. Init has
 * to come before StartLevel, and there is nothing to touch, hint or shuffle until a level is
 * dealt. The tile map is shared: this class fills and empties it, while the sequence and the tile
 * views work with its tiles. The routine owner is shared as well, so one StopAll ends both a
 * running check and a pending completion.
 */
#include "rooms/surprise_room_board.h"

#include <algorithm>

#include "board/board_helper.h"
#include "board/board_line.h"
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

SurpriseRoomBoard::SurpriseRoomBoard(Engine::TweenManager& tweens_, Engine::RoutineScheduler& scheduler, BoardArt art_,
                                     Utils::RandomSource& rng_)
    : SceneNode(NODE_NAME),
      tweens(tweens_),
      rng(rng_),
      art(std::move(art_)),
      match(tweens_, routines, *this, {MATCH_FOUND_WAIT, LINE_WAIT, STAR_DELAY_STEP}) {
    tilesContainer = CreateChild<SceneNode>("Tiles");
    line = CreateChild<BoardLine>();
    starsContainer = CreateChild<SceneNode>("Stars");
    // The map is still empty here. StartLevel and Clear refill and empty this same member, so
    // attaching once is enough.
    match.Attach(*this, tileMap, *starsContainer, *line, art.star);
    routines.SetScheduler(scheduler);
}

// Members, the tile map among them, are destroyed before the SceneNode base that holds the child
// nodes. The views therefore outlive their tiles for a moment, and each is detached first so that
// it keeps no link to a freed tile.
SurpriseRoomBoard::~SurpriseRoomBoard() {
    routines.StopAll();
    for (const auto& child : tilesContainer->GetChildren())
        if (auto* view = dynamic_cast<BoardTileView*>(child.get())) view->DetachTile();
}

void SurpriseRoomBoard::Init(SurpriseRoom& room, IRoomProgIndicator& progIndicator, Device::AudioManager& audio,
                             Device::VibrationManager& vibration, float maxWidth_, float maxHeight_,
                             std::vector<Engine::Sprite> sprites) {
    // Also serves as the initialised mark that StartLevel tests. The pointers stored here are not
    // owned.
    surpriseRoom = &room;
    roomProgIndicator = &progIndicator;
    audioManager = &audio;
    vibrationManager = &vibration;
    maxWidth = maxWidth_;
    maxHeight = maxHeight_;
    iconSetSpritesList = std::move(sprites);
    match.Reset();
}

// Both refusals come before the old board is cleared, so a failed call leaves the current tiles in
// place.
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
    // Draws without replacement, so each icon number comes out once. With {1, 2, 3} and draws 1,
    // 0, 0 the order is 2, 1, 3. The upper bound of Range has to be exclusive, as the result is
    // used as an index.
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
    // Types are added two at a time, so each tile has a partner. A 6 x 9 board takes 27 pairs:
    // with 10 icons the first 7 of the shuffled order get three pairs and the other 3 get two. The
    // modulo needs a non-empty list, which the sprite check above ensures.
    for (std::size_t i = 0; static_cast<int>(typeList.size()) + 2 <= cellCount; i = (i + 1) % shuffled.size()) {
        typeList.push_back(shuffled[i]);
        typeList.push_back(shuffled[i]);
    }
    // 3. Placed at random, viewed, scaled and dealt.
    tileMap = BoardHelper::BuildTileMap(totalCols, totalRows, typeList, rng);
    RoomBoardViews::CreateTileViews(tileMap, *tilesContainer, tweens, art, iconSetSpritesList, false);
    RoomBoardViews::ScaleToFitScreen(totalCols, totalRows, maxWidth, maxHeight, *this);
    RoomBoardViews::PlayDealAnim(tileMap);
    audioManager->PlayDealBoard();
    return true;
}

// Routines stop first, or a running check or a waiting completion could resume on tiles that are
// gone. The views go before the map that owns their tiles.
void SurpriseRoomBoard::Clear() {
    routines.StopAll();
    line->Clear();
    RoomBoardViews::DestroyTileViews(*tilesContainer);
    for (const auto& child : starsContainer->GetChildren()) child->Destroy();
    // Undoes the scale that fitting the last board to the screen put on this node.
    SetLocalScale(1.0f);
    tileMap.clear();
    match.Reset();
}

// Takes the column first although the map is indexed by row. Positions outside the map give null,
// as does any position while no board is dealt. The pointer is good until the board is next
// cleared.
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
    if (BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer)) match.OnTileClicked(*tile);
}

void SurpriseRoomBoard::ClearSelectedTiles() {
    match.ClearSelectedTiles();
}

void SurpriseRoomBoard::ClearHintTiles() {
    match.ClearHintTiles();
}

void SurpriseRoomBoard::OnSelectionChanged() {
    audioManager->PlayClick();
    vibrationManager->Vibrate();
}

void SurpriseRoomBoard::OnMatchFound() {
    audioManager->PlayMatchFound();
}

void SurpriseRoomBoard::OnMatchNotFound() {
    audioManager->PlayMatchNotFound();
}

void SurpriseRoomBoard::OnLineDrawn(int pathLength) {
    surpriseRoom->OnConnectionFound(pathLength);
}

Engine::Vec2 SurpriseRoomBoard::GetStarTarget() {
    return roomProgIndicator->GetStarPos();
}

// Every star is one star on the room's bar, whatever the tile.
void SurpriseRoomBoard::OnStarLanded(int /*tileType*/, bool /*isLastPathStar*/) {
    roomProgIndicator->IncrementStarCount();
    audioManager->PlayCoin();
    vibrationManager->Vibrate();
}

void SurpriseRoomBoard::OnCheckEnded(bool isBoardChanged, float lastStarLanding) {
    // The completion and out-of-moves test waits until the selection is back
    // to one tile, so a pair tapped during the waits is tested first; it runs
    // whether that pair was then joined or refused, or a refused pair would
    // leave a board without a move unnoticed (and the room has no other way out).
    if (!isBoardChanged) return;
    // An empty board is reported only after the last star's remaining flight time. A board with
    // tiles left but no joinable pair is reported at once; the search is used purely as a test and
    // the pair it finds is dropped.
    if (BoardHelper::GetRemainingTilesCount(tileMap) == 0) {
        routines.Start(CompleteAfter(lastStarLanding));
    } else if (!BoardHelper::FindRandomPairTiles(tileMap, rng)) {
        surpriseRoom->OnBoardOutOfMoves();
    }
}

// Runs through the shared routine owner, so clearing the board during the wait cancels the report.
Routine SurpriseRoomBoard::CompleteAfter(float seconds) {
    co_await WaitSeconds(seconds);
    surpriseRoom->OnBoardComplete();
}

// --- Hint and shuffle ----------------------------------------------------------

bool SurpriseRoomBoard::PerformHint() {
    if (tileMap.empty() || !match.PerformHint(rng)) return false;
    audioManager->PlayHint();
    return true;
}

bool SurpriseRoomBoard::PerformShuffle(bool isIgnoreBusyCheck) {
    // The flag lifts only the busy test; an empty board is refused either way.
    if (tileMap.empty() || (!isIgnoreBusyCheck && match.IsCheckingSelectedTiles())) return false;
    if (!match.Shuffle(rng)) return false;
    audioManager->PlayShuffle();
    return true;
}

}  // namespace Vandelorp::GameScreen
