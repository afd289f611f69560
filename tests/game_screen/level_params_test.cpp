// The numbers a level is played with: from the configuration, from the
// board-size list beyond it, and the sizes that always get 12 icon types.
#include "game_screen/level_params.h"

#include <gtest/gtest.h>

using Vandelorp::GameScreen::LevelParams;
using Vandelorp::GameScreen::ProgReward;

TEST(LevelParamsTest, ConfiguredLevelTakesItsEntry) {
    const nlohmann::json entry = nlohmann::json::parse(R"({"gridSize": "4,3", "totalTime": 60, "extraTime": 20,
        "iconTypeCount": 3, "targetStarsCount": 12, "reward1": "1,40", "reward2": "2,100"})");
    // The {9, 9} passed beside the entry is the board-list size. A usable gridSize wins over it,
    // so 9 must not turn up in rows or cols.
    const LevelParams p = LevelParams::Read(1, &entry, {9, 9}, 4, 6);
    EXPECT_TRUE(p.isConfigured);
    EXPECT_EQ(p.rows, 4);
    EXPECT_EQ(p.cols, 3);
    EXPECT_FLOAT_EQ(p.totalSeconds, 60);
    EXPECT_FLOAT_EQ(p.extraSeconds, 20);
    EXPECT_EQ(p.iconTypeCount, 3);
    EXPECT_EQ(p.targetStarsCount, 12);
    // Each "type,percent" string becomes one pair, with reward1 ahead of reward2.
    EXPECT_EQ(p.rewards, (std::vector<ProgReward>{{1, 40}, {2, 100}}));
    EXPECT_EQ(p.tileMoveDirection, 0);
}

TEST(LevelParamsTest, SizesThatAlwaysPlayWithTwelveIconTypes) {
    struct Case {
        const char* grid;
        int icons;
        int expected;
    };
    // The rule overrides the entry both ways: 10 icon types rise to 12 on a 12,7 board, and 15
    // drop to 12 on 10,5. The last two cases keep their own 10, and 7,12 shows that swapping the
    // sides of 12,7 does not match.
    for (const Case& c : {Case{"12,7", 10, 12}, Case{"10,5", 15, 12}, Case{"14,8", 9, 12}, Case{"12,6", 10, 10},
                          Case{"7,12", 10, 10}}) {
        const nlohmann::json entry{{"gridSize", c.grid},
                                   {"totalTime", 100},
                                   {"extraTime", 30},
                                   {"iconTypeCount", c.icons},
                                   {"targetStarsCount", 50}};
        EXPECT_EQ(LevelParams::Read(20, &entry, {0, 0}, 4, 6).iconTypeCount, c.expected) << c.grid;
    }
}

TEST(LevelParamsTest, LevelBeyondTheConfigurationUsesTheBoardSizeList) {
    // A 10 x 5 board: 25 pairs.
    const LevelParams p = LevelParams::Read(70, nullptr, {10, 5}, 4, 6);
    EXPECT_FALSE(p.isConfigured);
    EXPECT_EQ(p.rows, 10);
    EXPECT_EQ(p.cols, 5);
    // The fourth argument is seconds per pair: 25 x 4 = 100.
    EXPECT_FLOAT_EQ(p.totalSeconds, 100);
    EXPECT_FLOAT_EQ(p.extraSeconds, 30);
    EXPECT_EQ(p.iconTypeCount, 12);
    // The fifth argument is stars per pair: 25 x 6 = 150.
    EXPECT_EQ(p.targetStarsCount, 150);
    EXPECT_EQ(p.rewards, (std::vector<ProgReward>{{1, 50}, {2, 100}}));
}

TEST(LevelParamsTest, MoveDirectionFollowsTheLevelNumber) {
    // L mod 6: 1 none, 2 left, 3 up, 4 right, 5 down, 0 rotating.
    const int expected[] = {0, 1, 2, 3, 4, 5, 0, 1};
    // Levels count from 1, hence the index level - 1. Levels 7 and 8 check the wrap: 7 mod 6 is 1
    // again, so the direction returns to 0.
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(LevelParams::MoveDirectionOf(level), expected[level - 1]) << level;
}

TEST(LevelParamsTest, EntryWithoutUsableGridIsNotConfigured) {
    // In turn: no grid, one number only, no digits, a zero side, and a JSON number in place of a
    // string. Each must fall back without throwing.
    for (const char* entry : {R"({"totalTime": 60})", R"({"gridSize": "4"})", R"({"gridSize": "a,b"})",
                              R"({"gridSize": "0,4"})", R"({"gridSize": 43})"}) {
        const nlohmann::json level = nlohmann::json::parse(entry);
        const LevelParams p = LevelParams::Read(5, &level, {8, 4}, 4, 6);
        EXPECT_FALSE(p.isConfigured) << entry;
        // None of the entries names 8 rows, so an 8 can only come from the {8, 4} fallback.
        EXPECT_EQ(p.rows, 8) << entry;
    }
}

TEST(LevelParamsTest, MissingOptionalValuesAndRewards) {
    const nlohmann::json entry = nlohmann::json::parse(R"({"gridSize": "6,4", "reward2": "2,100", "reward1": "x"})");
    const LevelParams p = LevelParams::Read(3, &entry, {0, 0}, 5, 3);
    EXPECT_TRUE(p.isConfigured);
    EXPECT_FLOAT_EQ(p.totalSeconds, 60);  // 12 pairs x 5 s
    // The same 12 pairs at 3 stars each give 36.
    EXPECT_EQ(p.targetStarsCount, 36);
    // The malformed reward1 is dropped alone, and reward2 keeps its type 2 instead of moving up.
    EXPECT_EQ(p.rewards, (std::vector<ProgReward>{{2, 100}}));
}
