// The level's countdown in the header: "m:ss", red with a ticking sound in
// the last ten seconds, frozen by ice, extended by clocks and continues, and
// a time-out that waits for a quiet board before it tells the game screen.
#pragma once

#include <memory>
#include <string>

#include "board/board_collaborators.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class FontFace;
class ShapeNode;
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Device {
class AudioManager;
}

namespace Vandelorp::GameScreen {

class GameScreenManager;

class TimeIndicator : public Engine::SceneNode, public Board::IBoardTimeIndicator {
public:
    static constexpr const char* NODE_NAME = "TimeIndicator";
    static constexpr const char* TIME_TEXT_NAME = "TimeText";
    static constexpr float FREEZE_SECONDS = 15.0f;
    // The warning is on while the shown value is at or below this.
    static constexpr int COUNTDOWN_WARNING_SECONDS = 10;
    static constexpr Engine::Color NORMAL_COLOR = Engine::Color::FromBytes(0, 0, 0);
    static constexpr Engine::Color WARNING_COLOR = Engine::Color::FromBytes(255, 0, 0);
    static constexpr Engine::Color FROZEN_COLOR = Engine::Color::FromBytes(57, 204, 255);

    TimeIndicator();

    // The game screen hears of each tick and of the time-out; the countdown ticks aloud.
    void Init(GameScreenManager& gameScreenManager, Device::AudioManager& audioManager,
              Engine::RoutineScheduler& scheduler, const Engine::Sprite& clockSprite);
    void SetFont(std::shared_ptr<Engine::FontFace> font);

    // Stops its routines and the countdown sound; black 0:00, nothing running.
    void Clear();
    void StartLevel(float seconds, float extraSeconds);
    // One frame of the countdown.
    void UpdateTime(float deltaSeconds);
    void SetIsCountdownActive(bool isActive, bool isChangeTextColor);
    // IBoardTimeIndicator
    void Freeze() override;
    void AddSeconds(float seconds) override;
    Engine::Vec2 GetClockPos() const override;

    void OnWinLevel();
    void OnContinueLevel();
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

    // "m:ss": minutes within the hour without a leading zero, two-digit seconds.
    static std::string SecondsToTimeString(int seconds);

    float GetInitialSeconds() const { return initialSeconds; }
    float GetExtraSeconds() const { return extraSeconds; }
    float GetCurrentSeconds() const { return currentSeconds; }
    int GetDisplayedSeconds() const { return displayedSeconds; }
    float GetFreezeSeconds() const { return freezeSeconds; }
    bool IsRunning() const { return isRunning; }
    bool IsCountdownActive() const { return isCountdownActive; }
    bool IsWaitingForTimesUp() const { return timesUpRoutine.IsRunning(); }
    Engine::TextNode& GetTimeText() { return *timeText; }

private:
    void ShowSeconds(int seconds);
    void CancelTimesUpRoutine();
    Engine::Routine CallTimesUpWhenReady();

    // Null until Init.
    GameScreenManager* gameScreenManager = nullptr;
    Device::AudioManager* audioManager = nullptr;
    Engine::ShapeNode* background;
    Engine::SpriteNode* clockIcon;
    Engine::TextNode* timeText;
    float initialSeconds = 0;
    float extraSeconds = 0;
    float currentSeconds = 0;
    int displayedSeconds = 0;
    float freezeSeconds = 0;
    bool isRunning = false;
    bool isCountdownActive = false;
    // The level was won: arriving clocks add time but no longer restart the countdown.
    bool isLevelWon = false;
    Engine::RoutineHandle timesUpRoutine;
    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
