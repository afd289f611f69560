// The autoplay bot's sign-in: its options, and the program run with
// --autoplay 0 --autoplay-sign-in against the loopback cloud-save server (it
// signs in through the side menu and the sign-in dialog, exits once the
// screens are rebuilt, and a failed sign-in ends it with status 1).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "data/local_data.h"
#include "harness/cloud_dev_process.h"

namespace Vandelorp::Testing {
namespace {

namespace fs = std::filesystem;
using App::CommandLine;

TEST(SignInBotTest, Options) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--autoplay", "0", "--autoplay-sign-in", "fb"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->autoplayAttempts, 0);
    EXPECT_EQ(cl->autoplaySignIn, "fb");
    cl = CommandLine::Parse({"--autoplay-sign-in", "g", "--autoplay", "3"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->autoplayAttempts, 3);

    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--autoplay", "0"}, "0 only with --autoplay-sign-in"},
        {{"--autoplay-sign-in", "g"}, "--autoplay-sign-in is only meaningful with --autoplay"},
        {{"--autoplay", "1", "--autoplay-sign-in", "apple"}, "--autoplay-sign-in needs a provider, g (Google) or fb"},
        {{"--autoplay", "1", "--autoplay-sign-in"}, "--autoplay-sign-in needs a value"},
        {{"--autoplay", "0", "--autoplay-sign-in", "g", "--show", "pause"}, "cannot be combined"},
    };
    for (const auto& [args, message] : bad) {
        error.clear();
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

class SignInBotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vandelorp_signin_bot_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "sdata");
        // A player past the tutorial: the side menu is on the game screen.
        Data::LocalData player;
        player.isTutorialDone = true;
        std::ofstream(dir / "data" / "sdata" / "state.json") << player.ToJsonText();
        CloudDevProcess::Options options;
        options.dir = dir / "server";
        options.extraArgs = ServerArgs();
        std::string error;
        ASSERT_TRUE(server.Start(options, error)) << error;
    }
    void TearDown() override {
        server.Stop();
        fs::remove_all(dir);
    }
    virtual std::vector<std::string> ServerArgs() const { return {}; }
    void WriteSettings(const nlohmann::json& signIn) {
        const nlohmann::json settings = {{"cloud",
                                          {{"saveHost", server.GetBaseUrl()},
                                           {"emailHost", server.GetBaseUrl()},
                                           {"user", CloudDevProcess::USER},
                                           {"password", CloudDevProcess::PASSWORD},
                                           {"registrationSalt", CloudDevProcess::SALT},
                                           {"caFile", server.GetCertificate().certFile.string()}}},
                                         {"signIn", signIn}};
        std::ofstream(dir / "data" / "settings.json") << settings.dump(2);
    }
    // Runs the program (bounded by `timeout`); its exit status and what it printed.
    int Run(const std::string& args, std::string& output) {
        const fs::path out = dir / "out.txt";
        const std::string command = "timeout 120 " + std::string(VANDELORP_EXE) + " --headless --seed 3 --data-dir " +
                                    (dir / "data").string() + " " + args + " >" + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    CloudDevProcess server;
};

TEST_F(SignInBotRunTest, SignsInThroughTheSideMenuAndExitsAfterTheRebuild) {
    WriteSettings({{"facebook", {{"outcome", "success"}, {"userId", "fb-5"}, {"email", "bo@example.org"}}}});
    std::string output;
    ASSERT_EQ(Run("--autoplay 0 --autoplay-sign-in fb", output), 0) << output;
    EXPECT_NE(output.find("sign-in: signed in (fb), level 1"), std::string::npos) << output;
    const nlohmann::json state = nlohmann::json::parse(std::ifstream(dir / "data" / "sdata" / "state.json"));
    EXPECT_EQ(state.value("userID", ""), "fb-5");
    EXPECT_EQ(state.value("authP", ""), "fb");
    // The server holds the account's complete progress (level index 0 for level 1).
    EXPECT_NE(server.ReadOutput().find("POST /saveData -> 200"), std::string::npos);
}

// A server that takes two seconds over every answer. Headless, the game's
// clock runs far ahead of the wall clock, but not while a request is on its
// way: the requests take their real seconds of game time, no step of the
// bot's comes near its 120 s limit, and the run ends as on a quick server,
// however busy the machine is.
class SlowServerSignInBotRunTest : public SignInBotRunTest {
protected:
    std::vector<std::string> ServerArgs() const override { return {"--delay-seconds", "2"}; }
};

TEST_F(SlowServerSignInBotRunTest, SignsInAsOnAQuickServer) {
    WriteSettings({{"google", {{"outcome", "success"}, {"userId", "g-8"}, {"email", "al@example.org"}}}});
    std::string output;
    ASSERT_EQ(Run("--autoplay 0 --autoplay-sign-in g", output), 0) << output;
    EXPECT_NE(output.find("sign-in: signed in (g), level 1"), std::string::npos) << output;
    EXPECT_EQ(output.find("taking unusually long"), std::string::npos) << output;
    const nlohmann::json state = nlohmann::json::parse(std::ifstream(dir / "data" / "sdata" / "state.json"));
    EXPECT_EQ(state.value("userID", ""), "g-8");
    EXPECT_NE(server.ReadOutput().find("POST /saveData -> 200"), std::string::npos);
}

TEST_F(SignInBotRunTest, AFailedSignInEndsTheRunWithItsAlert) {
    WriteSettings({{"google", "cancel"}});
    std::string output;
    EXPECT_EQ(Run("--autoplay 1 --autoplay-sign-in g", output), 1) << output;
    EXPECT_NE(output.find("sign-in: failed (Google sign-in was cancelled)"), std::string::npos) << output;
    EXPECT_EQ(output.find("level 1: "), std::string::npos) << "the bot does not play without the sign-in";
}

TEST_F(SignInBotRunTest, WithoutACloudServiceTheRunEndsAtOnceWithTheReason) {
    // A provider that would succeed, but nowhere to keep the account's progress: no sign-in is offered.
    const nlohmann::json settings = {{"signIn", {{"google", {{"outcome", "success"}, {"userId", "7"}}}}}};
    std::ofstream(dir / "data" / "settings.json") << settings.dump(2);
    std::string output;
    EXPECT_EQ(Run("--autoplay 0 --autoplay-sign-in g", output), 1) << output;
    EXPECT_NE(output.find("sign-in: not offered (no cloud-save service"), std::string::npos) << output;
}

}  // namespace
}  // namespace Vandelorp::Testing
