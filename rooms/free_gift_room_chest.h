// The free gift room's chest: closed until the player opens it, then open
// with its gift rising out of it.
#pragma once

#include <functional>

#include "core/constants.h"
#include "engine/scene_node.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::GameScreen {

struct RoomArt;

class FreeGiftRoomChest : public Engine::SceneNode {
public:
    using RewardType = Utils::Constants::RewardType;

    static constexpr const char* NODE_NAME = "Chest";
    static constexpr float CHEST_WIDTH = 5.6f;
    static constexpr float ICON_SIZE = 2.9f;
    static constexpr float REWARD_SHOW_DURATION = 0.5f;

    FreeGiftRoomChest(Engine::TweenManager& tweens, const RoomArt& art);

    // Closed picture, no icon, reward hidden at scale 1, not opened.
    void Clear();
    // Opened picture and the gift's icon (none for NONE), growing from
    // nothing in 0.5 s; onComplete when it has grown. Opened at once.
    void Open(RewardType rewardType, std::function<void()> onComplete);
    bool IsOpened() const { return isOpened; }

    Engine::SpriteNode& GetChest() { return *chest; }
    Engine::SceneNode& GetReward() { return *reward; }
    Engine::SpriteNode& GetIcon() { return *icon; }

private:
    Engine::TweenManager& tweens;
    const RoomArt& art;
    Engine::SpriteNode* chest;
    Engine::SceneNode* reward;
    Engine::SpriteNode* icon;
    Engine::TweenHandle rewardAnim;
    bool isOpened = false;
};

}  // namespace Vandelorp::GameScreen
