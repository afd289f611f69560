/*
 * Runs a numbered script that teaches joining pairs, then lets the player finish the board freely.
 * Each step may name one target tile, which the hand points at and which alone accepts touches
 * until the script ends. The script moves on in three ways: a click that leaves fewer than two
 * tiles selected, a timed wait, or the board's call once a joined pair has sent its stars. Init
 * builds the children once, Show places them and starts at step 0, and Hide undoes it all so that
 * Show can run again.
 */
#include "rooms/tutorial_room.h"

#include "board/board_tile_view.h"
#include "content/cloud_services_manager.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "dialogs/dialog_button.h"
#include "engine/engine.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "rooms/room_art.h"
#include "rooms/room_host.h"
#include "rooms/room_prog_indicator.h"
#include "rooms/room_style.h"
#include "rooms/tutorial_room_board.h"
#include "rooms/tutorial_step_indicator.h"
#include "services/attribution_events.h"
#include "services/social_events.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;

namespace {
constexpr Vec2 SKIP_SIZE{330, 130};
constexpr float HAND_SIZE = 2.3f;
// The board's half height including the ring, in units of its scale.
constexpr float BOARD_HALF_EXTENT = 5.7f;
constexpr float STEP_INDICATOR_MAX_GAP = 5.0f;
}  // namespace

// Stays inactive until Show. The children are made in Init, because they need the context.
TutorialRoom::TutorialRoom() : SceneNode(NODE_NAME) {
    SetActive(false);
}

// The pulse runs in the engine's tween manager but acts on the hand, a child of this node, so it
// has to end before the hand is destroyed.
TutorialRoom::~TutorialRoom() {
    routines.StopAll();
    handPulse.Kill();
}

bool TutorialRoom::Init(const RoomContext& context_, const Parts& parts_, float maxWidth_) {
    std::string error;
    if (!context_.Check(error)) {
        Log::Error("tutorial room: " + error);
        return false;
    }
    if (!parts_.roomProgIndicator || !parts_.timeIndicator) {
        Log::Error("tutorial room: it needs its star bar and its time indicator");
        return false;
    }
    // A repeated call with valid arguments succeeds but keeps the first context, parts and width;
    // going on would create the children a second time.
    if (isInit) return true;
    context = context_;
    parts = parts_;
    Vandelorp::Engine::Engine& engine = *context.engine;
    routines.SetScheduler(engine.GetRoutines());
    const RoomLayout& layout = context.layout;

    // The level's header, standing still: the time always reads 1:30.
    SceneNode& time = *parts.timeIndicator;
    // The parent is set before the position and scale, since both are local values relative to it.
    time.SetParent(this);
    time.SetName("TimeIndicator");
    time.SetLocalPosition(layout.timeIndicatorLocalPos);
    time.SetLocalScale(layout.timeIndicatorScale);
    time.SetActive(true);
    // A missing text node is tolerated; the indicator then keeps whatever it shows.
    if (auto* text = dynamic_cast<TextNode*>(time.FindByName(TIME_TEXT))) text->SetText(TIME_TEXT_VALUE);
    SceneNode& bar = parts.roomProgIndicator->GetNode();
    bar.SetParent(this);
    bar.SetName("RoomProgIndicator");
    bar.SetLocalPosition(layout.progIndicatorLocalPos);
    bar.SetLocalScale(layout.progIndicatorScale);
    bar.SetActive(true);

    roomBoard =
        CreateChild<TutorialRoomBoard>(engine.GetTweens(), engine.GetRoutines(), *context.boardArt, *context.art);
    roomBoard->Init(*this, *parts.roomProgIndicator, *context.audioManager, *context.vibrationManager,
                    layout.boardMaxWidth, layout.boardMaxHeight);
    roomBoard->SetLocalPosition(Vec3{layout.boardLocalPos.x, layout.boardLocalPos.y, 1});

    stepIndicator = CreateChild<TutorialStepIndicator>(*context.art);
    stepIndicator->Init(*this);

    hand = CreateChild<SpriteNode>("Hand", context.art->hand);
    hand->SetSize({HAND_SIZE, HAND_SIZE});

    skipButton = RoomStyle::AddButton(*this, SKIP_BUTTON, SKIP_SIZE, RoomStyle::BLUE);
    skipButton->SetActive(false);

    currentStepNum = 0;
    isAllStepsDone = false;
    targetTileTransform = nullptr;
    maxWidth = maxWidth_;
    // Has to be set before OnLanguageChanged, which otherwise only stores the flag and leaves the
    // skip button without its label. The flag passed is the one remembered from any earlier
    // language call.
    isInit = true;
    OnLanguageChanged(isUseUniFont);
    SetActive(false);
    return true;
}

