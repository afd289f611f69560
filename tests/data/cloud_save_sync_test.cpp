/*
 * Checks how a player's saved game is merged with the copy held by the cloud service, with
 * requests going to a server started for the test. A table test first settles which cloud texts
 * can be used at all. The other tests act out one device: each launch builds its web, sync and
 * data objects anew over the same folder, runs the start-up merge and pumps requests until it
 * ends. Between launches the tests move the clock, cut the network, restart the server or write to
 * the account through a second client. Results are read from the record, the state file, the
 * account and the request counts.
 */
#include "data/cloud_save_sync.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "cloud_fixture.h"
#include "core/constants.h"
#include "core/helper.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "data/cloud_copy.h"
#include "data/data_manager.h"
#include "data/web_req_manager.h"

using namespace Vandelorp;
using Data::CloudCopy;
using Data::CloudSaveSync;
using Data::DataManager;
using Data::WebReqManager;
using Outcome = Data::CloudSaveSync::Outcome;

namespace {

// One bad value makes Parse return no copy at all, so a broken field cannot slip in beside good
// ones. A missing stamp still gives a copy with an empty stamp; whether such a copy may be adopted
// is left to the merge.
TEST(CloudCopyTest, ReadsObjectsAndRefusesEverythingElseWhole) {
    struct Case {
        const char* text;
        bool isUsable;
        std::optional<std::int64_t> stamp;
    };
    // A number may be a JSON integer or a text of digits alone: "12" passes, "12abc" and " 12" do
    // not, and 12.0 is refused although its value is whole. 18446744073709551615 is 2^64 - 1 and
    // does not fit a signed 64-bit stamp. A backgrounds value of 80 passes here and is capped only
    // when it is adopted.
    const Case cases[] = {
        {"", false, {}},
        {"[1,2]", false, {}},
        {"<html>", false, {}},
        {"\"text\"", false, {}},
        {"{}", true, {}},
        {R"({"lvl":3})", true, {}},
        {R"({"lvl":3,"lastUpdatedtime":1700000000})", true, 1700000000},
        {R"({"lastUpdatedtime":"1700000000"})", true, 1700000000},
        {R"({"lastUpdatedtime":"soon"})", false, {}},
        {R"({"lastUpdatedtime":1.5})", false, {}},
        {R"({"lastUpdatedtime":18446744073709551615})", false, {}},
        // The values the game takes must be integers in their ranges.
        {R"({"lvl":"12","hint":"3"})", true, {}},
        {R"({"lvl":"12abc"})", false, {}},
        {R"({"lvl":" 12"})", false, {}},
        {R"({"lvl":12.5})", false, {}},
        {R"({"lvl":12.0})", false, {}},
        {R"({"hint":null})", false, {}},
        {R"({"shuffle":true})", false, {}},
        {R"({"shuffle":[5]})", false, {}},
        {R"({"backgrounds":{"n":5}})", false, {}},
        {R"({"lvl":-1})", false, {}},
        {R"({"hint":1000000001})", false, {}},
        {R"({"shuffle":"99999999999"})", false, {}},
        {R"({"backgrounds":80})", true, {}},
        {R"({"backgrounds":18446744073709551615})", false, {}},
        {R"({"lastUpdatedtime":1300000000})", false, {}},   // before the game's first release
        {R"({"lastUpdatedtime":99999999999})", false, {}},  // the year 5138
        {R"({"lastUpdatedtime":"-1"})", false, {}},
        {R"({"other":"anything","lvl":3})", true, {}},
    };
    for (const Case& c : cases) {
        const auto copy = CloudCopy::Parse(c.text);
        EXPECT_EQ(copy.has_value(), c.isUsable) << c.text;
        // A refused text leaves the optional empty, so the stamp may be looked at only when there
        // is a copy.
        if (copy) {
            EXPECT_EQ(copy->lastUpdatedTime, c.stamp) << c.text;
        }
    }
}

// One device: its data folder, its web requests and the start-up merge, at a
// given time. Starting it again is the next launch of the game.
class CloudSaveSyncTest : public Testing::CloudFixture {
protected:
    static constexpr std::int64_t T0 = 1700000000;

