// The simulated ad network alone: load timing and fill rate, the events of a
// video in both reward orders, display failures, the overlay taking touches,
// and its settings.
#include "services/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "core/log.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/text_node.h"

namespace Vandelorp::Ads {
namespace {

using Overlay = SimulatedAdOverlay;
// Drives the simulated network frame by frame on the fixture's own clock and checks the kind,
// order, time and error code of the events it raises. Start sets the network up and hangs
// recorders on both ad formats; Step then updates the network, hands it the touches and moves the
// clock, while the recorders append to a shared list. Outcomes are forced through the config with
// rates of 0 or 1, or, where chance decides, repeated many times and held to a wide band. Events
// arrive in a later frame than the request, so a test steps at least once before it looks.
constexpr float FRAME = 1.0f / 60.0f;

// One event as a recorder saw it, stamped with the fixture's clock. A failed load leaves info at
// its defaults, and errorCode stays 0 for events that carry no error.
struct RaisedEvent {
    std::string what;  // "loaded", "loadFailed", "displayFailed", "reward", "hidden", "revenue"
    double time = 0;
    AdInfo info;
    int errorCode = 0;
};

// Without the variable each run draws a new seed. Text that is not a number parses as 0, which is
// still a repeatable seed.
unsigned TestSeed() {
    const char* text = std::getenv("VANDELORP_TEST_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                : static_cast<unsigned>(std::random_device{}());
}

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        seed = TestSeed();
        // Printed before anything is drawn, so a failure that depends on chance can be run again
        // with the same numbers.
        std::cout << "random seed " << seed << " (set VANDELORP_TEST_SEED to repeat)\n";
        random.Seed(seed);
        Utils::Log::SetQuiet(true);
    }
    void TearDown() override { Utils::Log::SetQuiet(false); }

    // Starts the network with `config` and subscribes recorders to both formats.
    void Start(SimulatedAdNetwork::Config config, bool isInitialized = true) {
        // Overrides whatever the caller's config holds, so the 0.6 s step below is long enough to
        // finish the start.
        config.initSeconds = 0.5;
        network.Init(config, random, &scene, nullptr, nullptr);
        auto record = [this](std::string what) {
            // The kind is captured by copy because the parameter is gone once record returns; time
            // is read through this when the event arrives, not when the handler is made.
            return [this, what](const std::string&, const AdInfo& info) { events.push_back({what, time, info, 0}); };
        };
        auto recordFailure = [this](std::string what) {
            return [this, what](const std::string&, const AdError& error) {
                events.push_back({what, time, {}, error.code});
            };
        };
        auto recordDisplayFailure = [this](const std::string&, const AdError& error, const AdInfo& info) {
            events.push_back({"displayFailed", time, info, error.code});
        };
        // The handlers are matched to the fields by position, so their order matters. The app-open
        // list below has no reward entry.
        network.SetRewardedAdEvents({record("loaded"), recordFailure("loadFailed"), recordDisplayFailure,
                                     record("reward"), record("hidden"), record("revenue")});
        network.SetAppOpenAdEvents(
            {record("loaded"), recordFailure("loadFailed"), recordDisplayFailure, record("hidden"), record("revenue")});
        network.SetSdkInitializedHandler([this] { ++initializedCount; });
        if (isInitialized) {
            network.InitializeSdk();
            Step(0.6);
            // A failed ASSERT leaves only this helper; the calling test carries on.
            ASSERT_TRUE(network.IsSdkInitialized());
        }
    }
    // Frames as the game runs them: the network's update, then its touches.
    void Step(double seconds) {
        // The small allowance absorbs rounding in the summed frame times. Without it, a step of
        // two frames could end a hair short of its target and run a third.
        const double end = time + seconds - 1e-9;
        while (time < end) {
            input.BeginFrame();
            network.Update(FRAME);
            network.HandleTouches(input);
            scene.EndFrame();
            // Moves last, so events raised during a frame carry the time at which that frame
            // began.
            time += FRAME;
        }
    }
    Engine::SceneNode* Find(const char* name) { return scene.GetCanvasRoot().FindByName(name); }
    Engine::Vec2 ScreenOf(const char* name) {
        Engine::SceneNode* node = Find(name);
        EXPECT_NE(node, nullptr) << name;
        // A missing node has already failed the check above; the fallback point avoids a null
        // dereference and lets the test finish.
        return node ? scene.GetCamera().CanvasToScreen(node->GetWorldPosition()) : Engine::Vec2{};
    }
    void Tap(Engine::Vec2 screenPoint) {
        input.InjectTap(screenPoint);
        Step(2 * FRAME);
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const RaisedEvent& e : events) kinds.push_back(e.what);
        return kinds;
    }
    // Returns the first event of that kind, or null if there is none. The pointer goes into the
    // events vector, so it must not be used after another Step or a clear.
    const RaisedEvent* FindEvent(const std::string& what) const {
        for (const RaisedEvent& e : events)
            if (e.what == what) return &e;
        return nullptr;
    }
    // Loads a rewarded video and shows it for `placement`; events start empty.
    void ShowVideo(const std::string& placement = "TIMES_UP") {
        network.LoadRewardedAd("unit");
        // Covers the default load time of 1 s; a config with a longer one would fail the check
        // that follows.
        Step(1.1);
        ASSERT_TRUE(network.IsRewardedAdReady("unit"));
        events.clear();
        // The zero point for the reward and revenue times checked later.
        shownAt = time;
        network.ShowRewardedAd("unit", placement);
    }

