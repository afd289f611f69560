// The offers inside the whole headless game with the simulated ad network:
// the autoplay bot leaning on hints (a hint before every match, the free-hint
// video whenever it is out of them), with the network's late rewards.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "data/data_manager.h"
#include "devtools/autoplay_bot.h"
#include "devtools/game_dev_tools.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/lwd_prog_indicator_reward.h"
#include "harness/scenario.h"

namespace Vandelorp::Testing {
namespace {

TEST(OffersScenarioTest, TheBotLeaningOnHintsPlaysEveryMatchFromAHintAndWatchesForMore) {
    ScenarioOptions options;
    options.seed = 3;
    options.autoplayAttempts = 2;
    options.isAutoplayHints = true;
    // Every watched video's reward comes after the video closed, as networks may send it.
    options.settings = {{"ads", {{"rewardAfterHidden", 1.0}}}};
    testing::internal::CaptureStdout();
    Scenario s(options);
    const bool isFinished = s.RunUntil([&] { return s.GetGame().IsFinished(); }, 400);
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(isFinished) << output;
    const DevTools::AutoplayStats& stats = DevTools::GameDevTools::Of(s.GetGame())->GetAutoplayBot()->GetStats();
    EXPECT_EQ(stats.levels, 2);
    // "level N: won after S s, M matches, H hints, ...": a hint for every match.
    const std::regex line(R"(level \d+: (won|lost) after [\d.]+ s, (\d+) matches, (\d+) hints)");
    int attempts = 0;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
        ++attempts;
        EXPECT_GT(std::stoi((*it)[2]), 0) << it->str();
        EXPECT_EQ((*it)[2], (*it)[3]) << it->str();
    }
    EXPECT_EQ(attempts, 2) << output;
    // A new player's hints ran out: the rest came from free-hint videos, each one granted.
    int freeHintVideos = 0;
    std::ifstream in(s.GetDataDir() / "events.jsonl");
    for (std::string text; std::getline(in, text);) {
        const auto e = nlohmann::json::parse(text, nullptr, false);
        if (e.is_object() && e.value("name", "") == "video_ad_view" &&
            e["params"].value("placement", "") == "FREE_SEARCH")
            ++freeHintVideos;
    }
    EXPECT_GT(freeHintVideos, 0);
    EXPECT_EQ(stats.videos, freeHintVideos);
    // Every hint it got was used, but those the last win pays: the bot stops
    // as that level is won, and its rewards are the player's from that moment.
    const DialogsScreen::LevelWinDialog& win = *s.Parts().GetDialogsScreenManager().GetLevelWinDialog();
    int lastWinHints =
        win.achIndicatorRewardType == Utils::Constants::RewardType::HINT && win.achIndicatorTargetPerc >= 1;
    for (const auto& reward : win.progRewardsList)
        lastWinHints += reward->rewardType == Utils::Constants::PROG_REWARD_TYPE_HINT &&
                        reward->perc <= win.progIndicatorTargetPerc;
    EXPECT_EQ(s.Parts().GetDataManager().GetHintCount(), lastWinHints) << "every hint it got was used";
}

}  // namespace
}  // namespace Vandelorp::Testing
