/*
 * Runs a bonus board from its start to the return to the level. Init connects the star bar, the
 * board and the backdrop once, and Show starts a visit. The board reports back through
 * OnConnectionFound, OnBoardOutOfMoves and OnBoardComplete, and the last of these claims the
 * rewards and starts the timed exit. The host is then asked to hide the room. Until Init has
 * succeeded there is no board, so touches, shuffles and hints are turned away.
 */
#include "rooms/surprise_room.h"

#include <algorithm>

#include "board/board_collaborators.h"
#include "content/assets_manager.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite_node.h"
#include "engine/view_fit.h"
#include "rooms/room_art.h"
#include "rooms/room_dash.h"
#include "rooms/room_host.h"
#include "rooms/room_prog_indicator.h"
#include "rooms/room_style.h"
#include "rooms/surprise_room_board.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;
using DashButtonType = Constants::DashButtonType;

namespace {
// The background is designed as 10.8 x 19.2 world units (1080 x 1920 pixels).
constexpr Vec2 BACKGROUND_DESIGN_SIZE{10.8f, 19.2f};
}  // namespace

SurpriseRoom::SurpriseRoom() : SceneNode(NODE_NAME) {
    SetActive(false);
}

SurpriseRoom::~SurpriseRoom() {
    routines.StopAll();
}

bool SurpriseRoom::Init(const RoomContext& context_, const Parts& parts_, float headerElementsScaleValue) {
    std::string error;
    if (!context_.Check(error)) {
        Log::Error("surprise room: " + error);
        return false;
    }
    if (!parts_.roomProgIndicator || !parts_.dash || !parts_.tooltips || !parts_.cheers) {
        Log::Error("surprise room: it needs its star bar, the dash, the tooltips and the cheers");
        return false;
    }
    // A repeated call keeps the first context and parts, as building again would add a second
    // background and board.
    if (isInit) return true;
    context = context_;
    parts = parts_;
    Vandelorp::Engine::Engine& engine = *context.engine;
    routines.SetScheduler(engine.GetRoutines());

    background = CreateChild<SpriteNode>("Background", context.art->surpriseRoomBackground);
    background->SetSize(BACKGROUND_DESIGN_SIZE);
    background->SetBakeToDrawnSize(true);
    background->SetLocalPosition(Vec3{0, 0, 2});
    // Scaled to cover the whole window.
    engine.GetScene().FitToView(*background, [picture = background](const Camera& view) {
        // The window is converted into the parent's space at each fit, so the result still holds
        // after the background has changed parents below.
        const Rect visible = ViewFit::InParentOf(*picture, view.GetVisibleRectWorld());
        picture->SetLocalPosition(Vec2{visible.x + visible.w / 2, visible.y + visible.h / 2});
        // The larger ratio covers both directions. A visible area of 10.8 x 24 gives 1.25 against
        // 1, so the picture becomes 13.5 x 24 and its sides are cut off.
        picture->SetLocalScale(std::max(visible.h / BACKGROUND_DESIGN_SIZE.y, visible.w / BACKGROUND_DESIGN_SIZE.x));
    });

    SceneNode& indicator = parts.roomProgIndicator->GetNode();
    indicator.SetParent(this);
    indicator.SetName("RoomProgIndicator");
    // The offset grows with the header scale to keep its proportion to the indicator: at scale 1.2
    // it is -2.04.
    indicator.SetLocalPosition(Vec3{-1.7f * headerElementsScaleValue, context.layout.headerCenterYPos, 1});
    indicator.SetLocalScale(headerElementsScaleValue);
    indicator.SetActive(true);

    roomBoard = CreateChild<SurpriseRoomBoard>(engine.GetTweens(), engine.GetRoutines(), *context.boardArt);
    roomBoard->Init(*this, *parts.roomProgIndicator, *context.audioManager, *context.vibrationManager,
                    context.layout.boardMaxWidth, context.layout.boardMaxHeight,
                    context.assetsManager->GetSurpriseIconSetSpriteList());
    roomBoard->SetLocalPosition(Vec3{context.layout.boardLocalPos.x, context.layout.boardLocalPos.y, 0});
    // The backdrop lies behind the dash's hint and shuffle buttons (the room's depth plus its own).
    RoomStyle::PlaceAtScreenDepth(*background, *this);
    isInit = true;
    // Comes after the move: the background may no longer be the room's child, and hiding the room
    // alone would leave it visible.
    SetShown(false);
    return true;
}

