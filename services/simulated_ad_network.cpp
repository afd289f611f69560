/*
 * Plays an ad network on a frame clock: SDK start-up, loads and videos are countdowns that Update
 * reduces, and their results are queued as events instead of being reported inside the call that
 * caused them. Showing takes the ad out of its format's slot (IDLE, LOADING, READY) and into the
 * single showing record, which CloseAd clears. Start-up must have finished before a load can
 * begin, and a show needs a READY slot for the same ad unit. Chance decides fill, display failure
 * and late rewards, drawn from the source given to Init or else from the shared one.
 */
#include "services/simulated_ad_network.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/random_source.h"
#include "core/settings.h"

namespace Vandelorp::Ads {

using Utils::Log;

namespace {
// Made-up revenue per impression, US dollars.
constexpr double REWARDED_REVENUE_MIN = 0.004;
constexpr double REWARDED_REVENUE_MAX = 0.030;
constexpr double APP_OPEN_REVENUE_MIN = 0.001;
constexpr double APP_OPEN_REVENUE_MAX = 0.012;

const char* FormatName(AdFormat format) {
    return format == AdFormat::REWARDED ? "REWARDED" : "APP_OPEN";
}
}  // namespace

SimulatedAdNetwork::Config SimulatedAdNetwork::Config::FromSettings(const Utils::Settings& settings) {
    // The built-in values of Config serve as the defaults. The three rates are probabilities from
    // 0 to 1, and the other three settings are seconds.
    Config c;
    c.fillRate = settings.GetDoubleInRange("ads.fillRate", c.fillRate, 0, 1);
    c.loadSeconds = settings.GetDoubleInRange("ads.loadSeconds", c.loadSeconds, 0, MAX_WAIT_SECONDS);
    c.displayFailRate = settings.GetDoubleInRange("ads.displayFailRate", c.displayFailRate, 0, 1);
    c.videoSeconds = settings.GetDoubleInRange("ads.videoSeconds", c.videoSeconds, 0, MAX_VIDEO_SECONDS);
    c.rewardAfterHidden = settings.GetDoubleInRange("ads.rewardAfterHidden", c.rewardAfterHidden, 0, 1);
    c.initSeconds = settings.GetDoubleInRange("ads.initSeconds", c.initSeconds, 0, MAX_WAIT_SECONDS);
    return c;
}

void SimulatedAdNetwork::Init(Config c, Utils::RandomSource& r, Engine::Scene* scene,
                              std::shared_ptr<Engine::FontFace> regularFont,
                              std::shared_ptr<Engine::FontFace> boldFont) {
    config = c;
    // Just the address is kept, so the random source must outlive its use here.
    random = &r;
    overlay.Init(scene, std::move(regularFont), std::move(boldFont));
}

// ---------------------------------------------------------------- the frame

void SimulatedAdNetwork::Update(float realDeltaSeconds) {
    // A negative, infinite or NaN frame time counts as 0, so no countdown can run backwards or be
    // spoiled for good.
    const double dt = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0;
    // Waiting events are aged before this frame adds new ones, so a new event keeps its full
    // delay.
    for (PendingEvent& event : pendingEvents) event.secondsLeft -= dt;

    if (isSdkInitializing) {
        initSecondsLeft -= dt;
        if (initSecondsLeft <= 0) {
            isSdkInitializing = false;
            isSdkInitialized = true;
            Raise(0, [this] {
                // The handler is looked up at delivery, so one set after the event was raised
                // still gets it. The local copy stays valid even if the handler replaces itself
                // while running.
                if (auto handler = onSdkInitialized) handler();
            });
        }
    }
    for (LoadSlot* slot : {&rewardedSlot, &appOpenSlot}) {
        if (slot->state != LoadSlot::State::LOADING) continue;
        // With loadSeconds 1.5 and frames of 0.5 s, the count goes 1.0, 0.5, 0 and the load
        // finishes in the third Update, which also delivers its event.
        slot->secondsLeft -= dt;
        if (slot->secondsLeft <= 0) FinishLoad(*slot);
    }
    if (showing && showing->format == AdFormat::REWARDED && !showing->isComplete) {
        showing->secondsLeft -= dt;
        if (showing->secondsLeft <= 0) {
            showing->secondsLeft = 0;
            // Completion is set once, which keeps the reward from being raised again while the
            // finished video stays on screen.
            showing->isComplete = true;
            if (!showing->isRewardAfterHidden) {
                // The reward comes at the end of the video, before the player closes it.
                const std::string id = showing->adUnitId;
                const AdInfo info = showing->info;
                Raise(0, [this, id, info] {
                    if (auto handler = rewardedEvents.onReceivedReward) handler(id, info);
                });
            }
        }
    }
    if (showing) {
        overlay.SetVideoProgress(static_cast<float>(showing->secondsLeft), showing->isComplete);
        overlay.Animate(static_cast<float>(dt));
    }

    // The events that are due, in the order they were raised. An event raised
    // by one of their handlers waits for the next frame.
    const auto firstDue = std::stable_partition(pendingEvents.begin(), pendingEvents.end(),
                                                [](const PendingEvent& e) { return e.secondsLeft > 0; });
    // Due events are moved out and erased first, because a handler may call Load or Show, which
    // append to pendingEvents and would invalidate a loop over it.
    std::vector<PendingEvent> due(std::make_move_iterator(firstDue), std::make_move_iterator(pendingEvents.end()));
    pendingEvents.erase(firstDue, pendingEvents.end());
    for (PendingEvent& event : due) event.raise();
}

// Returns true whenever an ad was up at the call, even if nothing was hit or this very touch
// closed it.
bool SimulatedAdNetwork::HandleTouches(const Engine::Input& input) {
    if (!showing) return false;
    bool isCloseClicked = false;
    overlay.HandleTouches(input, isCloseClicked);
    if (isCloseClicked) CloseAd();
    return true;
}

void SimulatedAdNetwork::Raise(double delaySeconds, std::function<void()> raise) {
    pendingEvents.push_back({delaySeconds, std::move(raise)});
}

bool SimulatedAdNetwork::Roll(double probability) {
    // The certain cases are settled without a draw, so 1 always succeeds and 0 always fails
    // whatever the ends of the random range do.
    if (probability >= 1) return true;
    if (probability <= 0) return false;
    Utils::RandomSource& r = random ? *random : Utils::RandomSource::Shared();
    return r.RangeFloat(0.0f, 1.0f) < probability;
}

AdInfo SimulatedAdNetwork::MakeInfo(AdFormat format, const std::string& placement) const {
    // The ad unit in the info follows from the format, not from the id the caller asked for;
    // handlers get that id separately. Show fills in the revenue.
    AdInfo info;
    info.adUnitId = std::string(format == AdFormat::REWARDED ? SIM_AD_UNIT_REWARDED : SIM_AD_UNIT_APP_OPEN);
    info.adFormat = FormatName(format);
    info.networkName = std::string(NETWORK_NAME);
    info.placement = placement;
    return info;
}

// ---------------------------------------------------------------- start-up

void SimulatedAdNetwork::InitializeSdk() {
    if (isSdkInitialized) {
        // Already running: a second start reports at once.
        Raise(0, [this] {
            if (auto handler = onSdkInitialized) handler();
        });
        return;
    }
    // A start already under way is left alone, so its countdown is not restarted and one event
    // answers both calls.
    if (isSdkInitializing) return;
    isSdkInitializing = true;
    initSecondsLeft = config.initSeconds;
}

// ---------------------------------------------------------------- loading

void SimulatedAdNetwork::Load(LoadSlot& slot, const std::string& adUnitId) {
    ++slot.requestCount;
    const AdFormat format = slot.format;
    if (!isSdkInitialized) {
        // The format and a copy of the id are captured because the caller's string may be gone
        // when the event is delivered.
        Raise(0, [this, format, adUnitId] {
            const AdError error{ERROR_NOT_INITIALIZED, "the SDK has not finished initialising"};
            auto handler = format == AdFormat::REWARDED ? rewardedEvents.onLoadFailed : appOpenEvents.onLoadFailed;
            if (handler) handler(adUnitId, error);
        });
        return;
    }
    if (slot.adUnitId == adUnitId && slot.state == LoadSlot::State::LOADING) return;  // the load under way reports
    if (slot.adUnitId == adUnitId && slot.state == LoadSlot::State::READY) {
        // An ad is already held: the network says so again.
        const AdInfo info = MakeInfo(format, "");
        Raise(0, [this, format, adUnitId, info] {
            auto handler = format == AdFormat::REWARDED ? rewardedEvents.onLoaded : appOpenEvents.onLoaded;
            if (handler) handler(adUnitId, info);
        });
        return;
    }
    // A slot serves one ad unit at a time, so a request for another id replaces whatever it was
    // loading or holding.
    slot.state = LoadSlot::State::LOADING;
    slot.adUnitId = adUnitId;
    slot.secondsLeft = config.loadSeconds;
}

void SimulatedAdNetwork::FinishLoad(LoadSlot& slot) {
    const AdFormat format = slot.format;
    const std::string adUnitId = slot.adUnitId;
    if (Roll(config.fillRate)) {
        // The state changes before the event goes out, so the readiness check already agrees when
        // onLoaded runs.
        slot.state = LoadSlot::State::READY;
        const AdInfo info = MakeInfo(format, "");
        Raise(0, [this, format, adUnitId, info] {
            auto handler = format == AdFormat::REWARDED ? rewardedEvents.onLoaded : appOpenEvents.onLoaded;
            if (handler) handler(adUnitId, info);
        });
    } else {
        // Back to IDLE, so a retry starts a new countdown and a new roll.
        slot.state = LoadSlot::State::IDLE;
        Raise(0, [this, format, adUnitId] {
            const AdError error{ERROR_NO_FILL, "no fill"};
            auto handler = format == AdFormat::REWARDED ? rewardedEvents.onLoadFailed : appOpenEvents.onLoadFailed;
            if (handler) handler(adUnitId, error);
        });
    }
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return rewardedSlot.state == LoadSlot::State::READY && rewardedSlot.adUnitId == adUnitId;
}

bool SimulatedAdNetwork::IsAppOpenAdReady(const std::string& adUnitId) const {
    return appOpenSlot.state == LoadSlot::State::READY && appOpenSlot.adUnitId == adUnitId;
}

int SimulatedAdNetwork::GetLoadRequestCount(AdFormat format) const {
    return format == AdFormat::REWARDED ? rewardedSlot.requestCount : appOpenSlot.requestCount;
}

// ---------------------------------------------------------------- showing

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(rewardedSlot, adUnitId, placement);
}

