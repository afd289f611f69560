/*
 * Keeps one waiting flag, raised while a video shows and lowered by End or by a coroutine.
 */
#include "dialogs/reward_grace.h"

#include "dialogs/dialogs_collaborators.h"
#include "engine/routine_owner.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

void RewardGrace::Begin(RoutineOwner& routines, const IAdsManager& ads) {
    if (!ads.IsShowingRewardedAd()) return;
    isWaiting = true;
    // If video 2 begins during wait 1, videoCount is 2, so wait 1 ends without clearing the flag.
    routines.Start(WaitForTheVideoAndGrace(&ads, ++videoCount));
}

Routine RewardGrace::WaitForTheVideoAndGrace(const IAdsManager* ads, int videoNumber) {
    co_await WaitUntil([ads] { return !ads->IsShowingRewardedAd(); });
    co_await WaitSeconds(GRACE_SECONDS);
    // A later video has its own wait.
    if (videoNumber == videoCount) isWaiting = false;
}

}  // namespace Vandelorp::DialogsScreen
