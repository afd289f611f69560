// A chest of a bonus room: closed until it is opened, then open with what it
// held growing out of it. The chest room's nine chests and the free gift
// room's one chest differ only in their size, where the item rises and what
// an empty chest shows.
#pragma once

#include <functional>
#include <string>

#include "core/constants.h"
#include "engine/math.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::GameScreen {

struct RoomArt;

class RoomChest : public Engine::SceneNode {
public:
    using RewardType = Utils::Constants::RewardType;

    static constexpr float REWARD_SHOW_DURATION = 0.5f;

    // Closed picture, no item, reward hidden at scale 1, not opened.
    void Clear();
    bool IsOpened() const { return isOpened; }

    Engine::SpriteNode& GetChest() { return *chest; }
    Engine::SceneNode& GetReward() { return *reward; }

protected:
    struct Look {
        float chestWidth;
        float itemSize;
        Engine::Vec3 itemPosition;  // of the reward, in front of the chest
        const char* itemName;       // the item sprite's node name
    };

    RoomChest(std::string name, Engine::TweenManager& tweens, const RoomArt& art, const Look& look);

    // Opened picture and the item of the reward (`none` for NONE), growing
    // from nothing in 0.5 s; onComplete when it has grown. Opened at once.
    void ShowOpened(RewardType rewardType, const Engine::Sprite& none, std::function<void()> onComplete);

    const RoomArt& art;
    Engine::SpriteNode* item;

private:
    Engine::TweenManager& tweens;
    Engine::SpriteNode* chest;
    Engine::SceneNode* reward;
    Engine::TweenHandle rewardAnim;
    bool isOpened = false;
};

}  // namespace Vandelorp::GameScreen
