// The ads manager against a scripted network: the rewarded retry back-off,
// one-shot callbacks in every order the network can deliver them, what a
// view and a paid impression report, app-open cold/soft showing and pacing,
// and the SDK start-up.
#include "services/ads_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/cloud_services_manager.h"
#include "content/event_log.h"
#include "core/helper.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/data_manager.h"
#include "engine/clock.h"
#include "engine/routine_scheduler.h"
#include "events_file.h"
#include "fake_ad_network.h"
#include "services/ad_privacy_settings.h"
#include "services/event_log_attribution_events.h"
#include "services/event_log_social_events.h"
#include "services/rewarded_ad_availability_listener.h"

namespace Vandelorp::Ads {
namespace {

namespace fs = std::filesystem;
using Testing::FakeAdNetwork;
using Testing::ReadEvents;
using Utils::Helper;
using Utils::Log;

constexpr std::int64_t HOUR = 3600;
// Unix seconds. The wall clock starts here in every test and stands still until a test assigns
// now; the game time moved by Advance is a separate clock, so retry delays and pacing hours never
// mix.
constexpr std::int64_t START_TIME = 1'700'000'000;

// Records every broadcast it receives, into a log shared by both receivers.
class RecordingListener : public IRewardedAdAvailabilityListener {
public:
    // Holds a reference to the caller's log, not a copy, so the log must outlive the listener. Two
    // listeners writing to one vector let a test check who was told first as well as what.
    RecordingListener(std::string name, std::vector<std::pair<std::string, bool>>& log)
        : name(std::move(name)), log(log) {}
    void OnRAAvailabilityChanged(bool isAvailable) override { log.emplace_back(name, isAvailable); }

private:
    std::string name;
    std::vector<std::pair<std::string, bool>>& log;
};

// How often each callback of one show ran.
struct CallbackCounts {
    int received = 0;
    int failed = 0;
    int hidden = 0;
};

// Wires a real ads manager, data manager, cloud services and event sinks to a fake network that
// does nothing until a test raises its callbacks. Reports are checked by reading them back from
// the events file, and retries by running frames of game time.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vandelorp_ads_manager_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // A parameterized test's name contains a slash, so the path can have one level more than
        // it seems; create_directories makes the parents as well.
        fs::create_directories(dir);
        // The source is global and captures this fixture, so TearDown has to take it back before
        // the fixture is destroyed.
        Helper::SetUnixTimeSource([this] { return now; });
        Log::SetQuiet(true);
        // The privacy settings are static and would carry over from one test to the next, so they
        // are reset both here and in TearDown.
        AdPrivacySettings::Reset();

        settings.Set("ads.units.rewardedAndroid", "0123456789abcdef");
        settings.Set("ads.units.appOpenAndroid", "fedcba9876543210");
        // The show test later searches the events file for this value to prove that it is not
        // written there.
        settings.Set("attribution.tokens.VIDEO_AD_VIEW", "vid123");
        eventLog.Open((dir / "events.jsonl").string());
        CloudServices::CloudServicesManager::Dependencies cloudDeps;
        cloudDeps.settings = &settings;
        cloudDeps.dataDir = dir.string();
        cloudDeps.eventLog = &eventLog;
        cloud.Init(cloudDeps);
        Data::DataManager::Dependencies dataDeps;
        dataDeps.dataDir = dir.string();
        dataDeps.settings = &settings;
        dataDeps.cloudServicesManager = &cloud;
        data.Init(dataDeps);
        data.InitLocalAndCloudDataAsync();

        AdsManager::Dependencies deps;
        deps.adNetwork = &network;
        deps.routines = &scheduler;
        deps.settings = &settings;
        deps.dataManager = &data;
        deps.cloudServicesManager = &cloud;
        deps.attributionManager = &attribution;
        deps.socialSdkManager = &social;
        deps.gameScreenManager = &gameScreen;
        deps.dialogsScreenManager = &dialogs;
        // Fixed answers that a view event must carry as icon_set 7 and grid_size 8x6.
        deps.getIconSetNum = [] { return 7; };
        deps.getBoardSize = [] { return std::string("8x6"); };
        ads.Init(deps);
    }
    void TearDown() override {
        Helper::SetUnixTimeSource(nullptr);
        Log::SetQuiet(false);
        AdPrivacySettings::Reset();
        fs::remove_all(dir);
    }

