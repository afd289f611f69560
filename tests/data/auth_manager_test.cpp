/*
 * Drives AuthManager through whole sign-ins, with real data and web managers talking to a local
 * server, and checks what ends up on the device, in the cloud and in the dialog. A test starts the
 * server, points the settings at it, calls Start to build the managers, begins a login and runs
 * frames until it ends. The provider's answer leads to a cloud fetch, then a save, then the e-mail
 * registration. Failures before the account is stored must leave device and cloud as they were.
 * The callbacks given to AuthManager record into fixture members, which tests clear between
 * attempts.
 */
#include "data/auth_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "cloud_fixture.h"
#include "core/constants.h"
#include "core/helper.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "data/data_manager.h"
#include "data/local_sign_in_provider.h"
#include "data/web_req_manager.h"

using namespace Vandelorp;
using Data::AuthManager;
using Data::DataManager;
using Data::LocalSignInProvider;
using Data::WebReqManager;

namespace {

// The social SDK's login as AuthManager sees it, answered by the test.
class FakeSocialLogin : public Data::ISocialLogin {
public:
    void StartLogin(std::function<void(const std::string&, const std::string&)> onSuccess,
                    std::function<void(const std::string&)> onFail) override {
        ++loginCount;
        // The callbacks are kept, not called, so the login stays open until the test calls success
        // or fail itself. Another StartLogin replaces them.
        success = std::move(onSuccess);
        fail = std::move(onFail);
    }
    void LogOut() override { ++logOutCount; }
    std::function<void(const std::string&, const std::string&)> success;
    std::function<void(const std::string&)> fail;
    int loginCount = 0;
    int logOutCount = 0;
};

class AuthManagerTest : public Testing::CloudFixture {
protected:
    static constexpr std::int64_t T0 = 1700000000;

    void SetUp() override {
        CloudFixture::SetUp();
        // The clock reads the member now at every call, so a test moves time by assigning to it.
        // The base class's TearDown removes this lambda, which holds the fixture's address.
        Utils::Helper::SetUnixTimeSource([this] { return now; });
        // The fixed seed makes the drawn show levels the same in every run.
        rng.Seed(11);
    }