    unsigned seed = 0;
    Utils::RandomSource random;
    Engine::Scene scene;
    Engine::Input input;
    // Declared after the random source and the scene it is given, so it is destroyed before them.
    SimulatedAdNetwork network;
    std::vector<RaisedEvent> events;
    int initializedCount = 0;
    double time = 0;
    double shownAt = 0;
};

TEST(SimulatedAdNetworkConfigTest, SettingsAreReadOrKeepTheirDefaultsOutOfRange) {
    struct Case {
        const char* json;
        double fillRate, loadSeconds, displayFailRate, videoSeconds, rewardAfterHidden;
    };
    // An absent, out-of-range or wrongly typed value must leave the default: a fillRate of 2 gives
    // 1.0 and a videoSeconds of "long" gives 5.0. The 1e39 fits a double but lies above the
    // largest float.
    const Case cases[] = {
        {R"({})", 1.0, 1.0, 0.0, 5.0, 0.5},
        {R"({"ads": {"fillRate": 0.25, "loadSeconds": 3, "displayFailRate": 0.5, "videoSeconds": 2,
             "rewardAfterHidden": 1}})",
         0.25, 3.0, 0.5, 2.0, 1.0},
        {R"({"ads": {"fillRate": 2, "displayFailRate": -1, "rewardAfterHidden": 7}})", 1.0, 1.0, 0.0, 5.0, 0.5},
        {R"({"ads": {"loadSeconds": -3, "videoSeconds": "long"}})", 1.0, 1.0, 0.0, 5.0, 0.5},
        {R"({"ads": {"loadSeconds": 100000, "videoSeconds": 1e39}})", 1.0, 1.0, 0.0, 5.0, 0.5},
    };
    // This test has no fixture, so it silences the log and restores it by itself.
    Utils::Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Utils::Settings settings;
        const nlohmann::json parsed = nlohmann::json::parse(c.json);
        // Flattens the two levels into dotted keys: {"ads": {"fillRate": 0.25}} becomes
        // "ads.fillRate" set to 0.25, and {} sets nothing.
        for (const auto& [key, value] : parsed.items())
            for (const auto& [inner, v] : value.items()) settings.Set(key + "." + inner, v);
        const auto config = SimulatedAdNetwork::Config::FromSettings(settings);
        EXPECT_DOUBLE_EQ(config.fillRate, c.fillRate);
        EXPECT_DOUBLE_EQ(config.loadSeconds, c.loadSeconds);
        EXPECT_DOUBLE_EQ(config.displayFailRate, c.displayFailRate);
        EXPECT_DOUBLE_EQ(config.videoSeconds, c.videoSeconds);
        EXPECT_DOUBLE_EQ(config.rewardAfterHidden, c.rewardAfterHidden);
    }
    Utils::Log::SetQuiet(false);
}

