// One of the chest room's nine chests: closed until a key opens it, then open
// with what it held popping out of it.
#pragma once

#include "core/constants.h"
#include "engine/scene_node.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::GameScreen {

struct RoomArt;

class ChestRoomChest : public Engine::SceneNode {
public:
    using RewardType = Utils::Constants::RewardType;

    // Touch input recognises chests by this part of their name.
    static constexpr const char* NODE_NAME = "ChestRoomChest";
    static constexpr float CHEST_WIDTH = 3.6f;
    static constexpr float ITEM_SIZE = 1.9f;
    static constexpr float REWARD_SHOW_DURATION = 0.5f;

    ChestRoomChest(Engine::TweenManager& tweens, const RoomArt& art, int number);

    // Closed picture, no item, reward hidden, not opened.
    void Clear();
    // Opened picture; the item of the reward grows from nothing in 0.5 s.
    void Open(RewardType rewardType);
    bool IsOpened() const { return isOpened; }
    RewardType GetRewardType() const { return rewardType; }

    Engine::SpriteNode& GetChest() { return *chest; }
    Engine::SceneNode& GetReward() { return *reward; }
    Engine::SpriteNode& GetItem() { return *item; }

private:
    Engine::TweenManager& tweens;
    const RoomArt& art;
    Engine::SpriteNode* chest;
    Engine::SceneNode* reward;
    Engine::SpriteNode* item;
    Engine::TweenHandle rewardAnim;
    RewardType rewardType = RewardType::NONE;
    bool isOpened = false;
};

}  // namespace Vandelorp::GameScreen
