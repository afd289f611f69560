// What the bonus rooms ask of the game screen that shows them
// (GameScreenManager): leaving each room, the out-of-moves bookkeeping of the
// surprise room, and the tiles' selection colour for the tutorial board.
// Each operation has the name it has on the game screen.
#pragma once

#include "core/constants.h"

namespace Vandelorp::GameScreen {

class IRoomHost {
public:
    virtual ~IRoomHost() = default;
    // The room is done: the game screen hides it, returns to the level and
    // does what follows (dash counts, the wallpaper unlock dialog, saving).
    virtual void HideChestRoom() = 0;
    // Refused by the game screen while a rewarded video is showing, or while
    // the room still waits for a watched video's reward.
    virtual void HideFreeGiftRoom() = 0;
    virtual void HideSurpriseRoom() = 0;
    // Refused by the game screen while the tutorial room is busy.
    virtual void HideTutorialRoom() = 0;
    // Out of moves on a board (the surprise room's counts with the level's).
    virtual void IncrementOutOfMovesCount() = 0;
    virtual bool CheckIfFreeShuffleAllowed() const = 0;
    // The light selection frame on tiles (dark mode with the plain wallpaper).
    virtual bool CheckIfNeedToUseLightSelectedColorForTiles() const = 0;
    // A room's video paid after that room's visit had ended; the room has
    // already credited and saved the reward (a hint, a shuffle, a wallpaper,
    // or for NONE a chest key). The dash shows the player data again (counts
    // and key slots), a wallpaper's unlock dialog follows on the level, and
    // the cloud copy is brought up to date.
    virtual void OnRoomRewardAfterLeaving(Utils::Constants::RewardType rewardType) = 0;
};

}  // namespace Vandelorp::GameScreen
