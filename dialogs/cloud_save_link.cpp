/*
 * Hands the dialogs' save request to the player data, keeping no state.
 */
#include "dialogs/cloud_save_link.h"

#include "data/data_manager.h"

namespace Vandelorp::DialogsScreen {

void CloudSaveLink::SaveCloudDataAsync() {
    dataManager.SaveCloudDataAsync();
}

}  // namespace Vandelorp::DialogsScreen
