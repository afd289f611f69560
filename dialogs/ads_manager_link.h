// The ads manager as the dialogs see it: the real AdsManager behind the
// dialogs' small rewarded-video interface.
#pragma once

#include "dialogs/dialogs_collaborators.h"

namespace Vandelorp::Ads {
class AdsManager;
}

namespace Vandelorp::DialogsScreen {

class AdsManagerLink : public IAdsManager {
public:
    explicit AdsManagerLink(Ads::AdsManager& adsManager) : adsManager(adsManager) {}

    bool CheckIfRewardedAdReady() const override;
    bool IsShowingRewardedAd() const override;
    void ShowRewardedAd(std::string_view placement, std::function<void()> onReceivedCallback,
                        std::function<void()> onFailCallback, std::function<void()> onHiddenCallback) override;

private:
    Ads::AdsManager& adsManager;
};

}  // namespace Vandelorp::DialogsScreen
