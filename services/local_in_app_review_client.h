// The desktop's stand-in for the store's in-app review: there is no store on
// the desktop, so by default the flow cannot be had and the game falls back to
// its store page. The setting "store.inAppReview" picks another answer:
// "unavailable" (default), "shown" (the review appears), "launchFails".
#pragma once

#include <functional>
#include <vector>

#include "services/in_app_review_client.h"

namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::StoreServices {

class LocalInAppReviewClient : public IInAppReviewClient {
public:
    explicit LocalInAppReviewClient(const Utils::Settings& settings) : settings(settings) {}

    void RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> onDone) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> onDone) override;
    // Once per frame: the answers asked for on earlier frames.
    void Update();

    int GetRequestCount() const { return requestCount; }
    int GetShownCount() const { return shownCount; }

private:
    const Utils::Settings& settings;
    std::vector<std::function<void()>> answers;
    int requestCount = 0;
    int shownCount = 0;
};

}  // namespace Vandelorp::StoreServices
