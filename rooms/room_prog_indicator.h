// The star bar a room shows in the header (the game screen's ProgIndicator,
// made by the game screen with the room's type and handed to the room, which
// places it and drives it). The surprise room fills it with its matches and
// claims its rewards; the tutorial room shows it half full.
#pragma once

#include "engine/math.h"

namespace Vandelorp::Engine {
class SceneNode;
}

namespace Vandelorp::GameScreen {

class IRoomProgIndicator {
public:
    virtual ~IRoomProgIndicator() = default;
    // The indicator's node; the room parents it under itself and places it.
    virtual Engine::SceneNode& GetNode() = 0;
    virtual void Clear() = 0;
    // levelNum is the label; maxStarCount stars fill the bar.
    virtual void StartLevel(int levelNum, int maxStarCount) = 0;
    // Half full, and it stays so.
    virtual void StartTutorial() = 0;
    // A marker of reward type (1 hint, 2 shuffle) at rawPerc percent of the bar.
    virtual void AddReward(int rewardType, float rawPerc) = 0;
    virtual void IncrementStarCount() = 0;
    // World position of the star icon, where flying stars land.
    virtual Engine::Vec2 GetStarPos() const = 0;
    // The bar's fill, 0..1.
    virtual float GetStarPerc() const = 0;
    // Grants every reward the fill reached (player data saved, counts shown on
    // the dash as each lands) and flies each to its dash button (world
    // positions). Returns when the last flight lands (0 when none was reached).
    virtual float ClaimRewards(Engine::Vec2 shuffleButtonPos, Engine::Vec2 hintButtonPos) = 0;
};

}  // namespace Vandelorp::GameScreen