void TutorialRoom::Show() {
    if (!isInit) return;
    // 1. The room and its half-full bar.
    SetActive(true);
    parts.roomProgIndicator->StartTutorial();
    // 2. The board.
    roomBoard->StartTutorial(CheckIfNeedToUseLightSelectedColorForTiles());
    // 3. The lessons between the header and the board.
    const float boardY = roomBoard->GetLocalPosition().y;
    // Read after StartTutorial, because fitting the board to the screen is what sets this scale.
    const float boardScale = roomBoard->GetLocalScale().x;
    const float headerEnd = context.layout.headerEndYPos;
    // The free space between the header and the board's top edge; the indicator is centred in it
    // and shrunk when it is under 5 units. With the header ending at 8, the board at -2 and a
    // scale of 1, the top edge is 3.7 and the gap 4.3, so the indicator sits at 5.85 with a scale
    // of 0.86.
    const float gap = headerEnd - (boardY + BOARD_HALF_EXTENT * boardScale);
    stepIndicator->SetLocalPosition(Vec3{0, headerEnd - gap / 2, 2});
    stepIndicator->SetLocalScale(gap < STEP_INDICATOR_MAX_GAP ? gap / STEP_INDICATOR_MAX_GAP : 1.0f);
    // 4. The hand's pulse.
    handPulse.Kill();
    // A pulse cut short may have left the hand smaller, and the new one should swing between full
    // size and 0.8.
    hand->SetLocalScale(1.0f);
    handPulse = context.engine->GetTweens().Play(
        Tween::ScaleTo(*hand, Vec2{HAND_PULSE_SCALE, HAND_PULSE_SCALE}, HAND_PULSE_DURATION)
            .SetEase(Ease::Linear)
            .SetLoops(HAND_PULSE_REPEATS, LoopType::Yoyo)
            .SetGroup(Constants::TWEEN_ID_TUTORIAL_HAND));
    // 5. The skip button under the board, at its right.
    skipButton->SetWorldPosition(Vec2{maxWidth / 2 - 3, boardY - (BOARD_HALF_EXTENT * boardScale + 2)});
    // Keeps the x and y that the world placement just gave and takes over only the board's depth.
    // With a width of 12 that placement puts the button at x = 3.
    skipButton->SetLocalPosition(
        Vec3{skipButton->GetLocalPosition().x, skipButton->GetLocalPosition().y, roomBoard->GetLocalPosition().z});
    skipButton->SetActive(false);
    // 6. The script.
    NextStep();
}

// Stops the routines first, so that a delayed step cannot fire in a hidden room.
void TutorialRoom::Hide() {
    routines.StopAll();
    handPulse.Kill();
    context.engine->GetTweens().KillGroup(Constants::TWEEN_ID_TUTORIAL_HAND);
    if (isInit) {
        roomBoard->Clear();
        stepIndicator->Clear();
        // The pulse can be killed at any size, so the full size is restored by hand.
        hand->SetLocalScale(1.0f);
        hand->SetActive(true);
        skipButton->SetActive(false);
        // The room may be hidden by a click on this very button, before a release has reset its
        // look.
        skipButton->SetPressed(false);
    }
    currentStepNum = 0;
    isAllStepsDone = false;
    // The tile views went with the board's Clear, so the pointer must not be kept.
    targetTileTransform = nullptr;
    SetActive(false);
}

// --- Touches ------------------------------------------------------------------

bool TutorialRoom::IsTouchable(const SceneNode& node) const {
    if (!isInit) return false;
    return roomBoard->IsTile(node) || (&node == skipButton && skipButton->IsActiveInHierarchy());
}

void TutorialRoom::OnElementPressed(SceneNode* node) {
    if (!node || !IsTouchable(*node)) return;
    if (node == skipButton) {
        skipButton->SetPressed(true);
    } else {
        OnTilePressed(node);
    }
}

void TutorialRoom::OnElementReleased(SceneNode* node) {
    if (!node || !IsTouchable(*node)) return;
    if (node == skipButton) {
        skipButton->SetPressed(false);
    } else {
        OnTileReleased(node);
    }
}

void TutorialRoom::OnElementClicked(SceneNode* node) {
    if (!node || !IsTouchable(*node)) return;
    if (node == skipButton) {
        OnSkipButtonClicked();
    } else {
        OnTileClicked(node);
    }
}

