// The social SDK stand-in: its start, its app events and the Facebook login
// with the graph request, in every outcome the desktop's login can give.
#include "services/social_sdk_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "content/event_log.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/local_sign_in_provider.h"
#include "events_file.h"
#include "harness/temp_dir.h"
#include "services/event_log_social_events.h"

namespace Vandelorp::SocialSdk {
namespace {

namespace fs = std::filesystem;
using Ads::Testing::ReadEvents;

// Runs the social manager against a real event log in a fresh folder and a local login provider,
// so that a test picks a login's outcome by writing the signIn.facebook setting. SetUp hands the
// events and the provider to the manager, StartSdk brings the SDK up over one frame, and Login
// starts a login and steps the provider until a callback answers. Results are read from the
// returned Outcome, the event file, the provider's counters and the captured log lines.
class SocialSdkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Vandelorp::Testing::FreshTempDir("vandelorp_social_");
        eventLog.Open((dir / "events.jsonl").string());
        Utils::Log::SetQuiet(true);
        // The sink keeps a pointer to this fixture, so TearDown has to remove it before logs is
        // destroyed.
        Utils::Log::SetSink([this](Utils::Log::Level, std::string_view m) { logs.emplace_back(m); });
        SocialSdkManager::Dependencies deps;
        deps.events = &events;
        deps.loginProvider = &login;
        manager.Init(deps);
    }
    void TearDown() override {
        Utils::Log::SetSink(nullptr);
        Utils::Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    // Both fields stay empty when no callback came within the frames that Login waits.
    struct Outcome {
        std::optional<std::pair<std::string, std::string>> success;
        std::optional<std::string> failure;
    };
    Outcome Login() {
        Outcome outcome;
        manager.StartLogin(
            [&](const std::string& id, const std::string& email) {
                outcome.success = {id, email};
            },
            [&](const std::string& message) { outcome.failure = message; });
        // At most 600 steps of 1/60 s: ten seconds of provider time with no real waiting. If a
        // callback already ran inside StartLogin, no step is made.
        for (int frame = 0; frame < 600 && !outcome.success && !outcome.failure; ++frame) login.Update(1.0 / 60);
        return outcome;
    }
    void StartSdk() {
        manager.InitSocialSdk();
        manager.Update();
    }

    // The order of the members matters. events is built on eventLog and login on settings, and as
    // destruction runs backwards, the manager goes before the objects whose addresses it was
    // given.
    fs::path dir;
    Utils::Settings settings;
    Content::EventLog eventLog;
    EventLogSocialEvents events{eventLog};
    Data::LocalSignInProvider login{settings, "signIn.facebook"};
    SocialSdkManager manager;
    std::vector<std::string> logs;
};

TEST_F(SocialSdkManagerTest, StartsAtTheNextFrameAndRecordsTheActivation) {
    manager.InitSocialSdk();
    EXPECT_FALSE(manager.GetIsSocialSdkInitialized());
    manager.Update();
    EXPECT_TRUE(manager.GetIsSocialSdkInitialized());
    EXPECT_EQ(ReadEvents(dir / "events.jsonl", "social", "activate_app").size(), 1u);
    manager.LogEvent("Puzzle Completed");
    manager.LogEvent("Sign In", {{"Platform", "Facebook"}});
    const auto signIn = ReadEvents(dir / "events.jsonl", "social", "Sign In");
    ASSERT_EQ(signIn.size(), 1u);
    EXPECT_EQ(signIn[0]["params"]["Platform"], "Facebook");
}

TEST_F(SocialSdkManagerTest, LoginBeforeTheSdkIsUpFails) {
    // This setting would let the login succeed, so the failure can only come from the SDK not
    // being up. The count of 0 shows that the provider was not even asked.
    settings.Set("signIn.facebook", {{"outcome", "success"}, {"userId", "fb-1"}});
    const Outcome outcome = Login();
    EXPECT_EQ(outcome.failure, "Facebook sign-in unsuccessful. SDK not initialized.");
    EXPECT_EQ(login.GetSignInCount(), 0);
}

TEST_F(SocialSdkManagerTest, LoginOutcomes) {
    struct Case {
        const char* name;
        nlohmann::json setting;
        std::optional<std::pair<std::string, std::string>> success;
        bool isParseErrorLogged = false;
    };
    const Case cases[] = {
        {"with e-mail",
         {{"outcome", "success"}, {"userId", "fb-1"}, {"email", "ann@example.org"}},
         std::pair<std::string, std::string>{"fb-1", "ann@example.org"}},
        {"account without e-mail",
         {{"outcome", "success"}, {"userId", "fb-2"}},
         std::pair<std::string, std::string>{"fb-2", ""}},
        {"graph request fails",
         {{"outcome", "success"}, {"userId", "fb-3"}, {"email", "x@y.z"}, {"graph", "error"}},
         std::pair<std::string, std::string>{"fb-3", ""}},
        {"graph answer unreadable",
         {{"outcome", "success"}, {"userId", "fb-4"}, {"email", "x@y.z"}, {"graph", "unreadable"}},
         std::pair<std::string, std::string>{"fb-4", ""},
         true},
        {"cancelled", "cancel", std::nullopt},
        {"login error", {{"outcome", "error"}, {"status", "X"}}, std::nullopt},
    };
    StartSdk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        settings.Set("signIn.facebook", c.setting);
        const Outcome outcome = Login();
        EXPECT_EQ(outcome.success, c.success);
        if (!c.success) {
            // A login error and a cancelled login are told to the caller with the same message.
            EXPECT_EQ(outcome.failure, "Facebook sign-in unsuccessful. Login was cancelled.");
        }
        bool isLogged = false;
        // Searching backwards from position 0 can match at the start only, so this is a prefix
        // test; the text after the dash is left open.
        for (const auto& line : logs) isLogged |= line.rfind("fb login graph result parse error - ", 0) == 0;
        EXPECT_EQ(isLogged, c.isParseErrorLogged);
        EXPECT_EQ(login.GetConfiguration().readPermissions, (std::vector<std::string>{"public_profile", "email"}));
        // The cases share one manager and one provider, so each round ends signed out.
        manager.LogOut();
    }
}

TEST_F(SocialSdkManagerTest, LogOutOnlyWhenLoggedIn) {
    StartSdk();
    manager.LogOut();
    EXPECT_EQ(login.GetSignOutCount(), 0);
    settings.Set("signIn.facebook", {{"outcome", "success"}, {"userId", "fb-1"}});
    Login();
    manager.LogOut();
    EXPECT_EQ(login.GetSignOutCount(), 1);
    EXPECT_FALSE(login.IsSignedIn());
}

}  // namespace
}  // namespace Vandelorp::SocialSdk