    // A signed-out player at level `levelNum` with the sign-in services wired.
    void Start(int levelNum = 5) {
        // Calling Start again in one test builds new managers, whose request counts begin at zero,
        // over the same device folder. The recorded hides, alerts and rebuilds are not reset here.
        web = std::make_unique<WebReqManager>();
        WebReqManager::Dependencies webDeps;
        webDeps.settings = &settings;
        webDeps.isNetworkReachable = [this] { return isOnline; };
        webDeps.getAdvertisingID = [] { return std::string("ad-id-1"); };
        web->Init(webDeps);
        data = std::make_unique<DataManager>();
        DataManager::Dependencies deps;
        deps.dataDir = (dir / "device").string();
        deps.settings = &settings;
        deps.randomSource = &rng;
        data->Init(deps);
        data->SetWebReqManager(web.get());
        data->InitLocalAndCloudDataAsync();
        data->SetLevelNum(levelNum);
        // Saving now puts state.json on disk before any sign-in, so tests can compare the file
        // before and after a failed attempt.
        data->SaveLocalData();
        google = std::make_unique<LocalSignInProvider>(settings, "signIn.google");
        AuthManager::Dependencies authDeps;
        authDeps.dataManager = data.get();
        authDeps.webReqManager = web.get();
        authDeps.googleProvider = google.get();
        authDeps.socialSdkManager = &social;
        authDeps.hideSignInDialog = [this](bool isSignedIn) { hides.push_back(isSignedIn); };
        authDeps.showAlert = [this](const std::string& message) { alerts.push_back(message); };
        authDeps.addSessionCallbackParameter = [this](const std::string& key, const std::string& value) {
            sessionParameters[key] = value;
        };
        authDeps.onAuthSuccess = [this] {
            ++rebuilds;
            // What the rebuild finds: the account stored and saved.
            isStoredAtRebuild =
                data->CheckIfAuthPropsSet() &&
                nlohmann::json::parse(ReadText(dir / "device" / "sdata" / "state.json")).value("userID", "") ==
                    data->GetUserID();
        };
        auth.Init(authDeps);
    }
    // Runs frames (provider delays and web requests) until the sign-in has ended.
    void RunSignIn() {
        // The condition does work as well: it moves the provider on by 16 ms before looking at the
        // state, and Pump then updates the web manager. A timeout fails the test but returns from
        // this helper only, so the caller's checks still run.
        ASSERT_TRUE(Pump(*web, [&] {
            google->Update(0.016);
            return !auth.IsSignInRunning();
        }));
    }
    void SeedCloud(const std::string& userID, const std::string& authP, const nlohmann::json& values) {
        // A manager of its own is used because tests seed the cloud before Start has created web,
        // and so that these requests do not count among the game's.
        WebReqManager other;
        WebReqManager::Dependencies deps;
        deps.settings = &settings;
        other.Init(deps);
        nlohmann::json body = values;
        body["usrID"] = userID;
        body["authP"] = authP;
        body["appID"] = "vandelorp";
        // The optional tells "no answer yet" from an answer of false, so the wait ends on a failed
        // save too.
        std::optional<bool> saved;
        other.SaveCloudDataAsync(body.dump(), [&](bool ok) { saved = ok; });
        ASSERT_TRUE(Pump(other, [&] { return saved.has_value(); }));
        ASSERT_TRUE(*saved);
    }
    nlohmann::json CloudRecord(const std::string& userID, const std::string& authP) {
        WebReqManager other;
        WebReqManager::Dependencies deps;
        deps.settings = &settings;
        other.Init(deps);
        std::optional<std::string> text;
        other.GetCloudDataAsync(userID, authP, [&](const std::string& t) { text = t; });
        EXPECT_TRUE(Pump(other, [&] { return text.has_value(); }));
        // Parsing runs with exceptions off: a missing or broken reply gives a discarded JSON value
        // here instead of a throw.
        return nlohmann::json::parse(text.value_or(""), nullptr, false);
    }
    // The requests the server answered, in order ("POST /getData -> 200" ...).
    std::vector<std::string> ServerRequests() const {
        std::vector<std::string> lines;
        std::istringstream in(server.ReadOutput());
        // Searching backwards from position 0 can match at the start alone, so this keeps lines
        // that begin with "POST " and drops the server's other output.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("POST ", 0) == 0) lines.push_back(line);
        return lines;
    }
    void ExpectStillSignedOut(int levelNum) {
        EXPECT_FALSE(data->CheckIfAuthPropsSet());
        EXPECT_EQ(data->GetLevelNum(), levelNum);
        // The dialog must have been closed exactly once, with false. A test with several attempts
        // therefore clears hides before the next one.
        EXPECT_EQ(hides, std::vector<bool>{false});
        EXPECT_EQ(rebuilds, 0);
    }