void SimulatedAdNetwork::ShowAppOpenAd(const std::string& adUnitId) {
    Show(appOpenSlot, adUnitId, "");
}

void SimulatedAdNetwork::RaiseDisplayFailed(AdFormat format, const std::string& adUnitId, int code, std::string message,
                                            AdInfo info) {
    // Failures are queued too, so the show call returns before the caller's failure handler runs.
    Raise(0, [this, format, adUnitId, code, message = std::move(message), info = std::move(info)] {
        auto handler = format == AdFormat::REWARDED ? rewardedEvents.onDisplayFailed : appOpenEvents.onDisplayFailed;
        if (handler) handler(adUnitId, AdError{code, message}, info);
    });
}

void SimulatedAdNetwork::Show(LoadSlot& slot, const std::string& adUnitId, const std::string& placement) {
    const AdFormat format = slot.format;
    AdInfo info = MakeInfo(format, placement);
    // This check comes before the slot is touched, so a show refused here leaves a loaded ad ready
    // for later.
    if (showing) {
        RaiseDisplayFailed(format, adUnitId, ERROR_FULL_SCREEN_AD_SHOWING, "another full-screen ad is showing", info);
        return;
    }
    if (slot.state != LoadSlot::State::READY || slot.adUnitId != adUnitId) {
        RaiseDisplayFailed(format, adUnitId, ERROR_NOT_READY, "no ad is ready", info);
        return;
    }
    slot.state = LoadSlot::State::IDLE;  // the ad is used up, shown or not
    if (Roll(config.displayFailRate)) {
        RaiseDisplayFailed(format, adUnitId, ERROR_DISPLAY_FAILED, "the ad could not be displayed", info);
        return;
    }
    Utils::RandomSource& r = random ? *random : Utils::RandomSource::Shared();
    const double revenue =
        format == AdFormat::REWARDED
            ? r.RangeFloat(static_cast<float>(REWARDED_REVENUE_MIN), static_cast<float>(REWARDED_REVENUE_MAX))
            : r.RangeFloat(static_cast<float>(APP_OPEN_REVENUE_MIN), static_cast<float>(APP_OPEN_REVENUE_MAX));
    // Rounds to millionths of a dollar: 0.01234567 becomes 12345.67, then 12346, then 0.012346.
    info.revenue = std::round(revenue * 1e6) / 1e6;

    ShownAd ad;
    ad.format = format;
    ad.adUnitId = adUnitId;
    ad.info = info;
    ad.secondsLeft = format == AdFormat::REWARDED ? config.videoSeconds : 0;
    // Decided once when the ad is shown, so that Update and CloseAd agree on which of them raises
    // the reward and it is raised no more than once.
    ad.isRewardAfterHidden = format == AdFormat::REWARDED && Roll(config.rewardAfterHidden);
    showing = ad;
    if (format == AdFormat::REWARDED)
        overlay.ShowRewardedVideo(static_cast<float>(config.videoSeconds));
    else
        overlay.ShowAppOpenAd();

    // The impression is paid as soon as the ad is on screen.
    Raise(0, [this, format, adUnitId, info] {
        auto handler = format == AdFormat::REWARDED ? rewardedEvents.onRevenuePaid : appOpenEvents.onRevenuePaid;
        if (handler) handler(adUnitId, info);
    });
}

