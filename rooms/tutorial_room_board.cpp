/*
 * Holds the tutorial's fixed tiles, lets the match sequence judge the pairs, and tells the
 * tutorial room when to go on. The room picks which tiles may be touched and which are
 * highlighted; this class does the work on the views. A joined pair comes back through
 * OnStarsSent, which advances the script, and the last pair also starts a wait that reports the
 * board complete. Two red lines are drawn once at construction and later only shown or hidden.
 * Init must precede StartTutorial, which builds the map that the other calls read.
 */
#include "rooms/tutorial_room_board.h"

#include <algorithm>

#include "board/board_helper.h"
#include "board/board_line.h"
#include "board/board_tile_view.h"
#include "core/constants.h"
#include "device/audio_manager.h"
#include "device/vibration_manager.h"
#include "engine/polyline_node.h"
#include "engine/routine_scheduler.h"
#include "engine/sprite_node.h"
#include "engine/tween_manager.h"
#include "rooms/room_art.h"
#include "rooms/room_board_views.h"
#include "rooms/room_prog_indicator.h"
#include "rooms/tutorial_room.h"

namespace Vandelorp::GameScreen {

using namespace Board;
using Engine::Routine;
using Engine::SceneNode;
using Engine::Vec2;
using Engine::WaitUntil;
using Utils::Constants;

namespace {
// The tiles plus an empty ring one cell wide, through which lines can run round the outside. For 4
// x 4 tiles the map is 6 x 6, with tiles at indices 1 to 4 and the ring at 0 and 5.
constexpr int MAP_CELLS = TutorialRoomBoard::SIZE + 2;
// The red lines lie over the tiles, the stars over both.
constexpr float RED_LINE_Z = -0.2f;
constexpr float STARS_Z = -0.3f;
// How far beyond the outer tiles' centres the red lines run round the board.
constexpr float RING_INSET = 1.95f;
}  // namespace

TutorialRoomBoard::TutorialRoomBoard(Engine::TweenManager& tweens_, Engine::RoutineScheduler& scheduler,
                                     BoardArt boardArt_, const RoomArt& art_)
    : SceneNode(NODE_NAME),
      tweens(tweens_),
      boardArt(std::move(boardArt_)),
      art(art_),
      match(tweens_, routines, *this, {MATCH_FOUND_WAIT, LINE_WAIT, STAR_DELAY_STEP, true}) {
    // Both offsets are needed by AddRedLine just below, so they are set first.
    tileXPosOffset = BoardTile::GetMapOffset(MAP_CELLS);
    tileYPosOffset = BoardTile::GetMapOffset(MAP_CELLS);
    // Lesson five: the code-5 pair needs four segments (round the board and back in).
    AddRedLine("RedLineOne", {{1, 1}, {1, 0}, {5, 0}, {5, 4}, {4, 4}}, {3, 0});
    // Lesson six: the code-6 pair's straight line is blocked by the 7 between them.
    AddRedLine("RedLineTwo", {{3, 1}, {3, 4}}, {3, 3});
    tilesContainer = CreateChild<SceneNode>("Tiles");
    line = CreateChild<BoardLine>();
    // At -0.25 the match line lies between the red lines at -0.2 and the stars at -0.3.
    line->SetLocalPosition(Engine::Vec3{0, 0, RED_LINE_Z - 0.05f});
    starsContainer = CreateChild<SceneNode>("Stars");
    starsContainer->SetLocalPosition(Engine::Vec3{0, 0, STARS_Z});
    match.Attach(*this, tileMap, *starsContainer, *line, boardArt.star);
    for (const Engine::Sprite& icon : art.tutorialIcons) iconSetSpriteList.push_back(icon);
    routines.SetScheduler(scheduler);
}

// The child views are freed by the base class after the map and its tiles are gone, so each view
// lets go of its tile here.
TutorialRoomBoard::~TutorialRoomBoard() {
    routines.StopAll();
    for (const auto& child : tilesContainer->GetChildren())
        if (auto* view = dynamic_cast<BoardTileView*>(child.get())) view->DetachTile();
}

// Cells are given as column, then row. The first line goes from (1, 1) out to (1, 0), along to (5,
// 0), down the far side to (5, 4) and in to (4, 4): four segments. Needs no tile map, only the
// offsets, which is why it can run in the constructor.
Engine::PolylineNode* TutorialRoomBoard::AddRedLine(const char* name, const std::vector<CellPos>& cells,
                                                    CellPos cross) {
    auto* holder = CreateChild<SceneNode>(name);
    holder->SetLocalPosition(Engine::Vec3{0, 0, RED_LINE_Z});
    auto* polyline = holder->CreateChild<Engine::PolylineNode>("Line");
    // Through the ring the line runs just outside the tiles rather than on
    // the ring cells' centres, which lie at the edge of a narrow screen.
    const float ringLimit = BoardTile::GetCellCenter(SIZE, 1, tileXPosOffset, tileYPosOffset).x + RING_INSET;
    // Limits a coordinate to 1.95 beyond the outermost tile centre, on either side of zero. If
    // that centre were at 3, the limit would be 4.95: a ring point at 5.2 would move in to 4.95,
    // while points on tiles would stay put.
    const auto pull = [ringLimit](float v) { return std::clamp(v, -ringLimit, ringLimit); };
    std::vector<Vec2> points;
    for (CellPos c : cells) {
        const BoardPoint p = BoardTile::GetCellCenter(c.col, c.row, tileXPosOffset, tileYPosOffset);
        points.push_back({pull(p.x), pull(p.y)});
    }
    polyline->SetPoints(std::move(points));
    polyline->SetWidth(RED_LINE_WIDTH);
    polyline->SetJoin(Engine::LineJoin::Miter);
    polyline->SetColor(RED_LINE_COLOR);
    auto* mark = holder->CreateChild<Engine::SpriteNode>("Cross", art.redCross);
    mark->SetSize({1.5f, 1.5f});
    const BoardPoint at = BoardTile::GetCellCenter(cross.col, cross.row, tileXPosOffset, tileYPosOffset);
    // Goes through the same limit as the line's points, so a cross on the ring stays on the line;
    // the small negative depth puts it in front.
    mark->SetLocalPosition(Engine::Vec3{pull(at.x), pull(at.y), -0.01f});
    holder->SetActive(false);
    // Picks the slot by the text of the name, the std::string making it a comparison of contents.
    // Slot 0 is line number 1 for SetRedLineVisible, slot 1 is number 2.
    redLines[name == std::string("RedLineOne") ? 0 : 1] = holder;
    return polyline;
}

void TutorialRoomBoard::Init(TutorialRoom& room, IRoomProgIndicator& indicator, Device::AudioManager& audio,
                             Device::VibrationManager& vibration, float maxWidth_, float maxHeight_) {
    tutorialRoom = &room;
    progIndicator = &indicator;
    audioManager = &audio;
    vibrationManager = &vibration;
    maxWidth = maxWidth_;
    maxHeight = maxHeight_;
    match.Reset();
}

// A repeated start clears the old board first, since the rows below are appended to the map.
void TutorialRoomBoard::StartTutorial(bool isLightSelectedColor) {
    if (!tileMap.empty()) Clear();
    tileMap.reserve(MAP_CELLS);
    for (int row = 0; row < MAP_CELLS; ++row) {
        TileRow cells;
        cells.reserve(MAP_CELLS);
        for (int col = 0; col < MAP_CELLS; ++col) {
            // Ring cells get the empty type; the others read the code table, which has no ring and
            // so is indexed one lower. Map row 2, column 3 reads TILE_CODES[1][2].
            const bool isInside = row >= 1 && row <= SIZE && col >= 1 && col <= SIZE;
            const int code = isInside ? TILE_CODES[row - 1][col - 1] : Constants::TILE_TYPE_EMPTY;
            // The tile takes its column before its row, the reverse of GetTileTransform.
            cells.push_back(std::make_unique<BoardTile>(col, row, code, tileXPosOffset, tileYPosOffset));
        }
        tileMap.push_back(std::move(cells));
    }
    RoomBoardViews::CreateTileViews(tileMap, *tilesContainer, tweens, boardArt, iconSetSpriteList,
                                    isLightSelectedColor);
    // Fits the tiles alone, without the ring, and keeps 2 units of the width free for it: a
    // maximum of 12 becomes 10.
    RoomBoardViews::ScaleToFitScreen(SIZE, SIZE, maxWidth - 2, maxHeight, *this);
}

void TutorialRoomBoard::Clear() {
    routines.StopAll();
    // The highlight tweens act on the tile views, so they end before the views are destroyed.
    tweens.KillGroup(Constants::TWEEN_ID_BOARD_TILE_TUTSTEP);
    line->Clear();
    for (int num = 1; num <= 2; ++num) SetRedLineVisible(num, false);
    RoomBoardViews::DestroyTileViews(*tilesContainer);
    for (const auto& child : starsContainer->GetChildren()) child->Destroy();
    SetLocalScale(1.0f);
    tileMap.clear();
    match.Reset();
}

// Takes the row first. The result can be null, outside the map or for a cell without a view, and
// callers have to test it.
BoardTileView* TutorialRoomBoard::GetTileTransform(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(tileMap.size())) return nullptr;
    const TileRow& cells = tileMap[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<std::size_t>(col)]->GetView();
}

