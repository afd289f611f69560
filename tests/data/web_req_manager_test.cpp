/*
 * Tests the client of the cloud service, first its text encoding and then its requests against a
 * server process started by the fixture. Requests answer through callbacks, so the helpers start
 * one and then pump the manager until the callback has filled an optional. An empty optional means
 * no answer yet; a failed request does answer, with an empty string for a fetch or registration
 * and false for a save. Requests that cannot go out are answered before the call returns, so those
 * tests do not pump.
 */
#include "data/web_req_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "cloud_fixture.h"
#include "core/helper.h"
#include "core/settings.h"

using namespace Vandelorp;
using Data::WebReqManager;
using Testing::CloudDevProcess;

namespace {

TEST(WebReqManagerTextTest, Base64AndTheBasicAuthorizationHeader) {
    // The lengths cover each remainder by three: one byte left over gives two equals signs, two
    // give one, none gives none. The last input needs its explicit length, as a plain C string
    // would end at the zero byte. Its bits FF 00 80 split into 63, 48, 2 and 0, which are "/",
    // "w", "C" and "A".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\x80", 3), "/wCA"}};
    for (const auto& [bytes, encoded] : cases) EXPECT_EQ(WebReqManager::Base64(bytes), encoded) << bytes;
    // The name and password are joined with a colon before encoding, so the encoded text is
    // "Aladdin:open sesame".
    EXPECT_EQ(WebReqManager::BasicAuthorization("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(WebReqManagerTextTest, EmailRegistrationBodyIsCompactWithItsKeysInOrder) {
    EXPECT_EQ(WebReqManager::EmailRegistrationBody("ann@example.org", "", "none"),
              R"({"email":"ann@example.org","appName":"vandelorp","os":"","deviceId":"none"})");
}

class WebReqManagerTest : public Testing::CloudFixture {
protected:
    // The settings are passed by address, so they have to live as long as the manager; the tests
    // declare them first for that reason. The advertising id is read through a callback, so a test
    // can change it after Init.
    void InitWeb(WebReqManager& web, const Utils::Settings& settings, std::function<bool()> isReachable = {}) {
        WebReqManager::Dependencies deps;
        deps.settings = &settings;
        deps.dataDir = dir.string();
        deps.isNetworkReachable = std::move(isReachable);
        deps.getAdvertisingID = [this] { return advertisingID; };
        web.Init(deps);
    }
    // One fetch to its end.
    std::optional<std::string> Fetch(WebReqManager& web, const std::string& userID, const std::string& authP = "g") {
        // The callback writes to this local by reference, so the method stays in Pump until the
        // answer is there.
        std::optional<std::string> result;
        web.GetCloudDataAsync(userID, authP, [&](const std::string& text) { result = text; });
        EXPECT_TRUE(Pump(web, [&] { return result.has_value(); })) << "the fetch never finished";
        return result;
    }
    std::optional<bool> Save(WebReqManager& web, const std::string& body) {
        std::optional<bool> result;
        web.SaveCloudDataAsync(body, [&](bool ok) { result = ok; });
        EXPECT_TRUE(Pump(web, [&] { return result.has_value(); })) << "the save never finished";
        return result;
    }

    std::string advertisingID;
};

TEST_F(WebReqManagerTest, WithoutSettingsEveryRequestFailsAtOnceAsNotConfigured) {
    Utils::Settings settings;
    WebReqManager web;
    InitWeb(web, settings);
    std::optional<std::string> fetched, registered;
    std::optional<bool> saved;
    web.GetCloudDataAsync("1", "g", [&](const std::string& t) { fetched = t; });
    web.SaveCloudDataAsync("{}", [&](bool ok) { saved = ok; });
    web.RegisterEmailIdentityLink("ann@example.org", [&](const std::string& t) { registered = t; });
    // Answered inside the calls, without a request or a frame.
    EXPECT_EQ(fetched, "");
    EXPECT_EQ(saved, false);
    EXPECT_EQ(registered, "");
    EXPECT_EQ(web.GetRequestsInFlight(), 0);
    EXPECT_TRUE(Logged("not configured"));
}

TEST_F(WebReqManagerTest, WithoutNetworkNothingGoesOut) {
    StartServer();
    Utils::Settings settings;
    Configure(settings);
    WebReqManager web;
    // The server is running and the settings are complete, so the reachability answer is the only
    // thing that can stop these requests. Both the client's counters and the server's own output
    // are checked.
    InitWeb(web, settings, [] { return false; });
    std::optional<std::string> fetched;
    std::optional<bool> saved;
    web.GetCloudDataAsync("1", "g", [&](const std::string& t) { fetched = t; });
    web.SaveCloudDataAsync(R"({"usrID":"1","authP":"g","appID":"vandelorp"})", [&](bool ok) { saved = ok; });
    EXPECT_EQ(fetched, "");
    EXPECT_EQ(saved, false);
    EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_GET_DATA), 0);
    EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 0);
    EXPECT_EQ(server.ReadOutput().find("POST"), std::string::npos);
}

