/*
 * Fits the shared chest to the gift room with its own sizes and icon place, and passes the
 * completion callback on to RoomChest.
 */
#include "rooms/free_gift_room_chest.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

FreeGiftRoomChest::FreeGiftRoomChest(TweenManager& tweens, const RoomArt& art)
    : RoomChest(NODE_NAME, tweens, art, {CHEST_WIDTH, ICON_SIZE, Vec3{0, 1.5f, -0.1f}, "Icon"}) {}

void FreeGiftRoomChest::Open(RewardType rewardType, std::function<void()> onComplete) {
    ShowOpened(rewardType, {}, std::move(onComplete));
}

}  // namespace Vandelorp::GameScreen
