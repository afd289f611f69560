// The rewarded videos as the dialogs and rooms see them, for the tests of
// every folder: ready or not, and a shown video waits until the test says
// how it ended.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/dialogs_collaborators.h"

namespace Vandelorp::Testing {

// Rewarded videos on demand: ready or not (a video being shown is not ready
// again), and a shown video waits until the test says how it ended.
class FakeAds : public DialogsScreen::IAdsManager {
public:
    bool CheckIfRewardedAdReady() const override { return isReady && !isShowing; }
    bool IsShowingRewardedAd() const override { return isShowing; }
    void ShowRewardedAd(std::string_view placement, std::function<void()> onReceived, std::function<void()> onFail,
                        std::function<void()> onHidden) override {
        placements.emplace_back(placement);
        isShowing = true;
        received = std::move(onReceived);
        failed = std::move(onFail);
        hidden = std::move(onHidden);
    }
    // The reward arrives (before or after the video closed).
    void DeliverReward() {
        if (auto f = std::exchange(received, nullptr)) f();
    }
    // The video closes; a reward not yet delivered may still come.
    void Close() {
        isShowing = false;
        failed = nullptr;
        if (auto f = std::exchange(hidden, nullptr)) f();
    }
    // Watched to the end: the reward, then the video closes.
    void Finish() {
        isShowing = false;
        if (auto f = std::exchange(received, nullptr)) f();
        if (auto f = std::exchange(hidden, nullptr)) f();
        failed = nullptr;
    }
    // Closed early: no reward, ever.
    void CloseEarly() {
        received = nullptr;
        Close();
    }
    // Could not be shown.
    void FailToDisplay() {
        isShowing = false;
        received = nullptr;
        hidden = nullptr;
        if (auto f = std::exchange(failed, nullptr)) f();
    }

    bool isReady = true;
    bool isShowing = false;
    std::vector<std::string> placements;
    std::function<void()> received, failed, hidden;
};

}  // namespace Vandelorp::Testing