TEST_F(WebReqManagerTest, SavesFetchesAndRegistersWithTheService) {
    StartServer();
    Utils::Settings settings;
    Configure(settings);
    WebReqManager web;
    InitWeb(web, settings);

    // An unknown account is a successful answer with an empty object, which callers can tell from
    // the empty string of a failed fetch.
    EXPECT_EQ(Fetch(web, "123"), "{}");  // an account the service does not know
    EXPECT_EQ(
        Save(web, R"({"lvl":11,"hint":4,"lastUpdatedtime":1700000000,"usrID":"123","authP":"g","appID":"vandelorp"})"),
        true);
    // A later save of one value leaves the others as they were.
    EXPECT_EQ(Save(web, R"({"shuffle":9,"lastUpdatedtime":1700000100,"usrID":"123","authP":"g","appID":"vandelorp"})"),
              true);
    const auto copy = nlohmann::json::parse(Fetch(web, "123").value_or("null"));
    // The account keys usrID, authP and appID are not part of the returned copy, and the time is
    // that of the later save. The comparison is between parsed values, so the order of the keys
    // does not matter.
    EXPECT_EQ(copy, nlohmann::json::parse(R"({"lvl":11,"hint":4,"shuffle":9,"lastUpdatedtime":1700000100})"));
    // The provider code is part of the account.
    EXPECT_EQ(Fetch(web, "123", "fb"), "{}");

    advertisingID = "";
    std::optional<std::string> registered;
    web.RegisterEmailIdentityLink("Ann@Example.org", [&](const std::string& t) { registered = t; });
    ASSERT_TRUE(Pump(web, [&] { return registered.has_value(); }));
    const auto answer = nlohmann::json::parse(registered->empty() ? "null" : *registered);
    ASSERT_TRUE(answer.is_object()) << *registered;
    // The address was sent with capitals but the expected hash is of its lower-case form, so
    // spellings that differ only in case lead to the same identity.
    EXPECT_EQ(answer.value("hashedEmail", ""), Utils::Helper::SHA256Hash("ann@example.org"));
    EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_GET_DATA), 3);
    EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 2);
    EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_ADD_EMAIL), 1);
    ExpectNoSecretInLogs();
}

TEST_F(WebReqManagerTest, WrongCredentialsOrSaltGiveNoResult) {
    StartServer();
    Utils::Settings settings;
    Configure(settings);
    // Set after Configure, so that only the password and the salt are wrong and the requests still
    // reach the server.
    settings.Set("cloud.password", "not-the-password");
    settings.Set("cloud.registrationSalt", "not-the-salt-of-the-service!!");
    WebReqManager web;
    InitWeb(web, settings);
    EXPECT_EQ(Fetch(web, "123"), "");
    EXPECT_EQ(Save(web, R"({"lvl":1,"usrID":"123","authP":"g","appID":"vandelorp"})"), false);
    std::optional<std::string> registered;
    web.RegisterEmailIdentityLink("ann@example.org", [&](const std::string& t) { registered = t; });
    ASSERT_TRUE(Pump(web, [&] { return registered.has_value(); }));
    EXPECT_EQ(registered, "");
    EXPECT_TRUE(Logged("answered status 401"));
}

// Every way the service can fail: no result, no retry, no frame held up, no
// secret in the log.
TEST_F(WebReqManagerTest, FaultsGiveTheFailureResultWithoutHoldingUpFrames) {
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        bool isServerDown = false;
        bool isOtherCertificate = false;
        std::string expectedFetch;  // what the fetch gives (a 200 that is not JSON still comes back as text)
        bool expectedSave = false;  // a save answered 200 counts as saved, whatever the body
    };
    const Case cases[] = {
        {"server down", {}, true, false, ""},
        {"status 500", {"--fail-status", "500"}, false, false, ""},
        {"not JSON", {"--reply-not-json"}, false, false, "<html>not json</html>", true},
        {"slower than the time-out", {"--delay-seconds", "5"}, false, false, ""},
        {"certificate that does not verify", {}, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // The fixture's log and frame time cover the whole test, so they are reset here; otherwise
        // one slow case would fail those after it.
        longestFrameSeconds = 0;
        StartServer(c.serverArgs);
        Utils::Settings settings;
        Configure(settings);
        settings.Set("cloud.timeoutSeconds", 1);
        if (c.isOtherCertificate) {
            Testing::TestCertificate other;
            std::string error;
            ASSERT_TRUE(Testing::TestCertificate::Generate(dir, "other", other, error)) << error;
            // The client now trusts a certificate that has nothing to do with the running server,
            // so verification fails before any answer is accepted.
            settings.Set("cloud.caFile", other.certFile.string());
        }
        if (c.isServerDown) server.Stop();
        WebReqManager web;
        InitWeb(web, settings);
        EXPECT_EQ(web.GetTimeoutSeconds(), 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch(web, "123"), c.expectedFetch);
        EXPECT_EQ(Save(web, R"({"lvl":3,"usrID":"123","authP":"g","appID":"vandelorp"})"), c.expectedSave);
        // With a time-out of one second, the two requests take about two seconds at worst. Waiting
        // out the server's delay of five seconds twice would take ten and fail here.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 8.0);
        // One attempt each: nothing is retried.
        EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_GET_DATA), 1);
        EXPECT_EQ(web.GetSentRequestCount(WebReqManager::ENDPOINT_SAVE_DATA), 1);
        // The limit is well under the one-second time-out, so a frame that blocked until a slow
        // request gave up would be caught.
        EXPECT_LT(longestFrameSeconds, 0.25) << "a frame waited on the network";
        ExpectNoSecretInLogs();
        server.Stop();
    }
}

}  // namespace
