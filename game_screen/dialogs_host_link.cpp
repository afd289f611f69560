/*
 * Passes the game screen's dialog calls on to the dialog host with their arguments unchanged.
 * ShowOrQueueWPUnlockDialog is the one with logic of its own: it chooses between showing and
 * queueing by whether a dialog is up.
 */
#include "game_screen/dialogs_host_link.h"

#include "dialogs/dialogs_screen_manager.h"

namespace Vandelorp::GameScreen {

bool DialogsHostLink::IsShowing() const {
    return host.IsShowing();
}

void DialogsHostLink::ShowLevelWinDialog(int levelNum, float progStarPerc,
                                         const std::vector<std::array<float, 2>>& progRawRewardsPropList) {
    host.ShowLevelWinDialog(levelNum, progStarPerc, progRawRewardsPropList);
}

void DialogsHostLink::ShowTimesUpContinueDialog() {
    host.ShowTimesUpContinueDialog();
}
void DialogsHostLink::ShowLevelLoseDialog() {
    host.ShowLevelLoseDialog();
}
void DialogsHostLink::ShowPausedDialog() {
    host.ShowPausedDialog();
}
void DialogsHostLink::ShowCustomizeDialog() {
    host.ShowCustomizeDialog();
}
void DialogsHostLink::ShowHintDialog() {
    host.ShowHintDialog();
}
void DialogsHostLink::ShowShuffleDialog() {
    host.ShowShuffleDialog();
}

void DialogsHostLink::ShowOrQueueWPUnlockDialog(int wpIndex) {
    // The index is handed over first for both branches, since neither the queue entry nor
    // ShowWPUnlockDialog carries it. A queued unlock does not ask for the start of the list.
    host.SetWPUnlockDialogIndex(wpIndex);
    if (host.IsShowing()) {
        host.AddToPendingDialogList(DialogType::WP_UNLOCK, false);
    } else {
        host.ShowWPUnlockDialog();
    }
}

void DialogsHostLink::AddToPendingDialogList(DialogType dialogType, bool isAddToStartOfList) {
    host.AddToPendingDialogList(dialogType, isAddToStartOfList);
}

}  // namespace Vandelorp::GameScreen