void TutorialRoom::OnTilePressed(SceneNode* tileTransform) {
    // While the script runs, a null target blocks all tiles, for instance during the timed waits.
    // Once the steps are done each tile is accepted.
    if (isAllStepsDone || (targetTileTransform && tileTransform == targetTileTransform))
        roomBoard->OnTilePressed(tileTransform);
}

void TutorialRoom::OnTileReleased(SceneNode* tileTransform) {
    if (isAllStepsDone || (targetTileTransform && tileTransform == targetTileTransform))
        roomBoard->OnTileReleased(tileTransform);
}

void TutorialRoom::OnTileClicked(SceneNode* tileTransform) {
    if (!isInit) return;
    // During the script only the target may be touched (nothing between pairs).
    if (!isAllStepsDone && (!targetTileTransform || tileTransform != targetTileTransform)) return;
    roomBoard->OnTileClicked(tileTransform);
    // Two selected tiles mean the pair is being joined: the hand hides and the board calls
    // NextStep itself when the stars leave. Fewer means either a first tile was picked or a
    // refused pair has already been emptied from the selection, and the script moves on here. In
    // step 1 the first click leaves one tile, so step 2 follows at once; in step 10 the refused
    // pair leads straight to step 11.
    if (roomBoard->GetSelectedTilesListCount() > 1) {
        hand->SetActive(false);
        return;
    }
    NextStep();
}

void TutorialRoom::OnSkipButtonClicked() {
    if (!isInit) return;
    context.Vibrate();
    context.host->HideTutorialRoom();
}

// Finishing the board leaves the room by the same call as skipping it.
void TutorialRoom::OnBoardComplete() {
    context.host->HideTutorialRoom();
}

bool TutorialRoom::CheckIfBusy() const {
    return isInit && roomBoard->CheckIfBusy();
}

// Answers false while there is no host yet.
bool TutorialRoom::CheckIfNeedToUseLightSelectedColorForTiles() const {
    return context.host && context.host->CheckIfNeedToUseLightSelectedColorForTiles();
}

// The flag is stored even before Init, which applies it once the button exists.
void TutorialRoom::OnLanguageChanged(bool isUni) {
    isUseUniFont = isUni;
    if (!isInit) return;
    if (TextNode* label = RoomStyle::GetLabel(*skipButton))
        context.SetText(*label, "kSkip", Constants::FontType::MUSEO_SANS_ROUNDED_900, isUni);
}

// --- The script ---------------------------------------------------------------

void TutorialRoom::NextStepAfterDelay(float delay) {
    // Started through the room's own routine owner, so Hide and the destructor cancel a step that
    // is still waiting.
    routines.Start(NextStepAfter(delay));
}

Routine TutorialRoom::NextStepAfter(float delay) {
    co_await WaitSeconds(delay);
    NextStep();
}

// Rows and columns count from 1, as index 0 is the empty ring. Dimming covers each tile, the pair
// included, so it has to come before the two highlights. Only the first tile becomes the target;
// the step after moves the target to the second.
void TutorialRoom::MarkPair(int rowA, int colA, int rowB, int colB, bool isDimAll) {
    targetTileTransform = roomBoard->GetTileTransform(rowA, colA);
    if (isDimAll) roomBoard->SetAllTilesAsOpaque(false);
    roomBoard->SetTileAsTutStep(rowA, colA);
    roomBoard->SetTileAsTutStep(rowB, colB);
}

void TutorialRoom::NextStep() {
    if (!isInit) return;
    // Takes the step to run and leaves the counter on the one after it. The target is cleared
    // before the step runs, so a step that sets none blocks the tiles and hides the hand.
    const int k = currentStepNum++;
    targetTileTransform = nullptr;
    RunStep(k);
    if (targetTileTransform) {
        // A world position is used as the hand's local one, which agrees only while the room node
        // sits unscaled at the world origin. A tile at (-1, 1) puts the hand at (0.1, -0.1).
        const Vec2 at = targetTileTransform->GetWorldPosition() + HAND_OFFSET;
        hand->SetLocalPosition(Vec3{at.x, at.y, 0});
        hand->SetActive(true);
    } else {
        hand->SetActive(false);
    }
}