TEST_F(SimulatedAdNetworkTest, LoadsNeedTheSdkAndTakeTheirTime) {
    // Skips InitializeSdk, so the first request meets a network that has not started.
    Start({}, false);
    network.LoadRewardedAd("unit");
    EXPECT_TRUE(events.empty()) << "events come in a later frame";
    Step(FRAME);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"loadFailed"});
    EXPECT_EQ(events[0].errorCode, SimulatedAdNetwork::ERROR_NOT_INITIALIZED);

    network.InitializeSdk();
    // 0.4 s stays short of the 0.5 s start time, and the next 0.2 s passes it.
    Step(0.4);
    EXPECT_EQ(initializedCount, 0);
    Step(0.2);
    EXPECT_EQ(initializedCount, 1);

    events.clear();
    const double loadAt = time;
    network.LoadRewardedAd("unit");
    network.LoadRewardedAd("unit");  // a second request joins the load under way
    // Stops at 0.9 s of the 1 s load; the following step reaches 1.1 s. Exactly one "loaded" must
    // come from the two requests.
    Step(0.9);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(network.IsRewardedAdReady("unit"));
    Step(0.2);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"loaded"});
    EXPECT_NEAR(events[0].time - loadAt, 1.0, 2 * FRAME);
    EXPECT_TRUE(network.IsRewardedAdReady("unit"));
    // Readiness is kept per ad unit, not per format.
    EXPECT_FALSE(network.IsRewardedAdReady("another unit"));

    network.LoadRewardedAd("unit");  // already holds one: says so again
    // One frame is enough here, since a unit that holds an ad does not wait out the load time
    // again.
    Step(FRAME);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"loaded", "loaded"}));
}

TEST_F(SimulatedAdNetworkTest, FillRateDecidesHowManyLoadsDeliver) {
    for (const double fillRate : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(fillRate);
        SimulatedAdNetwork::Config config;
        config.fillRate = fillRate;
        // With no load time the answer is due in the next frame, so one step per request suffices.
        config.loadSeconds = 0;
        Start(config);
        events.clear();
        int delivered = 0;
        constexpr int LOADS = 200;
        for (int i = 0; i < LOADS; ++i) {
            // A new unit for each request, because one that already holds an ad would just report
            // it again.
            network.LoadAppOpenAd("unit-" + std::to_string(i));
            Step(FRAME);
            delivered += network.IsAppOpenAdReady("unit-" + std::to_string(i));
        }
        // Every request must be answered exactly once, whether with an ad or a failure.
        ASSERT_EQ(events.size(), static_cast<std::size_t>(LOADS));
        if (fillRate == 0.0) {
            EXPECT_EQ(delivered, 0);
        } else if (fillRate == 1.0) {
            EXPECT_EQ(delivered, LOADS);
        } else {
            // With a rate of 0.5, 200 loads give about 100 ads with a standard deviation near 7,
            // so these bounds lie more than five deviations out and hardly ever fail by chance.
            EXPECT_GT(delivered, 60);
            EXPECT_LT(delivered, 140);
        }
        for (const RaisedEvent& e : events) {
            if (e.what == "loadFailed") {
                EXPECT_EQ(e.errorCode, SimulatedAdNetwork::ERROR_NO_FILL);
            }
        }
    }
}

// One way of watching a video. The rate is 0 or 1, which fixes the reward order, and
// closeAfterSeconds counts from the show call.
struct VideoCase {
    const char* name;
    double rewardAfterHidden;
    double closeAfterSeconds;
    std::vector<std::string> expected;
};

// The base fixture is not parameterised, so the parameter comes in through the separate interface.
class SimulatedVideoTest : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(SimulatedVideoTest, EventsComeInARealisticOrder) {
    const VideoCase& c = GetParam();
    SimulatedAdNetwork::Config config;
    config.videoSeconds = 5;
    config.rewardAfterHidden = c.rewardAfterHidden;
    Start(config);
    ShowVideo("TIMES_UP");
    EXPECT_TRUE(network.IsShowingFullScreenAd());
    EXPECT_TRUE(network.IsShowingRewardedVideo());
    EXPECT_FALSE(network.IsRewardedAdReady("unit")) << "a shown ad is used up";
    ASSERT_NE(Find(Overlay::ROOT_NAME), nullptr);
    // The cast gives null both for a missing node and for one that is not a text node; the
    // assertion below catches either.
    auto* countdown = dynamic_cast<Engine::TextNode*>(Find(Overlay::COUNTDOWN_NAME));
    auto* status = dynamic_cast<Engine::TextNode*>(Find(Overlay::STATUS_NAME));
    ASSERT_TRUE(countdown && status);
    EXPECT_EQ(countdown->GetText(), "5");
    // Leaves 2.95 s, which is shown rounded up as 3. Stopping between whole seconds keeps one
    // frame more or less from changing the digit.
    Step(2.05);
    EXPECT_EQ(countdown->GetText(), "3");
    EXPECT_EQ(status->GetText(), "Reward in 3 s");

