// The rewarded video a bonus room offers (the chest room's extra key, the
// free gift room's opening). Each visit of the room counts: a video's answer
// that comes after its visit ended does not touch the room shown now, and a
// reward that comes then is still the player's. Until the reward has come, or
// could no longer come, the room is not left (the reward grace).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "dialogs/reward_grace.h"
#include "engine/routine.h"

namespace Vandelorp::Engine {
class RoutineOwner;
}
namespace Vandelorp::DialogsScreen {
class IAdsManager;
}

namespace Vandelorp::GameScreen {

class RoomVideoOffer {
public:
    // Seconds after a video closed without its reward before the room gives up waiting.
    static constexpr float REWARD_GRACE_SECONDS = 1.5f;

    struct Answers {
        // The reward came during the visit.
        std::function<void()> onReward;
        // The reward came after the visit ended: what it gives is credited.
        std::function<void()> onRewardAfterLeaving;
        // The video could not be shown (during the visit).
        std::function<void()> onFail;
        // The video closed and no reward came in the grace time (during the visit).
        std::function<void()> onNoReward;
    };

    // routines: the room's, which stop when it is cleared or goes away.
    explicit RoomVideoOffer(Engine::RoutineOwner& routines) : routines(routines) {}

    // A new visit begins (the room is cleared): earlier videos' answers are
    // no longer the room's, and nothing is awaited.
    void NewVisit() {
        rewardGrace.End();
        ++visit;
    }
    int GetVisit() const { return visit; }
    bool IsAwaitingVideoReward() const { return rewardGrace.IsWaiting(); }

    // Shows the video for this visit. alive: the room's lifetime (the answers
    // may come after the game shut down: they then do nothing).
    void Show(DialogsScreen::IAdsManager& ads, std::string_view placement, std::weak_ptr<void> alive, Answers answers);

private:
    Engine::Routine EndGraceIfNoReward(int thisVisit, std::function<void()> onNoReward);

    Engine::RoutineOwner& routines;
    // Counts the visits, so an ad callback of an earlier visit does nothing.
    int visit = 0;
    DialogsScreen::RewardGrace rewardGrace;
};

}  // namespace Vandelorp::GameScreen
