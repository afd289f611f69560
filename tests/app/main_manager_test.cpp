// Start-up, consent, session events, the wallpaper fall-back, the screen kept
// awake and the return from the background, through the whole headless game.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/splash_screen_manager.h"
#include "device/desktop_device_services.h"
#include "dialogs/dialog.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/text_node.h"
#include "game_screen/game_screen_manager.h"
#include "menus/nav_screen_manager.h"
#include "menus/side_menu_manager.h"
#include "services/ads_manager.h"
#include "services/simulated_ad_network.h"
#include "services/simulated_ad_overlay.h"
#include "shell_fixture.h"

namespace Vandelorp::Testing {
namespace {

using Utils::Constants;
using ScreenState = Constants::ScreenState;

// One second is well inside the splash's minimum of 2.5 s, so the splash must still be up at the
// first check however quickly the steps finish. After that the whole start-up runs to the game
// screen and the traces it left are examined: events, nodes, data in memory and the saved file.
TEST(StartUpTest, AFreshStartRunsEveryStepBehindTheSplashAndOpensTheSavedLevel) {
    Scenario s;
    App::MainManager& main = Main(s);
    s.Advance(1.0);
    EXPECT_TRUE(s.Parts().GetSplashScreenManager().isShowing);
    EXPECT_FALSE(main.IsSplashDone());
    ASSERT_TRUE(RunUntilGameScreen(s));

    // An event without a phase is collected as an empty entry instead of being skipped, so it
    // makes the comparison below fail.
    std::vector<std::string> phases;
    for (const nlohmann::json& e : ReadEvents(s.GetDataDir(), "analytics", App::MainManager::INIT_PROGRESS_EVENT))
        phases.push_back(e["params"].value("phase", ""));
    // The comparison covers order, spelling and number. A step that is added, renamed, moved or
    // reported twice has to be changed here too.
    EXPECT_EQ(phases,
              (std::vector<std::string>{"cloudservices", "datamanager", "loadinitialassets", "loadiconsetsprites",
                                        "setwallpaper", "init_attribution_ads", "socialsdk", "appopenad",
                                        "continue_from_splash", "OnConsentCheckDone_start", "OnConsentCheckDone_end"}));

    // The splash is gone for good; the header shows the game screen's buttons.
    EXPECT_TRUE(s.Parts().GetSplashScreenManager().IsDestroyed());
    // The manager must count as destroyed at once, but the logo is looked up only after one more
    // frame, so the test does not ask for the node to be gone within the same frame.
    s.Frames(1);
    EXPECT_EQ(s.Find(App::SplashScreenManager::LOGO_NAME), nullptr);
    // A new player starts on the game screen, with the tutorial room over it once the game has one.
    NavScreen::NavScreenManager& nav = s.Parts().GetNavScreenManager();
    EXPECT_TRUE(nav.GetScreenState() == ScreenState::GAME || nav.GetScreenState() == ScreenState::GAME_TUTORIAL_ROOM);
    EXPECT_TRUE(nav.GetRoot()->IsActive());
    EXPECT_TRUE(s.Parts().GetGameScreenManager().IsElementsInit());

    // A first launch: first-session time, one session, the new-player events,
    // consent given (outside the consent rules), and no cold-start ad.
    Data::DataManager& data = s.Parts().GetDataManager();
    EXPECT_GT(data.GetFirstSessionTime(), 0);
    EXPECT_EQ(data.GetSessionCount(), 1);
    EXPECT_TRUE(data.GetIsConsentDone());
    EXPECT_TRUE(data.GetIsDataSharingAllowed());
    // Exactly one event of each kind is required, so a second report within the same launch fails
    // just as a lost one does.
    EXPECT_EQ(ReadEvents(s.GetDataDir(), "attribution", "NEW_PLAYER").size(), 1u);
    EXPECT_EQ(ReadEvents(s.GetDataDir(), "social", "New Player").size(), 1u);
    EXPECT_FALSE(s.Parts().GetAdsManager().GetIsShowingAppOpenAd());
    // The getters above show only what is in memory. Reading the file back shows that the session
    // count and the consent also reached the disk without the game being closed.
    const nlohmann::json saved = ReadSavedState(s.GetDataDir());
    EXPECT_EQ(saved["sessionCount"], 1);
    EXPECT_EQ(saved["isConsentDone"], true);
}

// The device's language (the browser's, on the web) is the player's on the
// very first start only, and only when the game has texts for it.
TEST(StartUpTest, TheDevicesLanguageIsTheFirstStartsLanguage) {
    // With sessionsBefore at 0 no state is passed to the scenario, so storedLanguage plays no part
    // in those rows. It is written to the record only for a returning player.
    struct Case {
        const char* deviceLanguage;
        int sessionsBefore;
        const char* storedLanguage;
        const char* expected;
    };
    // A first start with "fr" gives "fr", while "xx" has no texts and gives "en". After 3 sessions
    // a stored "de" wins over the device's "fr". The last row matters most: a stored "en" must
    // also win, so it may not be taken for a language that was never chosen.
    for (const Case& c : {Case{"fr", 0, "en", "fr"}, Case{"th", 0, "en", "th"}, Case{"xx", 0, "en", "en"},
                          Case{"", 0, "en", "en"}, Case{"fr", 3, "de", "de"}, Case{"fr", 3, "en", "en"}}) {
        ScenarioOptions options;
        options.settings = {{"device", {{"language", c.deviceLanguage}}}};
        if (c.sessionsBefore > 0) options.state = {{"sessionCount", c.sessionsBefore}, {"langCode", c.storedLanguage}};
        Scenario s(options);
        ASSERT_TRUE(RunUntilGameScreen(s));
        EXPECT_EQ(s.Parts().GetDataManager().GetLangCode(), c.expected)
            << c.deviceLanguage << " after " << c.sessionsBefore << " sessions";
        EXPECT_EQ(ReadSavedState(s.GetDataDir())["langCode"], c.expected);
    }
}

TEST(StartUpTest, TheSplashStaysTwoAndAHalfSecondsEvenWhenEveryStepIsDone) {
    // An ad network that starts and answers at once.
    ScenarioOptions options;
    options.settings = {{"ads", {{"initSeconds", 0}, {"loadSeconds", 0}}}};
    Scenario s(options);
    App::MainManager& main = Main(s);
    // Either condition ends the wait. Should the splash go too early, a later phase is already the
    // last one and the next assertion says so at once, instead of the wait running out.
    ASSERT_TRUE(s.RunUntil([&] { return main.GetLastStartUpPhase() == "appopenad" || main.IsSplashDone(); }));
    ASSERT_EQ(main.GetLastStartUpPhase(), "appopenad") << "every step finished early";
    ASSERT_TRUE(s.RunUntil([&] { return main.IsSplashDone(); }));
    // Both times come from the engine's clock, not the machine's, so a slow test run does not
    // stretch the result. The accepted window runs from 2.5 s to 2.55 s, which is three frames at
    // 60 frames a second.
    const double shown = s.GetEngine().GetClock().GetRealTime() - main.GetSplashShowStartTime();
    EXPECT_GT(shown, App::MainManager::SPLASH_MIN_SECONDS);
    EXPECT_LT(shown, App::MainManager::SPLASH_MIN_SECONDS + 0.05) << "and not a frame more than it must";
}

TEST(StartUpTest, TheSplashMinimumIsASettingThatFallsBackToTwoAndAHalfSeconds) {
    // The setting is held as JSON, not as a number, so that one row can give a text. 0 and 1 are
    // taken as they are; a negative number, a text and an absurdly long time each give the default
    // of 2.5 s.
    struct Case {
        nlohmann::json minSeconds;
        double expected;
    };
    for (const Case& c : {Case{0, 0.0}, Case{1, 1.0}, Case{-3, App::MainManager::SPLASH_MIN_SECONDS},
                          Case{"soon", App::MainManager::SPLASH_MIN_SECONDS},
                          Case{1e9, App::MainManager::SPLASH_MIN_SECONDS}}) {  // a splash for 30 years
        SCOPED_TRACE(c.minSeconds.dump());
        ScenarioOptions options;
        options.settings = {{"ads", {{"initSeconds", 0}, {"loadSeconds", 0}}},
                            {"splash", {{"minSeconds", c.minSeconds}}}};
        Scenario s(options);
        App::MainManager& main = Main(s);
        EXPECT_EQ(main.GetSplashMinSeconds(), c.expected);
        ASSERT_TRUE(s.RunUntil([&] { return main.GetLastStartUpPhase() == "appopenad" || main.IsSplashDone(); }));
        // With a short minimum the steps can be what keeps the splash up, so their end is measured
        // as well. If they ended at 0.4 s with a minimum of 1 s, the splash must go before 1.05 s;
        // if they ended at 1.3 s, before 1.35 s.
        const double stepsDone = s.GetEngine().GetClock().GetRealTime() - main.GetSplashShowStartTime();
        ASSERT_TRUE(s.RunUntil([&] { return main.IsSplashDone(); }));
        const double shown = s.GetEngine().GetClock().GetRealTime() - main.GetSplashShowStartTime();
        EXPECT_LT(shown, std::max(stepsDone, c.expected) + 0.05) << "the splash goes once both are over";
        EXPECT_GE(shown, c.expected);
    }
}

TEST(StartUpTest, ASplashThePlatformAlreadyShowedCountsTowardTheMinimum) {
    // The web page shows the splash picture while the program downloads: a
    // splash up for 2 s before start-up needs 0.5 s more, one up for 4 s none
    // (the start-up's own steps then decide), and a negative time is none.
    struct Case {
        double shownBefore;
        double expectedMore;
    };
    for (const Case& c : {Case{2.0, 0.5}, Case{4.0, 0.0}, Case{-1.0, App::MainManager::SPLASH_MIN_SECONDS}}) {
        SCOPED_TRACE(c.shownBefore);
        ScenarioOptions options;
        options.settings = {{"ads", {{"initSeconds", 0}, {"loadSeconds", 0}}}};
        options.splashShownBefore = c.shownBefore;
        Scenario s(options);
        App::MainManager& main = Main(s);
        // The scenario has run start-up's first frame.
        const double started = s.GetEngine().GetClock().GetRealTime() - 1.0 / 60;
        // Time is counted from the worked-out start of start-up, not from the splash's own start
        // time, because the test asks how much longer the splash stays on top of what the platform
        // already showed.
        ASSERT_TRUE(s.RunUntil([&] { return main.GetLastStartUpPhase() == "appopenad" || main.IsSplashDone(); }));
        const double stepsDone = s.GetEngine().GetClock().GetRealTime() - started;
        ASSERT_TRUE(s.RunUntil([&] { return main.IsSplashDone(); }));
        const double more = s.GetEngine().GetClock().GetRealTime() - started;
        // The start was calculated by taking one frame off the clock, so the lower bound allows a
        // millisecond for rounding. For 2 s shown before, the splash must last at least 0.499 s
        // more.
        EXPECT_GE(more, c.expectedMore - 0.001);
        EXPECT_LT(more, std::max(stepsDone, c.expectedMore) + 0.05) << "the splash goes once both are over";
    }
}

TEST(StartUpTest, AFailedInitialAssetLoadKeepsTheSplashWithTheLoadersAlert) {
    // An assets folder without the level configuration.
    TempDir assets("noassets");
    ScenarioOptions options;
    options.assetsDir = assets.Get();
    Scenario s(options);
    // Eight seconds is far beyond the splash's minimum, so a splash that is still up is held by
    // the failed load and not by the timer.
    s.Advance(8);
    // A phase is reported when its step is over. The failed load therefore never reports
    // "loadinitialassets", and the step before it stays the last one.
    EXPECT_EQ(Main(s).GetLastStartUpPhase(), "datamanager");
    EXPECT_FALSE(Main(s).IsSplashDone());
    EXPECT_TRUE(s.Parts().GetSplashScreenManager().isShowing);
    ASSERT_FALSE(s.GetShownAlerts().empty());
    EXPECT_EQ(s.GetShownAlerts().back().message, "Assets (config) failed to load.");
}

// The second argument decides whether the advice to check the internet connection is part of the
// text. The rest of the sentence is the same for both, and the step's name goes in the brackets
// unchanged.
TEST(StartUpTest, SlowStepAlertsHaveTheirExactTexts) {
    EXPECT_EQ(App::MainManager::SlowStepMessage("retrieve cloud progress", true),
              "Process (retrieve cloud progress) is taking unusually long. If game never loads, check your internet "
              "connection and try restarting the app. If issue persists, contact support.");
    EXPECT_EQ(App::MainManager::SlowStepMessage("ads sdk initialization", false),
              "Process (ads sdk initialization) is taking unusually long. If game never loads, try restarting the "
              "app. If issue persists, contact support.");
}

TEST(StartUpTest, ASlowAdSdkShowsOneAlertAfterTwentyFiveSecondsAndStartUpGoesOn) {
    ScenarioOptions options;
    // 40 s is longer than the 25 s limit, so the alert has to come. About 15 s of the step are
    // then left, which fits in the 30 s allowed for reaching the game screen at the end.
    options.settings = {{"ads", {{"initSeconds", 40}}}};
    Scenario s(options);
    App::MainManager& main = Main(s);
    // The wallpaper is the step before the ad network, so the end of its phase is taken as the
    // moment the slow step starts.
    ASSERT_TRUE(s.RunUntil([&] { return main.GetLastStartUpPhase() == "setwallpaper"; }));
    const double stepStart = s.GetEngine().GetClock().GetRealTime();
    ASSERT_TRUE(s.RunUntil([&] { return !s.GetShownAlerts().empty(); }, 30));
    const double alertAt = s.GetEngine().GetClock().GetRealTime() - stepStart;
    EXPECT_GT(alertAt, App::MainManager::STEP_TIMEOUT_SECONDS);
    // The alert can come one poll and one frame late: 0.066 s and about 0.017 s make 0.083 s,
    // which stays under the 0.1 s allowed here.
    EXPECT_LT(alertAt, App::MainManager::STEP_TIMEOUT_SECONDS + 0.1) << "polled every 0.066 s";
    EXPECT_EQ(s.GetShownAlerts().back().message, App::MainManager::SlowStepMessage("ads sdk initialization", false));
    EXPECT_FALSE(s.GetShownAlerts().back().title.has_value());
    ASSERT_TRUE(RunUntilGameScreen(s, 30));
    EXPECT_EQ(s.GetShownAlerts().size(), 1u) << "one alert; then the step is only waited for";
}

// ---- sessions ---------------------------------------------------------------------------------

TEST(SessionEventsTest, TheTenthAndTwentiethSessionWithinAWeekAreReported) {
    struct Case {
        std::int64_t sessionsBefore;
        std::int64_t installAgeSeconds;
        const char* attribution;  // "" = none of the session events
        const char* social;
    };
    // Start-up adds one session to the stored count, so 9 before means the tenth now and 19 the
    // twentieth. With 10 before it is the eleventh, which reports nothing: the count must match
    // exactly, not just be reached. 604800 is seven days in seconds, and the extra minute puts
    // that install just outside the week.
    const Case cases[] = {
        {9, 24 * 3600, "10_SESSIONS_IN_7_DAYS", "10 Sessions In 7 Days"},
        {19, 6 * 24 * 3600, "20_SESSIONS_IN_7_DAYS", "20 Sessions In 7 Days"},
        {9, 604800 + 60, "", ""},  // more than seven days after the install
        {10, 3600, "", ""},
        {4, 3600, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sessions before " + std::to_string(c.sessionsBefore));
        TempDir dir("sessions");
        Data::LocalData data = ReturningPlayer();
        data.sessionCount = c.sessionsBefore;
        data.installTime = Utils::Helper::GetUnixTimeSeconds() - c.installAgeSeconds;
        Scenario s(OptionsWithState(dir.Get(), data));
        ASSERT_TRUE(RunUntilGameScreen(s));
        EXPECT_EQ(s.Parts().GetDataManager().GetSessionCount(), c.sessionsBefore + 1);
        std::vector<std::string> attribution, social;
        // The new-player event is kept by the filter on purpose. These are returning players, so
        // if it were sent it would land in the list and break the comparison.
        for (const std::string& name : EventNames(dir.Get(), "attribution"))
            if (name.find("SESSIONS") != std::string::npos || name == "NEW_PLAYER") attribution.push_back(name);
        for (const std::string& name : EventNames(dir.Get(), "social"))
            if (name.find("Sessions") != std::string::npos || name == "New Player") social.push_back(name);
        EXPECT_EQ(attribution, *c.attribution ? std::vector<std::string>{c.attribution} : std::vector<std::string>{});
        EXPECT_EQ(social, *c.social ? std::vector<std::string>{c.social} : std::vector<std::string>{});
    }
}

// ---- the cold-start app-open ad ---------------------------------------------------------------

// A player the pacing rule allows an app-open ad: more than two sessions, the
// first more than a day ago, no app-open ad for a day.
Data::LocalData AdEligiblePlayer() {
    // These values set the data up so that the pacing rule is not what stops an ad. The tests that
    // expect no ad can then trace it to the failed load or the lack of a network.
    Data::LocalData data = ReturningPlayer();
    data.sessionCount = 5;
    data.firstSessionTime = Utils::Helper::GetUnixTimeSeconds() - 3 * 24 * 3600;
    // The tests in which no ad appears check that this is still 0 afterwards: an ad that was only
    // loaded, or failed to load, must not be recorded as shown.
    data.appOpenAdShownTime = 0;
    return data;
}

TEST(ColdStartAdTest, AnAppOpenAdWhoseLoadFailsDoesNotHoldUpStartUp) {
    TempDir dir("coldfail");
    // A fill rate of 0 makes the ad load fail, while the network itself still starts as usual.
    Scenario s(OptionsWithState(dir.Get(), AdEligiblePlayer(), {{"ads", {{"fillRate", 0}}}}));
    App::SplashScreenManager& splash = s.Parts().GetSplashScreenManager();
    ASSERT_TRUE(s.RunUntil([&] { return Main(s).GetLastStartUpPhase() == "socialsdk"; }));
    // The phase is reported before the status text can be relied on, so one more frame runs before
    // the text is read.
    s.Frames(1);
    EXPECT_EQ(splash.GetStatusText()->GetText(), App::MainManager::COLD_AD_STATUS_TEXT);
    ASSERT_TRUE(s.RunUntil([&] { return splash.GetStatusText()->GetText().empty(); }, 5))
        << "cleared when the load ended without an ad";
    ASSERT_TRUE(RunUntilGameScreen(s));
    EXPECT_FALSE(s.Parts().GetAdsManager().GetIsShowingAppOpenAd());
    EXPECT_EQ(s.Parts().GetDataManager().GetLocalData().appOpenAdShownTime, 0);
}

TEST(ColdStartAdTest, ALoadedAdIsShownAndStartUpWaitsUntilItIsClosed) {
    TempDir dir("coldshow");
    Scenario s(OptionsWithState(dir.Get(), AdEligiblePlayer()));
    Ads::AdsManager& ads = s.Parts().GetAdsManager();
    ASSERT_TRUE(s.RunUntil([&] { return ads.GetIsShowingAppOpenAd(); }));
    // Five seconds is twice the splash's minimum, so by now only the open ad can be holding
    // start-up back. It goes on after the close button is tapped.
    s.Advance(5);
    EXPECT_FALSE(Main(s).IsSplashDone()) << "the splash waits for the ad";
    EXPECT_GT(s.Parts().GetDataManager().GetLocalData().appOpenAdShownTime, 0);
    ASSERT_TRUE(s.TapNode(Ads::SimulatedAdOverlay::CLOSE_BUTTON_NAME));
    ASSERT_TRUE(RunUntilGameScreen(s));
    EXPECT_FALSE(ads.GetIsShowingAppOpenAd());
}

TEST(ColdStartAdTest, WithoutANetworkTheAdIsOnlyPreloaded) {
    TempDir dir("coldoffline");
    Scenario s(OptionsWithState(dir.Get(), AdEligiblePlayer(), {{"device", {{"networkReachable", false}}}}));
    ASSERT_TRUE(RunUntilGameScreen(s));
    EXPECT_FALSE(s.Parts().GetAdsManager().GetIsShowingAppOpenAd());
    EXPECT_EQ(s.Parts().GetDataManager().GetLocalData().appOpenAdShownTime, 0);
}

// ---- remote switches and the wallpaper ----------------------------------------------------------

TEST(CriticalUpdateTest, TheCriticalUpdateKeepsTheTutorialAwayFromANewPlayer) {
    for (int criticalUpdate : {0, 1}) {
        SCOPED_TRACE("critical_update " + std::to_string(criticalUpdate));
        // The capture has to exist before the scenario, since the line about the tutorial room may
        // be logged during start-up.
        LogCapture log;
        ScenarioOptions options;
        options.settings = {{"remoteConfig", {{"values", {{"critical_update", criticalUpdate}}}}}};
        Scenario s(options);
        ASSERT_TRUE(RunUntilGameScreen(s));
        // The tutorial counts as asked for if it was logged or if the screen is in its state.
        // Checking both keeps the test valid whether or not the room itself can be opened.
        const bool isTutorialAsked =
            log.Contains("tutorial room") ||
            s.Parts().GetNavScreenManager().GetScreenState() == ScreenState::GAME_TUTORIAL_ROOM;
        EXPECT_EQ(isTutorialAsked, criticalUpdate == 0);
        s.Advance(0.5);
        DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
        // The dialog must exist with either setting; only whether it is showing depends on the
        // switch.
        ASSERT_NE(host.criticalUpdateDialog, nullptr);
        EXPECT_EQ(host.criticalUpdateDialog->isShowing, criticalUpdate == 1);
    }
}

TEST(WallpaperTest, AWallpaperThePlayerMayNotUseFallsBackToTheFirst) {
    struct Case {
        int stored;
        int unlocked;
        bool isSignedIn;
        bool isExclusiveUnlocked;
        int expected;
    };
    // Progress equal to the wallpaper's number is enough: 5 with 5 unlocked is kept, while 30 with
    // 5 falls back to 0. Wallpaper 66 depends on being signed in and 67 on the exclusive unlock,
    // whatever the progress; 68 and 104 need none of these.
    const Case cases[] = {
        {30, 5, false, false, 0},
        {5, 5, false, false, 5},
        {66, 0, false, false, 0},
        {66, 0, true, false, 66},
        {67, 0, false, false, 0},
        {67, 0, false, true, 67},
        {68, 0, false, false, 68},
        {104, 0, false, false, 104},
        // No picture: a damaged or hand-edited record, or the earlier edition's wallpaper.
        {80, 65, true, true, 0},
        {69, 65, true, true, 0},
        {110, 65, true, true, 0},
        {-1, 65, true, true, 0},
        {99, 65, true, true, 0},
    };
    Scenario s;
    App::MainManager& main = Main(s);
    Data::DataManager& data = s.Parts().GetDataManager();
    // One scenario serves all rows, so each row must set progress, account and unlock itself.
    // Without the explicit sign-out, the signed-in row for 66 would carry over into the next ones.
    for (const Case& c : cases) {
        SCOPED_TRACE("wallpaper " + std::to_string(c.stored));
        data.OverwriteLocalGamePropsWithCloudData({{"backgrounds", c.unlocked}});
        if (c.isSignedIn)
            data.SetAuthProps("user-1", "g");
        else
            data.ClearAuthProps();
        data.SetIsExclusiveAdWallpaperUnlocked(c.isExclusiveUnlocked);
        EXPECT_EQ(main.GetAllowedWallpaperIndex(c.stored), c.expected);
    }
}

TEST(WallpaperTest, AStoredWallpaperAboveTheUnlockedProgressIsReplacedAndStoredAsZero) {
    TempDir dir("wallpaper");
    Data::LocalData data = ReturningPlayer();
    data.wallpaperIndex = 30;
    data.basicWallpaperUnlockedIndex = 5;
    Scenario s(OptionsWithState(dir.Get(), data));
    ASSERT_TRUE(RunUntilGameScreen(s));
    EXPECT_EQ(s.Parts().GetDataManager().GetWallpaperIndex(), 0);
    EXPECT_EQ(ReadSavedState(dir.Get())["wallpaperIndex"], 0);
}

TEST(WallpaperTest, AWallpaperWithoutAPictureLoadsTheFirstAndStoresIt) {
    TempDir dir("nopicture");
    Data::LocalData data = ReturningPlayer();
    data.wallpaperIndex = 5;
    data.basicWallpaperUnlockedIndex = 5;
    Scenario s(OptionsWithState(dir.Get(), data));
    ASSERT_TRUE(RunUntilGameScreen(s));
    Data::DataManager& record = s.Parts().GetDataManager();
    // Starting from 5 shows that the 0 found later was stored by the load and was not there from
    // the beginning.
    ASSERT_EQ(record.GetWallpaperIndex(), 5);
    // 80 is no wallpaper of the game: wallpaper 0 is loaded and stored instead of an alert.
    const Content::LoadResultPtr result = Main(s).LoadAndSetWallpaper(80);
    ASSERT_TRUE(s.RunUntil([&] { return result->isDone; }));
    EXPECT_TRUE(result->isOk);
    EXPECT_EQ(record.GetWallpaperIndex(), 0);
    EXPECT_EQ(ReadSavedState(dir.Get())["wallpaperIndex"], 0);
    EXPECT_TRUE(s.GetShownAlerts().empty());
    // The record never stores a wallpaper without a picture.
    record.SetWallpaperIndex(5);
    // The valid 5 is stored just before, so the 0 read next can only come from refusing 250 and is
    // not left over from the load above.
    record.SetWallpaperIndex(250);
    EXPECT_EQ(record.GetWallpaperIndex(), 0);
}

// ---- after the consent step --------------------------------------------------------------------

TEST(AfterConsentTest, RewardedVideosStartLoadingThreeAndAHalfSecondsAfterTheGameScreenOpens) {
    TempDir dir("initialads");
    Scenario s(OptionsWithState(dir.Get(), ReturningPlayer(), {{"ads", {{"loadSeconds", 0.5}}}}));
    ASSERT_TRUE(RunUntilGameScreen(s));
    Ads::AdsManager& ads = s.Parts().GetAdsManager();
    // A load takes 0.5 s here. At 3.4 s nothing may be ready, which also rules out a load begun
    // when the screen opened. At 4.2 s the load begun at 3.5 s has ended, at about 4.0 s.
    s.Advance(3.4);
    EXPECT_FALSE(ads.CheckIfRewardedAdReady());
    s.Advance(0.8);
    EXPECT_TRUE(ads.CheckIfRewardedAdReady());
}

TEST(AfterConsentTest, ASignInRebuildsTheScreensFromTheRestoredProgress) {
    TempDir dir("rebuild");
    Data::LocalData data = ReturningPlayer();
    data.basicWallpaperUnlockedIndex = 9;
    data.wallpaperIndex = 9;
    Scenario s(OptionsWithState(dir.Get(), data));
    ASSERT_TRUE(RunUntilGameScreen(s));
    Data::DataManager& record = s.Parts().GetDataManager();
    ASSERT_EQ(record.GetWallpaperIndex(), 9);
    // What a sign-in leaves behind: the account, and the cloud's smaller wallpaper progress.
    record.SetAuthProps("user-7", "g");
    record.OverwriteLocalGamePropsWithCloudData({{"backgrounds", 3}});
    // The handler is called directly, after the account and the progress are in the record,
    // because it rebuilds the screens from what the record holds then. Wallpaper 9 is above the
    // restored progress of 3, so the player gets wallpaper 0, not 3.
    Main(s).OnAuthSuccess();
    ASSERT_TRUE(s.RunUntil([&] { return record.GetWallpaperIndex() == 0; }, 5)) << "back to the first wallpaper";
    s.Frames(2);
    EXPECT_TRUE(record.CheckIfWallpaperIsNew(Constants::WALLPAPER_SIGN_IN_INDEX));
    NavScreen::SideMenuManager& menu = s.Parts().GetNavScreenManager().GetSideMenuManager();
    EXPECT_NE(menu.FindButton(Constants::SideMenuButtonType::SIGN_OUT), nullptr) << "the entry became sign-out";
    EXPECT_EQ(menu.FindButton(Constants::SideMenuButtonType::SIGN_IN), nullptr);
    EXPECT_TRUE(s.Parts().GetGameScreenManager().IsGameActive()) << "the level was started again";
}

// ---- the screen kept awake --------------------------------------------------------------------

TEST(DeviceSleepTest, TheScreenStaysOnUntilFourMinutesAfterTheLastTouch) {
    Scenario s;
    Device::DesktopDeviceServices& device = s.Parts().GetDeviceServices();
    App::MainManager& main = Main(s);
    EXPECT_TRUE(device.IsScreenSleepSuppressed()) << "from the start";
    const Engine::Vec2 harmless{270, 4};  // the header's empty top edge
    // A touch every few minutes keeps it on.
    for (int k = 0; k < 3; ++k) {
        // Each wait of 200 s is shorter than the 240 s limit, but the three together are 600 s.
        // The screen can only still be on if every touch starts the time afresh.
        s.Advance(200);
        EXPECT_TRUE(device.IsScreenSleepSuppressed()) << "after " << (k + 1) * 200 << " s";
        s.TapScreen(harmless);
    }
    const double lastTouch = main.lastUserInputTimestamp;
    // The wait is worked out from the recorded touch, because the tap itself may take game time.
    // It ends 238 s after the touch, and the 3 s that follow lead to 241 s, so the two checks lie
    // on either side of the 240 s limit.
    s.Advance(lastTouch + 238 - s.GetEngine().GetClock().GetRealTime());
    EXPECT_TRUE(device.IsScreenSleepSuppressed());
    s.Advance(3);
    EXPECT_FALSE(device.IsScreenSleepSuppressed()) << "released 240 s after the last touch";
    EXPECT_FALSE(main.isDeviceSleepSuppressed);
    // The next touch keeps it on again.
    s.TapScreen(harmless);
    EXPECT_TRUE(device.IsScreenSleepSuppressed());
}

// ---- the return from the background -----------------------------------------------------------

class ResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No network at start: the cold-start ad is only preloaded, so the
        // pacing rule still allows an ad when the game comes back.
        s = std::make_unique<Scenario>(
            OptionsWithState(dir.Get(), AdEligiblePlayer(), {{"device", {{"networkReachable", false}}}}));
        ASSERT_TRUE(RunUntilGameScreen(*s));
        Ads::AdsManager& ads = s->Parts().GetAdsManager();
        // ResumeShowsAnAd also counts an ad that is loading. A preload still under way from
        // start-up would make it return true for the wrong reason.
        ASSERT_TRUE(s->RunUntil([&] { return !ads.GetIsLoadingAppOpenAd(); }));
        s->Advance(1);
    }
    // Sends the game to the background and back, with a frame after each event so that the two are
    // handled separately. A loading ad counts too, so the tests that expect none also rule out one
    // that is on its way.
    bool ResumeShowsAnAd() {
        Engine::Input& input = s->GetEngine().GetInput();
        input.InjectAppEvent(Engine::AppEvent::EnteredBackground);
        s->Frames(1);
        input.InjectAppEvent(Engine::AppEvent::EnteredForeground);
        s->Frames(1);
        Ads::AdsManager& ads = s->Parts().GetAdsManager();
        return ads.GetIsShowingAppOpenAd() || ads.GetIsLoadingAppOpenAd();
    }