// A pair takes two steps: the first highlights both tiles and targets one, the second targets the
// other. The indicator calls along the way fade the finished lesson's icon, tick it and light the
// next.
void TutorialRoom::RunStep(int k) {
    TutorialRoomBoard& board = *roomBoard;
    TutorialStepIndicator& steps = *stepIndicator;
    const auto target = [&board](int row, int col) { return board.GetTileTransform(row, col); };
    switch (k) {
        // Sets no target, so the player can only watch for two seconds before the first pair is
        // marked.
        case 0:
            board.SetRedLineVisible(1, false);
            board.SetRedLineVisible(2, false);
            NextStepAfterDelay(2);
            break;
        case 1:  // one straight segment
            MarkPair(2, 2, 3, 2, true);
            steps.SetIconOpacity(1, true);
            break;
        case 2:
            targetTileTransform = target(3, 2);
            break;
        case 3:  // three segments
            MarkPair(2, 3, 3, 1, true);
            steps.SetIconOpacity(1, false);
            steps.SetMarkVisible(1, true);
            steps.SetIconOpacity(2, true);
            break;
        case 4:
            targetTileTransform = target(3, 1);
            break;
        case 5:  // two segments
            // No new dimming is needed, as the tiles are still dimmed from step 3.
            MarkPair(1, 2, 2, 1, false);
            steps.SetIconOpacity(2, false);
            steps.SetMarkVisible(2, true);
            steps.SetIconOpacity(3, true);
            break;
        case 6:
            targetTileTransform = target(2, 1);
            break;
        case 7:  // three segments round the outside
            MarkPair(1, 4, 3, 4, false);
            steps.SetIconOpacity(3, false);
            steps.SetMarkVisible(3, true);
            steps.SetIconOpacity(4, true);
            break;
        case 8:
            targetTileTransform = target(3, 4);
            break;
        case 9:  // needs four segments: fails
            MarkPair(1, 1, 4, 4, false);
            steps.SetIconOpacity(4, false);
            steps.SetMarkVisible(4, true);
            steps.SetIconOpacity(5, true);
            break;
        case 10:
            targetTileTransform = target(4, 4);
            break;
        // Reached by the click that failed. The red line shows for three seconds without a target,
        // and step 12 hides it again.
        case 11:
            board.SetRedLineVisible(1, true);
            steps.SetMarkVisible(5, true);
            NextStepAfterDelay(3);
            break;
        case 12:  // blocked: fails
            MarkPair(1, 3, 4, 3, true);
            board.SetRedLineVisible(1, false);
            steps.SetIconOpacity(5, false);
            steps.SetIconOpacity(6, true);
            break;
        case 13:
            targetTileTransform = target(4, 3);
            break;
        case 14:
            board.SetRedLineVisible(2, true);
            steps.SetMarkVisible(6, true);
            NextStepAfterDelay(3);
            break;
        case 15:  // the pair in the way
            MarkPair(2, 4, 3, 3, true);
            board.SetRedLineVisible(2, false);
            steps.SetIconOpacity(6, false);
            steps.SetMarkVisible(6, true);
            break;
        case 16:
            targetTileTransform = target(3, 3);
            break;
        case 17:  // the freed pair
            // The same two tiles as in step 12. Between them in column 3 lay rows 2 and 3: the
            // first was cleared by the pair of step 3, the second by the pair of step 15, so the
            // straight line is now open.
            MarkPair(1, 3, 4, 3, false);
            break;
        case 18:
            targetTileTransform = target(4, 3);
            break;
        // Six pairs, twelve tiles, have been joined by now. The pulse ends because the hand is not
        // shown again, and the done flag opens the remaining tiles to touches.
        case LAST_STEP:
            board.SetAllTilesAsOpaque(true);
            skipButton->SetActive(true);
            handPulse.Kill();
            context.engine->GetTweens().KillGroup(Constants::TWEEN_ID_TUTORIAL_HAND);
            isAllStepsDone = true;
            break;
        // Clicks and joined pairs in free play still call NextStep, so the counter runs past the
        // last step and ends up here.
        default:
            break;  // free play: the hand stays hidden
    }
}

bool TutorialRoom::RecordFirstCompletion(Data::DataManager& dataManager,
                                         CloudServices::CloudServicesManager& cloudServicesManager,
                                         Attribution::IAttributionEvents* attributionEvents,
                                         SocialSdk::ISocialEvents* socialEvents) {
    if (dataManager.GetIsTutorialDone()) return false;
    // The mark is set and saved before the events are sent, so a later call returns at the test
    // above and reports nothing twice. Either event receiver may be null and is then skipped.
    dataManager.SetTutorialAsDone();
    dataManager.SaveLocalData();
    cloudServicesManager.AnalyticsLogCustomEvent("puzzle_complete", "puzzle_number", 0);
    if (attributionEvents) attributionEvents->TrackEvent(Constants::ATTRIBUTION_EVENT_TUTORIAL_COMPLETED);
    if (socialEvents) socialEvents->LogEvent("Tutorial Completed");
    return true;
}

}  // namespace Vandelorp::GameScreen
