// Ads in the whole headless game: a stand-in for the times-up continue
// dialog drives the ads manager through the simulated network's overlay
// (watched in both reward orders, closed early, no fill), the cold-start
// app-open ad under its pacing rule, and pictures of both overlays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "core/constants.h"
#include "core/helper.h"
#include "data/local_data.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/screenshot.h"
#include "events_file.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"
#include "services/ads_manager.h"
#include "services/simulated_ad_network.h"

namespace Vandelorp::Ads {
namespace {

using Overlay = SimulatedAdOverlay;
using Testing::ReadEvents;
using Vandelorp::Testing::Scenario;
using Vandelorp::Testing::ScenarioOptions;

// The times-up continue dialog's use of the ads manager: the press shows the
// video; its reward continues the level; a close without a reward loses the
// level unless the reward follows within 1.5 s; a video that cannot be shown
// lets the dial run on. One guard makes exactly one outcome act.
class FakeContinueDialog {
public:
    // NONE also covers the time between closing the video and the end of the grace, which the
    // early-close test looks for.
    enum class Outcome { NONE, EXTEND_LEVEL, LEVEL_LOSE, DIAL_RESUMED };

    // The scheduler has to be set before a press can start the grace routine. The show callbacks
    // capture this, so the dialog must stay alive until its video has ended.
    FakeContinueDialog(AdsManager& ads, Engine::RoutineScheduler& scheduler) : ads(ads) {
        routines.SetScheduler(scheduler);
    }

    void OnContinueButtonClicked() {
        // Must come before the show call: with no video ready the failed callback runs inside that
        // call, and a guard still set would swallow its outcome.
        isRewardedAdDone = false;
        ads.ShowRewardedAd(
            Utils::Constants::ADS_RWD_PLACEMENT_TIMES_UP,
            [this] {
                ++receivedCount;
                Decide(Outcome::EXTEND_LEVEL);
            },
            [this] {
                ++failedCount;
                Decide(Outcome::DIAL_RESUMED);
            },
            [this] {
                // If the reward came first the guard is already set and no grace is needed;
                // otherwise the wait starts and a late reward can still win.
                ++hiddenCount;
                if (!isRewardedAdDone) routines.Start(WaitBeforeRestartingLevel());
            });
    }

    Outcome outcome = Outcome::NONE;
    int receivedCount = 0;
    int failedCount = 0;
    int hiddenCount = 0;

private:
    // The first caller wins and later ones do nothing until the next press clears the guard. The
    // counters are raised outside it, so they still show each callback that came.
    void Decide(Outcome o) {
        if (isRewardedAdDone) return;
        isRewardedAdDone = true;
        // Ends a grace wait that a late reward has overtaken. The guard above already keeps that
        // wait from changing the outcome.
        routines.StopAll();
        outcome = o;
    }
    Engine::Routine WaitBeforeRestartingLevel() {
        co_await Engine::WaitSeconds(1.5f);
        Decide(Outcome::LEVEL_LOSE);
    }