    // The order of these members matters: they are destroyed from last to first, so auth goes
    // before the managers it points to, and those before settings and rng.
    std::int64_t now = T0;
    bool isOnline = true;
    Utils::Settings settings;
    Utils::RandomSource rng;
    std::unique_ptr<WebReqManager> web;
    std::unique_ptr<DataManager> data;
    std::unique_ptr<LocalSignInProvider> google;
    FakeSocialLogin social;
    AuthManager auth;
    std::vector<bool> hides;
    std::vector<std::string> alerts;
    std::map<std::string, std::string> sessionParameters;
    int rebuilds = 0;
    bool isStoredAtRebuild = false;
};

TEST_F(AuthManagerTest, AGoogleAccountWithCloudProgressReplacesTheDevicesInItsOrder) {
    StartServer();
    Configure(settings);
    settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "123"}, {"email", "Ann@Example.org"}});
    // This copy is stamped 99 seconds before the clock at which the device saves, and it must
    // still replace the device's progress. The cloud holds the level number less one, so 199
    // becomes level 200 below.
    SeedCloud("123", "g",
              {{"lvl", 199}, {"hint", 2}, {"shuffle", 8}, {"backgrounds", 30}, {"lastUpdatedtime", T0 - 99}});
    Start(5);
    // Seeding already left a save request in the server's output; its length is noted so that the
    // comparison below starts after it.
    const std::size_t seedRequests = ServerRequests().size();
    // Moving the clock on by 10 seconds makes the save of the sign-in recognisable: the record's
    // time must change from T0 - 99 to T0 + 10.
    now = T0 + 10;
    auth.GoogleStartLogin();
    // The provider answers during its Update, not inside the start call, so the sign-in is still
    // waiting for it here.
    EXPECT_EQ(auth.GetPhase(), AuthManager::Phase::PROVIDER);
    RunSignIn();

    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(isStoredAtRebuild);
    EXPECT_TRUE(hides.empty()) << "the rebuild closes the dialog, not the sign-in";
    EXPECT_EQ(data->GetUserID(), "123");
    EXPECT_EQ(data->GetAuthP(), "g");
    EXPECT_EQ(data->GetEmail(), "Ann@Example.org");
    EXPECT_EQ(data->GetLevelNum(), 200);
    EXPECT_EQ(data->GetHintCount(), 2);
    EXPECT_EQ(data->GetShuffleCount(), 8);
    EXPECT_EQ(data->GetBasicWallpaperUnlockedIndex(), 30);
    // Show levels drawn for level 200 (fire and ice in [200, 210)).
    EXPECT_GE(data->GetSpecialTileShowLevel(Utils::Constants::TILE_TYPE_FIRE), 200);
    EXPECT_LT(data->GetSpecialTileShowLevel(Utils::Constants::TILE_TYPE_FIRE), 210);
    EXPECT_GE(data->GetProgRewardShowLevel(Utils::Constants::PROG_REWARD_TYPE_HINT), 200);
    // Fetch, complete save, e-mail registration, in that order.
    const std::vector<std::string> requests = ServerRequests();
    EXPECT_EQ(
        std::vector<std::string>(requests.begin() + static_cast<long>(seedRequests), requests.end()),
        (std::vector<std::string>{"POST /getData -> 200", "POST /saveData -> 200", "POST /emailAPI/addEmail -> 200"}));
    EXPECT_EQ(
        CloudRecord("123", "g"),
        (nlohmann::json{{"lvl", 199}, {"hint", 2}, {"shuffle", 8}, {"backgrounds", 30}, {"lastUpdatedtime", T0 + 10}}));
    EXPECT_EQ(sessionParameters["hashed_email"], Utils::Helper::SHA256Hash("ann@example.org"));
    // The facility was set up once, as the game asks for it.
    EXPECT_EQ(google->GetConfigureCount(), 1);
    EXPECT_FALSE(google->GetConfiguration().isGamesSignIn);
    EXPECT_TRUE(google->GetConfiguration().isEmailRequested);
    EXPECT_FALSE(google->GetConfiguration().isIdTokenRequested);
    // The log lines collected since SetUp are searched for the password, salt, user, server
    // address and the encoded credentials.
    ExpectNoSecretInLogs();
}

TEST_F(AuthManagerTest, ANewAccountKeepsAndPushesTheLocalProgress) {
    StartServer();
    Configure(settings);
    settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "new-1"}, {"email", "bo@example.org"}});
    // Nothing was seeded for this account, so there is no cloud progress to take over. Level 7
    // stays on the device and is pushed as 7 - 1 = 6.
    Start(7);
    auth.GoogleStartLogin();
    RunSignIn();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(data->GetLevelNum(), 7);
    EXPECT_EQ(CloudRecord("new-1", "g").value("lvl", -1), 6);
}

TEST_F(AuthManagerTest, AnAccountWithoutAnEmailStoresAndRegistersNone) {
    StartServer();
    Configure(settings);
    // An address made of spaces counts as none: the old one must be cleared, and neither a
    // registration nor a hashed address may follow.
    settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "123"}, {"email", "  "}});
    Start();
    data->SetEmail("earlier@example.org");  // left by an account signed out before
    auth.GoogleStartLogin();
    RunSignIn();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(data->GetEmail(), "");
    EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_ADD_EMAIL), 0);
    EXPECT_TRUE(sessionParameters.empty());
}

