/*
 * Shows a rewarded video and sends its outcome to the room according to the visit it was asked in.
 * Show keeps the visit number, and the ad callbacks compare it with the current one before they
 * touch the reward grace.
 */
#include "rooms/room_video_offer.h"

#include <utility>

#include "dialogs/dialogs_collaborators.h"
#include "engine/routine_owner.h"

namespace Vandelorp::GameScreen {

using Engine::Routine;
using Engine::WaitSeconds;

void RoomVideoOffer::Show(DialogsScreen::IAdsManager& ads, std::string_view placement, std::weak_ptr<void> alive,
                          Answers answers) {
    const int thisVisit = visit;
    // The lifetime test must come first: once the room is gone, this may no longer be read.
    const auto isCurrent = [this, alive, thisVisit] { return !alive.expired() && visit == thisVisit; };
    ads.ShowRewardedAd(
        placement,
        [this, alive, isCurrent, onReward = std::move(answers.onReward),
         onRewardAfterLeaving = std::move(answers.onRewardAfterLeaving)] {
            if (alive.expired()) return;
            if (isCurrent()) {
                rewardGrace.End();
                onReward();
                return;
            }
            // A video from visit 3 answered in visit 4 ends here. The grace is left as it is,
            // since it now belongs to visit 4.
            onRewardAfterLeaving();
        },
        [this, isCurrent, onFail = std::move(answers.onFail)] {
            if (!isCurrent()) return;
            rewardGrace.End();
            onFail();
        },
        [this, isCurrent, thisVisit, onNoReward = std::move(answers.onNoReward)] {
            if (isCurrent()) routines.Start(EndGraceIfNoReward(thisVisit, onNoReward));
        });
    rewardGrace.Begin(routines, ads);
}

// The callback is taken by value so that the suspended routine keeps its own copy.
Routine RoomVideoOffer::EndGraceIfNoReward(int thisVisit, std::function<void()> onNoReward) {
    co_await WaitSeconds(REWARD_GRACE_SECONDS);
    if (visit != thisVisit) co_return;
    // No reward can come any more: the offer (and the way out) is back.
    rewardGrace.End();
    onNoReward();
}

}  // namespace Vandelorp::GameScreen