    void SetUp() override {
        // The clock reads `now` at each call, so a test moves time just by assigning to it. The
        // fixed seed repeats the same random draws for a new record in each run.
        CloudFixture::SetUp();
        Utils::Helper::SetUnixTimeSource([this] { return now; });
        rng.Seed(7);
    }

    // A launch: the record is loaded (or made) and merged with the cloud copy.
    DataManager& Launch() {
        // The objects are built in the order they need each other: the sync is made from the web
        // object, and the data manager is given the sync. The device folder stays as it was, which
        // carries the record over to this launch. The request counts start again with the new web
        // object, and a DataManager reference from an earlier launch is no longer valid.
        web = std::make_unique<WebReqManager>();
        WebReqManager::Dependencies webDeps;
        webDeps.settings = &settings;
        webDeps.dataDir = (dir / "device").string();
        webDeps.isNetworkReachable = [this] { return isOnline; };
        web->Init(webDeps);
        sync = std::make_unique<CloudSaveSync>(*web);
        data = std::make_unique<DataManager>();
        DataManager::Dependencies deps;
        deps.dataDir = (dir / "device").string();
        deps.settings = &settings;
        deps.randomSource = &rng;
        deps.cloudSync = sync.get();
        data->Init(deps);
        data->SetWebReqManager(web.get());
        bool isDone = false;
        data->InitLocalAndCloudDataAsync([&] { isDone = true; });
        // The merge waits for answers that arrive only while Pump drives the web object. EXPECT
        // lets the launch return even on a timeout, so the caller's own checks still run.
        EXPECT_TRUE(Pump(*web, [&] { return isDone; })) << "start-up never finished";
        return *data;
    }
    // A first launch of a player signed in with Google as "123", at level `levelNum`.
    void MakeSignedInPlayer(int levelNum) {
        // Sign-in comes after the launch, so this launch has no account to merge with. The save
        // writes only the device's file, stamped with the current `now`; the service learns
        // nothing of the level until a later launch.
        DataManager& dm = Launch();
        dm.SetAuthProps("123", "g");
        dm.SetLevelNum(levelNum);
        dm.SaveLocalData();
    }
    // What the service holds for the account, seen from another client.
    nlohmann::json CloudRecord() {
        // A separate client leaves the request counts of `web` alone. It is not given the isOnline
        // check either, so the account can be read while the device is offline. Text that is not
        // JSON gives a discarded value here, not an exception.
        WebReqManager other;
        WebReqManager::Dependencies deps;
        deps.settings = &settings;
        other.Init(deps);
        std::optional<std::string> text;
        other.GetCloudDataAsync("123", "g", [&](const std::string& t) { text = t; });
        EXPECT_TRUE(Pump(other, [&] { return text.has_value(); }));
        return nlohmann::json::parse(text.value_or(""), nullptr, false);
    }
    // Another device saved these values.
    void SeedCloud(const nlohmann::json& values) {
        // The values go up exactly as given, with only the account keys added, so a test can store
        // a copy that the game itself would not send. A failed ASSERT leaves this helper only, not
        // the test that called it.
        WebReqManager other;
        WebReqManager::Dependencies deps;
        deps.settings = &settings;
        other.Init(deps);
        nlohmann::json body = values;
        body["usrID"] = "123";
        body["authP"] = "g";
        body["appID"] = "vandelorp";
        std::optional<bool> saved;
        other.SaveCloudDataAsync(body.dump(), [&](bool ok) { saved = ok; });
        ASSERT_TRUE(Pump(other, [&] { return saved.has_value(); }));
        ASSERT_TRUE(*saved);
    }
    // Read from disk and not from the manager, so a check sees what was really written.
    nlohmann::json StateFile() const {
        return nlohmann::json::parse(ReadText(dir / "device" / "sdata" / "state.json"), nullptr, false);
    }

