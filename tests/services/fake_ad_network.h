// A scripted ad network for the ads manager's tests: it records every call
// (with the game time it came at) and raises exactly the events a test asks for.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/ad_network.h"

namespace Vandelorp::Ads::Testing {

// Plays an ad network without any timing of its own: load, show and SDK start calls are logged
// with their time, values passed to setters are kept in fields, and events fire only when a test
// calls a raising method. The ready and showing flags join the two sides: a loaded event makes a
// format ready, a show call uses that up and marks an ad as showing, and a hidden or failed
// display clears the mark. Handlers run synchronously inside the raising method, so the ad events
// of a format must be set before one is raised.
class FakeAdNetwork : public IAdNetwork {
public:
    struct Call {
        std::string what;  // "LoadRewardedAd", "ShowRewardedAd", "LoadAppOpenAd", ...
        std::string adUnitId;
        std::string placement;
        double time = 0;
    };

    // The clock is kept as a function and read at each recorded call, so the times follow the
    // test's game time as it moves on.
    explicit FakeAdNetwork(std::function<double()> now) : now(std::move(now)) {}

    std::string GetMediationPlatformName() const override { return "Fake mediation"; }
    void SetSdkInitializedHandler(std::function<void()> handler) override { onSdkInitialized = std::move(handler); }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetUserId(const std::string& id) override {
        userId = id;
        // Tells an empty id that was set from one that was never set.
        isUserIdSet = true;
    }
    void InitializeSdk() override { Record("InitializeSdk"); }
    bool IsSdkInitialized() const override { return isSdkInitialized; }
    bool IsAgeRestrictedUserSet() const override { return isAgeRestrictedSet; }
    void SetIsAgeRestrictedUser(bool value) override {
        isAgeRestrictedSet = true;
        isAgeRestricted = value;
    }
    void SetHasUserConsent(bool value) override { hasUserConsent = value; }

    void SetRewardedAdEvents(RewardedAdEvents e) override { rewarded = std::move(e); }
    void LoadRewardedAd(const std::string& id) override { Record("LoadRewardedAd", id); }
    bool IsRewardedAdReady(const std::string&) const override { return isRewardedReady; }
    void ShowRewardedAd(const std::string& id, const std::string& placement) override {
        Record("ShowRewardedAd", id, placement);
        // Readiness is used up but not checked, and no event is raised: the test decides whether a
        // display failure, a reward or a hidden event comes next.
        isRewardedReady = false;
        isShowing = true;
    }
    void SetAppOpenAdEvents(AppOpenAdEvents e) override { appOpen = std::move(e); }
    void LoadAppOpenAd(const std::string& id) override { Record("LoadAppOpenAd", id); }
    bool IsAppOpenAdReady(const std::string&) const override { return isAppOpenReady; }
    void ShowAppOpenAd(const std::string& id) override {
        Record("ShowAppOpenAd", id);
        isAppOpenReady = false;
        isShowing = true;
    }
    bool IsShowingFullScreenAd() const override { return isShowing; }

    // Raising events as the SDK would.
    void FinishSdkInit() {
        // Set before the handler runs, so a handler that asks IsSdkInitialized gets true.
        isSdkInitialized = true;
        if (onSdkInitialized) onSdkInitialized();
    }
    void RewardedLoaded() {
        // Ready comes first, so a listener may show the ad from inside onLoaded and the flag then
        // stays false.
        isRewardedReady = true;
        rewarded.onLoaded("unit", Info(""));
    }
    void RewardedLoadFailed() { rewarded.onLoadFailed("unit", AdError{204, "no fill"}); }
    void RewardedDisplayFailed() {
        // Cleared before the callback, so a listener that asks at once no longer sees an ad
        // showing.
        isShowing = false;
        rewarded.onDisplayFailed("unit", AdError{-4205, "display"}, Info(lastPlacement));
    }
    // Leaves isShowing alone, so a test can raise the reward before or after RewardedHidden.
    void RewardedReward() { rewarded.onReceivedReward("unit", Info(lastPlacement)); }
    void RewardedHidden() {
        isShowing = false;
        rewarded.onHidden("unit", Info(lastPlacement));
    }
    void RewardedRevenue() { rewarded.onRevenuePaid("unit", Info(lastPlacement)); }
    void AppOpenLoaded() {
        isAppOpenReady = true;
        appOpen.onLoaded("unit", Info(""));
    }
    void AppOpenLoadFailed() { appOpen.onLoadFailed("unit", AdError{204, "no fill"}); }
    void AppOpenDisplayFailed() {
        isShowing = false;
        appOpen.onDisplayFailed("unit", AdError{-4205, "display"}, Info(""));
    }
    void AppOpenHidden() {
        isShowing = false;
        appOpen.onHidden("unit", Info(""));
    }

    int Count(const std::string& what) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
    std::vector<double> TimesOf(const std::string& what) const {
        std::vector<double> times;
        for (const Call& c : calls)
            if (c.what == what) times.push_back(c.time);
        return times;
    }

    std::vector<Call> calls;
    std::string sdkKey;
    std::string userId;
    bool isUserIdSet = false;
    bool isSdkInitialized = false;
    bool isAgeRestrictedSet = false;
    bool isAgeRestricted = false;
    // Empty until consent is passed on, which keeps "never told" apart from a refusal.
    std::optional<bool> hasUserConsent;
    bool isRewardedReady = false;
    bool isAppOpenReady = false;
    bool isShowing = false;
    RewardedAdEvents rewarded;
    AppOpenAdEvents appOpen;

private:
    void Record(std::string what, std::string id = "", std::string placement = "") {
        // Copied before the next line moves the string away. Calls without a placement keep the
        // old one: after showing for "TIMES_UP" and loading the next video, a late reward still
        // carries "TIMES_UP".
        if (!placement.empty()) lastPlacement = placement;
        calls.push_back({std::move(what), std::move(id), std::move(placement), now()});
    }
    AdInfo Info(const std::string& placement) const {
        return AdInfo{"fake-unit", "REWARDED", "Fake network", placement, 0.0125};
    }

    std::function<double()> now;
    std::function<void()> onSdkInitialized;
    std::string lastPlacement;
};

}  // namespace Vandelorp::Ads::Testing
