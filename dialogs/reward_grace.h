// The time a rewarded video's reward may still take. Networks may send the
// reward after the video has closed (up to a second later): from the video's
// start until the reward arrives, or until GRACE_SECONDS after the video
// closed without one, an offer ignores its other buttons, so a late reward
// still finds the offer open and nothing the player earned is lost.
#pragma once

#include "engine/routine.h"

namespace Vandelorp::Engine {
class RoutineOwner;
}

namespace Vandelorp::DialogsScreen {

class IAdsManager;

class RewardGrace {
public:
    static constexpr float GRACE_SECONDS = 1.5f;

    // Right after the offer asked for its video (routines: the offer's, which
    // stop with it). Nothing to wait for when the video did not start.
    void Begin(Engine::RoutineOwner& routines, const IAdsManager& ads);
    // The reward arrived, or the video could not be shown.
    void End() { isWaiting = false; }
    bool IsWaiting() const { return isWaiting; }

private:
    Engine::Routine WaitForTheVideoAndGrace(const IAdsManager* ads, int videoNumber);

    bool isWaiting = false;
    int videoCount = 0;
};

}  // namespace Vandelorp::DialogsScreen