    std::int64_t now = T0;
    bool isOnline = true;
    Utils::Settings settings;
    Utils::RandomSource rng;
    // Members are destroyed in reverse order: the data manager goes before the sync it points to,
    // and the sync before the web object it was made from.
    std::unique_ptr<WebReqManager> web;
    std::unique_ptr<CloudSaveSync> sync;
    std::unique_ptr<DataManager> data;
};

// Level 12 goes up as lvl 11 because the cloud counts levels from 0. The five hints and shuffles
// are what a new player starts with. The stamp sent is T0, the time of the local save, not T0 +
// 60, the time of sending.
TEST_F(CloudSaveSyncTest, AnEmptyCloudCopyGetsEverythingWithTheLevelIndexZeroBased) {
    StartServer();
    Configure(settings);
    MakeSignedInPlayer(12);
    now = T0 + 60;
    DataManager& dm = Launch();
    EXPECT_EQ(sync->GetLastOutcome(), Outcome::CLOUD_EMPTY_SENT);
    const nlohmann::json expected = {
        {"lvl", 11}, {"hint", 5}, {"shuffle", 5}, {"backgrounds", 0}, {"lastUpdatedtime", T0}};
    EXPECT_EQ(CloudRecord(), expected);
    EXPECT_TRUE(dm.GetPendingCloudChanges().empty());
    ExpectNoSecretInLogs();
}

// The stamps decide, not the progress: the copy stamped T0 - 10 holds level index 40 and still
// loses to this device's level 3. With equal stamps neither side is changed, even though the
// values differ.
TEST_F(CloudSaveSyncTest, TheNewerSideWinsAsAWhole) {
    struct Case {
        const char* name;
        nlohmann::json cloud;
        Outcome outcome;
        int levelNum, hints, shuffles, backgrounds;  // the record after the merge
        bool isCloudRewritten;                       // everything was sent
    };
    const nlohmann::json older = {
        {"lvl", 40}, {"hint", 1}, {"shuffle", 2}, {"backgrounds", 9}, {"lastUpdatedtime", T0 - 10}};
    const nlohmann::json newer = {
        {"lvl", 40}, {"hint", 1}, {"shuffle", 2}, {"backgrounds", 9}, {"lastUpdatedtime", T0 + 10}};
    const nlohmann::json equal = {
        {"lvl", 40}, {"hint", 1}, {"shuffle", 2}, {"backgrounds", 9}, {"lastUpdatedtime", T0}};
    const nlohmann::json unstamped = {{"lvl", 40}, {"hint", 1}, {"shuffle", 2}, {"backgrounds", 9}};
    const Case cases[] = {
        {"another device saved later", newer, Outcome::CLOUD_NEWER_ADOPTED, 41, 1, 2, 9, false},
        {"this device saved later", older, Outcome::LOCAL_NEWER_SENT, 3, 5, 5, 0, true},
        {"equal stamps", equal, Outcome::EQUAL_STAMPS, 3, 5, 5, 0, false},
        // Our saves always carry the stamp: values without one cannot be told newer.
        {"values without a stamp", unstamped, Outcome::CLOUD_COPY_REFUSED, 3, 5, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With both folders gone each case begins with a new player and an empty account. The
        // clock must be back at T0 before the first save, since the cloud stamps are chosen ten
        // seconds to either side of it.
        std::filesystem::remove_all(dir / "device");
        std::filesystem::remove_all(dir / "server");
        now = T0;
        StartServer();
        Configure(settings);
        MakeSignedInPlayer(3);  // saved at T0
        SeedCloud(c.cloud);
        now = T0 + 100;
        DataManager& dm = Launch();
        EXPECT_EQ(sync->GetLastOutcome(), c.outcome);
        EXPECT_EQ(dm.GetLevelNum(), c.levelNum);
        EXPECT_EQ(dm.GetHintCount(), c.hints);
        EXPECT_EQ(dm.GetShuffleCount(), c.shuffles);
        EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), c.backgrounds);
        // Adopted values are in the file at once.
        EXPECT_EQ(StateFile().value("levelIndex", -1), c.levelNum - 1);
        const bool isAdopted = c.outcome == Outcome::CLOUD_NEWER_ADOPTED;
        // Adopting writes a new local save stamped T0 + 100, the time of the merge, and not the
        // cloud's T0 + 10. In the other cases nothing is saved and the first stamp stays.
        EXPECT_EQ(dm.GetLocalData().localDataLastSaveTime, isAdopted ? now : T0);
        // Only the fetch, unless everything had to be sent.
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_GET_DATA), 1);
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), c.isCloudRewritten ? 1 : 0);
        if (c.isCloudRewritten) {
            EXPECT_EQ(CloudRecord().value("lvl", -1), 2);
        }
        server.Stop();
    }
}

