/*
 * Passes the review request on to a StoreServicesManager held by reference, which must outlive the
 * link.
 */
#include "dialogs/store_services_link.h"

#include "services/store_services_manager.h"

namespace Vandelorp::DialogsScreen {

void StoreServicesLink::ShowAndroidInAppReviewDialog() {
    manager.ShowAndroidInAppReviewDialog();
}

}  // namespace Vandelorp::DialogsScreen
