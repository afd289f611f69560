// The numbers a level is played with: board size, countdown, extra time,
// icon types, stars for a full bar, the progress rewards and the slide.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace Vandelorp::GameScreen {

struct ProgReward {
    int rewardType = 0;  // PROG_REWARD_TYPE_HINT 1, PROG_REWARD_TYPE_SHUFFLE 2
    int percent = 0;     // 0..100 of the bar
    bool operator==(const ProgReward&) const = default;
};

struct LevelParams {
    // Grids played with 12 icon types whatever the level asks for.
    static constexpr int FIXED_ICON_TYPE_COUNT = 12;
    // Levels beyond the configuration.
    static constexpr float UNCONFIGURED_EXTRA_SECONDS = 30.0f;
    static constexpr int UNCONFIGURED_HINT_PERCENT = 50;
    static constexpr int UNCONFIGURED_SHUFFLE_PERCENT = 100;

    int levelNum = 0;
    bool isConfigured = false;
    int rows = 0;
    int cols = 0;
    float totalSeconds = 0;
    float extraSeconds = 0;
    int iconTypeCount = 0;
    int targetStarsCount = 0;
    std::vector<ProgReward> rewards;
    int tileMoveDirection = 0;

    // The parameters of level levelNum from its configuration entry, or, for
    // a level without one (or one without a usable "gridSize"), from the
    // first entry of the board-size list and the remote values per pair.
    static LevelParams Read(int levelNum, const nlohmann::json* levelObj, std::array<int, 2> boardSize,
                            std::int64_t timePerMatch, std::int64_t starsPerMatch);

    // L mod 6 = 0 gives 5 (rotating), otherwise L mod 6 - 1.
    static int MoveDirectionOf(int levelNum) { return levelNum % 6 == 0 ? 5 : levelNum % 6 - 1; }
    // 10 x 5, 12 x 7 and 14 x 8 boards always get 12 icon types.
    static bool IsFixedIconCountGrid(int rows, int cols) {
        return (rows == 10 && cols == 5) || (rows == 12 && cols == 7) || (rows == 14 && cols == 8);
    }
};

}  // namespace Vandelorp::GameScreen