TEST_F(CloudSaveSyncTest, AWallpaperProgressAboveTheLastIsCappedHereAndInThePendingChanges) {
    StartServer();
    Configure(settings);
    MakeSignedInPlayer(3);
    // 80 is a valid count but lies past the last basic wallpaper. Capping it only on the device
    // would leave 80 in the account, so the capped 65 is also made pending and goes up with the
    // next save.
    SeedCloud({{"backgrounds", 80}, {"lastUpdatedtime", T0 + 10}});
    now = T0 + 100;
    DataManager& dm = Launch();
    EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), Utils::Constants::WALLPAPER_BASIC_MAX_INDEX);
    EXPECT_EQ(dm.GetPendingCloudChanges(), (nlohmann::json{{"backgrounds", 65}}));
}

// A cloud copy with a value out of its range is never adopted, whatever its
// stamp says, and a stamp that is no time the game saved at is never compared
// or remembered: the local progress stands and later local stamps are not
// dragged after it.
TEST_F(CloudSaveSyncTest, AHostileCloudCopyIsNotAdoptedAndTheLocalProgressStands) {
    constexpr std::int64_t YEAR_5138 = 99'999'999'999;
    const nlohmann::json good = {{"lvl", 40}, {"hint", 1}, {"shuffle", 2}, {"backgrounds", 9}};
    // Starts from a copy that would be adopted and changes one value, so a refusal can only come
    // from that value. The stamp is set before the changes are applied, which lets a case replace
    // it.
    auto with = [&](const nlohmann::json& changes) {
        nlohmann::json copy = good;
        copy["lastUpdatedtime"] = T0 + 10;  // newer than the local save
        for (const auto& [key, value] : changes.items()) copy[key] = value;
        return copy;
    };
    nlohmann::json unstamped = good;
    // 4294967336 is 2^32 + 40: cut down to 32 bits it would look like the ordinary level index 40,
    // so the range has to be checked on the full 64-bit number.
    const struct Case {
        const char* name;
        nlohmann::json cloud;
    } cases[] = {
        {"a negative level", with({{"lvl", -50}})},
        {"negative hints", with({{"hint", -5}})},
        {"shuffles at the 32-bit end", with({{"shuffle", 2147483647}})},
        {"a level past the last", with({{"lvl", 10'000'000}})},
        {"a level past 32 bits", with({{"lvl", 4294967336LL}})},
        {"negative wallpaper progress", with({{"backgrounds", -3}})},
        {"a stamp in the year 5138", with({{"lastUpdatedtime", YEAR_5138}})},
        {"a stamp at the 64-bit end", with({{"lastUpdatedtime", std::numeric_limits<std::int64_t>::max()}})},
        {"a stamp of 0", with({{"lastUpdatedtime", 0}})},
        {"a negative stamp", with({{"lastUpdatedtime", -1}})},
        {"a stamp at the 64-bit start", with({{"lastUpdatedtime", std::numeric_limits<std::int64_t>::min()}})},
        {"values without a stamp", unstamped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "device");
        std::filesystem::remove_all(dir / "server");
        now = T0;
        StartServer({"--store-any-number"});  // the copies are out of range
        Configure(settings);
        MakeSignedInPlayer(3);  // saved at T0
        SeedCloud(c.cloud);
        now = T0 + 100;
        DataManager& dm = Launch();
        // A refused copy is not treated like an empty account. Sending the local progress here
        // would overwrite whatever the account holds.
        EXPECT_EQ(sync->GetLastOutcome(), Outcome::CLOUD_COPY_REFUSED);
        EXPECT_EQ(dm.GetLevelNum(), 3);
        EXPECT_EQ(dm.GetHintCount(), 5);
        EXPECT_EQ(dm.GetShuffleCount(), 5);
        EXPECT_EQ(dm.GetBasicWallpaperUnlockedIndex(), 0);
        EXPECT_EQ(StateFile().value("levelIndex", -1), 2);
        EXPECT_EQ(dm.GetLocalData().localDataLastSaveTime, T0) << "nothing was saved";
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 0) << "the cloud copy is left alone";
        // The next local save is stamped now, not after the refused stamp.
        ASSERT_TRUE(dm.SaveLocalData());
        EXPECT_EQ(dm.GetLocalData().localDataLastSaveTime, now);
        server.Stop();
    }
}

