// What the game screen asks of the dialog host: whether a dialog is up, the
// level dialogs it opens, the dash bar's dialogs and the queue. The host
// (DialogsScreenManager) is reached through this, so the game screen's
// flows can be driven and checked with a recording stand-in.
#pragma once

#include <array>
#include <vector>

#include "core/constants.h"

namespace Vandelorp::GameScreen {

class IGameScreenDialogs {
public:
    using DialogType = Utils::Constants::DialogType;

    virtual ~IGameScreenDialogs() = default;
    // A dialog (or toast) is up or fading out.
    virtual bool IsShowing() const = 0;
    // levelNum: the level just won; progStarPerc: the bar's fill 0..1; the
    // level's rewards as [type, fraction] pairs.
    virtual void ShowLevelWinDialog(int levelNum, float progStarPerc,
                                    const std::vector<std::array<float, 2>>& progRawRewardsPropList) = 0;
    virtual void ShowTimesUpContinueDialog() = 0;
    virtual void ShowLevelLoseDialog() = 0;
    virtual void ShowPausedDialog() = 0;
    // The customize dialog and the hint and shuffle offers.
    virtual void ShowCustomizeDialog() = 0;
    virtual void ShowHintDialog() = 0;
    virtual void ShowShuffleDialog() = 0;
    // The wallpaper unlock dialog for wallpaper wpIndex (shown now, or queued while a dialog is up).
    virtual void ShowOrQueueWPUnlockDialog(int wpIndex) = 0;
    virtual void AddToPendingDialogList(DialogType dialogType, bool isAddToStartOfList) = 0;
};

}  // namespace Vandelorp::GameScreen
