// The free gift room's chest: closed until the player opens it, then open
// with its gift rising out of it.
#pragma once

#include <functional>

#include "rooms/room_chest.h"

namespace Vandelorp::GameScreen {

class FreeGiftRoomChest : public RoomChest {
public:
    static constexpr const char* NODE_NAME = "Chest";
    static constexpr float CHEST_WIDTH = 5.6f;
    static constexpr float ICON_SIZE = 2.9f;

    FreeGiftRoomChest(Engine::TweenManager& tweens, const RoomArt& art);

    // Opened picture and the gift's icon (none for NONE), growing from
    // nothing in 0.5 s; onComplete when it has grown. Opened at once.
    void Open(RewardType rewardType, std::function<void()> onComplete);

    Engine::SpriteNode& GetIcon() { return *item; }
};

}  // namespace Vandelorp::GameScreen