// A failed fetch must not pass for an empty account. If it did, this device would send its level 3
// over the newer level index 40.
TEST_F(CloudSaveSyncTest, NoUsableAnswerKeepsTheLocalRecordAndSendsNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        bool isOnline = true;
    };
    const Case cases[] = {
        {"no network", {}, false},
        {"status 500", {"--fail-status", "500"}, true},
        {"not JSON", {"--reply-not-json"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "device");
        std::filesystem::remove_all(dir / "server");
        now = T0;
        // The first server runs without faults, because the newer copy must be stored before the
        // case's fault is switched on by the restart below.
        StartServer();
        Configure(settings);
        MakeSignedInPlayer(3);
        SeedCloud({{"lvl", 40}, {"lastUpdatedtime", T0 + 10}});  // newer, but it will not be read
        server.Stop();
        StartServer(c.serverArgs);
        Configure(settings);
        // Set only now, so that the player's first launch still ran with a network. It is put back
        // at the end of the loop for the next case.
        isOnline = c.isOnline;
        now = T0 + 100;
        DataManager& dm = Launch();
        EXPECT_EQ(sync->GetLastOutcome(), Outcome::NO_CLOUD_COPY);
        EXPECT_EQ(dm.GetLevelNum(), 3);
        EXPECT_EQ(dm.GetLocalData().localDataLastSaveTime, T0);
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 0);
        isOnline = true;
        server.Stop();
    }
}

