// One reward marker on the star bar: a hint or a shuffle earned when the bar
// reaches its fraction; a line across the bar and the reward's icon.
#pragma once

#include <functional>

#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class ShapeNode;
class SpriteNode;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::GameScreen {

class ProgIndicatorReward : public Engine::SceneNode {
public:
    static constexpr const char* NODE_NAME = "ProgIndicatorReward";
    static constexpr float FLIGHT_DURATION = 2.0f;

    ProgIndicatorReward(Engine::TweenManager& tweens, int rewardType, float perc, const Engine::Sprite& iconSprite,
                        Engine::Color color);

    int GetRewardType() const { return rewardType; }
    float GetPerc() const { return perc; }
    Engine::ShapeNode& GetLine() { return *line; }
    Engine::SpriteNode& GetIcon() { return *icon; }

    // Hides the line and, after startDelay, flies straight to the world
    // point in 2 s; on arrival runs the callback and destroys itself.
    // Returns startDelay + 2.
    float AnimToPos(Engine::Vec2 worldTarget, float startDelay, std::function<void()> onCompleteCallback);

private:
    Engine::TweenManager& tweens;
    int rewardType;
    float perc;
    Engine::ShapeNode* line;
    Engine::SpriteNode* icon;
};

}  // namespace Vandelorp::GameScreen