TEST_F(AuthManagerTest, GoogleFailuresCloseTheDialogWithTheirAlert) {
    struct Case {
        nlohmann::json setting;
        std::string alert;
    };
    // The alert depends on how much the provider tells: a status and message are quoted, an error
    // without them gets the general text, and a cancel has its own. A null setting means that no
    // account is set up, which is reported as DEVELOPER_ERROR.
    const Case cases[] = {
        {{{"outcome", "error"}, {"status", "NETWORK_ERROR"}, {"message", "A network error occurred."}},
         "Google sign-in unsuccessful. Details: NETWORK_ERROR - A network error occurred."},
        {{{"outcome", "error"}}, "Google sign-in unsuccessful. Unexpected Exception."},
        {"cancel", "Google sign-in was cancelled"},
        {nullptr,
         "Google sign-in unsuccessful. Details: DEVELOPER_ERROR - no desktop account is set up (setting "
         "signIn.google)"},
    };
    StartServer();
    Configure(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        hides.clear();
        alerts.clear();
        settings.Set("signIn.google", c.setting);
        Start(5);
        auth.GoogleStartLogin();
        RunSignIn();
        ExpectStillSignedOut(5);
        EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
        // A provider failure ends the sign-in before the cloud is asked for anything.
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_GET_DATA), 0);
    }
}

TEST_F(AuthManagerTest, NoCloudCopyMeansNoSignIn) {
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        bool isOnline = true;
    };
    // The three cases fail at different points: the request is not possible, the server answers
    // with status 500, or the answer arrives but cannot be parsed. The outcome for the player must
    // be the same.
    const Case cases[] = {
        {"no network", {}, false},
        {"server error", {"--fail-status", "500"}},
        {"not JSON", {"--reply-not-json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hides.clear();
        alerts.clear();
        StartServer(c.serverArgs);
        Configure(settings);
        settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "123"}, {"email", "ann@example.org"}});
        isOnline = c.isOnline;
        Start(5);
        const std::string before = ReadText(dir / "device" / "sdata" / "state.json");
        auth.GoogleStartLogin();
        RunSignIn();
        ExpectStillSignedOut(5);
        EXPECT_EQ(alerts, std::vector<std::string>{AuthManager::ALERT_CLOUD_FETCH_FAILED});
        EXPECT_EQ(ReadText(dir / "device" / "sdata" / "state.json"), before);
        // Saving after a failed fetch could overwrite progress that the device has not seen, so no
        // save may be sent.
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 0);
        // The server is stopped so that the next round can start it with other fault options.
        server.Stop();
    }
}

// A cloud copy with a value out of its range is not taken, and the player is
// not signed in: the sign-in would push this device's progress over the
// account's, and neither side's progress may be lost.
TEST_F(AuthManagerTest, AHostileCloudCopyMeansNoSignInAndChangesNothing) {
    const nlohmann::json cases[] = {
        {{"lvl", -50}, {"hint", 2}, {"lastUpdatedtime", T0 - 99}},
        {{"lvl", 199}, {"hint", -5}, {"lastUpdatedtime", T0 - 99}},
        {{"lvl", 199}, {"shuffle", 2147483647}},
        {{"lvl", 199}, {"lastUpdatedtime", 99'999'999'999}},  // the year 5138
    };
    for (const nlohmann::json& cloud : cases) {
        SCOPED_TRACE(cloud.dump());
        // Both folders are emptied for each case. Otherwise the device's earlier state or the
        // record seeded by the previous case could decide the result.
        std::filesystem::remove_all(dir / "device");
        std::filesystem::remove_all(dir / "server");
        hides.clear();
        alerts.clear();
        StartServer({"--store-any-number"});  // the account's copy is out of range
        Configure(settings);
        settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "123"}, {"email", "ann@example.org"}});
        SeedCloud("123", "g", cloud);
        Start(5);
        const std::string before = ReadText(dir / "device" / "sdata" / "state.json");
        auth.GoogleStartLogin();
        RunSignIn();
        ExpectStillSignedOut(5);
        // One bad field refuses the whole copy: in the first case the cloud's hint value 2 is in
        // range, yet the device keeps its own 5 because lvl is -50.
        EXPECT_EQ(data->GetHintCount(), 5);
        EXPECT_EQ(alerts, std::vector<std::string>{AuthManager::ALERT_CLOUD_FETCH_FAILED});
        EXPECT_EQ(ReadText(dir / "device" / "sdata" / "state.json"), before);
        EXPECT_EQ(web->GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 0) << "the account's copy stays";
        server.Stop();
    }
}