    AdsManager& ads;
    Engine::RoutineOwner routines;
    // Starts closed, so nothing can be decided before the first press.
    bool isRewardedAdDone = true;
};

// Fills the ads block of the settings and leaves the other options at their defaults; a test may
// add more keys before it builds the scenario.
ScenarioOptions WithAds(nlohmann::json ads) {
    ScenarioOptions options;
    options.settings["ads"] = std::move(ads);
    return options;
}

// Returns the whole content as one string, so a search covers every event at once. A file that
// cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AdsScenarioTest : public ::testing::Test {
protected:
    AdsManager& Ads(Scenario& s) { return s.Parts().GetAdsManager(); }
    std::vector<nlohmann::json> Events(Scenario& s, const std::string& sink, const std::string& name) {
        return ReadEvents(s.GetDataDir() / "events.jsonl", sink, name);
    }
    // Waits until the start of the game has loaded the first rewarded video.
    void WaitForVideo(Scenario& s) {
        // A fatal assertion returns only from this helper, so a failure is recorded but the
        // calling test goes on. It also requires the helper to return void.
        ASSERT_TRUE(s.RunUntil([&] { return Ads(s).CheckIfRewardedAdReady(); }, 10)) << "no video loaded";
    }
};

// The parameter is passed on as the network's rewardAfterHidden setting: 0 for a reward before the
// close, 1 for one after it.
class WatchedVideoTest : public AdsScenarioTest, public ::testing::WithParamInterface<double> {};

TEST_P(WatchedVideoTest, AWatchedVideoContinuesTheLevelOnceInEitherRewardOrder) {
    ScenarioOptions options = WithAds({{"videoSeconds", 3}, {"rewardAfterHidden", GetParam()}});
    options.settings["ads"]["units"] = {{"rewardedAndroid", "0123456789abcdef"}};
    options.state["isTutorialDone"] = true;
    Scenario s(options);
    WaitForVideo(s);
    EXPECT_EQ(Ads(s).GetAdUnitIDRewarded(), "0123456789abcdef");
    FakeContinueDialog dialog(Ads(s), s.GetEngine().GetRoutines());
    dialog.OnContinueButtonClicked();
    s.Frames(2);
    ASSERT_NE(s.Find(Overlay::ROOT_NAME), nullptr);
    EXPECT_TRUE(Ads(s).IsShowingFullScreenAd());

    // The video takes every touch: a tile under it is not selected.
    const int vibrations = s.GetVibrationCount();
    Board::Board& board = s.Parts().GetGameScreenManager().GetBoard();
    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    Engine::SceneNode* tile = Board::Board::GetView(pair->first);
    ASSERT_NE(tile, nullptr);
    s.TapNode(*tile);
    EXPECT_EQ(s.GetVibrationCount(), vibrations);

    // The close button also works earlier, but then there is no reward, so the video has to be
    // complete first.
    ASSERT_TRUE(s.RunUntil([&] { return s.Parts().GetAdNetwork().IsVideoComplete(); }, 4));
    ASSERT_TRUE(s.TapNode(Overlay::CLOSE_BUTTON_NAME));
    // Outlasts the 1.5 s grace. Had a reward after the close come too late, the dialog would by
    // now have decided LEVEL_LOSE.
    s.Advance(2.0);  // past any late reward and the dialog's grace
    EXPECT_EQ(dialog.outcome, FakeContinueDialog::Outcome::EXTEND_LEVEL);
    EXPECT_EQ(dialog.receivedCount, 1);
    EXPECT_EQ(dialog.hiddenCount, 1);
    EXPECT_EQ(dialog.failedCount, 0);
    EXPECT_FALSE(Ads(s).IsShowingFullScreenAd());
    EXPECT_EQ(s.Find(Overlay::ROOT_NAME), nullptr);

    const auto views = Events(s, "analytics", "video_ad_view");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]["params"]["placement"], "TIMES_UP");
    EXPECT_EQ(views[0]["params"]["puzzle_number"], 1);
    // Compared with the live board, which proves that the ads manager asks the running game for
    // the size.
    EXPECT_EQ(views[0]["params"]["grid_size"], board.GetBoardSize()) << "the board in play, not a placeholder";
    EXPECT_NE(views[0]["params"]["grid_size"], "0x0");
    EXPECT_EQ(Events(s, "attribution", "VIDEO_AD_VIEW").size(), 1u);
    EXPECT_EQ(Events(s, "social", "Video Ad View").size(), 1u);
    const auto impressions = Events(s, "analytics", "ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    // The simulated network reports a unit name of its own in place of the configured id, which is
    // why the search of the whole file below finds nothing.
    EXPECT_EQ(impressions[0]["params"]["ad_unit_name"], SimulatedAdNetwork::SIM_AD_UNIT_REWARDED);
    EXPECT_EQ(impressions[0]["params"]["ad_format"], "REWARDED");
    EXPECT_EQ(Events(s, "attribution", "AD_REVENUE").size(), 1u);
    EXPECT_EQ(FileText(s.GetDataDir() / "events.jsonl").find("0123456789abcdef"), std::string::npos)
        << "a configured ad unit id never reaches the events file";

    // The next video loads after the show.
    EXPECT_TRUE(s.RunUntil([&] { return Ads(s).CheckIfRewardedAdReady(); }, 3));
    // The blocked tap changed nothing, so the node found earlier is still valid and selectable.
    s.TapNode(*tile);
    EXPECT_EQ(s.GetVibrationCount(), vibrations + 1) << "touches are the game's again";
}

