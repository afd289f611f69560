// The small interfaces through which the dialogs reach the parts of the game
// that are built elsewhere: the game screen and its dash bar and board, the
// ads manager, the store services, the root manager, the wallpaper screen and
// the cloud save. (Attribution and social events go through the services'
// own IAttributionEvents and ISocialEvents.) Each operation has the name it has
// on the real component; the screens implement these directly, the services
// (which may not see the screens' headers) through a small link object.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/constants.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace Vandelorp::DialogsScreen {

// The game screen controller (GameScreenManager).
class IGameScreen {
public:
    virtual ~IGameScreen() = default;
    // ClearLevel, then StartLevel: the saved level is played from a fresh board.
    virtual void ClearAndStartLevel() = 0;
    // Resets the timer, progress bar, board, dash, tooltips and rooms.
    virtual void ClearLevel() = 0;
    // Starts the saved level.
    virtual void StartLevel() = 0;
    // The continue was watched: board back, the level's extra seconds added, play resumes.
    virtual void ExtendTimeAndContinueLevel() = 0;
    // An overlay opens (true: hides board and dash; false when the board's
    // match routine runs) or closes (false: shows them again in state GAME).
    virtual bool OnShowOrHideUI(bool isShow) = 0;
    // The surprise unlock dialog closed; true opens the surprise room.
    virtual void OnHideSurpriseUnlockDialog(bool isShowSurpriseRoom) = 0;
    // Where a dash button is, in canvas units (the dialogs' space): reward flights land there.
    virtual Engine::Vec2 GetDashButtonPos(Utils::Constants::DashButtonType buttonType) const = 0;
    // Levels won since the application started (the field winCount).
    virtual int GetWinCount() const = 0;
    // Loads a random icon set other than the current one and re-skins the
    // board with it; onDone(true) once it shows, onDone(false) when it failed
    // to load (the board keeps its icons).
    virtual void ChangeIconSetToRandom(std::function<void(bool isOk)> onDone) = 0;
};

// The button bar under the board (Dash): the counts on its hint and shuffle buttons.
class IDash {
public:
    virtual ~IDash() = default;
    virtual void SetHintCountText(int count) = 0;
    virtual void SetShuffleCountText(int count) = 0;
};

// What the dialogs read of the board (Board).
class IDialogsBoard {
public:
    virtual ~IDialogsBoard() = default;
    // The playable size as text, rows first ("10x5"; "0x0" before a board exists).
    virtual std::string GetBoardSize() const = 0;
    // Icon types on the current board (the field iconTypeCount).
    virtual int GetIconTypeCount() const = 0;
    // The daily reward dialog closed: the board's pending daily-reward action goes.
    virtual void OnHideDailyRewardDialog() = 0;
};

// The rewarded videos (AdsManager).
class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    virtual bool CheckIfRewardedAdReady() const = 0;
    // A rewarded video is on screen (the field isShowingRewardedAd).
    virtual bool IsShowingRewardedAd() const = 0;
    // Shows a video for the placement; the reward is granted only in
    // onReceived. Any callback may be empty; each runs at most once.
    virtual void ShowRewardedAd(std::string_view placement, std::function<void()> onReceivedCallback,
                                std::function<void()> onFailCallback, std::function<void()> onHiddenCallback) = 0;
};

// The store's in-app review (StoreServicesManager).
class IStoreServicesManager {
public:
    virtual ~IStoreServicesManager() = default;
    virtual void ShowAndroidInAppReviewDialog() = 0;
};

// The root manager (MainManager).
class IMainManager {
public:
    virtual ~IMainManager() = default;
    // Leaves the game for the wallpaper select screen.
    virtual void GameToWPSelectScreen() = 0;
    // Opens the game's store page (after the critical update dialog).
    virtual void OpenStorePage() = 0;
};

// The wallpaper select screen (WPSelectScreenManager).
class IWPSelectScreen {
public:
    virtual ~IWPSelectScreen() = default;
    // The screen was opened from a level win: closing it starts the next level (the field isFromLevelWin).
    virtual void SetIsFromLevelWin(bool isFromLevelWin) = 0;
    // Lists the wallpapers anew (one was just unlocked, such as the exclusive-ad wallpaper).
    virtual void RebuildButtons() = 0;
    // The thumbnail of a wallpaper index (the wallpaper unlock dialog's
    // preview); an empty sprite for an index that is no wallpaper.
    virtual Engine::Sprite GetWallpaperIconSprite(int wallpaperIndex) const = 0;
};

// The cloud copy of the player's progress (DataManager.SaveCloudDataAsync).
class ICloudSave {
public:
    virtual ~ICloudSave() = default;
    // Sends the pending progress changes while the player is signed in.
    virtual void SaveCloudDataAsync() = 0;
};

}  // namespace Vandelorp::DialogsScreen