TEST_F(AuthManagerTest, AFailedRegistrationAfterTheAccountIsStoredIsSilent) {
    StartServer();
    Configure(settings);
    // This must come after Configure, which sets both hosts. The save host stays reachable, so
    // fetch and save succeed and the registration alone fails.
    settings.Set("cloud.emailHost", "https://127.0.0.1:1");  // nothing listens there
    settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "123"}, {"email", "ann@example.org"}});
    Start();
    auth.GoogleStartLogin();
    RunSignIn();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(data->CheckIfAuthPropsSet());
    // The hashed address is not handed to the session when its registration fails, although the
    // sign-in itself stands.
    EXPECT_TRUE(sessionParameters.empty());
}

TEST_F(AuthManagerTest, FacebookSucceedsOrShowsTheSocialSdksText) {
    StartServer();
    Configure(settings);
    Start();
    auth.FacebookStartLogin();
    ASSERT_EQ(social.loginCount, 1);
    social.fail("Facebook sign-in unsuccessful. Login was cancelled.");
    // No frames are needed here: the failure callback ends the sign-in at once, which also lets
    // the second login below start.
    ExpectStillSignedOut(5);
    EXPECT_EQ(alerts, std::vector<std::string>{"Facebook sign-in unsuccessful. Login was cancelled."});

    hides.clear();
    auth.FacebookStartLogin();
    // The empty second argument stands for an account without an e-mail address, which must not
    // stop the sign-in.
    social.success("fb-77", "");
    RunSignIn();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(data->GetAuthP(), "fb");
    EXPECT_EQ(data->GetUserID(), "fb-77");
    // The account had no cloud record, so the device's level 5 was pushed, stored as 4.
    EXPECT_EQ(CloudRecord("fb-77", "fb").value("lvl", -1), 4);
}

TEST_F(AuthManagerTest, ASecondStartWhileOneRunsIsIgnored) {
    // No server is started, because a cancelled login ends before the web is used.
    settings.Set("signIn.google", {{"outcome", "cancel"}});
    Start();
    auth.GoogleStartLogin();
    auth.GoogleStartLogin();
    auth.FacebookStartLogin();
    EXPECT_EQ(google->GetSignInCount(), 1);
    EXPECT_EQ(social.loginCount, 0);
    RunSignIn();
    // Three starts give a single alert, so the two ignored ones stay silent instead of reporting
    // an error.
    EXPECT_EQ(alerts.size(), 1u);
    // Once it has ended, a new one may start; the facility is not set up again.
    auth.GoogleStartLogin();
    RunSignIn();
    EXPECT_EQ(google->GetSignInCount(), 2);
    EXPECT_EQ(google->GetConfigureCount(), 1);
}

TEST_F(AuthManagerTest, SignOutEndsTheProvidersSession) {
    // Nobody signs in here: LogOut picks the provider by the code it is given, not by the stored
    // account. The codes "a" and "" reach neither provider, which keeps both counts at 1.
    Start();
    auth.LogOut("g");
    auth.LogOut("fb");
    auth.LogOut("a");
    auth.LogOut("");
    EXPECT_EQ(google->GetSignOutCount(), 1);
    EXPECT_EQ(social.logOutCount, 1);
    for (const char* line : {"logout - authP: g", "logout google!", "logout fb!", "logout apple!"})
        EXPECT_TRUE(Logged(line)) << line;
}

}  // namespace