    // Takes off the time already run: closing at 6.0 leaves 3.95 s to step, about a second past
    // the end of the 5 s video.
    Step(c.closeAfterSeconds - 2.05);
    const double closedAt = time;
    Tap(ScreenOf(Overlay::CLOSE_BUTTON_NAME));
    EXPECT_FALSE(network.IsShowingFullScreenAd());
    Step(2.0);  // time for a late reward
    EXPECT_EQ(Find(Overlay::ROOT_NAME), nullptr);
    ASSERT_EQ(Kinds(), c.expected);

    const RaisedEvent* revenue = FindEvent("revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(revenue->info.adUnitId, SimulatedAdNetwork::SIM_AD_UNIT_REWARDED);
    EXPECT_EQ(revenue->info.adFormat, "REWARDED");
    EXPECT_EQ(revenue->info.networkName, SimulatedAdNetwork::NETWORK_NAME);
    EXPECT_EQ(revenue->info.placement, "TIMES_UP");
    EXPECT_GT(revenue->info.revenue, 0.0);
    EXPECT_LT(revenue->info.revenue, 0.05);
    EXPECT_LT(revenue->time - shownAt, 2 * FRAME) << "an impression is paid when the ad appears";
    // Does not hide a missing reward, since the list of kinds was compared above; it only skips
    // the cases closed early.
    if (const RaisedEvent* reward = FindEvent("reward")) {
        EXPECT_EQ(reward->info.placement, "TIMES_UP");
        const RaisedEvent* hidden = FindEvent("hidden");
        if (c.rewardAfterHidden == 1.0) {
            // Inside the continue dialog's 1.5 s grace.
            EXPECT_GE(reward->time - hidden->time, SimulatedAdNetwork::LATE_REWARD_MIN_SECONDS - FRAME);
            EXPECT_LE(reward->time - hidden->time, SimulatedAdNetwork::LATE_REWARD_MAX_SECONDS + FRAME);
        } else {
            // At rate 0 the reward comes while the overlay is still open, so it is measured from
            // the show call and not from the hidden event.
            EXPECT_NEAR(reward->time - shownAt, 5.0, 2 * FRAME) << "at the end of the video";
            EXPECT_LT(reward->time, closedAt);
        }
    }
}

// The 4.9 s case closes just before the 5 s video ends, and even with a reward rate of 1 none may
// follow. The names become part of the test names, which allow no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Orders, SimulatedVideoTest,
                         ::testing::Values(VideoCase{"RewardBeforeHidden", 0.0, 6.0, {"revenue", "reward", "hidden"}},
                                           VideoCase{"RewardAfterHidden", 1.0, 6.0, {"revenue", "hidden", "reward"}},
                                           VideoCase{"ClosedEarly", 0.0, 3.0, {"revenue", "hidden"}},
                                           VideoCase{"ClosedEarlyNoLateReward", 1.0, 4.9, {"revenue", "hidden"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdNetworkTest, BothRewardOrdersOccurAtTheDefaultRate) {
    SimulatedAdNetwork::Config config;
    // Short enough for the 0.2 s step below to run past the end, so every video earns its reward.
    config.videoSeconds = 0.1;
    config.loadSeconds = 0;
    Start(config);
    int after = 0;
    constexpr int VIDEOS = 60;
    for (int i = 0; i < VIDEOS; ++i) {
        network.LoadRewardedAd("unit");
        Step(FRAME);
        events.clear();
        network.ShowRewardedAd("unit", "FREE_SEARCH");
        Step(0.2);
        // Closes directly instead of through a tap, then leaves 1.2 s for a reward that comes
        // after the hidden event.
        network.CloseAd();
        Step(1.2);
        ASSERT_EQ(Kinds().size(), 3u);
        // Revenue takes index 0, so index 1 tells the order: "hidden" there means the reward came
        // last. The size check above makes the index valid.
        after += Kinds()[1] == "hidden";
    }
    // At the default rate of 0.5, about 30 of the 60 videos reward late with a standard deviation
    // near 4, so both bounds lie about five deviations away.
    EXPECT_GT(after, 10);
    EXPECT_LT(after, 50);
}

TEST_F(SimulatedAdNetworkTest, DisplayFailuresUseUpTheAdAndShowNothing) {
    SimulatedAdNetwork::Config config;
    // The load still succeeds, as ShowVideo asserts; only the display fails.
    config.displayFailRate = 1.0;
    Start(config);
    ShowVideo();
    Step(FRAME);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"displayFailed"});
    EXPECT_EQ(events[0].errorCode, SimulatedAdNetwork::ERROR_DISPLAY_FAILED);
    EXPECT_FALSE(network.IsShowingFullScreenAd());
    EXPECT_FALSE(network.IsRewardedAdReady("unit"));
    EXPECT_EQ(Find(Overlay::ROOT_NAME), nullptr);

    events.clear();
    // The failed display consumed the ad, so this second failure has a different cause and must
    // carry a different code.
    network.ShowRewardedAd("unit", "TIMES_UP");  // nothing ready
    Step(FRAME);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"displayFailed"});
    EXPECT_EQ(events[0].errorCode, SimulatedAdNetwork::ERROR_NOT_READY);
}