INSTANTIATE_TEST_SUITE_P(RewardOrders, WatchedVideoTest, ::testing::Values(0.0, 1.0),
                         [](const auto& info) { return info.param == 0.0 ? "BeforeHidden" : "AfterHidden"; });

TEST_F(AdsScenarioTest, AVideoClosedEarlyLosesTheLevelAfterTheGrace) {
    Scenario s(WithAds({{"videoSeconds", 3}}));
    WaitForVideo(s);
    FakeContinueDialog dialog(Ads(s), s.GetEngine().GetRoutines());
    dialog.OnContinueButtonClicked();
    // One second into a video of three, so the close comes before the reward is earned.
    s.Advance(1.0);
    ASSERT_TRUE(s.TapNode(Overlay::CLOSE_BUTTON_NAME));
    // 1.3 s is still inside the grace of 1.5 s; the next 0.4 s bring it to 1.7 s, past its end.
    s.Advance(1.3);
    EXPECT_EQ(dialog.outcome, FakeContinueDialog::Outcome::NONE) << "the grace is still running";
    s.Advance(0.4);
    EXPECT_EQ(dialog.outcome, FakeContinueDialog::Outcome::LEVEL_LOSE);
    // Leaves time for a stray reward, which would raise receivedCount even though the guard blocks
    // its outcome.
    s.Advance(3.0);
    EXPECT_EQ(dialog.receivedCount, 0);
    EXPECT_EQ(dialog.hiddenCount, 1);
    EXPECT_TRUE(Events(s, "analytics", "video_ad_view").empty());
    // Revenue belongs to the display of the ad, not to the reward, so an early close still reports
    // it.
    EXPECT_EQ(Events(s, "analytics", "ad_impression").size(), 1u) << "the impression was still paid";
}

TEST_F(AdsScenarioTest, WithoutFillNoVideoIsEverShown) {
    Scenario s(WithAds({{"fillRate", 0.0}}));
    bool isEverReady = false;
    // The condition is never true, so this runs the full 130 s and looks for a ready video all
    // along. The result is ignored because a time-out is what the test wants.
    s.RunUntil(
        [&] {
            isEverReady = isEverReady || Ads(s).CheckIfRewardedAdReady();
            return false;
        },
        130);
    EXPECT_FALSE(isEverReady);
    // Retries at 2, 4, 8, 16, 32 and 64 s after the first failure at about 5 s.
    EXPECT_GE(Ads(s).GetRaLoadAttemptCount(), 6);
    // Every failed load was retried once, and no load ran beside another.
    const int requests = s.Parts().GetAdNetwork().GetLoadRequestCount(AdFormat::REWARDED);
    // With six failures there have been six requests while the manager waits out a delay, and
    // seven once the retry is under way. More would mean overlapping loads, fewer a failure
    // counted twice.
    EXPECT_GE(requests, Ads(s).GetRaLoadAttemptCount());
    EXPECT_LE(requests, Ads(s).GetRaLoadAttemptCount() + 1);

    FakeContinueDialog dialog(Ads(s), s.GetEngine().GetRoutines());
    dialog.OnContinueButtonClicked();
    // Checked before any frame runs: the dialog learns of the failure inside the press itself.
    EXPECT_EQ(dialog.outcome, FakeContinueDialog::Outcome::DIAL_RESUMED);
    EXPECT_EQ(dialog.failedCount, 1);
    s.Frames(2);
    EXPECT_EQ(s.Find(Overlay::ROOT_NAME), nullptr);
    EXPECT_FALSE(Ads(s).IsShowingFullScreenAd());
}

