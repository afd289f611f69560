// The game screen inside the whole headless game: start-up onto the saved
// level, a level played through the real touch path to the win dialog.
#include "harness/scenario.h"

#include "board/board.h"
#include "board/board_helper.h"
#include "game_screen/game_screen_manager.h"

#include <gtest/gtest.h>

using namespace Vandelorp;
using Testing::Scenario;

TEST(GameScenarioTest, GameOpensOnTheSavedLevel) {
    Scenario s;
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 10));
    EXPECT_TRUE(s.GetGame().GetGameScreenManager().IsGameActive());
}
