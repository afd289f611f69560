// A sprite that shows a list of frames in turn: the looping figures of the
// animated special tiles, and the one-shot frames of the board's effects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sprite_node.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class TweenManager;
}

namespace Vandelorp::Board {

class BoardSpriteAnim : public Engine::SpriteNode {
public:
    explicit BoardSpriteAnim(std::string name = "");

    // Shows the frames in turn at fps, over and over, advanced by the frame
    // update of the scene; while the node is inactive it keeps its place in
    // the loop. One frame (or fps <= 0) is a still picture; none shows nothing.
    void SetLoop(std::vector<Engine::Sprite> frames, float fps);
    // Plays the frames once, frames / fps seconds in all, on the tween
    // manager under the group id (so it runs whether or not the node is
    // shown), then runs onComplete. Returns the duration (0 without frames,
    // onComplete then runs at the next tween update).
    float PlayOnce(Engine::TweenManager& tweens, std::vector<Engine::Sprite> frames, float fps, int groupId,
                   std::function<void()> onComplete);

    int GetFrameIndex() const { return frameIndex; }
    int GetFrameCount() const { return static_cast<int>(frames.size()); }
    bool IsLooping() const { return isLooping; }

    void Update(float deltaSeconds) override;

private:
    void ShowFrame(int index);

    std::vector<Engine::Sprite> frames;
    float fps = 0;
    float elapsed = 0;
    int frameIndex = 0;
    bool isLooping = false;
    Engine::TweenHandle onceHandle;
};

}  // namespace Vandelorp::Board