// The delay keeps the save under way long enough for a change to be made before its answer is
// handled.
TEST_F(CloudSaveSyncTest, ChangesMadeWhileASaveIsOnItsWaySurviveItsSuccess) {
    StartServer({"--delay-seconds", "0.5"});
    Configure(settings);
    MakeSignedInPlayer(5);
    DataManager& dm = Launch();  // the cloud was empty: everything went up
    ASSERT_TRUE(dm.GetPendingCloudChanges().empty());

    dm.IncrementLevelNum();
    dm.AddToHintCount(1);
    dm.SaveLocalData();
    std::optional<bool> saved;
    // Sends level index 5 and hint count 6. The hint added below makes the count 7, which this
    // request does not carry.
    dm.SaveCloudDataAsync([&](bool ok) { saved = ok; });
    EXPECT_EQ(dm.GetCloudSavesInFlight(), 1);
    dm.AddToHintCount(1);  // while the save is on its way
    ASSERT_TRUE(Pump(*web, [&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    // Success clears a pending entry only if its value is still the one sent. The level was 5 both
    // times and goes; the hint was sent as 6 but is now 7, so it stays for the next save.
    EXPECT_EQ(dm.GetPendingCloudChanges(), (nlohmann::json{{"hint", 7}}));
    EXPECT_EQ(CloudRecord().value("lvl", -1), 5);
    EXPECT_EQ(CloudRecord().value("hint", -1), 6);
}

TEST_F(CloudSaveSyncTest, AFailedSaveKeepsEveryPendingChangeForTheNext) {
    StartServer();
    Configure(settings);
    MakeSignedInPlayer(5);
    DataManager& dm = Launch();
    server.Stop();  // the service goes away
    dm.IncrementLevelNum();
    dm.AddToShuffleCount(-1);
    dm.SaveLocalData();
    std::optional<bool> saved;
    dm.SaveCloudDataAsync([&](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump(*web, [&] { return saved.has_value(); }));
    EXPECT_FALSE(*saved);
    // Pending entries hold resulting values, not differences: level 6 is index 5, and five
    // shuffles less one are 4. Sending them again later therefore cannot count a change twice.
    EXPECT_EQ(dm.GetPendingCloudChanges(), (nlohmann::json{{"lvl", 5}, {"shuffle", 4}}));

    // Signed out: no request at all.
    dm.ClearAuthProps();
    saved.reset();
    dm.SaveCloudDataAsync([&](bool ok) { saved = ok; });
    // There is no Pump before this check, so the callback must already have run inside the call.
    // An optional that was never set would not equal false.
    EXPECT_EQ(saved, false);
    EXPECT_EQ(web->GetRequestsInFlight(), 0);
}

TEST_F(CloudSaveSyncTest, ALevelWonOfflineReachesTheCloudAtTheNextStart) {
    StartServer();
    Configure(settings);
    MakeSignedInPlayer(5);
    Launch();  // everything up: the cloud holds level index 4, stamp T0
    ASSERT_EQ(CloudRecord().value("lastUpdatedtime", 0), T0);

    // Offline, level 5 is won: saved locally, the cloud save fails.
    isOnline = false;
    now = T0 + 500;
    data->IncrementLevelNum();
    data->SaveLocalData();
    // Fails because the device is offline; the account is then read through the second client,
    // which isOnline does not stop.
    data->SaveCloudDataAsync();
    ASSERT_EQ(CloudRecord().value("lvl", -1), 4);

    // The next start, online again: the local save is newer, so everything goes up.
    isOnline = true;
    now = T0 + 900;
    Launch();
    EXPECT_EQ(sync->GetLastOutcome(), Outcome::LOCAL_NEWER_SENT);
    const nlohmann::json record = CloudRecord();
    EXPECT_EQ(record.value("lvl", -1), 5);
    // The stamp is that of the offline save, T0 + 500, not of this start at T0 + 900. value()
    // returns the type of its default, here int, which these stamps still fit.
    EXPECT_EQ(record.value("lastUpdatedtime", 0), T0 + 500);
}

TEST_F(CloudSaveSyncTest, ASaveInTheSameSecondAsTheLastCloudSaveStillReachesTheCloud) {
    StartServer();
    Configure(settings);
    MakeSignedInPlayer(5);
    Launch();  // everything up with the stamp T0
    // In the same second, offline: a level is won and saved locally only.
    isOnline = false;
    data->IncrementLevelNum();
    data->SaveLocalData();
    // The clock still reads T0, so the stamp has to be pushed past the one the account holds. With
    // T0 again, the next launch would see equal stamps and the won level would stay on this
    // device.
    EXPECT_GT(data->GetLocalData().localDataLastSaveTime, T0);
    data->SaveCloudDataAsync();
    isOnline = true;
    Launch();
    EXPECT_EQ(sync->GetLastOutcome(), Outcome::LOCAL_NEWER_SENT);
    EXPECT_EQ(CloudRecord().value("lvl", -1), 5);
}

TEST_F(CloudSaveSyncTest, SavesStartedTogetherGoOneAfterAnotherSoTheLastValuesWin) {
    StartServer({"--delay-seconds", "0.3"});
    Configure(settings);
    MakeSignedInPlayer(1);
    DataManager& dm = Launch();
    // The launch has already sent one save to the empty account, so only the difference counts
    // below.
    const int savesBefore = web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA);
    std::vector<bool> results;
    for (int i = 0; i < 4; ++i) {
        dm.IncrementLevelNum();
        dm.SaveLocalData();
        dm.SaveCloudDataAsync([&](bool ok) { results.push_back(ok); });
        // However many saves are asked for, only one request is on its way. Two at once could
        // arrive in the wrong order and leave the older values in the account.
        EXPECT_EQ(web->GetRequestsInFlight(), 1);
    }
    ASSERT_TRUE(Pump(*web, [&] { return results.size() == 4; }));
    EXPECT_EQ(results, std::vector<bool>(4, true));
    // The first went at once; the three asked for meanwhile went together after it.
    EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA) - savesBefore, 2);
    // Level 1 plus four wins is level 5, index 4. Each of the four callbacks gets its answer,
    // although three of them shared one request.
    EXPECT_EQ(CloudRecord().value("lvl", -1), 4);
    EXPECT_TRUE(dm.GetPendingCloudChanges().empty());
    EXPECT_FALSE(dm.IsCloudSaveWaiting());
}

}  // namespace
