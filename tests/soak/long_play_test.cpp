// Long play: the bot plays 500 level attempts in the whole headless game,
// with special tiles and rewards offered often enough that every bonus room
// comes back many times, videos that sometimes fail to load, the shuffle toast and the exclusive-ad offer
// switched on. Run under
// the sanitizers it finds memory errors and leaks; here it checks that what
// the game keeps alive (scene nodes, running tweens and routines) does not
// grow from the early attempts to the last ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "data/local_data.h"
#include "devtools/autoplay_bot.h"
#include "devtools/game_dev_tools.h"
#include "engine/engine.h"
#include "engine/scene_node.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;

namespace {

constexpr int ATTEMPTS = 500;
// The attempts the early and the late counts are taken over.
constexpr int EARLY_FIRST = 10;
constexpr int WINDOW = 10;

struct Live {
    std::int64_t nodes = 0;
    int tweens = 0;
    int routines = 0;
};

// The smallest count over a window of attempts: what stays alive whatever
// the attempt happened to be doing when it ended. A leak raises it.
Live MinimumOver(const std::vector<Live>& samples, std::size_t first, std::size_t count) {
    Live low = samples.at(first);
    for (std::size_t i = first; i < first + count; ++i) {
        low.nodes = std::min(low.nodes, samples.at(i).nodes);
        low.tweens = std::min(low.tweens, samples.at(i).tweens);
        low.routines = std::min(low.routines, samples.at(i).routines);
    }
    return low;
}

ScenarioOptions SoakOptions(const std::filesystem::path& dataDir) {
    ScenarioOptions options;
    options.seed = 500;
    options.dataDir = dataDir;
    options.autoplayAttempts = ATTEMPTS;
    // A quick player on small boards keeps 500 attempts to a few minutes.
    options.autoplayDelay = 0.05;
    options.settings = {
        {"remoteConfig",
         {{"values",
           // Bombs and lightning on every level; a chest (the free gift room)
           // every 5, a key every 2 (the chest room every 6) and a surprise
           // (its room has a board of its own) every 25, so that every room
           // comes back many times without the rooms taking the whole run.
           {{"keys_per_stage", 2},
            {"chests_per_stage", 5},
            {"bombs_per_stage", 1},
            {"lightning_per_stage", 1},
            {"surprise_tile_frequency", 25},
            {"search_per_stage", 1},
            {"shuffles_per_stage", 1},
            {"time_per_match", 1},
            {"more_time_countdown", 2},
            {"video_background", 1},
            {"show_highlighter_message", 20},
            {"message_text", "Watch a video for a shuffle"},
            {"message_reward", 1}}}}},
        {"ads", {{"fillRate", 0.7}, {"loadSeconds", 0.5}, {"videoSeconds", 1.0}, {"initSeconds", 0.2}}},
    };
    return options;
}

}  // namespace

TEST(LongPlayTest, FiveHundredAttemptsKeepNothingAliveThatTheFirstDidNot) {
    const std::filesystem::path dir = Vandelorp::Testing::FreshTempDir("vandelorp_soak_", false);
    std::filesystem::create_directories(dir / "sdata");
    // Past the configured levels every level comes from the board-size
    // list: one small size for all, so every attempt deals the same board
    // and the counts compare like for like.
    nlohmann::json sizes = nlohmann::json::array();
    for (int i = 0; i < 2 * ATTEMPTS; ++i) sizes.push_back({4, 3});
    std::ofstream(dir / "sdata" / "boardsizes.json") << sizes.dump();
    Data::LocalData player;
    player.levelIndex = 62;
    std::ofstream(dir / "sdata" / "state.json") << player.ToJsonText();

    std::vector<Live> samples;
    {
        Scenario s(SoakOptions(dir));
        DevTools::AutoplayBot* bot = DevTools::GameDevTools::Of(s.GetGame())->GetAutoplayBot();
        ASSERT_NE(bot, nullptr);
        bot->SetOutput({});
        Engine::Engine& engine = s.GetEngine();
        bot->GetOptions().onAttemptEnd = [&](const DevTools::AutoplayAttempt&) {
            samples.push_back({Engine::SceneNode::GetLiveCount(), engine.GetTweens().GetActiveCount(),
                               engine.GetRoutines().GetRunningCount()});
        };
        ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsFinished(); }, ATTEMPTS * 120.0));
        ASSERT_TRUE(bot->IsSucceeded()) << bot->GetSummaryLine();
        const DevTools::AutoplayStats& stats = bot->GetStats();
        std::printf("%s\n", bot->GetSummaryLine().c_str());
        EXPECT_EQ(stats.levels, ATTEMPTS);
        // The run went through wins, videos (the offers and the toast) and special pairs.
        EXPECT_GT(stats.won, 0);
        EXPECT_GT(stats.videos, 0);
        EXPECT_GT(stats.specialPairs, 0);
        // And through every bonus room.
        EXPECT_GT(stats.chestRooms, 1);
        EXPECT_GT(stats.freeGifts, 1);
        EXPECT_GT(stats.surpriseRooms, 1);
    }
    std::filesystem::remove_all(dir);

    ASSERT_EQ(samples.size(), static_cast<std::size_t>(ATTEMPTS));
    const Live early = MinimumOver(samples, EARLY_FIRST - 1, WINDOW);
    const Live late = MinimumOver(samples, ATTEMPTS - WINDOW, WINDOW);
    std::printf("live after attempts %d-%d: %lld nodes, %d tweens, %d routines; after %d-%d: %lld, %d, %d\n",
                EARLY_FIRST, EARLY_FIRST + WINDOW - 1, static_cast<long long>(early.nodes), early.tweens,
                early.routines, ATTEMPTS - WINDOW + 1, ATTEMPTS, static_cast<long long>(late.nodes), late.tweens,
                late.routines);
    EXPECT_LE(late.nodes, early.nodes) << "scene nodes pile up over long play";
    EXPECT_LE(late.tweens, early.tweens) << "tweens pile up over long play";
    EXPECT_LE(late.routines, early.routines) << "routines pile up over long play";
}
