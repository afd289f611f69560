/*
 * Answers review requests from a setting, queueing each answer until Update runs it. The setting
 * is read when the call is made, so "launchFails" gives a successful request followed by a launch
 * that answers false.
 */
#include "services/local_in_app_review_client.h"

#include "core/log.h"
#include "core/settings.h"

namespace Vandelorp::StoreServices {

using Utils::Log;

void LocalInAppReviewClient::RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> onDone) {
    ++requestCount;
    const bool isAvailable = settings.GetString("store.inAppReview", "unavailable") != "unavailable";
    answers.push_back([onDone = std::move(onDone), isAvailable] {
        if (onDone) onDone(isAvailable, ReviewInfo{isAvailable ? "desktop-review" : ""});
    });
}

void LocalInAppReviewClient::LaunchReviewFlow(const ReviewInfo&, std::function<void(bool)> onDone) {
    const bool isShown = settings.GetString("store.inAppReview", "unavailable") == "shown";
    if (isShown) {
        ++shownCount;
        Log::Info("in-app review shown (desktop stand-in)");
    }
    answers.push_back([onDone = std::move(onDone), isShown] {
        if (onDone) onDone(isShown);
    });
}

void LocalInAppReviewClient::Update() {
    // The queue is emptied before the answers run, so a launch asked for inside a request's answer
    // waits for the next Update and cannot disturb this loop.
    std::vector<std::function<void()>> due;
    due.swap(answers);
    for (auto& answer : due) answer();
}

}  // namespace Vandelorp::StoreServices