void TutorialRoomBoard::SetTileAsTutStep(int row, int col) {
    if (BoardTileView* view = GetTileTransform(row, col)) view->SetAsTutStep(true);
}

void TutorialRoomBoard::SetAllTilesAsOpaque(bool isOpaque) {
    for (TileRow& row : tileMap)
        for (auto& tile : row)
            if (!tile->IsEmpty())
                if (BoardTileView* view = tile->GetView()) view->SetAsOpaque(isOpaque);
}

// Lines are numbered 1 and 2; other numbers are ignored.
void TutorialRoomBoard::SetRedLineVisible(int lineNum, bool isVisible) {
    if (lineNum < 1 || lineNum > 2) return;
    redLines[static_cast<std::size_t>(lineNum - 1)]->SetActive(isVisible);
}

bool TutorialRoomBoard::IsRedLineVisible(int lineNum) const {
    return lineNum >= 1 && lineNum <= 2 && redLines[static_cast<std::size_t>(lineNum - 1)]->IsActive();
}

bool TutorialRoomBoard::CheckIfBusy() const {
    // Stars can still be flying after a check has ended, so both are tested.
    return match.IsCheckingSelectedTiles() || GetStarCount() > 0;
}

bool TutorialRoomBoard::IsTile(const SceneNode& node) const {
    return node.GetParent() == tilesContainer && dynamic_cast<const BoardTileView*>(&node) != nullptr &&
           !node.IsDestroyed();
}

