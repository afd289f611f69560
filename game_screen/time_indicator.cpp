/*
 * Counts a level's time down and reports when it has run out. UpdateTime does the work of each
 * frame: it uses up a freeze first, then the time, and redraws only when the rounded-up second
 * changes. At 0 it starts a routine that waits until the game screen allows the game to finish.
 * AddSeconds, OnWinLevel and Clear withdraw that routine while it waits. Init has to come before
 * the countdown runs, because the routine needs both the scheduler and the game screen.
 */
#include "game_screen/time_indicator.h"

#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "device/audio_manager.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "game_screen/game_screen_manager.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

namespace {
constexpr Vec2 PANEL_SIZE{2.6f, 1.2f};
constexpr float PANEL_X = 0.15f;
constexpr float CLOCK_SIZE = 1.3f;
constexpr float CLOCK_X = -1.05f;
constexpr float TEXT_X = 0.38f;
constexpr float TEXT_SIZE = 0.84f;
}  // namespace

TimeIndicator::TimeIndicator() : SceneNode(NODE_NAME) {
    background = CreateChild<ShapeNode>("Background", ShapeKind::RoundedRectangle, PANEL_SIZE);
    // Half the height, 0.6, rounds each end into a full semicircle.
    background->SetCornerRadius(PANEL_SIZE.y * 0.5f);
    background->SetColor(Color::FromBytes(255, 255, 255, 225));
    background->SetLocalPosition(Vec3{PANEL_X, 0, 0.2f});
    // Created after the background but placed deeper, 0.3 against 0.2, and slightly lower, so it
    // shows as a rim beneath the panel.
    auto* shade = CreateChild<ShapeNode>("Shade", ShapeKind::RoundedRectangle, PANEL_SIZE);
    shade->SetCornerRadius(PANEL_SIZE.y * 0.5f);
    shade->SetColor(Color::FromBytes(20, 40, 70, 60));
    shade->SetLocalPosition(Vec3{PANEL_X, -0.08f, 0.3f});
    clockIcon = CreateChild<SpriteNode>("Clock");
    clockIcon->SetSize({CLOCK_SIZE, CLOCK_SIZE});
    clockIcon->SetBakeToDrawnSize(true);
    clockIcon->SetLocalPosition(Vec3{CLOCK_X, 0.04f, 0.1f});
    timeText = CreateChild<TextNode>(TIME_TEXT_NAME, "0:00");
    timeText->SetFontSize(TEXT_SIZE);
    timeText->SetBoxSize({1.7f, 1.05f});
    timeText->SetBestFit(true, 0.5f);
    timeText->SetColor(NORMAL_COLOR);
    timeText->SetLocalPosition(Vec3{TEXT_X, 0.02f, 0});
}

// Keeps the addresses of the game screen and the audio manager, so both must outlive their use
// here. The times themselves are left as they are.
void TimeIndicator::Init(GameScreenManager& owner, Device::AudioManager& audio, RoutineScheduler& scheduler,
                         const Sprite& clockSprite) {
    gameScreenManager = &owner;
    audioManager = &audio;
    routines.SetScheduler(scheduler);
    clockIcon->SetSprite(clockSprite);
    isRunning = false;
    isCountdownActive = false;
    timesUpRoutine = {};
}

void TimeIndicator::SetFont(std::shared_ptr<FontFace> font) {
    timeText->SetFont(std::move(font));
}

// The routines stop first, so a time-out still waiting cannot report on the level being cleared.
void TimeIndicator::Clear() {
    routines.StopAll();
    timesUpRoutine = {};
    timeText->SetColor(NORMAL_COLOR);
    if (Device::AudioManager* audio = audioManager) audio->StopClockCountdown();
    isRunning = false;
    isCountdownActive = false;
    isLevelWon = false;
    initialSeconds = extraSeconds = currentSeconds = freezeSeconds = 0;
    ShowSeconds(0);
}

// Seconds are rounded up for display: 90.4 shows 1:31, and 0:00 appears only when no time is left.
// A freeze still in progress is not reset here; Clear does that.
void TimeIndicator::StartLevel(float seconds, float extra) {
    initialSeconds = seconds;
    extraSeconds = extra;
    currentSeconds = seconds;
    isLevelWon = false;
    ShowSeconds(static_cast<int>(std::ceil(currentSeconds)));
    isRunning = true;
}

