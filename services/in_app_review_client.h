// The store's in-app review as the game uses it: ask for a review flow, then
// launch it with the flow's information. Both answers arrive on a later frame.
#pragma once

#include <functional>
#include <string>

namespace Vandelorp::StoreServices {

struct ReviewInfo {
    std::string token;  // what the store hands back for the launch
};

class IInAppReviewClient {
public:
    virtual ~IInAppReviewClient() = default;
    virtual void RequestReviewFlow(std::function<void(bool isOk, const ReviewInfo& info)> onDone) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool isOk)> onDone) = 0;
};

}  // namespace Vandelorp::StoreServices
