/*
 * Adds two things to the shared RoomChest: an area that can be touched and the memory of which
 * reward was shown. Swapping pictures and the growing item are left to the base class.
 */
#include "rooms/chest_room_chest.h"

#include "engine/sprite_node.h"
#include "rooms/room_art.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

// The item rises out of the open chest, in front of it.
ChestRoomChest::ChestRoomChest(TweenManager& tweens, const RoomArt& art, int number)
    : RoomChest(std::string(NODE_NAME) + std::to_string(number), tweens, art,
                {CHEST_WIDTH, ITEM_SIZE, Vec3{0, 0.55f, -0.1f}, "Item"}) {
    const Vec2 size = GetChest().GetSize();
    SetHittable(true);
    // The area is a corner plus a size, so half of each side is subtracted to centre it: 4 by 3
    // gives {-2, -1.5, 4, 3}.
    SetHitArea({-size.x / 2, -size.y / 2, size.x, size.y});
}

void ChestRoomChest::Clear() {
    RoomChest::Clear();
    rewardType = RewardType::NONE;
}

void ChestRoomChest::Open(RewardType type) {
    rewardType = type;
    ShowOpened(type, art.rewardNone, {});
}

}  // namespace Vandelorp::GameScreen