void SurpriseRoom::Show() {
    if (!isInit) return;
    SetShown(true);
    IRoomProgIndicator& bar = *parts.roomProgIndicator;
    // Of 60 stars the markers stand at 24, 36, 48 and 60. The bar is not cleared here but in Hide,
    // so a second Show without a Hide would add the markers again.
    for (const auto& reward : REWARDS) bar.AddReward(reward[0], static_cast<float>(reward[1]));
    bar.StartLevel(context.dataManager->GetLevelNum(), MAX_STAR_COUNT);
    if (!roomBoard->StartLevel(BOARD_COLS, BOARD_ROWS)) {
        // Without a board the room could never be finished (its exit is
        // closed): the level is handed back at once.
        ExitRoomWhenReady(0);
        return;
    }
    context.audioManager->PlaySurpriseMusic();
}

void SurpriseRoom::Hide() {
    Clear();
    SetShown(false);
}

void SurpriseRoom::SetShown(bool isShown) {
    SetActive(isShown);
    // There is no background before Init, yet Hide may be called then.
    if (background) background->SetActive(isShown);
}

void SurpriseRoom::Clear() {
    // Stopping the routines cancels an exit that is still waiting, which could otherwise end a
    // later visit. It needs no Init, while the calls after the test use pointers set there.
    routines.StopAll();
    if (!isInit) return;
    context.audioManager->StopSurpriseMusic();
    parts.roomProgIndicator->Clear();
    roomBoard->Clear();
}

bool SurpriseRoom::IsTouchable(const SceneNode& node) const {
    return isInit && roomBoard->IsTile(node);
}

void SurpriseRoom::OnTilePressed(SceneNode* tileTransform) {
    if (isInit) roomBoard->OnTilePressed(tileTransform);
}

void SurpriseRoom::OnTileReleased(SceneNode* tileTransform) {
    if (isInit) roomBoard->OnTileReleased(tileTransform);
}

void SurpriseRoom::OnTileClicked(SceneNode* tileTransform) {
    if (isInit) roomBoard->OnTileClicked(tileTransform);
}

bool SurpriseRoom::PerformShuffle() {
    // The false marks a shuffle that is not free, and the result tells the dash whether to spend
    // one.
    return isInit && roomBoard->PerformShuffle(false);
}

bool SurpriseRoom::PerformHint() {
    return isInit && roomBoard->PerformHint();
}

void SurpriseRoom::OnConnectionFound(int length) {
    parts.cheers->OnConnectionFound(length);
}

void SurpriseRoom::OnBoardOutOfMoves() {
    // Counted before the host is asked about a free shuffle, so its answer can take this case into
    // account.
    context.host->IncrementOutOfMovesCount();
    // The room has no countdown and no way out before its board is empty: a
    // player with no shuffle left and no video to earn one gets this shuffle
    // free, or the room could never be finished.
    const bool isStuck = context.dataManager->GetShuffleCount() <= 0 && !context.IsRewardedAdReady();
    if (context.host->CheckIfFreeShuffleAllowed() || isStuck) {
        roomBoard->PerformShuffle(true);  // free: nothing is spent
    } else if (context.dataManager->CheckIfCanShowOutOfMovesTip()) {
        parts.tooltips->Show(Constants::TooltipType::OUT_OF_MOVES);
    } else {
        parts.dash->PlayButtonShakeAnim(DashButtonType::SHUFFLE);
    }
}

void SurpriseRoom::OnBoardComplete() {
    const float d = parts.roomProgIndicator->ClaimRewards(parts.dash->GetButtonPos(DashButtonType::SHUFFLE),
                                                          parts.dash->GetButtonPos(DashButtonType::HINT));
    // Saved after the claim, so the cloud copy can include the rewards just granted. The wait is 0
    // when the bar reached none.
    context.SaveCloudDataAsync();
    ExitRoomWhenReady(d);
}

void SurpriseRoom::ExitRoomWhenReady(float waitDuration) {
    // Started among the room's own routines, so Clear and the destructor can stop it.
    routines.Start(ExitAfter(waitDuration));
}

Routine SurpriseRoom::ExitAfter(float waitDuration) {
    co_await WaitSeconds(waitDuration);
    context.audioManager->PlayEarn();
    context.Vibrate();
    // The last step, because hiding ends the visit and nothing of the room is used afterwards.
    context.host->HideSurpriseRoom();
}

}  // namespace Vandelorp::GameScreen