int TutorialRoomBoard::GetStarCount() const {
    return RoomBoardViews::CountLiveChildren(*starsContainer);
}

// --- Selection and matching ----------------------------------------------------

void TutorialRoomBoard::OnTilePressed(SceneNode* tileTransform) {
    // Only the press is refused during a check. A release still goes through, so a tile pressed
    // just before can return to its normal look.
    if (match.IsCheckingSelectedTiles()) return;
    if (BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer)) tile->GetView()->OnPressed();
}

void TutorialRoomBoard::OnTileReleased(SceneNode* tileTransform) {
    if (BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer)) tile->GetView()->OnReleased();
}

void TutorialRoomBoard::OnTileClicked(SceneNode* tileTransform) {
    // Ignored while a check runs (one pair a run); the script reads the
    // selection right after this call, and the routine's first part, which
    // empties it on a failed pair, runs inside it.
    if (BoardTile* tile = RoomBoardViews::TileOfNode(tileTransform, *tilesContainer)) match.OnTileClicked(*tile);
}

void TutorialRoomBoard::OnSelectionChanged() {
    audioManager->PlayClick();
    vibrationManager->Vibrate();
}

void TutorialRoomBoard::OnCheckStarted() {
    // The highlights stay, without pulsing.
    tweens.KillGroup(Constants::TWEEN_ID_BOARD_TILE_TUTSTEP, true);
}

void TutorialRoomBoard::OnMatchFound() {
    audioManager->PlayMatchFound();
}

// Takes the highlight off a tile of a failed pair, which stays on the board for a later step.
void TutorialRoomBoard::OnTileRefused(BoardTileView& view) {
    view.SetAsTutStep(false);
}

void TutorialRoomBoard::OnMatchNotFound() {
    audioManager->PlayMatchNotFound();
}

Vec2 TutorialRoomBoard::GetStarTarget() {
    return progIndicator->GetStarPos();
}

void TutorialRoomBoard::OnStarLanded(int /*tileType*/, bool /*isLastPathStar*/) {
    // Only the sound: landing stars do not raise the count on the bar here.
    audioManager->PlayCoin();
}

float TutorialRoomBoard::OnStarsSent(const MatchedPair& /*pair*/) {
    // This is how the script moves on after a joined pair; a refused one advances from the room's
    // click handler instead. The stars have been sent by now, so the wait started below does not
    // find an empty container too early.
    tutorialRoom->NextStep();
    if (BoardHelper::GetRemainingTilesCount(tileMap) == 0) routines.Start(CompleteWhenStarsLanded());
    return 0.0f;
}

Routine TutorialRoomBoard::CompleteWhenStarsLanded() {
    co_await WaitUntil([this] { return GetStarCount() == 0; });
    // Has to stay the last statement. The host may hide the room during this call, and that clears
    // the board and stops its routines, this one among them.
    tutorialRoom->OnBoardComplete();
}

}  // namespace Vandelorp::GameScreen