// Freezes the wall clock for the length of a scope, so exact comparisons with saved times hold.
// Declare it before the scenario, so that the start-up reads it and it is destroyed last.
class FakeUnixTime {
public:
    FakeUnixTime() {
        // The global source keeps a pointer to this object, so the object must not be moved or
        // copied, and the destructor has to remove the source.
        Utils::Helper::SetUnixTimeSource([this] { return now; });
    }
    ~FakeUnixTime() { Utils::Helper::SetUnixTimeSource(nullptr); }
    std::int64_t now = 1'700'000'000;
};

// The start-up's cold app-open step on a returning player's record: the ad
// shows over the splash only from the third session on, a day after the
// first session and a day after the last app-open ad, and only when one loads.
struct ColdAdCase {
    const char* name;
    int sessionCount;
    int hoursSinceFirstSession;
    int hoursSinceLastAd;  // 0: never shown
    double fillRate;
    bool isShown;
};

// GoogleTest finds this by its name and then prints the case name in messages, not the raw bytes
// of the struct.
void PrintTo(const ColdAdCase& c, std::ostream* os) {
    *os << c.name;
}

class ColdAppOpenAdTest : public AdsScenarioTest, public ::testing::WithParamInterface<ColdAdCase> {};

TEST_P(ColdAppOpenAdTest, TheStartUpShowsItOnlyUnderItsPacingRule) {
    const ColdAdCase& c = GetParam();
    FakeUnixTime time;
    const std::filesystem::path dir =
        Vandelorp::Testing::FreshTempDir("vandelorp_cold_ad_" + std::string(c.name) + "_", false);
    // The record must be on disk before the scenario is built, because the start-up decides about
    // the ad from what it loads.
    std::filesystem::create_directories(dir / "sdata");
    Data::LocalData state;
    state.levelIndex = 2;
    state.isTutorialDone = true;
    state.sessionCount = c.sessionCount;
    // For 25 hours this is 90000 s before the frozen now, an hour past the limit of a day.
    state.firstSessionTime = time.now - c.hoursSinceFirstSession * 3600LL;
    // Zero has to stay zero: subtracting no hours would give now, which means an ad shown this
    // moment and not never.
    state.appOpenAdShownTime = c.hoursSinceLastAd ? time.now - c.hoursSinceLastAd * 3600LL : 0;
    std::ofstream(dir / "sdata" / "state.json") << state.ToJsonText();
    ScenarioOptions options = WithAds({{"fillRate", c.fillRate}});
    options.dataDir = dir;
    {
        // Lives in an inner block so that it is destroyed before its data folder is removed.
        Scenario s(options);
        bool isEverShown = false;
        const bool isStarted = s.RunUntil(
            [&] {
                // Noted before the stop condition is read, so an ad that appears on the last check
                // is still counted.
                isEverShown = isEverShown || Ads(s).GetIsShowingAppOpenAd();
                // Either event ends the wait. While the ad is up the game screen does not start,
                // so waiting for that alone would time out.
                return s.GetGame().IsGameScreenStarted() || Ads(s).GetIsShowingAppOpenAd();
            },
            15);
        ASSERT_TRUE(isStarted);
        EXPECT_EQ(isEverShown, c.isShown);
        if (c.isShown) {
            s.Advance(5);
            EXPECT_TRUE(Ads(s).GetIsShowingAppOpenAd()) << "an app-open ad stays until closed";
            EXPECT_FALSE(s.GetGame().IsGameScreenStarted()) << "the splash waits for the player to close it";
            ASSERT_TRUE(s.TapNode(Overlay::CLOSE_BUTTON_NAME));
            ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 5));
            Data::DataManager& data = s.Parts().GetDataManager();
            // The wall clock is frozen, so the saved show time must equal now exactly, even after
            // the seconds of game time spent above.
            EXPECT_EQ(data.GetLocalData().appOpenAdShownTime, time.now);
            EXPECT_FALSE(data.CheckIfCanShowAppOpenAd()) << "the next one is a day away";
            EXPECT_EQ(Events(s, "analytics", "ad_impression").at(0)["params"]["ad_format"], "APP_OPEN");
        } else {
            // Gives an ad that loads after the splash the time to appear wrongly over the game.
            s.Advance(3);
            EXPECT_FALSE(Ads(s).GetIsShowingAppOpenAd());
            EXPECT_EQ(s.Find(Overlay::ROOT_NAME), nullptr);
        }
    }
    std::filesystem::remove_all(dir);
}

