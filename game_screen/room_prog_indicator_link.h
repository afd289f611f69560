// A second star bar of the game screen (a ProgIndicator of a room's type)
// as the bonus room that drives it sees it: its rewards are granted to the
// player and flown to the game screen's dash.
#pragma once

#include "rooms/room_prog_indicator.h"

namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}

namespace Vandelorp::GameScreen {

class Dash;
class ProgIndicator;

class RoomProgIndicatorLink : public IRoomProgIndicator {
public:
    // The rewards are granted in the player data, logged, and flown to the dash bar.
    RoomProgIndicatorLink(Data::DataManager& dataManager, CloudServices::CloudServicesManager& cloudServicesManager,
                          Dash& dash, ProgIndicator& indicator);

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
    Data::DataManager& dataManager;
    CloudServices::CloudServicesManager& cloudServicesManager;
    Dash& dash;
    ProgIndicator& indicator;
};

}  // namespace Vandelorp::GameScreen
