/*
 * Plays the game unattended: it reads the game's state once per Update, injects taps, and stops
 * after the wanted number of attempts or when one takes too long. Update first books what has
 * happened, then offers the frame to the ad overlay, the dialogs, the rooms and the board in that
 * order, and the first that takes it ends the frame. nextActionTime spaces out the taps. A tap's
 * outcome is read in a later frame: lastMove, hintCountBefore and shuffleCountBefore hold what is
 * needed to judge it, and checkAfterTime says from when.
 */
#include "devtools/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "data/data_manager.h"
#include "devtools/rooms_autoplay.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/level_lose_dialog.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/paused_dialog.h"
#include "dialogs/paused_temp_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs/surprise_unlock_dialog.h"
#include "dialogs/times_up_continue_dialog.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/text_node.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/time_indicator.h"
#include "rooms/chest_room.h"
#include "rooms/free_gift_room.h"
#include "rooms/surprise_room.h"
#include "rooms/tutorial_room.h"
#include "services/simulated_ad_overlay.h"

namespace Vandelorp::DevTools {

using GameScreen::ChestRoom;
using GameScreen::Dash;
using GameScreen::FreeGiftRoom;
using GameScreen::GameScreenManager;

using namespace Engine;
using Board::BoardHelper;
using Board::BoardTile;
using Utils::Constants;

namespace {

// Formats one number with a printf pattern, so "%.1f" with 12.34 gives "12.3". The pattern must
// take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// A dialog in transition counts as up even while isShowing is false, and a null one counts as
// down.
bool IsUp(const DialogsScreen::Dialog* dialog) {
    return dialog && (dialog->isShowing || dialog->isTransitioning);
}

}  // namespace

void AutoplayBot::Init(Options o, Game g, std::function<void(const std::string&)> out) {
    options = o;
    game = std::move(g);
    output = std::move(out);
    // The bot draws from its own generator, so the same seed option repeats the same sequence of
    // draws.
    random.Seed(options.seed ^ 0xB07B07ULL);
    // With no attempts to play the run ends at once as a success. This comes last because Finish
    // writes its summary through output.
    if (options.attempts <= 0) Finish(true);
}

// The two update percentiles are filled in by Finish; the other figures are running totals and can
// be read during the run.
std::string AutoplayBot::GetSummaryLine() const {
    return "autoplay: levels=" + std::to_string(stats.levels) + " won=" + std::to_string(stats.won) +
           " lost=" + std::to_string(stats.lost) + " continues=" + std::to_string(stats.continues) +
           " videos=" + std::to_string(stats.videos) + " special_pairs=" + std::to_string(stats.specialPairs) +
           " game_seconds=" + Format("%.1f", stats.gameSeconds) + " frames=" + std::to_string(stats.frames) +
           " update_p50_us=" + Format("%.0f", stats.updateP50Micros) +
           " update_p99_us=" + Format("%.0f", stats.updateP99Micros) + " tutorials=" + std::to_string(stats.tutorials) +
           " chest_rooms=" + std::to_string(stats.chestRooms) + " free_gifts=" + std::to_string(stats.freeGifts) +
           " surprise_rooms=" + std::to_string(stats.surpriseRooms) +
           " daily_rewards=" + std::to_string(stats.dailyRewards);
}

void AutoplayBot::Finish(bool isOk) {
    // The first call decides the result; a later one can neither change it nor print a second
    // summary.
    if (isFinished) return;
    isFinished = true;
    isSucceeded = isOk;
    // The percentiles must be stored before the summary is built, since the line prints them from
    // stats.
    stats.updateP50Micros = updateMicros.Percentile(0.50);
    stats.updateP99Micros = updateMicros.Percentile(0.99);
    if (output) output(GetSummaryLine());
}

void AutoplayBot::Update() {
    if (isFinished || !game.engine) return;
    const double now = game.engine->GetClock().GetGameTime();
    // A negative start time means the bot has not run yet. The first Update sets the zero point
    // for gameSeconds.
    if (botStartTime < 0) botStartTime = now;
    // The game's own work in the frame that just ran (rendering excluded).
    updateMicros.Add(game.engine->GetLastUpdateMicros());
    ++stats.frames;
    stats.gameSeconds = now - botStartTime;
    // Frames before the game screen starts are still in the frame and time figures, but nothing is
    // tapped in them.
    if (!game.isGameScreenStarted || !game.isGameScreenStarted()) return;

    TrackAttempt(now);
    // TrackAttempt may have ended the last wanted attempt, and then no further tap may go out.
    if (isFinished) return;
    // The limit runs from the start of the attempt, not from its last match, and a continue does
    // not restart it.
    if (attempt && now - attempt->startTime > STUCK_SECONDS) {
        if (output) output("autoplay: level " + std::to_string(attempt->levelNum) + " makes no progress; stopping");
        Finish(false);
        return;
    }
    // A handler returns true when the frame is its own, even if it only waits. That keeps the
    // later ones from tapping things that lie beneath an overlay or dialog.
    if (HandleAdOverlay(now)) return;
    if (HandleDialogs(now)) return;
    if (PlayRoom(now)) return;
    PlayBoard(now);
}

// --- Attempts -------------------------------------------------------------------

void AutoplayBot::TrackAttempt(double now) {
    GameScreenManager& gsm = *game.gameScreenManager;
    DialogsScreen::DialogsScreenManager& host = *game.dialogsScreenManager;
    // An attempt opens once play is active. The pending-win test keeps the closing moments of a
    // won level from opening another one.
    if (!attempt && gsm.IsGameActive() && !gsm.IsPendingWinGame()) {
        attempt = Attempt{game.dataManager->GetLevelNum(), now};
        // The game's count keeps running across levels, so the attempt's share is a difference: 5
        // at the start and 7 at the end make 2.
        attempt->outOfMovesAtStart = gsm.GetOutOfMovesCount();
        lastWinCount = gsm.GetWinCount();
        isLoseShownSeen = false;
        hintAsksThisMatch = 0;
    }
    if (!attempt) return;
    CheckLastMove(now);
    // A win is recognised by the game's win count rising, for example from 3 to 4, not by the win
    // dialog.
    if (gsm.GetWinCount() > lastWinCount) {
        lastWinCount = gsm.GetWinCount();
        EndAttempt(true, now);
        return;
    }
    const bool isLoseUp = IsUp(host.GetLevelLoseDialog());
    if (isLoseUp && !isLoseShownSeen) {
        isLoseShownSeen = true;
        EndAttempt(false, now);
        return;
    }
    // Remembers the dialog across frames, because a continue shows only later, when play is active
    // and no dialog is up. If the level is lost instead, the mark goes away with the attempt and
    // no continue is counted.
    if (IsUp(host.GetTimesUpContinueDialog())) attempt->isTimesUpShown = true;
    if (attempt->isTimesUpShown && gsm.IsGameActive() && !host.IsShowing()) {
        // Back in play after the time ran out: the level was continued.
        attempt->isTimesUpShown = false;
        ++stats.continues;
        ++attempt->continues;
    }
}

void AutoplayBot::EndAttempt(bool isWon, double now) {
    // Must come before the copy below, because the report is written from that copy and lastMove
    // is dropped a few steps later.
    CheckLastMove(now);
    // Works on a copy so that the attempt is already cleared when the callback runs.
    const Attempt a = *attempt;
    attempt.reset();
    // The tile pointers belong to the board just played and must not be tapped or judged in the
    // next attempt.
    pendingSecond = nullptr;
    lastMove.reset();
    ++stats.levels;
    (isWon ? stats.won : stats.lost) += 1;
    if (output)
        output("level " + std::to_string(a.levelNum) + ": " + (isWon ? "won" : "lost") + " after " +
               Format("%.1f", now - a.startTime) + " s, " + std::to_string(a.matches) + " matches, " +
               std::to_string(a.hints) + " hints, " + std::to_string(a.shuffles) + " shuffles");
    if (options.onAttemptEnd) {
        const GameScreenManager& gsm = *game.gameScreenManager;
        AutoplayAttempt record;
        record.levelNum = a.levelNum;
        record.isWon = isWon;
        record.seconds = now - a.startTime;
        // The indicator's value is floored at 0, so a loss on time never reports negative seconds.
        record.secondsLeft = std::max(0.0f, gsm.GetTimeIndicator().GetCurrentSeconds());
        record.matches = a.matches;
        record.hints = a.hints;
        record.shuffles = a.shuffles;
        record.specialPairs = a.specialPairs;
        record.outOfMoves = gsm.GetOutOfMovesCount() - a.outOfMovesAtStart;
        record.continues = a.continues;
        options.onAttemptEnd(record);
    }
    // Tested after the callback, so the last attempt is reported before the summary line is
    // written.
    if (stats.levels >= options.attempts) Finish(true);
}

// Judges earlier taps once they have had time to take effect. Each pending note is cleared as soon
// as it is judged, so calling this several times in a frame counts nothing twice.
void AutoplayBot::CheckLastMove(double now) {
    if (!attempt || now < checkAfterTime) return;
    Board::Board& board = game.gameScreenManager->GetBoard();
    if (lastMove && !board.IsCheckingSelectedTiles()) {
        // Both tiles empty means the pair was removed. If either is still there, the move is
        // forgotten without counting a match.
        if (lastMove->first->IsEmpty() && lastMove->second->IsEmpty()) {
            ++attempt->matches;
            // A match changes the board, so the free-hint and free-shuffle offers may be tried
            // again and the hint allowance starts anew.
            isHintOfferTried = isShuffleOfferTried = false;
            hintAsksThisMatch = 0;
            // A negative type marks a special pair. The type was saved before the second tap,
            // because the tiles are empty by now.
            if (lastMove->type < 0) {
                ++stats.specialPairs;
                ++attempt->specialPairs;
            }
        }
        lastMove.reset();
    }
    const Data::DataManager& data = *game.dataManager;
    if (hintCountBefore && !board.IsCheckingSelectedTiles()) {
        // A hint counts only when the stock fell, say from 3 to 2. A tap that opened an offer or
        // had no effect leaves the stock as it was or higher.
        if (data.GetHintCount() < *hintCountBefore) ++attempt->hints;
        hintCountBefore.reset();
    }
    if (shuffleCountBefore) {
        if (data.GetShuffleCount() < *shuffleCountBefore) ++attempt->shuffles;
        shuffleCountBefore.reset();
    }
}

// --- Overlays and dialogs ---------------------------------------------------------

bool AutoplayBot::HandleAdOverlay(double now) {
    // The overlay is a child of the canvas root: looked for there, not in
    // the whole canvas (thousands of nodes), since this runs every frame.
    SceneNode* overlay = nullptr;
    for (const auto& child : game.engine->GetScene().GetCanvasRoot().GetChildren())
        if (child->GetName() == Ads::SimulatedAdOverlay::ROOT_NAME) {
            overlay = child.get();
            break;
        }
    if (!overlay || !overlay->IsActiveInHierarchy()) return false;
    // Holds the frame while the overlay is up, so nothing under it is tapped between looks.
    if (now < nextActionTime) return true;
    SceneNode* close = overlay->FindByName(Ads::SimulatedAdOverlay::CLOSE_BUTTON_NAME);
    SceneNode* countdown = overlay->FindByName(Ads::SimulatedAdOverlay::COUNTDOWN_NAME);
    auto* status = dynamic_cast<TextNode*>(overlay->FindByName(Ads::SimulatedAdOverlay::STATUS_NAME));
    // A video is watched to its end (its reward comes then); other ads are closed at once.
    const bool isVideo = countdown != nullptr;
    // The test depends on the overlay's wording: the status text must contain "earned". A video
    // without a status text is never taken as watched.
    const bool isWatched = !isVideo || (status && status->GetText().find("earned") != std::string::npos);
    if (close && close->IsActiveInHierarchy() && isWatched) {
        TapCanvasNode(*close);
        // Starts the LATE_REWARD_SECONDS pause during which HandleRoomDialogs leaves its dialogs
        // alone.
        if (isVideo) videoClosedTime = now;
        // Only a video the bot asked for is counted; isVideoStarted was set when its button was
        // chosen.
        if (isVideo && isVideoStarted) {
            ++stats.videos;
            isVideoStarted = false;
        }
    }
    Wait(now, 0.5);
    return true;
}

bool AutoplayBot::HandleDialogs(double now) {
    DialogsScreen::DialogsScreenManager& host = *game.dialogsScreenManager;
    if (!host.IsShowing()) {
        // -1 stands for no dialog, so the next one to appear starts the timer afresh.
        dialogShownSince = -1;
        return false;
    }
    if (dialogShownSince < 0) dialogShownSince = now;
    // These two dialogs go first because they have their own choice of button; the last branch
    // below would treat them as unknown ones.
    if (HandleRoomDialogs(now)) return true;
    if (now < nextActionTime) return true;
    Wait(now, options.tapDelaySeconds);
    // A button that is disabled or hidden is left for a later pass instead of wasting a tap on it.
    auto tapIfReady = [this](ButtonNode& button) {
        if (button.IsInteractable() && button.IsActiveInHierarchy()) TapCanvasNode(button);
    };
    if (host.GetLevelWinDialog() && host.GetLevelWinDialog()->isShowing) {
        tapIfReady(host.GetLevelWinDialog()->GetNextLevelButton());
    } else if (host.GetTimesUpContinueDialog() && host.GetTimesUpContinueDialog()->isShowing) {
        // Continue only with a video to watch; otherwise the dial runs out.
        ButtonNode& button = host.GetTimesUpContinueDialog()->GetContinueButton();
        if (button.IsInteractable() && host.IsRewardedAdReady()) {
            TapCanvasNode(button);
            isVideoStarted = true;
            Wait(now, 1.0);
        }
    } else if (host.GetLevelLoseDialog() && host.GetLevelLoseDialog()->isShowing) {
        tapIfReady(host.GetLevelLoseDialog()->GetStartOverButton());
    } else if (host.GetPausedDialog() && host.GetPausedDialog()->isShowing) {
        tapIfReady(host.GetPausedDialog()->GetResumeButton());
    } else if (now - dialogShownSince > 1.0) {
        // Any other dialog: an offered video when one is ready, else its
        // exit, else the first button it has.
        if (SceneNode* root = host.GetRootNode())
            if (ButtonNode* button = ChooseOfferButton(*root)) TapCanvasNode(*button);
    }
    return true;
}

// Returns true while the daily-reward or surprise-unlock dialog is up, even when it only waits;
// false passes the frame to the general dialog code.
bool AutoplayBot::HandleRoomDialogs(double now) {
    DialogsScreen::DialogsScreenManager& host = *game.dialogsScreenManager;
    // A video's reward may come after it closed: the dialog that asked for it
    // is not answered again before then.
    const bool isRewardPending = now - videoClosedTime < LATE_REWARD_SECONDS;
    // The cast gives null when the dialog does not exist or is of another type, and IsUp takes
    // null as down.
    auto* daily = dynamic_cast<DialogsScreen::DailyRewardDialog*>(host.GetDailyRewardDialog());
    const bool isDailyUp = IsUp(daily);
    // Once the dialog is fully gone, its next appearance counts as a new daily reward.
    if (!isDailyUp) isDailyRewardSeen = false;
    if (isDailyUp) {
        if (!isDailyRewardSeen && daily->isShowing) {
            isDailyRewardSeen = true;
            ++stats.dailyRewards;
        }
        if (now < nextActionTime || isRewardPending) return true;
        Wait(now, options.tapDelaySeconds);
        const bool isVideoReady = host.IsRewardedAdReady();
        if (ButtonNode* button = RoomsAutoplay::NextDailyRewardTap(*daily, isVideoReady, random)) {
            // Set only for the video button, as HandleAdOverlay later takes this flag as proof
            // that the bot started the video.
            if (button == &daily->GetWatchVideoButton()) isVideoStarted = true;
            TapCanvasNode(*button);
        }
        return true;
    }
    auto* unlock = dynamic_cast<DialogsScreen::SurpriseUnlockDialog*>(host.GetSurpriseUnlockDialog());
    if (!IsUp(unlock)) return false;
    if (now < nextActionTime || isRewardPending || !unlock->isShowing || unlock->isTransitioning) return true;
    Wait(now, options.tapDelaySeconds);
    const bool isVideoReady = host.IsRewardedAdReady();
    if (ButtonNode* button = RoomsAutoplay::NextSurpriseUnlockTap(*unlock, isVideoReady)) {
        // With a video ready, whichever button the chooser returns is booked as the start of one.
        if (isVideoReady) isVideoStarted = true;
        TapCanvasNode(*button);
    }
    return true;
}

// Returns true in the four room states, so PlayBoard does not run there. Each visit is counted on
// its first frame, and after the entrance pause there is at most one action per pass.
bool AutoplayBot::PlayRoom(double now) {
    GameScreenManager& gsm = *game.gameScreenManager;
    const Constants::ScreenState state = gsm.GetScreenState();
    const bool isRoom =
        state == Constants::ScreenState::GAME_CHEST_ROOM || state == Constants::ScreenState::GAME_FREE_GIFT_ROOM ||
        state == Constants::ScreenState::GAME_SURPRISE_ROOM || state == Constants::ScreenState::GAME_TUTORIAL_ROOM;
    if (!isRoom) {
        // Forgetting the room here lets a second visit to the same kind of room be counted again.
        roomState = 0;
        return false;
    }
    if (roomState != static_cast<int>(state)) {
        roomState = static_cast<int>(state);
        // A half-made pair from the board must not be finished or judged inside a room.
        pendingSecond = nullptr;
        lastMove.reset();
        switch (state) {
            case Constants::ScreenState::GAME_CHEST_ROOM:
                ++stats.chestRooms;
                break;
            case Constants::ScreenState::GAME_FREE_GIFT_ROOM:
                ++stats.freeGifts;
                break;
            case Constants::ScreenState::GAME_SURPRISE_ROOM:
                ++stats.surpriseRooms;
                break;
            default:
                ++stats.tutorials;
                break;
        }
        Wait(now, 1.0);  // the room's own entrance
        return true;
    }
    if (!gsm.IsPlayable() || now < nextActionTime) return true;
    Wait(now, options.tapDelaySeconds);
    const bool isVideoReady = gsm.IsRewardedAdReady();
    switch (state) {
        case Constants::ScreenState::GAME_CHEST_ROOM: {
            ChestRoom& room = gsm.GetChestRoom();
            if (SceneNode* node = RoomsAutoplay::NextChestRoomTap(room, isVideoReady, random)) {
                if (node == &room.GetWatchVideoButton()) isVideoStarted = true;
                // Room nodes lie in the world and go through the camera's world conversion, unlike
                // dialog buttons, which are tapped with TapCanvasNode.
                TapWorld(node->GetWorldPosition());
            }
            break;
        }
        case Constants::ScreenState::GAME_FREE_GIFT_ROOM: {
            FreeGiftRoom& room = gsm.GetFreeGiftRoom();
            if (SceneNode* node = RoomsAutoplay::NextFreeGiftRoomTap(room)) {
                // The same button opens the chest with or without a video, so the mode decides
                // whether one was started.
                if (node == &room.GetOpenChestButton() && room.IsOpenChestButtonWatchVideoMode()) isVideoStarted = true;
                TapWorld(node->GetWorldPosition());
            }
            break;
        }
        case Constants::ScreenState::GAME_SURPRISE_ROOM: {
            const RoomsAutoplay::SurpriseMove move = RoomsAutoplay::NextSurpriseRoomMove(gsm.GetSurpriseRoom());
            if (move.tile) {
                TapWorld(move.tile->GetWorldPosition());
            } else if (move.isShuffleNeeded) {
                TapWorld(gsm.GetDash().GetButtonPos(Constants::DashButtonType::SHUFFLE));
                // A shuffle gets a full second to settle before the next move is chosen.
                Wait(now, 1.0);
            }
            break;
        }
        // Only the tutorial room can get here, since isRoom let through just four states and three
        // have their own case.
        default:
            if (SceneNode* node = RoomsAutoplay::NextTutorialRoomTap(gsm.GetTutorialRoom()))
                TapWorld(node->GetWorldPosition());
            break;
    }
    return true;
}

// Picks the button for a dialog without its own branch, or null when there is nothing to tap yet.
// It already sets isVideoStarted for a video button, so the caller has to tap what it gets.
ButtonNode* AutoplayBot::ChooseOfferButton(SceneNode& root) {
    DialogsScreen::DialogsScreenManager& host = *game.dialogsScreenManager;
    DialogsScreen::ShuffleToast* toast = host.GetShuffleToast();
    if (toast && toast->IsActive()) {
        // The toast's video gives only with a reward and a message.
        if (toast->isTransitioning) return nullptr;
        const bool isWorthWatching = toast->rewardAmount > 0 && !toast->GetMessageText().GetText().empty();
        if (isWorthWatching && host.IsRewardedAdReady() && toast->GetWatchVideoButton().IsInteractable()) {
            isVideoStarted = true;
            return &toast->GetWatchVideoButton();
        }
        // A toast whose video is not worth it or not ready is closed rather than left to block the
        // board.
        return &toast->GetExitButton();
    }
    ButtonNode* button = nullptr;
    if (host.IsRewardedAdReady()) {
        // The offers' video buttons; the exclusive-ad offer calls its own the action button.
        button = FindButton(root, "WatchVideoButton");
        if (!button) button = FindButton(root, "ActionButton");
    }
    // Has to stand before the fallbacks below, which may turn button into an exit button that
    // starts no video.
    if (button) isVideoStarted = true;
    if (!button) button = FindButton(root, "ExitButton");
    if (!button) button = FindAnyButton(root);
    return button;
}

// Searches depth first in child order and returns the first usable button of that name, or null.
// The root itself is not tested, and an inactive or destroyed child hides everything under it.
ButtonNode* AutoplayBot::FindButton(SceneNode& root, const std::string& name) const {
    for (const auto& child : root.GetChildren()) {
        if (!child->IsActive() || child->IsDestroyed()) continue;
        auto* button = dynamic_cast<ButtonNode*>(child.get());
        // A disabled button of the right name does not end the search; its children and later
        // siblings are still looked at.
        if (button && button->GetName() == name && button->IsInteractable()) return button;
        if (ButtonNode* found = FindButton(*child, name)) return found;
    }
    return nullptr;
}

// The same walk as FindButton without the name, used as a last resort so that an unknown dialog
// does not stop the run.
ButtonNode* AutoplayBot::FindAnyButton(SceneNode& root) const {
    for (const auto& child : root.GetChildren()) {
        if (!child->IsActive() || child->IsDestroyed()) continue;
        auto* button = dynamic_cast<ButtonNode*>(child.get());
        if (button && button->IsInteractable()) return button;
        if (ButtonNode* found = FindAnyButton(*child)) return found;
    }
    return nullptr;
}

// --- The board ------------------------------------------------------------------

bool AutoplayBot::IsTappable(const BoardTile& tile) const {
    const Board::BoardTileView* view = Board::Board::GetView(&tile);
    // A tile still growing in (the deal) or pulsing (a hint) waits until it is full size.
    return view && !tile.IsEmpty() && view->IsActiveInHierarchy() && view->GetLocalScale().x > 0.98f;
}

// Finds a pair the way a player with a narrow view would: same type, close together and
// connectable. No result means no such pair nearby, not that the board has none; PlayBoard then
// searches the whole board.
std::optional<std::pair<BoardTile*, BoardTile*>> AutoplayBot::FindNearPair() {
    const Board::TileMap& map = game.gameScreenManager->GetBoard().GetTileMap();
    std::vector<BoardTile*> tiles;
    for (const auto& row : map)
        for (const auto& tile : row)
            if (!tile->IsEmpty()) tiles.push_back(tile.get());
    // The eye starts somewhere on the board and looks at the tiles round it.
    for (std::size_t i = tiles.size(); i > 1; --i)
        std::swap(tiles[i - 1], tiles[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    // The list is in random order by now, so taking the first fitting pair does not favour one
    // corner of the board.
    for (BoardTile* a : tiles) {
        for (BoardTile* b : tiles) {
            if (a == b || a->GetType() != b->GetType()) continue;
            // Distance is columns plus rows: column 2, row 3 and column 4, row 6 are 2 + 3 = 5
            // apart. This cheap test spares the path search for tiles that are too far away.
            if (std::abs(a->GetCol() - b->GetCol()) + std::abs(a->GetRow() - b->GetRow()) > NEAR_DISTANCE) continue;
            if (BoardHelper::FindConnection(map, *a, *b)) return std::make_pair(a, b);
        }
    }
    return std::nullopt;
}

// Makes at most one tap per pass. A pair takes two: the first tile is tapped and its partner kept
// in pendingSecond, and a later pass taps that one. Only then does the bot choose anew.
void AutoplayBot::PlayBoard(double now) {
    GameScreenManager& gsm = *game.gameScreenManager;
    if (!attempt || !gsm.IsPlayable() || gsm.GetScreenState() != Constants::ScreenState::GAME) return;
    Board::Board& board = gsm.GetBoard();
    if (board.IsCheckingSelectedTiles() || now < nextActionTime) return;
    CheckLastMove(now);

    if (pendingSecond) {
        BoardTile* second = pendingSecond;
        const auto& selected = board.GetSelectedTiles();
        // Exactly one selected tile shows that the first tap landed.
        if (selected.size() != 1 || second->IsEmpty()) {
            pendingSecond = nullptr;  // the first tap missed or the board changed: choose again
            return;
        }
        // The partner is kept, so the tap is simply tried again next frame.
        if (!IsTappable(*second)) return;
        // Recorded before the tap, while the first tile is still selected and the second still has
        // its type.
        lastMove = Move{selected[0], second, second->GetType()};
        TapTile(*second);
        pendingSecond = nullptr;
        Wait(now, options.tapDelaySeconds);
        return;
    }
    // A leftover selection (a tap that did not make a pair) is let go first.
    if (!board.GetSelectedTiles().empty()) {
        BoardTile* stray = board.GetSelectedTiles().back();
        if (IsTappable(*stray)) TapTile(*stray);
        Wait(now, options.tapDelaySeconds);
        return;
    }

    // True means the hint button was tapped, so this pass is over; the shown pair is picked up
    // below in a later one.
    if (options.isLeaningOnHints && AskForHint(now)) return;
    std::optional<std::pair<BoardTile*, BoardTile*>> pair;
    // A hint already on the board is played instead of searching, which also uses up the hint that
    // was asked for.
    if (board.GetHintTiles().size() == 2) {
        pair = std::make_pair(board.GetHintTiles()[0], board.GetHintTiles()[1]);
    } else {
        pair = FindNearPair();
    }
    const Data::DataManager& data = *game.dataManager;
    Dash& dash = gsm.GetDash();
    if (!pair) {
        // Separates two cases: a pair exists beyond the near view, where a hint or wider search
        // helps, or there is none at all, where only a shuffle does.
        const bool isHintPossible = BoardHelper::FindRandomPairTiles(board.GetTileMap(), random).has_value();
        const bool isHintOffer = data.GetHintCount() <= 0 && gsm.IsRewardedAdReady() && !isHintOfferTried;
        if (isHintPossible && (data.GetHintCount() > 0 || isHintOffer)) {
            // Stuck: ask for a hint (with none left, the free-hint offer once).
            if (isHintOffer) isHintOfferTried = true;
            // CheckLastMove compares this with the later stock to see whether a hint was really
            // spent.
            hintCountBefore = data.GetHintCount();
            TapWorld(dash.GetButtonPos(Constants::DashButtonType::HINT));
            Wait(now, options.tapDelaySeconds);
            return;
        }
        // Holds with no shuffles left, a video ready and no such offer tried since the last match,
        // so a declined or failed offer is not asked for over and over.
        const bool isShuffleOffer = data.GetShuffleCount() <= 0 && gsm.IsRewardedAdReady() && !isShuffleOfferTried;
        if (isHintPossible) {
            // A closer look over the whole board.
            if (auto found = BoardHelper::FindRandomPairTiles(board.GetTileMap(), random))
                pair = std::make_pair(found->first, found->second);
        } else if (data.GetShuffleCount() > 0 || isShuffleOffer) {
            if (isShuffleOffer) isShuffleOfferTried = true;
            shuffleCountBefore = data.GetShuffleCount();
            TapWorld(dash.GetButtonPos(Constants::DashButtonType::SHUFFLE));
            Wait(now, options.tapDelaySeconds);
            return;
        } else {
            Wait(now, 1.0);  // nothing to do but wait for the countdown
            return;
        }
    }
    // Both tiles are tested before the first tap; otherwise one could stay selected while its
    // partner is not ready. The next frame chooses again without a pause.
    if (!pair || !IsTappable(*pair->first) || !IsTappable(*pair->second)) return;
    TapTile(*pair->first);
    pendingSecond = pair->second;
    // With missPercent at 0 no random number is drawn. A wrong partner is tapped like a right one,
    // and as the tiles are not emptied CheckLastMove counts no match.
    if (options.missPercent > 0 && random.Percent() < options.missPercent)
        if (BoardTile* wrong = FindMissTile(*pair->first)) pendingSecond = wrong;
    Wait(now, options.tapDelaySeconds);
}

// Returns null when no tappable tile of another type is near, and the intended partner is then
// kept.
BoardTile* AutoplayBot::FindMissTile(const BoardTile& first) {
    // A tile of another kind next to the intended one: the finger slipped or the eye mixed them up.
    std::vector<BoardTile*> near;
    for (const auto& row : game.gameScreenManager->GetBoard().GetTileMap())
        for (const auto& tile : row)
            if (tile.get() != &first && IsTappable(*tile) && tile->GetType() != first.GetType() &&
                std::abs(tile->GetCol() - first.GetCol()) + std::abs(tile->GetRow() - first.GetRow()) <= NEAR_DISTANCE)
                near.push_back(tile.get());
    if (near.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with three candidates the index may be 0, 1 or
    // 2.
    return near[static_cast<std::size_t>(random.Range(0, static_cast<int>(near.size())))];
}

// Taps the hint button when that can help and returns true only if it did; after false PlayBoard
// finds a move itself.
bool AutoplayBot::AskForHint(double now) {
    GameScreenManager& gsm = *game.gameScreenManager;
    Board::Board& board = gsm.GetBoard();
    // A pair already shown should be played first. The cap stops a hint that never appears from
    // being asked for without end; the count restarts with each match and each attempt.
    if (board.GetHintTiles().size() == 2 || hintAsksThisMatch >= MAX_HINT_ASKS_PER_MATCH) return false;
    // A hint shows a pair only when the board has one; otherwise the bot shuffles as usual.
    if (!BoardHelper::FindRandomPairTiles(board.GetTileMap(), random)) return false;
    const Data::DataManager& data = *game.dataManager;
    // Here isHintOfferTried plays no part, so the offer may be taken again within one match, up to
    // the same cap.
    if (data.GetHintCount() <= 0) {
        // Out of hints: the free-hint offer, whenever a video is ready.
        if (!gsm.IsRewardedAdReady()) return false;
    }
    ++hintAsksThisMatch;
    hintCountBefore = data.GetHintCount();
    TapWorld(gsm.GetDash().GetButtonPos(Constants::DashButtonType::HINT));
    Wait(now, options.tapDelaySeconds);
    return true;
}

// --- Taps -----------------------------------------------------------------------

void AutoplayBot::TapTile(BoardTile& tile) {
    if (const Board::BoardTileView* view = Board::Board::GetView(&tile)) TapWorld(view->GetWorldPosition());
}

// Taps a point in the world and delays CheckLastMove by MIN_ACTION_GAP, so that a move is not
// judged on the state from before the tap.
void AutoplayBot::TapWorld(Vec2 worldPoint) {
    game.engine->GetInput().InjectTap(game.engine->GetCamera().WorldToScreen(worldPoint));
    checkAfterTime = game.engine->GetClock().GetGameTime() + MIN_ACTION_GAP;
}

// For nodes on the canvas, which use another conversion to screen points. checkAfterTime stays as
// it is, since these taps make no move on the board.
void AutoplayBot::TapCanvasNode(const SceneNode& node) {
    game.engine->GetInput().InjectTap(game.engine->GetCamera().CanvasToScreen(node.GetWorldPosition()));
}

}  // namespace Vandelorp::DevTools
