// Puts the store's review routine (StoreServicesManager, which may not see the
// dialogs' headers) behind the dialog host's store interface.
#pragma once

#include "dialogs/dialogs_collaborators.h"

namespace Vandelorp::StoreServices {
class StoreServicesManager;
}

namespace Vandelorp::DialogsScreen {

class StoreServicesLink : public IStoreServicesManager {
public:
    explicit StoreServicesLink(StoreServices::StoreServicesManager& manager) : manager(manager) {}
    void ShowAndroidInAppReviewDialog() override;

private:
    StoreServices::StoreServicesManager& manager;
};

}  // namespace Vandelorp::DialogsScreen
