/*
 * Drives a CloudServicesManager through start-up, analytics and link handling with a fixed clock,
 * a temporary folder and callbacks that only record what they are given. The fixture fills deps in
 * SetUp; a test that uses the manager may change deps further and then passes it to Init. Results
 * come back through the manager's getters, through the alerts and freeShuffles members, and
 * through the events file, read line by line. Start-up advances only while Update is called, so
 * short counted loops play the part of the game's frames.
 */
#include "content/cloud_services_manager.h"

#include "content/event_log.h"
#include "core/helper.h"
#include "core/log.h"
#include "core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace Vandelorp;
using CloudServices::CloudServicesManager;
using Utils::Helper;
using Utils::Log;
namespace fs = std::filesystem;

namespace {

// The manager is declared after settings, events and deps, so it is destroyed before the objects
// its pointers lead to.
class CloudServicesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("vandelorp_cloud_services_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The time source reads now through this on each call, so TearDown has to take it back
        // before the fixture goes away.
        Helper::SetUnixTimeSource([this] { return now; });
        Log::SetQuiet(true);
        // The folder has to exist by now: the log does not create it, as the end of the
        // attribution test shows.
        events.Open((dir / "events.jsonl").string());
        deps.settings = &settings;
        deps.dataDir = dir.string();
        deps.eventLog = &events;
        deps.showAlert = [this](const std::string& title, const std::string& message, const std::string& button) {
            alerts.push_back({title, message, button});
        };
        deps.onFreeShuffleLink = [this] { ++freeShuffles; };
    }
    void TearDown() override {
        Helper::SetUnixTimeSource(nullptr);
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    // A line that is not valid JSON makes parse throw, which fails the test. If the file does not
    // exist, the result is an empty list.
    std::vector<nlohmann::json> EventLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path dir;
    std::int64_t now = 1'700'000'000;
    Utils::Settings settings;
    Content::EventLog events;
    CloudServicesManager::Dependencies deps;
    CloudServicesManager manager;
    std::vector<std::array<std::string, 3>> alerts;
    int freeShuffles = 0;
};

TEST_F(CloudServicesManagerTest, ReadinessComesInOrderRemoteConfigThenMessaging) {
    // Keeps the completion callback instead of calling it, so the test can look at the manager
    // between the question and the answer.
    std::function<void(bool)> finishPermission;
    deps.requestNotificationPermission = [&](std::function<void(bool)> done) { finishPermission = std::move(done); };
    manager.Init(deps);
    EXPECT_FALSE(manager.GetIsRemoteConfigReady());
    manager.Update();  // not started: nothing happens
    EXPECT_FALSE(finishPermission);
    manager.InitCloudServices();
    for (int frame = 0; frame < 10; ++frame) manager.Update();
    EXPECT_TRUE(manager.GetIsRemoteConfigReady());
    ASSERT_TRUE(finishPermission);  // asked only once remote config was ready
    EXPECT_FALSE(manager.GetIsMessagingReady());
    EXPECT_FALSE(manager.GetIsCloudServicesReady());
    finishPermission(false);  // a refused permission still lets start-up go on
    EXPECT_TRUE(manager.GetIsMessagingReady());
    // Messaging counts as ready as soon as the answer arrives, while overall readiness is only
    // expected after one more frame.
    manager.Update();
    EXPECT_TRUE(manager.GetIsCloudServicesReady());
    EXPECT_EQ(manager.GetMessagingRegistrationToken(), "");
    EXPECT_TRUE(alerts.empty());
}

// The status text from the dependency check has to appear inside the alert's message. Ten frames
// must give a single alert, so a failed start is not reported again on each Update.
TEST_F(CloudServicesManagerTest, UnresolvedDependenciesShowAnAlertAndNeverGetReady) {
    deps.checkDependencies = [] { return std::string("unavailable_updaterequired"); };
    manager.Init(deps);
    manager.InitCloudServices();
    for (int frame = 0; frame < 10; ++frame) manager.Update();
    EXPECT_FALSE(manager.GetIsRemoteConfigReady());
    EXPECT_FALSE(manager.GetIsCloudServicesReady());
    // ASSERT stops the test here if there is no alert, because the next lines index alerts[0].
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0][0], "Error");
    EXPECT_NE(alerts[0][1].find("unavailable_updaterequired"), std::string::npos);
    EXPECT_TRUE(alerts[0][1].ends_with(". If issue persists, contact support."));
    EXPECT_EQ(alerts[0][2], "OK");
    // Defaults still serve the game.
    EXPECT_EQ(manager.RemoteConfigGetLongValue("time_per_match"), 4);
}