void SimulatedAdNetwork::CloseAd() {
    if (!showing) return;
    const ShownAd ad = *showing;
    // Cleared before the hidden event is delivered, so its handler can show another ad at once.
    // The copy above keeps the details the events need.
    showing.reset();
    overlay.Hide();
    if (ad.format == AdFormat::APP_OPEN) {
        Raise(0, [this, ad] {
            if (auto handler = appOpenEvents.onHidden) handler(ad.adUnitId, ad.info);
        });
        return;
    }
    Raise(0, [this, ad] {
        if (auto handler = rewardedEvents.onHidden) handler(ad.adUnitId, ad.info);
    });
    // A video closed early is not complete and gets the hidden event alone. A complete one without
    // the late flag had its reward raised in Update.
    if (ad.isComplete && ad.isRewardAfterHidden) {
        Utils::RandomSource& r = random ? *random : Utils::RandomSource::Shared();
        const double delay = r.RangeFloat(LATE_REWARD_MIN_SECONDS, LATE_REWARD_MAX_SECONDS);
        // Raised after the hidden event, and due events keep their order, so the reward follows it
        // even if one long frame makes both due.
        Raise(delay, [this, ad] {
            if (auto handler = rewardedEvents.onReceivedReward) handler(ad.adUnitId, ad.info);
        });
    }
}

// Gives 0 when nothing is showing, for an app-open ad, and for a video that has ended.
float SimulatedAdNetwork::GetVideoSecondsLeft() const {
    return showing && showing->format == AdFormat::REWARDED ? static_cast<float>(showing->secondsLeft) : 0.0f;
}

}  // namespace Vandelorp::Ads