void TimeIndicator::UpdateTime(float dt) {
    if (!isRunning) return;
    if (freezeSeconds > 0) {
        freezeSeconds -= dt;
        if (freezeSeconds <= 0) {
            freezeSeconds = 0;
            timeText->SetColor(NORMAL_COLOR);
        }
        return;  // no countdown on a frozen frame, the last one included
    }
    currentSeconds -= dt;
    // Never below 0:00; a level that starts at 0 (a remote time of 0) times
    // out on its first frame instead of waiting for a display change that never comes.
    const int shown = std::max(0, static_cast<int>(std::ceil(currentSeconds)));
    if (shown == displayedSeconds && shown > 0) return;
    // One tick per change of the display, not per second passed: a long frame that goes from 12 to
    // 9 ticks once.
    if (shown != displayedSeconds) {
        ShowSeconds(shown);
        if (gameScreenManager) gameScreenManager->GetBoard().OnTimeTick();
    }
    // Both directions are needed. Added seconds can lift the value above 10 again, and Freeze
    // switches the warning off while the value may still be low, so the first change after the
    // thaw switches it back on.
    if (shown > COUNTDOWN_WARNING_SECONDS && isCountdownActive) {
        SetIsCountdownActive(false, true);
    } else if (shown <= COUNTDOWN_WARNING_SECONDS && !isCountdownActive) {
        SetIsCountdownActive(true, true);
    }
    // Clearing isRunning makes later frames return early, so the wait is started once.
    // isCountdownActive stays true, which is how AddSeconds knows that the ticking has to resume.
    if (shown <= 0) {
        isRunning = false;
        if (Device::AudioManager* audio = audioManager) audio->StopClockCountdown();
        CancelTimesUpRoutine();
        timesUpRoutine = routines.Start(CallTimesUpWhenReady());
    }
}

// A call that changes nothing returns early, so the sound is not started again while it plays.
void TimeIndicator::SetIsCountdownActive(bool isActive, bool isChangeTextColor) {
    if (isActive == isCountdownActive) return;
    isCountdownActive = isActive;
    Device::AudioManager* audio = audioManager;
    if (isActive) {
        if (isChangeTextColor) timeText->SetColor(WARNING_COLOR);
        if (audio) audio->PlayClockCountdown();
    } else {
        if (isChangeTextColor) timeText->SetColor(NORMAL_COLOR);
        if (audio) audio->StopClockCountdown();
    }
}

// The warning goes off first because that sets the normal colour, which would otherwise replace
// the frozen one. A second freeze starts the 15 seconds anew: with 4 left it becomes 15, not 19.
void TimeIndicator::Freeze() {
    SetIsCountdownActive(false, true);
    freezeSeconds = FREEZE_SECONDS;
    timeText->SetColor(FROZEN_COLOR);
}

// The time may have ended slightly below 0, and that remainder counts: -0.01 plus 15 gives 14.99,
// shown as 0:15. A time-out still waiting is withdrawn, since there is time again.
void TimeIndicator::AddSeconds(float seconds) {
    currentSeconds += seconds;
    CancelTimesUpRoutine();
    ShowSeconds(static_cast<int>(std::ceil(currentSeconds)));
    // A clock that lands after the board was cleared adds to the time shown,
    // but the won level's countdown stays stopped.
    if (isLevelWon) return;
    // Time given back after the display reached 0 (a clock landing while the
    // time-out waits): the ticking that stopped at 0 resumes with the warning.
    if (!isRunning && isCountdownActive && displayedSeconds > 0) {
        if (Device::AudioManager* audio = audioManager) audio->PlayClockCountdown();
    }
    isRunning = true;
}

Vec2 TimeIndicator::GetClockPos() const {
    return clockIcon->GetWorldPosition();
}

// Passing false for the colour silences the ticking but leaves a red time red.
void TimeIndicator::OnWinLevel() {
    isRunning = false;
    isLevelWon = true;
    CancelTimesUpRoutine();
    SetIsCountdownActive(false, false);
}

// The flag must be cleared first, or AddSeconds would return before it sets the countdown running.
void TimeIndicator::OnContinueLevel() {
    isLevelWon = false;
    AddSeconds(extraSeconds);
}

// Whole hours are dropped: 605 gives "10:05", but 3725 is 62 minutes and 5 seconds and gives
// "2:05". Negative values read as "0:00".
std::string TimeIndicator::SecondsToTimeString(int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    return std::to_string(minutes) + ":" + (secs < 10 ? "0" : "") + std::to_string(secs);
}

// Every change of displayedSeconds goes through here, so the number UpdateTime compares with
// matches the text.
void TimeIndicator::ShowSeconds(int seconds) {
    displayedSeconds = seconds;
    timeText->SetText(SecondsToTimeString(seconds));
}

void TimeIndicator::CancelTimesUpRoutine() {
    timesUpRoutine.Stop();
    timesUpRoutine = {};
}

// The handle is emptied before the report, so IsWaitingForTimesUp is already false inside
// OnTimesUp, and AddSeconds called from there finds no waiting routine to stop.
Routine TimeIndicator::CallTimesUpWhenReady() {
    co_await WaitUntil([this] { return gameScreenManager->CheckIfAllowedToFinishGame(); });
    timesUpRoutine = {};
    gameScreenManager->OnTimesUp();
}

}  // namespace Vandelorp::GameScreen
