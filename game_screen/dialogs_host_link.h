// The dialog host (DialogsScreenManager) as the game screen uses it.
#pragma once

#include "game_screen/game_screen_dialogs.h"

namespace Vandelorp::DialogsScreen {
// A forward declaration is enough, as the class below just holds a reference; the .cpp includes
// the full type to make the calls.
class DialogsScreenManager;
}

namespace Vandelorp::GameScreen {

class DialogsHostLink : public IGameScreenDialogs {
public:
    // The host is kept by reference and not owned, so it must outlive the link. GameScreenManager
    // makes a new link when it is given another host.
    explicit DialogsHostLink(DialogsScreen::DialogsScreenManager& host) : host(host) {}

    bool IsShowing() const override;
    void ShowLevelWinDialog(int levelNum, float progStarPerc,
                            const std::vector<std::array<float, 2>>& progRawRewardsPropList) override;
    void ShowTimesUpContinueDialog() override;
    void ShowLevelLoseDialog() override;
    void ShowPausedDialog() override;
    void ShowCustomizeDialog() override;
    void ShowHintDialog() override;
    void ShowShuffleDialog() override;
    void ShowOrQueueWPUnlockDialog(int wpIndex) override;
    void AddToPendingDialogList(DialogType dialogType, bool isAddToStartOfList) override;

private:
    DialogsScreen::DialogsScreenManager& host;
};

}  // namespace Vandelorp::GameScreen