    // Frames of 1/60 s of game time, with the routines they resume.
    void Advance(double seconds) {
        // The end is set a nanosecond early, so that a sum of frame times rounded to just below
        // the target does not cost an extra frame.
        const double end = clock.GetGameTime() + seconds - 1e-9;
        while (clock.GetGameTime() < end) {
            clock.Advance(1.0f / 60.0f, 1.0f / 60.0f);
            // Runs after the clock has moved, so routines are resumed against the new frame's
            // time.
            scheduler.Update();
        }
    }
    // Runs frames until the network has received `count` rewarded loads; false after maxSeconds.
    bool RunUntilRewardedLoads(int count, double maxSeconds = 100) {
        // The limit is in game time, so a retry that never comes ends the loop instead of hanging
        // the test.
        const double end = clock.GetGameTime() + maxSeconds;
        while (network.Count("LoadRewardedAd") < count) {
            if (clock.GetGameTime() >= end) return false;
            // One frame per check: the run stops on the very frame of the new load, which keeps
            // measured delays exact to about a frame. If the count is already reached, no frame
            // runs at all.
            Advance(1.0 / 60.0);
        }
        return true;
    }
    // The callbacks keep a reference to counts, so it has to live for as long as the network may
    // still raise events for this show.
    void ShowRewarded(std::string_view placement, CallbackCounts& counts) {
        ads.ShowRewardedAd(
            placement, [&counts] { ++counts.received; }, [&counts] { ++counts.failed; },
            [&counts] { ++counts.hidden; });
    }
    // Loads a rewarded video as the start-up does, ready to show.
    void LoadRewardedVideo() {
        // Only starts the load; the fake answers it on the next line. The broadcasts of that load
        // are then dropped, so a test sees only what its own show sends.
        ads.InitAndLoadRewardedAds();
        network.RewardedLoaded();
        broadcasts.clear();
    }
    // Without arguments it returns the events of the different sinks together in file order, which
    // the tests of reporting order depend on.
    std::vector<nlohmann::json> Events(const std::string& sink = "", const std::string& name = "") {
        return ReadEvents(dir / "events.jsonl", sink, name);
    }

    fs::path dir;
    std::int64_t now = START_TIME;
    Utils::Settings settings;
    Content::EventLog eventLog;
    CloudServices::CloudServicesManager cloud;
    Data::DataManager data;
    // Built from references to eventLog and settings. Members are constructed in the order of
    // declaration, so those two must stay above this one.
    Attribution::EventLogAttributionEvents attribution{eventLog, settings};
    SocialSdk::EventLogSocialEvents social{eventLog};
    Engine::Clock clock;
    Engine::RoutineScheduler scheduler{clock};
    // Calls are stamped with game time, not with now, which lets TimesOf be compared with clock
    // readings.
    FakeAdNetwork network{[this] { return clock.GetGameTime(); }};
    std::vector<std::pair<std::string, bool>> broadcasts;
    RecordingListener gameScreen{"game", broadcasts};
    RecordingListener dialogs{"dialogs", broadcasts};
    // Declared last and so destroyed first, while the network, scheduler, listeners and managers
    // it was given still exist.
    AdsManager ads;
};

// ---------------------------------------------------------------- rewarded loading

