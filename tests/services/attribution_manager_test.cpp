// The attribution stand-in: its start records, the events it forwards with
// their tokens, the advertising id from the settings and its own device id.
#include "services/attribution_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/event_log.h"
#include "core/log.h"
#include "core/settings.h"
#include "events_file.h"
#include "services/event_log_attribution_events.h"

namespace Vandelorp::Attribution {
namespace {

namespace fs = std::filesystem;
using Ads::Testing::ReadEvents;
using Utils::Constants;

// Runs a manager against a real event log in a temporary directory and judges it by the records it
// leaves there and by its getters. The fixture owns the settings, the log and the event sink; a
// test builds its own manager, connects it through Init and then calls it. Records are parsed back
// from events.jsonl in the order they were written, so their positions count. The directory and
// settings outlive a single manager, which lets a test build another one and see what persists.
class AttributionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running side by side out
        // of each other's directories.
        dir = fs::temp_directory_path() / ("vandelorp_attribution_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown can leave records behind under a process id that
        // comes round again, and they would upset the record counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        eventLog.Open((dir / "events.jsonl").string());
        Utils::Log::SetQuiet(true);
    }
    void TearDown() override {
        // The quiet switch is static and outlives the fixture, so it has to be turned back here.
        Utils::Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    void Init(AttributionManager& manager) {
        AttributionManager::Dependencies deps;
        deps.events = &events;
        deps.eventLog = &eventLog;
        deps.settings = &settings;
        deps.dataDir = dir.string();
        manager.Init(deps);
    }

    fs::path dir;
    Utils::Settings settings;
    Content::EventLog eventLog;
    // Must stay below the log and the settings: members are built in declaration order, and this
    // one takes both in its constructor.
    EventLogAttributionEvents events{eventLog, settings};
};

TEST_F(AttributionManagerTest, StartsOnceInProductionWithPartnerSharing) {
    AttributionManager manager;
    Init(manager);
    EXPECT_FALSE(manager.GetIsInitialized());
    manager.InitAttribution();
    // The repeated call must add nothing: the count below allows three records in all, not six.
    manager.InitAttribution();
    EXPECT_TRUE(manager.GetIsInitialized());
    const auto records = ReadEvents(dir / "events.jsonl", "attribution");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["name"], "SDK_STARTED");
    // Comparing the whole object also fails on an extra parameter, which checking single keys
    // would miss.
    EXPECT_EQ(records[0]["params"], (nlohmann::json{{"environment", "production"}, {"logLevel", "info"}}));
    EXPECT_EQ(records[1]["name"], "THIRD_PARTY_SHARING");
    EXPECT_EQ(records[1]["params"]["isEnabled"], "true");
    EXPECT_EQ(records[2]["name"], "SESSION");
}

// The event tokens are credentials of the attribution account: the events
// file says whether an event has one, never what it is.
TEST_F(AttributionManagerTest, EventsGoOutWithTextParametersAndNeverTheirToken) {
    settings.Set("attribution.tokens.PUZZLE_COMPLETED", "abc123");
    AttributionManager manager;
    Init(manager);
    manager.InitAttribution();
    manager.TrackEvent(Constants::ATTRIBUTION_EVENT_PUZZLE_COMPLETED, {{"Puzzle-Number", 10}});
    manager.TrackEvent(Constants::ATTRIBUTION_EVENT_SIGN_IN, {{"Platform", "Google"}});
    manager.AddSessionCallbackParameter("hashed_email", "f00d");
    const auto puzzle = ReadEvents(dir / "events.jsonl", "attribution", "PUZZLE_COMPLETED");
    ASSERT_EQ(puzzle.size(), 1u);
    EXPECT_EQ(puzzle[0]["isTokenSet"], true);
    EXPECT_FALSE(puzzle[0].contains("token"));
    // The number 10 went in and the string "10" must come out; the JSON comparison tells the two
    // apart.
    EXPECT_EQ(puzzle[0]["params"], (nlohmann::json{{"Puzzle-Number", "10"}}));
    const auto signIn = ReadEvents(dir / "events.jsonl", "attribution", "SIGN_IN");
    ASSERT_EQ(signIn.size(), 1u);
    EXPECT_EQ(signIn[0]["params"]["Platform"], "Google");
    EXPECT_EQ(signIn[0]["isTokenSet"], false);
    std::ifstream file(dir / "events.jsonl");
    // Searching the raw text finds the token under any key of any record. The extra parentheses
    // around the first iterator keep the line from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("abc123"), std::string::npos) << text;
    EXPECT_EQ(manager.GetSessionCallbackParameters().at("hashed_email"), "f00d");
    EXPECT_EQ(ReadEvents(dir / "events.jsonl", "attribution", "SESSION_CALLBACK_PARAMETER").size(), 1u);
}

TEST_F(AttributionManagerTest, TheAdvertisingIdArrivesAfterItIsAskedFor) {
    settings.Set("attribution.advertisingId", "38400000-8cf0-11bd-b23e-10b96e40000d");
    AttributionManager manager;
    Init(manager);
    manager.UpdateAdvertisingID();
    // The request alone leaves the id empty; the Update after it delivers the answer.
    EXPECT_EQ(manager.GetAdvertisingID(), "");
    manager.Update();
    EXPECT_EQ(manager.GetAdvertisingID(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // A changed answer is taken at the next request only.
    settings.Set("attribution.advertisingId", "");
    manager.Update();
    EXPECT_EQ(manager.GetAdvertisingID(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    manager.UpdateAdvertisingID();
    manager.Update();
    EXPECT_EQ(manager.GetAdvertisingID(), "");
}

TEST_F(AttributionManagerTest, TheDeviceIdStaysForTheInstallUnlessOneIsSet) {
    std::string first;
    {
        // The block destroys the first manager before the second exists, so an equal id must come
        // from something that outlives the object.
        AttributionManager manager;
        Init(manager);
        first = manager.GetAdId();
    }
    EXPECT_EQ(first.size(), 32u);
    AttributionManager again;
    Init(again);
    EXPECT_EQ(again.GetAdId(), first);
    // An id was already in use for this directory, so this also shows that the setting wins over
    // it.
    settings.Set("attribution.adId", "given-id");
    AttributionManager given;
    Init(given);
    EXPECT_EQ(given.GetAdId(), "given-id");
}

}  // namespace
}  // namespace Vandelorp::Attribution
