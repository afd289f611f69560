// A second star bar of the game screen (a ProgIndicator of a room's type)
// as the bonus room that drives it sees it: its rewards are granted to the
// player and flown to the game screen's dash.
#pragma once

#include "rooms/room_prog_indicator.h"

namespace Vandelorp::GameScreen {

class GameScreenManager;
class ProgIndicator;

class RoomProgIndicatorLink : public IRoomProgIndicator {
public:
    RoomProgIndicatorLink(GameScreenManager& gameScreenManager, ProgIndicator& indicator);

    Engine::SceneNode& GetNode() override;
    void Clear() override;
    void StartLevel(int levelNum, int maxStarCount) override;
    void StartTutorial() override;
    void AddReward(int rewardType, float rawPerc) override;
    void IncrementStarCount() override;
    Engine::Vec2 GetStarPos() const override;
    float GetStarPerc() const override;
    float ClaimRewards(Engine::Vec2 shuffleButtonPos, Engine::Vec2 hintButtonPos) override;

    ProgIndicator& GetIndicator() const { return indicator; }

private:
    GameScreenManager& gameScreenManager;
    ProgIndicator& indicator;
};

}  // namespace Vandelorp::GameScreen
