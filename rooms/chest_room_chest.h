// One of the chest room's nine chests: closed until a key opens it, then open
// with what it held popping out of it.
#pragma once

#include "rooms/room_chest.h"

namespace Vandelorp::GameScreen {

class ChestRoomChest : public RoomChest {
public:
    // Touch input recognises chests by this part of their name.
    static constexpr const char* NODE_NAME = "ChestRoomChest";
    static constexpr float CHEST_WIDTH = 3.6f;
    static constexpr float ITEM_SIZE = 1.9f;

    ChestRoomChest(Engine::TweenManager& tweens, const RoomArt& art, int number);

    // Closed picture, no item, reward hidden, not opened.
    void Clear();
    // Opened picture; the item of the reward (the "none" picture for an
    // empty chest) grows from nothing in 0.5 s.
    void Open(RewardType rewardType);
    RewardType GetRewardType() const { return rewardType; }

    Engine::SpriteNode& GetItem() { return *item; }

private:
    RewardType rewardType = RewardType::NONE;
};

}  // namespace Vandelorp::GameScreen