TEST_F(SimulatedAdNetworkTest, AnAdCannotShowOverAnother) {
    Start({});
    // Still loading when ShowVideo starts; the 1.1 s step in there finishes both loads, and its
    // clear removes both "loaded" events.
    network.LoadAppOpenAd("open");
    ShowVideo();
    network.ShowAppOpenAd("open");
    Step(FRAME);
    // The revenue belongs to the video and the failure to the refused app-open ad, in the order of
    // the two show calls.
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"revenue", "displayFailed"}));
    EXPECT_EQ(events[1].errorCode, SimulatedAdNetwork::ERROR_FULL_SCREEN_AD_SHOWING);
    EXPECT_TRUE(network.IsShowingRewardedVideo());
    EXPECT_TRUE(network.IsAppOpenAdReady("open")) << "the refused ad is kept";
}

TEST_F(SimulatedAdNetworkTest, TheOverlayTakesEveryTouchAndClosesOnlyOnAClickOfItsButton) {
    Start({});
    input.BeginFrame();
    EXPECT_FALSE(network.HandleTouches(input)) << "nothing shown: touches are the game's";
    ShowVideo();
    input.InjectTouch(0, Engine::TouchPhase::Began, {270, 480});
    // Runs the frame by hand instead of through Step, which drops the return value of
    // HandleTouches.
    input.BeginFrame();
    EXPECT_TRUE(network.HandleTouches(input));
    input.InjectTouch(0, Engine::TouchPhase::Ended, {270, 480});
    Step(2 * FRAME);
    EXPECT_TRUE(network.IsShowingFullScreenAd()) << "a tap beside the button";

    // Has to be looked up while the overlay is open, as its nodes are gone once the ad closes.
    const Engine::Vec2 button = ScreenOf(Overlay::CLOSE_BUTTON_NAME);
    input.InjectTouch(0, Engine::TouchPhase::Began, button);
    Step(FRAME);
    // A press that leaves the button before it is released must not count as a click.
    input.InjectTouch(0, Engine::TouchPhase::Moved, {270, 480});
    input.InjectTouch(0, Engine::TouchPhase::Ended, {270, 480});
    Step(2 * FRAME);
    EXPECT_TRUE(network.IsShowingFullScreenAd()) << "down on the button, up elsewhere";

    input.InjectTouch(0, Engine::TouchPhase::Began, {270, 480});
    Step(FRAME);
    input.InjectTouch(0, Engine::TouchPhase::Moved, button);
    input.InjectTouch(0, Engine::TouchPhase::Ended, button);
    Step(2 * FRAME);
    EXPECT_TRUE(network.IsShowingFullScreenAd()) << "down elsewhere, up on the button";

    // A full click still works after the three rejected touches, so none of them left the button
    // stuck.
    Tap(button);
    EXPECT_FALSE(network.IsShowingFullScreenAd());
}

TEST_F(SimulatedAdNetworkTest, AnAppOpenAdShowsUntilItsButtonIsTapped) {
    Start({});
    network.LoadAppOpenAd("open");
    Step(1.1);
    ASSERT_TRUE(network.IsAppOpenAdReady("open"));
    events.clear();
    network.ShowAppOpenAd("open");
    // Twice the default video length, so a video's timer running here would have shown itself.
    Step(10);  // no countdown: it waits for the player
    EXPECT_TRUE(network.IsShowingAppOpenAd());
    Tap(ScreenOf(Overlay::CLOSE_BUTTON_NAME));
    Step(FRAME);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"revenue", "hidden"}));
    EXPECT_EQ(events[0].info.adUnitId, SimulatedAdNetwork::SIM_AD_UNIT_APP_OPEN);
    EXPECT_EQ(events[0].info.adFormat, "APP_OPEN");
    EXPECT_EQ(Find(Overlay::ROOT_NAME), nullptr);
}

}  // namespace
}  // namespace Vandelorp::Ads
