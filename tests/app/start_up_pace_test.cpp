// A signed-in player's headless start against a cloud-save server that takes
// two seconds over every answer. The virtual clock may run far ahead of the
// wall clock, but not while a request is on its way: the start-up's 25 s
// "taking unusually long" alert is measured against time that really
// passed, so two slow answers raise no alert, on an idle or a busy machine.
#include <gtest/gtest.h>

#include "data/cloud_save_sync.h"
#include "harness/cloud_dev_process.h"
#include "shell_fixture.h"

namespace Vandelorp::Testing {
namespace {

TEST(StartUpPaceTest, ASlowCloudAnswerRaisesNoSlowStepAlert) {
    TempDir dir("slow_cloud");
    CloudDevProcess server;
    CloudDevProcess::Options serverOptions;
    serverOptions.dir = dir.Get() / "server";
    serverOptions.extraArgs = {"--delay-seconds", "2"};
    std::string error;
    ASSERT_TRUE(server.Start(serverOptions, error)) << error;

    Data::LocalData player = ReturningPlayer();
    player.userID = "g-21";
    player.authP = "g";
    const nlohmann::json settings = {{"cloud",
                                      {{"saveHost", server.GetBaseUrl()},
                                       {"user", CloudDevProcess::USER},
                                       {"password", CloudDevProcess::PASSWORD},
                                       {"caFile", server.GetCertificate().certFile.string()}}}};
    Scenario s(OptionsWithState(dir.Get() / "data", player, settings));
    // Far more game time than the two answers need, as long as the clock keeps pace.
    ASSERT_TRUE(RunUntilGameScreen(s, 120));

    for (const Device::Alert& alert : s.GetShownAlerts())
        EXPECT_EQ(alert.message.find("taking unusually long"), std::string::npos) << alert.message;
    // The account had no cloud copy: the fetch found none and everything was sent.
    EXPECT_EQ(s.Parts().GetCloudSaveSync().GetLastOutcome(), Data::CloudSaveSync::Outcome::CLOUD_EMPTY_SENT);
    const std::string requests = server.ReadOutput();
    EXPECT_NE(requests.find("POST /getData -> 200"), std::string::npos) << requests;
    EXPECT_NE(requests.find("POST /saveData -> 200"), std::string::npos) << requests;
}

}  // namespace
}  // namespace Vandelorp::Testing