// Each refused case breaks a single condition and meets the others. LastAdUnderADayAgo has 5
// sessions and a first session 100 hours back, so only the ad shown 23 hours ago can stop it;
// LoadFails meets the whole pacing rule but gets no ad.
INSTANTIATE_TEST_SUITE_P(Pacing, ColdAppOpenAdTest,
                         ::testing::Values(ColdAdCase{"ThirdSessionAfterADay", 3, 25, 0, 1.0, true},
                                           ColdAdCase{"SecondSession", 2, 25, 0, 1.0, false},
                                           ColdAdCase{"FirstSessionUnderADayAgo", 3, 23, 0, 1.0, false},
                                           ColdAdCase{"LastAdUnderADayAgo", 5, 100, 23, 1.0, false},
                                           ColdAdCase{"LastAdOverADayAgo", 5, 100, 25, 1.0, true},
                                           ColdAdCase{"LoadFails", 3, 25, 0, 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An ad network that takes longer than the cold-start wait (here 50 s a load)
// does not hold the splash: after COLD_AD_LOAD_TIMEOUT_SECONDS start-up goes
// on without the ad, and the ad that loads later is only kept ready, never
// shown over the game. The preload (when no ad may be shown) is not waited
// for past the time-out either.
TEST_F(AdsScenarioTest, AnAppOpenAdThatLoadsTooSlowlyIsGivenUpAndNeverShownOverTheGame) {
    // Both counts pass through the same checks: with 3 sessions the start-up waits for an ad to
    // show, with 2 the pacing rule refuses and the load is only a preload.
    for (const int sessionCount : {3, 2}) {  // an ad to show; only a preload
        SCOPED_TRACE(sessionCount);
        FakeUnixTime time;
        const std::filesystem::path dir = Vandelorp::Testing::FreshTempDir("vandelorp_slow_cold_ad_", false);
        std::filesystem::create_directories(dir / "sdata");
        // No earlier app-open ad is recorded and the first session is 100 hours old, so the
        // session count alone decides between the two passes.
        std::ofstream(dir / "sdata" / "state.json") << nlohmann::json{
            {"isTutorialDone", true},
            {"sessionCount", sessionCount},
            {"firstSessionTime", time.now - 100 * 3600LL}}.dump();
        ScenarioOptions options = WithAds({{"loadSeconds", 50}});
        options.dataDir = dir;
        {
            Scenario s(options);
            App::MainManager& main = s.Parts().GetMainManager();
            bool isEverShown = false;
            // The limit of 20 s is far below the 50 s of a load, so reaching the game screen
            // proves that the start-up did not wait for the ad. On failure the message names the
            // phase where it stopped.
            ASSERT_TRUE(s.RunUntil(
                [&] {
                    isEverShown = isEverShown || Ads(s).GetIsShowingAppOpenAd();
                    return s.GetGame().IsGameScreenStarted();
                },
                20))
                << "start-up stopped at " << main.GetLastStartUpPhase();
            EXPECT_FALSE(isEverShown);
            EXPECT_TRUE(Ads(s).GetIsLoadingAppOpenAd()) << "the load goes on in the background";
            // The load began during the start-up, so another 60 s are enough for its 50 s to run
            // out.
            ASSERT_TRUE(s.RunUntil([&] { return !Ads(s).GetIsLoadingAppOpenAd(); }, 60));
            // The danger is the moment after loading, when a leftover cold-start action would put
            // the ad on screen; two more seconds would reveal it.
            s.Advance(2);
            EXPECT_FALSE(Ads(s).GetIsShowingAppOpenAd()) << "a late ad never covers the game";
            EXPECT_EQ(s.Find(Overlay::ROOT_NAME), nullptr);
        }
        std::filesystem::remove_all(dir);
    }
}

TEST_F(AdsScenarioTest, WithoutFillTheAppOpenAdNeverShowsAndNothingWaitsForIt) {
    Scenario s(WithAds({{"fillRate", 0.0}}));
    // The manager reports this only after the network's own start-up has finished, and the
    // app-open calls below need that.
    ASSERT_TRUE(s.RunUntil([&] { return Ads(s).GetIsAdSdkInitialized(); }, 5));
    // Asks for a cold ad directly, without the pacing check that a start-up makes first.
    Ads(s).InitAppOpenAds(true);
    ASSERT_TRUE(s.RunUntil([&] { return !Ads(s).GetIsLoadingAppOpenAd(); }, 2)) << "the cold ad's load ends";
    EXPECT_FALSE(Ads(s).GetIsShowingAppOpenAd());

    int done = 0;
    // The soft show finds nothing, requests a new load and calls back within the same call.
    Ads(s).ShowSoftAppOpenAd([&done] { ++done; });
    EXPECT_EQ(done, 1) << "nothing ready: the caller goes on at once";
    EXPECT_TRUE(Ads(s).GetIsLoadingAppOpenAd());
    // Long enough for that load to fail as well. Its end must clear the loading state and show
    // nothing.
    s.Advance(3);
    EXPECT_FALSE(Ads(s).GetIsLoadingAppOpenAd());
    EXPECT_FALSE(Ads(s).GetIsShowingAppOpenAd());
    EXPECT_EQ(s.Find(Overlay::ROOT_NAME), nullptr);
}

// Pictures for a person to look at (VANDELORP_AD_SCREENSHOT_DIR chooses the
// folder; by default the test's temporary folder).
TEST_F(AdsScenarioTest, OverlayPictures) {
    const char* chosen = std::getenv("VANDELORP_AD_SCREENSHOT_DIR");
    // A variable that is set but empty counts as not set and falls back to the temporary folder.
    const std::filesystem::path dir = chosen && *chosen ? chosen : ::testing::TempDir();
    Scenario s(WithAds({{"videoSeconds", 5}}));
    WaitForVideo(s);
    // All three callbacks may be null; the ads manager still runs the show to its end.
    Ads(s).ShowRewardedAd("FREE_SEARCH", nullptr, nullptr, nullptr);
    // About a third of the way through the video of 5 s, so the picture shows the overlay while it
    // plays.
    s.Advance(1.6);
    std::string error;
    const auto video = dir / "ad_rewarded_video.png";
    ASSERT_TRUE(Engine::Screenshot::Save(s.GetEngine().GetScene(), 540, 960, video.string(), &error)) << error;
    ASSERT_TRUE(s.RunUntil([&] { return s.Parts().GetAdNetwork().IsVideoComplete(); }, 5));
    // The overlay gets a frame to draw its finished state before the second picture.
    s.Frames(1);
    const auto done = dir / "ad_rewarded_video_done.png";
    ASSERT_TRUE(Engine::Screenshot::Save(s.GetEngine().GetScene(), 540, 960, done.string(), &error)) << error;
    ASSERT_TRUE(s.TapNode(Overlay::CLOSE_BUTTON_NAME));

    // The ad is requested earlier by the game itself; the test only waits until the network has
    // it.
    ASSERT_TRUE(s.RunUntil([&] { return s.Parts().GetAdNetwork().IsAppOpenAdReady(Ads(s).GetAdUnitIDAppOpen()); }));
    // Called directly, because a new player's record would not pass the pacing rule.
    Ads(s).ShowAppOpenAd();
    s.Frames(2);
    const auto appOpen = dir / "ad_app_open.png";
    ASSERT_TRUE(Engine::Screenshot::Save(s.GetEngine().GetScene(), 540, 960, appOpen.string(), &error)) << error;
    for (const auto& path : {video, done, appOpen}) {
        // A size limit only catches an empty or broken file; whether the picture is right is left
        // to the person looking at it.
        EXPECT_GT(std::filesystem::file_size(path), 10'000u) << path;
        std::cout << "ad picture written to " << path << "\n";
    }
}

}  // namespace
}  // namespace Vandelorp::Ads
