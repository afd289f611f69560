/*
 * Forwards the dialogs' rewarded-video calls to the ads manager, which it holds by reference and
 * which must therefore outlive it.
 */
#include "dialogs/ads_manager_link.h"

#include "services/ads_manager.h"

namespace Vandelorp::DialogsScreen {

bool AdsManagerLink::CheckIfRewardedAdReady() const {
    return adsManager.CheckIfRewardedAdReady();
}

bool AdsManagerLink::IsShowingRewardedAd() const {
    return adsManager.GetIsShowingRewardedAd();
}

// The callbacks are moved on, not kept, so this link holds no state of a running video.
void AdsManagerLink::ShowRewardedAd(std::string_view placement, std::function<void()> onReceivedCallback,
                                    std::function<void()> onFailCallback, std::function<void()> onHiddenCallback) {
    adsManager.ShowRewardedAd(placement, std::move(onReceivedCallback), std::move(onFailCallback),
                              std::move(onHiddenCallback));
}

}  // namespace Vandelorp::DialogsScreen
