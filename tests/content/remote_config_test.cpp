/*
 * Checks how remote configuration values are parsed, cached, fetched and put into force, first on
 * the value and cache functions alone and then through a running CloudServicesManager. The source
 * is a file in the temporary folder or a loopback HTTP server, chosen through settings. Settings,
 * folder and clock outlive each manager, so a second StartAndWait acts as a restart of the game,
 * and moving now in between ages the cache. A getter prefers a pinned setting, then an activated
 * fetched value, then the built-in default.
 */
#include "content/remote_config.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "content/cloud_services_manager.h"
#include "content/remote_config_values.h"
#include "core/constants.h"
#include "core/helper.h"
#include "core/log.h"
#include "core/settings.h"
#include "harness/temp_dir.h"

using namespace Vandelorp;
using CloudServices::CloudServicesManager;
using CloudServices::RemoteConfig;
using CloudServices::RemoteConfigValues;
using Utils::Helper;
using Utils::Log;
namespace fs = std::filesystem;

namespace {

// Each value is either kept as an integer or text, or left out with a warning; one bad value does
// not spoil the others.
TEST(RemoteConfigValuesTest, ParsesIntegersAndTextsAndLeavesOutTheRest) {
    std::vector<std::string> warnings;
    std::string error;
    auto values = RemoteConfigValues::Parse(
        R"({"a": 12, "b": "text", "c": "34", "d": 5.0, "e": 5.5, "f": true, "g": null, "h": [1], "i": {},
            "j": 18446744073709551615, "k": -9223372036854775808})",
        &error, &warnings);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(values->GetLong("a"), 12);
    EXPECT_EQ(values->GetString("a"), "12");
    EXPECT_EQ(values->GetString("b"), "text");
    EXPECT_EQ(values->GetLong("b"), std::nullopt);
    // A text made of digits can be read as a number, while "text" above gives no number at all.
    EXPECT_EQ(values->GetLong("c"), 34);
    // 5.0 has no fraction and becomes 5, whereas 5.5 under "e" is left out rather than rounded.
    EXPECT_EQ(values->GetLong("d"), 5);
    EXPECT_EQ(values->GetLong("f"), 1);
    // The smallest 64-bit integer is still in range.
    EXPECT_EQ(values->GetLong("k"), INT64_MIN);
    // Left out are a fraction, a null, a list, an object and 2^64 - 1, which does not fit a signed
    // 64-bit integer. That is five keys, and so five warnings.
    for (const char* key : {"e", "g", "h", "i", "j"}) EXPECT_EQ(values->Find(key), nullptr) << key;
    EXPECT_EQ(warnings.size(), 5u);

    // None of these is a complete JSON object. The list and the quoted text are valid JSON, yet
    // they are refused because the top level has to be an object.
    for (const char* bad : {"", "[]", "\"x\"", "{\"a\":1", "{'a':1}", "nul"}) {
        EXPECT_FALSE(RemoteConfigValues::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(RemoteConfigValuesTest, CacheFileRoundTripsAndABadOneIsRejectedWhole) {
    // Fetched and active values differ on purpose, as they do between a fetch and its activation,
    // so mixing up the two halves would show.
    RemoteConfig::CacheState state;
    state.fetched.Set("keys_per_stage", std::int64_t{3});
    state.fetched.Set("message_text", std::string("hi"));
    state.fetchedTime = 1'700'000'000;
    state.active.Set("keys_per_stage", std::int64_t{2});
    state.activeFetchTime = 1'690'000'000;
    std::string error;
    auto back = RemoteConfig::ParseCache(RemoteConfig::WriteCache(state), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, state);
    // One wrong part rejects the whole cache: the third text has a valid fetchedTime but is
    // refused for its active part. Times must be integers, so 1.5 fails too.
    for (const char* bad : {R"({"fetchedTime": "x"})", R"({"fetched": []})", R"({"active": 3, "fetchedTime": 1})", "[]",
                            R"({"activeFetchTime": 1.5})"})
        EXPECT_FALSE(RemoteConfig::ParseCache(bad, &error)) << bad;
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Vandelorp::Testing::FreshTempDir("vandelorp_remote_config_");
        Helper::SetUnixTimeSource([this] { return now; });
        Log::SetQuiet(true);
        // Logged depends on messages reaching this sink even though quiet mode is on.
        Log::SetSink([this](Log::Level, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        Helper::SetUnixTimeSource(nullptr);
        // The sink writes to logs, which is declared after manager and therefore destroyed before
        // it. Taking the sink back here keeps a message logged during the manager's destruction
        // from reaching a dead vector.
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a manager reads it.
    void WriteValues(const std::string& json) { std::ofstream(dir / "remote.json", std::ios::trunc) << json; }

    // Starts the services as the game does and runs frames until they are ready.
    CloudServicesManager& StartAndWait(bool isLoopbackHttpAllowed = false) {
        // This destroys the manager of an earlier start, so a reference returned by a previous
        // call must not be used any more.
        manager = std::make_unique<CloudServicesManager>();
        CloudServicesManager::Dependencies deps;
        deps.settings = &settings;
        deps.dataDir = dir.string();
        deps.isLoopbackHttpAllowed = isLoopbackHttpAllowed;
        manager->Init(deps);
        manager->InitCloudServices();
        // The limit of 5000 frames, each with a pause of at least a millisecond, turns a start
        // that never finishes into a failed check after some seconds. The pause also gives a fetch
        // in the background time to finish.
        for (int frame = 0; frame < 5000 && !manager->GetIsCloudServicesReady(); ++frame) {
            manager->Update();
            if (!manager->GetIsCloudServicesReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // ASSERT macros need a function that returns void, so this is an EXPECT, and after a
        // failure the test goes on with a manager that is not ready.
        EXPECT_TRUE(manager->GetIsCloudServicesReady());
        return *manager;
    }
    bool Logged(const std::string& text) const {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& m) { return m.find(text) != m.npos; });
    }

    fs::path dir;
    std::int64_t now = 1'700'000'000;
    Utils::Settings settings;
    std::unique_ptr<CloudServicesManager> manager;
    std::vector<std::string> logs;
};

TEST_F(RemoteConfigTest, OfflineStartUsesTheBuiltInDefaults) {
    CloudServicesManager& m = StartAndWait();
    // The missing source makes the fetch fail, but start-up has to finish all the same.
    EXPECT_TRUE(Logged("Remote config fetch failed: no remote configuration source is configured"));
    using C = Utils::Constants;
    const std::pair<std::string_view, std::int64_t> defaults[] = {
        {"keys_per_stage", 8},
        {"chests_per_stage", 8},
        {"clocks_per_stage", 8},
        {"bombs_per_stage", 10},
        {"lightning_per_stage", 10},
        {"surprise_tile_frequency", 20},
        {C::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SEARCH, 0},
        {C::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SHUFFLE, 0},
        {C::REMOTE_CONFIG_KEY_REWARD_SEARCH, 1},
        {C::REMOTE_CONFIG_KEY_REWARD_SHUFFLE, 1},
        {C::REMOTE_CONFIG_KEY_TIME_PER_MATCH, 4},
        {C::REMOTE_CONFIG_KEY_STARS_PER_MATCH, 6},
        {C::REMOTE_CONFIG_KEY_FREE_SHUFFLE, 0},
        {C::REMOTE_CONFIG_KEY_CHEERS_CHANCE, 20},
        {C::REMOTE_CONFIG_KEY_CHEERS_LENGTH, 8},
        {C::REMOTE_CONFIG_KEY_MORE_TIME_COUNTDOWN, 5},
        {C::REMOTE_CONFIG_KEY_AUTO_NEXT, 0},
        {C::REMOTE_CONFIG_KEY_SHOW_EXCLUSIVE_AD_DIALOG, 0},
        {C::REMOTE_CONFIG_KEY_SHOW_HIGHLIGHTER_MESSAGE, -1},
        {C::REMOTE_CONFIG_KEY_MESSAGE_REWARD, 1},
        {C::REMOTE_CONFIG_KEY_CRITICAL_UPDATE, 0},
    };
    for (auto [key, value] : defaults) EXPECT_EQ(m.RemoteConfigGetLongValue(key), value) << key;
    EXPECT_EQ(m.RemoteConfigGetStringValue(C::REMOTE_CONFIG_KEY_MESSAGE_TEXT), "");
    // An unknown key reads as 0, which a caller cannot tell from a known key whose value is 0.
    EXPECT_EQ(m.RemoteConfigGetLongValue("no_such_key"), 0);
    EXPECT_EQ(m.RemoteConfigGetStringValue("no_such_key"), "");
}

TEST_F(RemoteConfigTest, FetchedValuesApplyOnlyOnceActivated) {
    // The text under bombs_per_stage is a valid entry but not a number, so it is accepted here and
    // only matters when a number is asked for.
    WriteValues(R"({"time_per_match": 7, "message_text": "Free shuffle!", "bombs_per_stage": "x"})");
    settings.Set("remoteConfig.file", "remote.json");  // relative to the data dir
    manager = std::make_unique<CloudServicesManager>();
    CloudServicesManager::Dependencies deps;
    deps.settings = &settings;
    deps.dataDir = dir.string();
    manager->Init(deps);
    RemoteConfig& config = manager->GetRemoteConfig();
    // Called directly, without InitCloudServices or Update, to stop between fetching and
    // activating. The status is checked straight afterwards, so a fetch from a file has to finish
    // within the call.
    config.Fetch();
    EXPECT_EQ(config.GetLastFetchStatus(), RemoteConfig::FetchStatus::SUCCESS);
    EXPECT_EQ(manager->RemoteConfigGetLongValue("time_per_match"), 4);  // fetched, not yet active
    EXPECT_TRUE(config.Activate());
    EXPECT_FALSE(config.Activate());  // nothing new the second time
    EXPECT_EQ(manager->RemoteConfigGetLongValue("time_per_match"), 7);
    EXPECT_EQ(manager->RemoteConfigGetStringValue("message_text"), "Free shuffle!");
    EXPECT_EQ(manager->RemoteConfigGetLongValue("bombs_per_stage"), 10);  // not a number: the default
}

// Follows the cache over four starts. The values file changes between them, so the number read
// shows whether a start used the cache or fetched again.
TEST_F(RemoteConfigTest, ASecondStartWithinSixHoursDoesNotFetchAgain) {
    WriteValues(R"({"stars_per_match": 9})");
    settings.Set("remoteConfig.file", (dir / "remote.json").string());
    EXPECT_EQ(StartAndWait().RemoteConfigGetLongValue("stars_per_match"), 9);

    WriteValues(R"({"stars_per_match": 3})");
    // 21599 seconds after the first fetch, one short of the limit, the file already says 3 but the
    // cached 9 has to be used.
    now += 6 * 3600 - 1;
    EXPECT_EQ(StartAndWait().RemoteConfigGetLongValue("stars_per_match"), 9);
    fs::remove(dir / "remote.json");
    now += 1;                                                                  // six hours: the cache has expired
    EXPECT_EQ(StartAndWait().RemoteConfigGetLongValue("stars_per_match"), 9);  // fetch failed: earlier values stay
    WriteValues(R"({"stars_per_match": 3})");
    // The clock has not moved since the failed fetch, and still this start fetches and gets 3: a
    // failure must not count as a fresh fetch.
    EXPECT_EQ(StartAndWait().RemoteConfigGetLongValue("stars_per_match"), 3);
}

TEST_F(RemoteConfigTest, PinnedSettingsWinOverEverything) {
    WriteValues(R"({"cheers_chance": 50, "auto_next": 1})");
    settings.Set("remoteConfig.file", "remote.json");
    // Pinning works key by key. cheers_chance is 50 in the file and 100 here, so 100 wins;
    // auto_next is not pinned and keeps the fetched 1; message_text is pinned without being in the
    // file.
    settings.Set("remoteConfig.values", {{"cheers_chance", 100}, {"message_text", "pinned"}});
    CloudServicesManager& m = StartAndWait();
    EXPECT_EQ(m.RemoteConfigGetLongValue("cheers_chance"), 100);
    EXPECT_EQ(m.RemoteConfigGetLongValue("auto_next"), 1);
    EXPECT_EQ(m.RemoteConfigGetStringValue("message_text"), "pinned");
}

TEST_F(RemoteConfigTest, DamagedCacheOrSourceFallsBackToDefaults) {
    // The JSON breaks off in the middle, like a file whose writing was interrupted.
    std::ofstream(dir / "remote_config_cache.json") << "{\"active\": {\"time_per_match\": ";
    WriteValues("not json");
    settings.Set("remoteConfig.file", "remote.json");
    CloudServicesManager& m = StartAndWait();
    EXPECT_EQ(m.RemoteConfigGetLongValue("time_per_match"), 4);
    EXPECT_TRUE(Logged("remote configuration cache"));
    EXPECT_TRUE(Logged("the fetched values are not usable"));
}

TEST_F(RemoteConfigTest, OnlyHttpsAddressesAreFetched) {
    // The invalid top-level domain is reserved and never resolves. The exact error text checked
    // below shows that the address was refused for its scheme and not for a failed lookup.
    settings.Set("remoteConfig.url", "http://config.invalid/values.json");
    CloudServicesManager& m = StartAndWait();
    EXPECT_EQ(m.GetRemoteConfig().GetLastFetchStatus(), RemoteConfig::FetchStatus::FAILURE);
    EXPECT_EQ(m.GetRemoteConfig().GetLastFetchError(), "only https addresses are requested");
    // The scheme is compared without regard to case.
    for (const char* url : {"https://config.example/v", "HTTPS://x.example/"})
        EXPECT_TRUE(CloudServices::HttpsRequest::IsUrlAllowed(url, false)) << url;
    // With the loopback permission off, even the local host is refused over plain http. An https
    // address without a host is refused as well.
    for (const char* url : {"http://127.0.0.1:80/", "file:///etc/passwd", "https://", "ftp://x", ""})
        EXPECT_FALSE(CloudServices::HttpsRequest::IsUrlAllowed(url, false)) << url;
    EXPECT_TRUE(CloudServices::HttpsRequest::IsUrlAllowed("http://127.0.0.1:8080/x", true));
    // This host begins with the same characters as the permitted one, so a comparison of prefixes
    // alone would wrongly let it through.
    EXPECT_FALSE(CloudServices::HttpsRequest::IsUrlAllowed("http://127.0.0.10/x", true));
    EXPECT_FALSE(CloudServices::HttpsRequest::IsUrlAllowed("http://example.com/x", true));
}

// A loopback server stands in for the configuration host (plain http on
// 127.0.0.1 only, which tests alone may allow).
class LoopbackServer {
public:
    LoopbackServer() {
        // Binding happens before the thread starts, so port is set and Url can be used as soon as
        // the constructor returns. The system picks a free port, which avoids clashes between test
        // runs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: Release frees a handler that is still waiting, stop makes the listening
    // call return, and only then can join finish. Destroying a thread that has not been joined
    // would end the program.
    ~LoopbackServer() {
        Release();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    void Release() {
        // Changing the flag under the mutex keeps a waiter from missing the notification between
        // checking the flag and going to sleep.
        std::lock_guard lock(mutex);
        isReleased = true;
        released.notify_all();
    }
    // Holds its answer until Release(), so a test sees frames run while the request is open.
    void HoldAnswers() { isReleased = false; }
    void WaitUntilReleased() {
        std::unique_lock lock(mutex);
        // Returns at once if the answers are not held. After ten seconds it gives up waiting and
        // the handler answers anyway, so a failed test cannot block the server for good.
        released.wait_for(lock, std::chrono::seconds(10), [this] { return isReleased; });
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = true;
};

TEST_F(RemoteConfigTest, FetchesOverTheNetworkWithoutHoldingUpFrames) {
    LoopbackServer loopback;
    loopback.server.Get("/values.json", [&](const httplib::Request&, httplib::Response& response) {
        loopback.WaitUntilReleased();
        response.set_content(R"({"free_shuffle": 12, "critical_update": 1})", "application/json");
    });
    loopback.server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        // The body is a valid, empty configuration, so only the status can make this fetch fail.
        response.status = 500;
        response.set_content("{}", "application/json");
    });
    settings.Set("remoteConfig.url", loopback.Url("/values.json"));
    // Has to come before start-up, or the server could answer before the frames below have run.
    loopback.HoldAnswers();
    // Start-up is written out instead of using StartAndWait, because the test has to look at the
    // manager while the request is still open.
    manager = std::make_unique<CloudServicesManager>();
    CloudServicesManager::Dependencies deps;
    deps.settings = &settings;
    deps.dataDir = dir.string();
    deps.isLoopbackHttpAllowed = true;
    manager->Init(deps);
    manager->InitCloudServices();
    for (int frame = 0; frame < 5; ++frame) manager->Update();
    EXPECT_TRUE(manager->GetRemoteConfig().IsFetchRunning());  // frames went on while the server held its answer
    EXPECT_FALSE(manager->GetIsRemoteConfigReady());
    loopback.Release();
    for (int frame = 0; frame < 5000 && !manager->GetIsCloudServicesReady(); ++frame) {
        manager->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager->GetIsCloudServicesReady());
    EXPECT_EQ(manager->RemoteConfigGetLongValue("free_shuffle"), 12);
    EXPECT_EQ(manager->RemoteConfigGetLongValue("critical_update"), 1);

    // A server error is a failed fetch: the values active so far stay.
    settings.Set("remoteConfig.url", loopback.Url("/broken"));
    // Seven hours are past the six-hour limit, so the next start asks the server again instead of
    // relying on the cache.
    now += 7 * 3600;
    CloudServicesManager& m = StartAndWait(true);
    EXPECT_EQ(m.GetRemoteConfig().GetLastFetchError(), "the server answered 500");
    // This manager has fetched nothing itself: the 12 comes from the cache the first one left in
    // the folder, as the built-in default is 0.
    EXPECT_EQ(m.RemoteConfigGetLongValue("free_shuffle"), 12);
}

}  // namespace
