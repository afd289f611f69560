// One reward marker on the level win dialog's progress bar: a tick on the
// bar and the hint or shuffle badge above it; paid by flying it to its dash
// button.
#pragma once

#include <functional>

#include "engine/math.h"

namespace Vandelorp::Engine {
class SceneNode;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

struct DialogArt;

class LWDProgIndicatorReward {
public:
    static constexpr float FLIGHT_SECONDS = 0.45f;

    // Creates the marker's nodes (named "Reward") under parent.
    LWDProgIndicatorReward(Engine::SceneNode& parent, const DialogArt& art);
    // Destroys the marker's nodes (at the end of the frame).
    ~LWDProgIndicatorReward();
    LWDProgIndicatorReward(const LWDProgIndicatorReward&) = delete;
    LWDProgIndicatorReward& operator=(const LWDProgIndicatorReward&) = delete;

    // Stores both; type 2 shows only the shuffle icon, type 1 only the hint
    // icon; the tick shows when perc < 1.
    void Init(int rewardType, float perc);
    // Hides the tick and flies to targetPos (in the parent's space, keeping
    // its depth) while shrinking to half size, both linear and tagged with
    // the win dialog's group; onCompleteCallback runs when the move ends.
    void AnimToPos(Engine::TweenManager& tweens, Engine::Vec2 targetPos, std::function<void()> onCompleteCallback);

    int rewardType = 0;
    float perc = 0;

    Engine::SceneNode& GetNode() const { return *node; }
    Engine::SceneNode& GetLine() const { return *line; }
    Engine::SceneNode& GetHintIcon() const { return *hintIcon; }
    Engine::SceneNode& GetShuffleIcon() const { return *shuffleIcon; }

private:
    Engine::SceneNode* node;
    Engine::SceneNode* line;
    Engine::SceneNode* hintIcon;
    Engine::SceneNode* shuffleIcon;
};

}  // namespace Vandelorp::DialogsScreen
