// Puts the player data's cloud save (DataManager.SaveCloudDataAsync) behind
// the dialogs' cloud-save interface, for the host and the rooms.
#pragma once

#include "dialogs/dialogs_collaborators.h"

namespace Vandelorp::Data {
class DataManager;
}

namespace Vandelorp::DialogsScreen {

class CloudSaveLink : public ICloudSave {
public:
    explicit CloudSaveLink(Data::DataManager& dataManager) : dataManager(dataManager) {}
    // Starts the save of the pending changes; nobody waits for it.
    void SaveCloudDataAsync() override;

private:
    Data::DataManager& dataManager;
};

}  // namespace Vandelorp::DialogsScreen
