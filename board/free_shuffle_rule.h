// When running out of moves earns a free shuffle: the game screen's
// CheckIfFreeShuffleAllowed, kept here as a plain rule so it can be tested
// with the board.
#pragma once

#include <cstdint>

namespace Vandelorp::Board {

class FreeShuffleRule {
public:
    // The last level on which every out-of-moves gets a free shuffle.
    static constexpr int ALWAYS_FREE_LAST_LEVEL = 10;

    // Levels 1..10: always. From level 11 on, by the remote value
    // "free_shuffle": 1 once outOfMovesCount has reached 2, 2 once it has
    // reached 3, anything else never. outOfMovesCount already counts the
    // current occurrence.
    static bool IsAllowed(int levelNum, int outOfMovesCount, std::int64_t remoteFreeShuffle) {
        if (levelNum <= ALWAYS_FREE_LAST_LEVEL) return true;
        if (remoteFreeShuffle == 1) return outOfMovesCount >= 2;
        if (remoteFreeShuffle == 2) return outOfMovesCount >= 3;
        return false;
    }
};

}  // namespace Vandelorp::Board