TEST_F(AdsManagerTest, FailedLoadsBackOffToSixtyFourSecondsAndALoadResetsTheDelay) {
    ads.InitAndLoadRewardedAds();
    ASSERT_EQ(network.Count("LoadRewardedAd"), 1);
    EXPECT_EQ(network.calls.back().adUnitId, "0123456789abcdef");

    // Fails the current load, checks that no new one starts within the callback, then runs frames
    // until the retry and returns the game seconds between the two. On return a load is under way
    // again, ready for the next failure.
    auto failAndMeasure = [&]() {
        const double failedAt = clock.GetGameTime();
        const int before = network.Count("LoadRewardedAd");
        network.RewardedLoadFailed();
        EXPECT_EQ(network.Count("LoadRewardedAd"), before) << "the retry waits";
        EXPECT_TRUE(RunUntilRewardedLoads(before + 1));
        return network.TimesOf("LoadRewardedAd").back() - failedAt;
    };
    // The delay doubles with each failure in a row: the first waits 2 s, the second 4 s, the sixth
    // 64 s. The seventh and eighth stay at 64 s.
    for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0, 64.0}) {
        // Cleared on each pass, because the check below wants exactly the two entries of one
        // failure. It runs after the retry has begun, so it also shows that starting a load sends
        // no broadcast.
        broadcasts.clear();
        // A retry can only start on a frame, so it may come up to a frame late; one and a half
        // frames also leave room for rounding.
        EXPECT_NEAR(failAndMeasure(), expected, 1.5 / 60.0);
        // Every failure tells both receivers, game screen first, that nothing is ready.
        const std::vector<std::pair<std::string, bool>> notReady{{"game", false}, {"dialogs", false}};
        EXPECT_EQ(broadcasts, notReady);
    }
    // The count goes on past the cap: eight failures give 8, although the delay stopped growing at
    // the sixth.
    EXPECT_EQ(ads.GetRaLoadAttemptCount(), 8);

    broadcasts.clear();
    // Answers the load started by the eighth retry.
    network.RewardedLoaded();
    EXPECT_EQ(ads.GetRaLoadAttemptCount(), 0);
    const std::vector<std::pair<std::string, bool>> ready{{"game", true}, {"dialogs", true}};
    EXPECT_EQ(broadcasts, ready);
    // With the count back at zero this failure waits like a first one, 2 s and not 64 s.
    EXPECT_NEAR(failAndMeasure(), 2.0, 1.5 / 60.0);
}

// ---------------------------------------------------------------- rewarded showing

struct ShowCase {
    const char* name;
    // Takes "reward", "hidden" and "displayFailed", spelled exactly so; the replay loop passes
    // over anything else without raising an event.
    std::vector<std::string> events;  // what the network raises after the show, in order
    CallbackCounts expected;
    int views;  // "video_ad_view" events
};

class AdsManagerShowTest : public AdsManagerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AdsManagerShowTest, EachCallbackRunsAtMostOnceAndOnlyARewardIsAView) {
    const ShowCase& c = GetParam();
    LoadRewardedVideo();
    // Taken after the first load, so the check after the show counts only the loads which that
    // show caused.
    const int loadsBefore = network.Count("LoadRewardedAd");
    CallbackCounts counts;
    ShowRewarded(Utils::Constants::ADS_RWD_PLACEMENT_TIMES_UP, counts);
    ASSERT_EQ(network.Count("ShowRewardedAd"), 1);
    EXPECT_EQ(network.calls.back().placement, "TIMES_UP");
    EXPECT_TRUE(ads.GetIsShowingRewardedAd());
    EXPECT_TRUE(ads.IsShowingFullScreenAd());
    // The shown video is no longer ready: the offers dim their buttons.
    const std::vector<std::pair<std::string, bool>> dimmed{{"game", false}, {"dialogs", false}};
    // Checked before the network raises anything, so this broadcast comes from the show call
    // itself.
    EXPECT_EQ(broadcasts, dimmed);

    for (const std::string& event : c.events) {
        if (event == "reward") network.RewardedReward();
        if (event == "hidden") network.RewardedHidden();
        if (event == "displayFailed") network.RewardedDisplayFailed();
    }
    // When the reward follows the hidden event, the received callback must still be there to run:
    // closing the video may not discard it. The counts are then the same as in the usual order.
    EXPECT_EQ(counts.received, c.expected.received);
    EXPECT_EQ(counts.failed, c.expected.failed);
    EXPECT_EQ(counts.hidden, c.expected.hidden);
    EXPECT_FALSE(ads.GetIsShowingRewardedAd());
    // Exactly one load however the show ended: a reward and a hidden event together do not start
    // two, and a failed display starts one as well.
    EXPECT_EQ(network.Count("LoadRewardedAd"), loadsBefore + 1) << "the next video is loaded once the show ends";

