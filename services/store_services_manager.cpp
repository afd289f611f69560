/*
 * Runs the review as a chain of two callbacks, with one flag marking it as in progress and one
 * shared fallback that ends the chain on failure.
 */
#include "services/store_services_manager.h"

#include "core/log.h"

namespace Vandelorp::StoreServices {

using Utils::Log;

void StoreServicesManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    isReviewRunning = false;
    storePageFallbackCount = 0;
}

void StoreServicesManager::ShowAndroidInAppReviewDialog() {
    StartAndroidInAppReview();
}

void StoreServicesManager::FallBackToStorePage() {
    isReviewRunning = false;
    ++storePageFallbackCount;
    Log::Info("in-app review not available: opening the store page");
    if (deps.openStorePage) deps.openStorePage();
}

void StoreServicesManager::StartAndroidInAppReview() {
    // A call made while a review is pending is dropped, so it starts no second flow and adds
    // nothing to the fallback count.
    if (isReviewRunning) return;
    if (!deps.reviewManager) return FallBackToStorePage();
    // Set before the request: if the client answers inside the call, setting it afterwards would
    // undo the callback's reset and block later reviews.
    isReviewRunning = true;
    // 1. A review flow from the store.
    deps.reviewManager->RequestReviewFlow([this](bool isOk, const ReviewInfo& info) {
        if (!isOk) return FallBackToStorePage();
        // 2. Launched with the flow's information; done when it succeeded.
        deps.reviewManager->LaunchReviewFlow(info, [this](bool isLaunched) {
            if (!isLaunched) return FallBackToStorePage();
            isReviewRunning = false;
        });
    });
}

}  // namespace Vandelorp::StoreServices
