// The small interfaces through which the board reaches the rest of the game:
// the player data, the game screen and its timer, star bar, dash bar,
// tooltips and cheers, the dialog host, audio and vibration. Each operation
// has the name it has on the real component, which implements it directly.
#pragma once

#include "core/constants.h"
#include "engine/math.h"

namespace Vandelorp::Board {

// The player record (DataManager).
class IBoardData {
public:
    virtual ~IBoardData() = default;
    // The level on which a special type is due next (-1: none planned).
    virtual int GetSpecialTileShowLevel(int tileType) const = 0;
    // Postpones the type by one level (the caller saves).
    virtual void IncrementSpecialTileShowLevel(int tileType) = 0;
    // A pair of the type was matched: nothing planned any more (the caller saves).
    virtual void ResetSpecialTileShowLevel(int tileType) = 0;
    // Keys held, 0..3.
    virtual int GetKeyCount() const = 0;
    virtual bool SaveLocalData() = 0;
    virtual bool CheckIfCanShowDailyReward() const = 0;
    // The out-of-moves tip was shown fewer than 3 times.
    virtual bool CheckIfCanShowOutOfMovesTip() const = 0;
    // The customize tip was never shown.
    virtual bool CheckIfCanShowCustomizeTip() const = 0;
    // The wallpaper shown behind the board (0 is the plain one).
    virtual int GetWallpaperIndex() const = 0;
};

// The game screen controller (GameScreenManager).
class IBoardGameScreen {
public:
    virtual ~IBoardGameScreen() = default;
    // The board is empty: starts the win sequence.
    virtual void OnBoardComplete() = 0;
    // No dialog is showing and the side menu is closed.
    virtual bool CheckIfAllowedToShowRoom() const = 0;
    // The current full screen (the navigation screen's state).
    virtual Utils::Constants::ScreenState GetScreenState() const = 0;
    virtual void IncrementOutOfMovesCount() = 0;
    virtual bool CheckIfFreeShuffleAllowed() const = 0;
    // Records "free_shuffle_granted".
    virtual void OnBoardFreeShufflePerformed() = 0;
    // Records "no_match_available".
    virtual void OnBoardOutOfMoves() = 0;
    virtual void ShowChestRoom() = 0;
    virtual void ShowFreeGiftRoom() = 0;
    // The device is in dark mode (asked once at start).
    virtual bool IsDarkMode() const = 0;
};

// The level countdown (TimeIndicator).
class IBoardTimeIndicator {
public:
    virtual ~IBoardTimeIndicator() = default;
    virtual void AddSeconds(float seconds) = 0;
    // Stops the countdown for 15 seconds.
    virtual void Freeze() = 0;
    // World position of the clock, where flying clocks land.
    virtual Engine::Vec2 GetClockPos() const = 0;
};

// The star bar in the header (ProgIndicator).
class IBoardProgIndicator {
public:
    virtual ~IBoardProgIndicator() = default;
    // World position of the star icon, where flying stars land.
    virtual Engine::Vec2 GetStarPos() const = 0;
    virtual void IncrementStarCount() = 0;
};

// The button bar under the board (Dash).
class IBoardDash {
public:
    virtual ~IBoardDash() = default;
    // World position of the first vacant key slot of the chest button ((0, 0) when none).
    virtual Engine::Vec2 GetVacantChestKeyPos() const = 0;
    // Collects a key (saved); true when all three slots are now occupied.
    virtual bool OccupyVacantChestKey() = 0;
    virtual void PlayButtonShakeAnim(Utils::Constants::DashButtonType buttonType) = 0;
};

// The one-line tips pointing at dash buttons (Tooltips).
class IBoardTooltips {
public:
    virtual ~IBoardTooltips() = default;
    virtual void Show(Utils::Constants::TooltipType tooltipType) = 0;
    // A tip is on screen (the field isShowing).
    virtual bool IsShowing() const = 0;
    // The customize tip was shown during the current level (the field isShownCustomizeTooltip).
    virtual bool IsShownCustomizeTooltip() const = 0;
};

// The word of praise after a long connection (Cheers).
class IBoardCheers {
public:
    virtual ~IBoardCheers() = default;
    // length: the number of path points of the match.
    virtual void OnConnectionFound(int length) = 0;
};

// The dialog host (DialogsScreenManager).
class IBoardDialogs {
public:
    virtual ~IBoardDialogs() = default;
    // A dialog is up (the field isShowing).
    virtual bool IsShowing() const = 0;
    virtual void ShowSurpriseUnlockDialog() = 0;
    virtual void ShowDailyRewardDialog() = 0;
    virtual void AddToPendingDialogList(Utils::Constants::DialogType dialogType, bool isAddToStartOfList) = 0;
};

// The sound effects the board plays (AudioManager).
class IBoardAudio {
public:
    virtual ~IBoardAudio() = default;
    virtual void PlayClick() = 0;
    virtual void PlayCoin() = 0;
    virtual void PlayDealBoard() = 0;
    virtual void PlayEarn() = 0;
    virtual void PlayExplosion() = 0;
    virtual void PlayExtraTime() = 0;
    virtual void PlayHint() = 0;
    virtual void PlayMatchFound() = 0;
    virtual void PlayMatchNotFound() = 0;
    virtual void PlayShuffle() = 0;
};

// Haptic feedback (VibrationManager).
class IBoardVibration {
public:
    virtual ~IBoardVibration() = default;
    virtual void Vibrate() = 0;
};

// Everything the board calls, handed over once in Board::Init. References,
// so a board can never run with a part missing.
struct BoardCollaborators {
    IBoardData& data;
    IBoardGameScreen& gameScreen;
    IBoardTimeIndicator& timeIndicator;
    IBoardProgIndicator& progIndicator;
    IBoardDash& dash;
    IBoardTooltips& tooltips;
    IBoardCheers& cheers;
    IBoardDialogs& dialogs;
    IBoardAudio& audio;
    IBoardVibration& vibration;
};

}  // namespace Vandelorp::Board