    const auto views = Events("analytics", "video_ad_view");
    ASSERT_EQ(static_cast<int>(views.size()), c.views);
    // The other two sinks must match analytics in number, which for a video closed early or not
    // displayed means none.
    EXPECT_EQ(Events("attribution", "VIDEO_AD_VIEW").size(), views.size());
    EXPECT_EQ(Events("social", "Video Ad View").size(), views.size());
    if (c.views == 1) {
        const nlohmann::json expected = {
            {"puzzle_number", 1}, {"placement", "TIMES_UP"}, {"icon_set", 7}, {"grid_size", "8x6"}};
        EXPECT_EQ(views[0]["params"], expected);
        const auto attributed = Events("attribution", "VIDEO_AD_VIEW");
        // The file records only whether a token was configured, not the token itself.
        EXPECT_EQ(attributed[0]["isTokenSet"], true);
        EXPECT_EQ(attributed[0].dump().find("vid123"), std::string::npos) << "a token never goes into the events file";
        EXPECT_EQ(attributed[0]["params"], nlohmann::json({{"Placement", "TIMES_UP"}}));
        EXPECT_EQ(Events("social", "Video Ad View")[0]["params"], nlohmann::json::object());
        // Analytics, then attribution, then the social network.
        const auto all = Events();
        // Exactly three events also rules out a second report from the hidden event or any stray
        // one.
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0]["sink"], "analytics");
        EXPECT_EQ(all[1]["sink"], "attribution");
        EXPECT_EQ(all[2]["sink"], "social");
    }
}

