/*
 * Passes a room's star bar calls on to one ProgIndicator and adds the services that claiming
 * needs. It keeps no state of its own beyond the references, so fill, counts and markers all live
 * in the indicator.
 */
#include "game_screen/room_prog_indicator_link.h"

#include "game_screen/prog_indicator.h"

namespace Vandelorp::GameScreen {

// Nothing is owned: all four objects must outlive the link.
RoomProgIndicatorLink::RoomProgIndicatorLink(Data::DataManager& dataManager,
                                             CloudServices::CloudServicesManager& cloudServicesManager, Dash& dash,
                                             ProgIndicator& indicator)
    : dataManager(dataManager), cloudServicesManager(cloudServicesManager), dash(dash), indicator(indicator) {}

Engine::SceneNode& RoomProgIndicatorLink::GetNode() {
    // The indicator is itself a scene node, so the caller gets the whole bar.
    return indicator;
}
void RoomProgIndicatorLink::Clear() {
    indicator.Clear();
}
void RoomProgIndicatorLink::StartLevel(int levelNum, int maxStarCount) {
    indicator.StartLevel(levelNum, maxStarCount);
}
void RoomProgIndicatorLink::StartTutorial() {
    indicator.StartTutorial();
}
void RoomProgIndicatorLink::AddReward(int rewardType, float rawPerc) {
    // Has no effect until Init has run on the indicator, which this link does not do.
    indicator.AddReward(rewardType, rawPerc);
}
void RoomProgIndicatorLink::IncrementStarCount() {
    indicator.IncrementStarCount();
}
Engine::Vec2 RoomProgIndicatorLink::GetStarPos() const {
    return indicator.GetStarPos();
}
float RoomProgIndicatorLink::GetStarPerc() const {
    return indicator.GetStarPerc();
}

float RoomProgIndicatorLink::ClaimRewards(Engine::Vec2 shuffleButtonPos, Engine::Vec2 hintButtonPos) {
    // Both positions are world points. The stored dependencies complete the call, so the caller
    // needs only the button positions.
    return indicator.ClaimRewards(shuffleButtonPos, hintButtonPos, dataManager, cloudServicesManager, dash);
}

}  // namespace Vandelorp::GameScreen