TEST_F(CloudServicesManagerTest, AnalyticsEventsAreWrittenOnePerLine) {
    manager.Init(deps);
    manager.AnalyticsLogCustomEvent("first_puzzle_completed");
    manager.AnalyticsLogCustomEvent("init_prog", "phase", "cloudservices");
    manager.AnalyticsLogCustomEvent("free_shuffle_granted", "puzzle_number", 11);
    manager.AnalyticsLogCustomEvent("puzzle_complete",
                                    {{"puzzle_number", 12}, {"icon_set", 3}, {"grid_size", std::string("8x10")}});
    manager.AnalyticsLogAdImpression({"mediation", "network-a", "0123456789abcdef", "REWARDED", 0.0125, "USD"});
    const auto lines = EventLines();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.at("time"), now);
        EXPECT_EQ(line.at("sink"), "analytics");
    }
    EXPECT_EQ(lines[0].at("name"), "first_puzzle_completed");
    // An event without parameters still carries an empty params object, so a reader of the file
    // can rely on the field.
    EXPECT_EQ(lines[0].at("params"), nlohmann::json::object());
    EXPECT_EQ(lines[1].at("params"), (nlohmann::json{{"phase", "cloudservices"}}));
    EXPECT_EQ(lines[2].at("params"), (nlohmann::json{{"puzzle_number", 11}}));
    EXPECT_EQ(lines[3].at("params"), (nlohmann::json{{"puzzle_number", 12}, {"icon_set", 3}, {"grid_size", "8x10"}}));
    EXPECT_EQ(lines[4].at("name"), "ad_impression");
    EXPECT_EQ(lines[4].at("params").at("ad_source"), "network-a");
    // The amount has to stay a JSON number; the comparison allows for the last few bits of a
    // double.
    EXPECT_DOUBLE_EQ(lines[4].at("params").at("value").get<double>(), 0.0125);
    EXPECT_EQ(lines[4].at("params").at("currency"), "USD");
}

// Writes to the log directly, without Init, since these sinks need only the log and the clock.
TEST_F(CloudServicesManagerTest, EventLogServesAttributionAndSocialSinks) {
    events.AppendAttribution("PUZZLE_COMPLETED", true, {{"puzzle_number", 4}});
    events.Append(Content::EventLog::SINK_SOCIAL, "fb_mobile_level_achieved", {{"level", "4"}});
    // A text that is not valid UTF-8 is replaced, never a failure.
    events.Append(Content::EventLog::SINK_SOCIAL, "name\xff", {});
    const auto lines = EventLines();
    ASSERT_EQ(lines.size(), 3u);
    // Compares the whole object, so a field too many or too few fails as well as a wrong value.
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", now},
                                        {"sink", "attribution"},
                                        {"name", "PUZZLE_COMPLETED"},
                                        {"isTokenSet", true},
                                        {"params", {{"puzzle_number", 4}}}}));
    EXPECT_EQ(lines[1].at("sink"), "social");
    // The byte 0xFF cannot occur in UTF-8; the three bytes expected in its place encode U+FFFD,
    // the replacement character.
    EXPECT_EQ(lines[2].at("name"), "name\xEF\xBF\xBD");

    // The folder named missing is never created, so the file cannot be opened and Append has to
    // report false rather than throw.
    Content::EventLog nowhere((dir / "missing" / "events.jsonl").string());
    EXPECT_FALSE(nowhere.Append("analytics", "x"));
}

TEST_F(CloudServicesManagerTest, FreeShuffleLinkGrantsOneShufflePerActivation) {
    settings.Set("dynamicLinks.appLinkPrefix", "https://vandelorp.example/");
    manager.Init(deps);
    // A link delivered at start waits until the game screen has opened.
    manager.ReceiveLink("https://vandelorp.example/freeshuffle");
    EXPECT_EQ(freeShuffles, 0);
    manager.InitDynamicLinks();
    EXPECT_EQ(freeShuffles, 1);
    manager.ReceiveLink("https://vandelorp.example/freeshuffle");  // later activations arrive as deep links
    EXPECT_EQ(freeShuffles, 2);
    struct Case {
        const char* link;
        bool isFreeShuffle;
    };
    // What is left after removing the prefix must equal freeshuffle as a whole: a trailing 2 or
    // slash makes it another link, and a foreign host is not removed at all.
    const Case cases[] = {
        {"https://vandelorp.example/freeshuffle", true},
        {"freeshuffle", true},
        {"https://vandelorp.example/https://vandelorp.example/freeshuffle", true},  // every occurrence removed
        {"https://vandelorp.example/freeshuffle2", false},
        {"https://vandelorp.example/freeshuffle/", false},
        {"https://other.example/freeshuffle", false},
        {"https://vandelorp.example/", false},
        {"", false},
    };
    // Three of the eight links are accepted and each grants a shuffle, which takes the count from
    // 2 to 5.
    for (const Case& c : cases) EXPECT_EQ(manager.HandleDynamicLink(c.link), c.isFreeShuffle) << c.link;
    EXPECT_EQ(freeShuffles, 5);
}

}  // namespace