// Values are received, failed, hidden and then views. ClosedEarly runs only the hidden callback:
// an early close is not a failure. DisplayFailed runs only the failed one, since nothing was on
// screen to hide.
INSTANTIATE_TEST_SUITE_P(Orders, AdsManagerShowTest,
                         ::testing::Values(ShowCase{"RewardBeforeHidden", {"reward", "hidden"}, {1, 0, 1}, 1},
                                           ShowCase{"RewardAfterHidden", {"hidden", "reward"}, {1, 0, 1}, 1},
                                           ShowCase{"ClosedEarly", {"hidden"}, {0, 0, 1}, 0},
                                           ShowCase{"DisplayFailed", {"displayFailed"}, {0, 1, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, ShowWithNothingLoadedFailsAtOnceAndStillBroadcasts) {
    ads.InitAndLoadRewardedAds();  // the load is still under way
    broadcasts.clear();
    CallbackCounts counts;
    ShowRewarded("FREE_SEARCH", counts);
    // No frame has run since the call, so the failure callback ran inside ShowRewardedAd. Callers
    // must be ready for that before they call.
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.received + counts.hidden, 0);
    EXPECT_FALSE(ads.GetIsShowingRewardedAd());
    EXPECT_EQ(network.Count("ShowRewardedAd"), 0);
    const std::vector<std::pair<std::string, bool>> notReady{{"game", false}, {"dialogs", false}};
    EXPECT_EQ(broadcasts, notReady);
}

TEST_F(AdsManagerTest, ASecondShowWhileAVideoIsOnScreenFailsAndLeavesTheFirstIntact) {
    LoadRewardedVideo();
    CallbackCounts first;
    ShowRewarded("TIMES_UP", first);
    // Set on the fake directly. Otherwise the refusal could come from there being no video ready,
    // and not from the show in progress.
    network.isRewardedReady = true;  // even with the next video ready already
    CallbackCounts second;
    ShowRewarded("FREE_SHUFFLE", second);
    EXPECT_EQ(second.failed, 1);
    EXPECT_TRUE(ads.GetIsShowingRewardedAd()) << "the first video is still on screen";
    EXPECT_EQ(network.Count("ShowRewardedAd"), 1);

    // These events must reach the callbacks of the first show; the refused call may not have
    // replaced them.
    network.RewardedReward();
    network.RewardedHidden();
    EXPECT_EQ(first.received, 1);
    EXPECT_EQ(first.hidden, 1);
    EXPECT_EQ(second.received + second.hidden, 0);
}

TEST_F(AdsManagerTest, PaidImpressionGoesToAttributionThenAnalytics) {
    LoadRewardedVideo();
    CallbackCounts counts;
    ShowRewarded("DAILY_REWARD", counts);
    // Raised while the video is still showing and before any reward, so the file holds the two
    // revenue reports and no view.
    network.RewardedRevenue();
    const auto all = Events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["sink"], "attribution");
    EXPECT_EQ(all[0]["name"], "AD_REVENUE");
    // The placement is the one passed to the show call; the analytics event below does not carry
    // it. The two sinks also name the platform differently.
    const nlohmann::json revenue = {{"source", "simulated_mediation"},
                                    {"revenue", 0.0125},
                                    {"currency", "USD"},
                                    {"adRevenueNetwork", "Fake network"},
                                    {"adRevenueUnit", "fake-unit"},
                                    {"adRevenuePlacement", "DAILY_REWARD"}};
    EXPECT_EQ(all[0]["params"], revenue);
    EXPECT_EQ(all[1]["sink"], "analytics");
    EXPECT_EQ(all[1]["name"], "ad_impression");
    const nlohmann::json impression = {{"ad_platform", "Fake mediation"},
                                       {"ad_source", "Fake network"},
                                       {"ad_unit_name", "fake-unit"},
                                       {"ad_format", "REWARDED"},
                                       {"value", 0.0125},
                                       {"currency", "USD"}};
    EXPECT_EQ(all[1]["params"], impression);
}

// ---------------------------------------------------------------- app-open ads

TEST_F(AdsManagerTest, ColdAdShowsAsSoonAsItLoadsAndRecordsTheShowTime) {
    ads.InitAppOpenAds(true);
    EXPECT_TRUE(ads.GetIsLoadingAppOpenAd());
    ASSERT_EQ(network.Count("LoadAppOpenAd"), 1);
    EXPECT_EQ(network.calls.back().adUnitId, "fedcba9876543210");
    // Time passes between request and load, so the recorded time can only match if it is taken at
    // the show and not at the request.
    now += 5;
    network.AppOpenLoaded();
    EXPECT_EQ(network.Count("ShowAppOpenAd"), 1);
    EXPECT_TRUE(ads.GetIsShowingAppOpenAd());
    EXPECT_FALSE(ads.GetIsLoadingAppOpenAd());
    EXPECT_EQ(data.GetLocalData().appOpenAdShownTime, now);
    // Reads the file back without asking for a save, since a game closed during the ad must still
    // remember having shown it.
    std::ifstream saved(dir / "sdata" / "state.json");
    const nlohmann::json state = nlohmann::json::parse(saved);
    EXPECT_EQ(state["appOpenAdShownTime"], now) << "the show time is saved at once";

    network.AppOpenHidden();
    EXPECT_FALSE(ads.GetIsShowingAppOpenAd());
    // Closing the ad requests the next one by itself; the first request came from InitAppOpenAds.
    EXPECT_EQ(network.Count("LoadAppOpenAd"), 2) << "the next ad is preloaded";
    EXPECT_TRUE(ads.GetIsLoadingAppOpenAd());
}

TEST_F(AdsManagerTest, ColdAdWhoseLoadFailsLeavesStartUpFree) {
    ads.InitAppOpenAds(true);
    network.AppOpenLoadFailed();
    EXPECT_FALSE(ads.GetIsLoadingAppOpenAd());
    EXPECT_FALSE(ads.GetIsShowingAppOpenAd());
    EXPECT_EQ(network.Count("ShowAppOpenAd"), 0);
    // Unlike a rewarded video, a failed app-open load is not requested again.
    EXPECT_EQ(network.Count("LoadAppOpenAd"), 1) << "no retry";
}

TEST_F(AdsManagerTest, SoftAdWithNothingReadyLoadsAndReturnsAtOnceThenALoadOnlyMarksItReady) {
    // False means that no ad is to be shown on load. The load is still requested, so the soft show
    // below makes the second request.
    ads.InitAppOpenAds(false);
    network.AppOpenLoadFailed();
    int done = 0;
    ads.ShowSoftAppOpenAd([&done] { ++done; });
    // The callback runs inside the call: with nothing ready, the caller does not wait for the new
    // load.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(network.Count("LoadAppOpenAd"), 2);
    EXPECT_TRUE(ads.GetIsLoadingAppOpenAd());
    network.AppOpenLoaded();
    EXPECT_FALSE(ads.GetIsLoadingAppOpenAd());
    EXPECT_EQ(network.Count("ShowAppOpenAd"), 0) << "without a cold-start action a load shows nothing";
    // The callback was used up above, so the late load may not run it a second time.
    EXPECT_EQ(done, 1);
}

TEST_F(AdsManagerTest, SoftAdThatIsReadyShowsAndCallsBackOnceWhenItEnds) {
    // The second pass uses the same manager, so it also proves that a finished show leaves it able
    // to load and show again.
    for (const bool isDisplayFailure : {false, true}) {
        SCOPED_TRACE(isDisplayFailure ? "display failed" : "hidden");
        ads.InitAppOpenAds(false);
        network.AppOpenLoaded();
        int done = 0;
        ads.ShowSoftAppOpenAd([&done] { ++done; });
        // With an ad on screen the callback is held until the ad goes away, whether it was hidden
        // or could not be displayed.
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(ads.GetIsShowingAppOpenAd());
        if (isDisplayFailure)
            network.AppOpenDisplayFailed();
        else
            network.AppOpenHidden();
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(ads.GetIsShowingAppOpenAd());
    }
}

// The pacing rule as the start-up and the resume evaluate it, with the
// show time that ShowAppOpenAd records.
TEST_F(AdsManagerTest, AppOpenPacingNeedsThreeSessionsAndTwentyFourHours) {
    // Stamps the first session with now, which is still START_TIME.
    data.SetFirstSessionTime();
    data.IncrementSessionCount();
    data.IncrementSessionCount();
    // 100 hours satisfy the time rule, so only the session count can refuse here.
    now = START_TIME + 100 * HOUR;
    EXPECT_FALSE(data.CheckIfCanShowAppOpenAd()) << "2 sessions";

    data.IncrementSessionCount();
    struct Case {
        std::int64_t sinceFirstSession;
        bool expected;
    };
    // The limit itself counts as passed: 86399 s after the first session is refused and 86400 s is
    // allowed.
    for (const Case& c : {Case{24 * HOUR - 1, false}, Case{24 * HOUR, true}, Case{30 * HOUR, true}}) {
        now = START_TIME + c.sinceFirstSession;
        EXPECT_EQ(data.CheckIfCanShowAppOpenAd(), c.expected) << c.sinceFirstSession << " s after the first session";
    }

    ads.InitAppOpenAds(false);
    network.AppOpenLoaded();
    ads.ShowSoftAppOpenAd(nullptr);
    network.AppOpenHidden();
    // now was left by the last case at 30 hours after the first session. From here the
    // first-session rule is met throughout, so the refusals below come from the ad's show time
    // alone.
    const std::int64_t shownAt = now;
    EXPECT_FALSE(data.CheckIfCanShowAppOpenAd()) << "an ad was just shown";
    now = shownAt + 24 * HOUR - 1;
    EXPECT_FALSE(data.CheckIfCanShowAppOpenAd());
    now = shownAt + 24 * HOUR;
    EXPECT_TRUE(data.CheckIfCanShowAppOpenAd());
}

// ---------------------------------------------------------------- start-up

TEST_F(AdsManagerTest, SdkStartUpPassesKeyUserAndPrivacyFlags) {
    const std::string key(86, 'k');
    settings.Set("ads.sdkKey", key);
    ads.InitAdSdk("device-42");
    EXPECT_EQ(network.sdkKey, key);
    EXPECT_EQ(network.userId, "device-42");
    EXPECT_EQ(network.Count("InitializeSdk"), 1);
    // A value that is present but empty differs from one that was never set, which is what the
    // Reset in SetUp leaves.
    ASSERT_TRUE(AdPrivacySettings::GetDataProcessingOptions().has_value());
    EXPECT_TRUE(AdPrivacySettings::GetDataProcessingOptions()->empty());
    // Starting the SDK is not enough; the manager counts as initialized only once the network
    // reports back.
    EXPECT_FALSE(ads.GetIsAdSdkInitialized());
    network.FinishSdkInit();
    EXPECT_TRUE(ads.GetIsAdSdkInitialized());
    // The fake notes that the flag was written, because an unrestricted flag alone would look the
    // same as one never touched.
    EXPECT_TRUE(network.isAgeRestrictedSet);
    EXPECT_FALSE(network.isAgeRestricted);

    // One call must reach both places: the network's consent flag and the advertiser tracking
    // setting.
    ads.SetHasUserConsent(true);
    EXPECT_EQ(network.hasUserConsent, true);
    EXPECT_EQ(AdPrivacySettings::GetIsAdvertiserTrackingEnabled(), true);
}

TEST_F(AdsManagerTest, SdkStartUpSkipsABlankUserIdAKeptAgeFlagAndAMalformedKey) {
    settings.Set("ads.sdkKey", "not-a-key");
    // Set before the start-up, which writes its own unrestricted flag only if none exists, as in
    // the test above.
    network.SetIsAgeRestrictedUser(true);
    // An id of spaces only counts as blank, so none is passed on.
    ads.InitAdSdk("   ");
    EXPECT_FALSE(network.isUserIdSet);
    EXPECT_EQ(network.sdkKey, "");
    network.FinishSdkInit();
    EXPECT_TRUE(network.isAgeRestricted) << "a flag set before stays as it is";
}

}  // namespace
}  // namespace Vandelorp::Ads