    // Members are destroyed in reverse order, so the scenario ends before the folder it works in.
    // Swapping these two declarations would turn that round.
    TempDir dir{"resume"};
    std::unique_ptr<Scenario> s;
};

// This is also the control for the tests below: it shows that the fixture's player does get an ad
// on return, so its absence there comes from the open menu, dialog or screen.
TEST_F(ResumeTest, OnTheGameScreenAnAppOpenAdIsShown) {
    EXPECT_TRUE(ResumeShowsAnAd());
}

TEST_F(ResumeTest, WithTheSideMenuOpenNoAdIsShown) {
    s->TapNode(*s->Parts().GetNavScreenManager().GetMenuButton());
    // The menu is confirmed to be open first. If the tap had missed, the game screen would be in
    // front and the check below would test the wrong thing.
    ASSERT_TRUE(s->Parts().GetNavScreenManager().CheckIfSideMenuIsShown());
    EXPECT_FALSE(ResumeShowsAnAd());
}

TEST_F(ResumeTest, WithADialogOpenNoAdIsShown) {
    s->Parts().GetDialogsScreenManager().ShowPausedDialog();
    s->Frames(2);
    ASSERT_TRUE(s->Parts().GetDialogsScreenManager().isShowing);
    EXPECT_FALSE(ResumeShowsAnAd());
}

TEST_F(ResumeTest, OnTheLanguageScreenNoAdIsShown) {
    Main(*s).GameToLanguageSelectScreen();
    s->Frames(1);
    EXPECT_FALSE(ResumeShowsAnAd());
}

}  // namespace
}  // namespace Vandelorp::Testing
