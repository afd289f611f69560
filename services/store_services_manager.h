// The store's in-app review flow after the player chose to rate the game:
// ask the store for a review flow and launch it; if either step fails, open
// the game's page in the store instead.
#pragma once

#include <functional>

#include "services/in_app_review_client.h"

namespace Vandelorp::StoreServices {

class StoreServicesManager {
public:
    struct Dependencies {
        IInAppReviewClient* reviewManager = nullptr;  // the store's review client (null: none)
        std::function<void()> openStorePage;          // the game's page in the store
    };

    void Init(Dependencies dependencies);
    // Starts the review routine (StartAndroidInAppReview).
    void ShowAndroidInAppReviewDialog();

    bool IsReviewRunning() const { return isReviewRunning; }
    // Times the review fell back to the store page (tests).
    int GetStorePageFallbackCount() const { return storePageFallbackCount; }

private:
    void StartAndroidInAppReview();
    void FallBackToStorePage();

    Dependencies deps;
    bool isReviewRunning = false;
    int storePageFallbackCount = 0;
};

}  // namespace Vandelorp::StoreServices
