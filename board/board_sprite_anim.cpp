// A sprite that shows a list of frames in turn.
#include "board/board_sprite_anim.h"

#include <algorithm>
#include <cmath>

#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Board {

// Shows a frame list in one of two modes that share the frames and ShowFrame. SetLoop leaves the
// timing to Update, while PlayOnce turns Update off and lets a tween choose the frame. Both first
// kill the previous one-shot, so an old tween cannot keep changing the new frames.
BoardSpriteAnim::BoardSpriteAnim(std::string name) : Engine::SpriteNode(std::move(name)) {}

void BoardSpriteAnim::SetLoop(std::vector<Engine::Sprite> newFrames, float newFps) {
    onceHandle.Kill();
    frames = std::move(newFrames);
    fps = newFps;
    elapsed = 0;
    // The fps test also keeps Update from dividing by zero.
    isLooping = frames.size() > 1 && fps > 0;
    ShowFrame(0);
}

float BoardSpriteAnim::PlayOnce(Engine::TweenManager& tweens, std::vector<Engine::Sprite> newFrames, float newFps,
                                int groupId, std::function<void()> onComplete) {
    onceHandle.Kill();
    frames = std::move(newFrames);
    fps = newFps;
    elapsed = 0;
    isLooping = false;
    ShowFrame(0);
    const int count = static_cast<int>(frames.size());
    const float duration = count > 0 && fps > 0 ? static_cast<float>(count) / fps : 0.0f;
    // With 8 frames, t = 0.5 shows frame 4; t = 1 would give 8, so it is held at 7.
    onceHandle = tweens.Play(
        Engine::Tween::Custom(duration,
                              [this, count](float t) { ShowFrame(std::min(count - 1, static_cast<int>(t * count))); })
            .LinkTo(*this)
            .SetGroup(groupId)
            .OnComplete(std::move(onComplete)));
    return duration;
}

void BoardSpriteAnim::Update(float deltaSeconds) {
    if (!isLooping) return;
    elapsed += deltaSeconds;
    const float cycle = static_cast<float>(frames.size()) / fps;
    // Keeps the remainder so a long step stays in phase: 4 frames at 8 fps cycle in 0.5 s, so
    // 0.625 s wraps to 0.125 s, frame 1.
    if (elapsed >= cycle) elapsed = std::fmod(elapsed, cycle);
    ShowFrame(std::min(static_cast<int>(frames.size()) - 1, static_cast<int>(elapsed * fps)));
}

void BoardSpriteAnim::ShowFrame(int index) {
    if (frames.empty()) {
        frameIndex = 0;
        SetSprite({});
        return;
    }
    frameIndex = std::clamp(index, 0, static_cast<int>(frames.size()) - 1);
    SetSprite(frames[static_cast<std::size_t>(frameIndex)]);
}

}  // namespace Vandelorp::Board
