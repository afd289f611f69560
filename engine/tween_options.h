// The settings every playable animation shares (delay, loops, group id, time
// base, linked lifetime, callbacks), written once for Tween and Sequence.
// Each setter returns the builder itself as an rvalue, so a whole animation
// is one expression: tweens.Play(Tween::FadeTo(node, 0, 0.5f).SetGroup(id)).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/animation.h"
#include "engine/scene_node.h"

namespace Vandelorp::Engine {

template <class Self>
class TweenOptions {
public:
    TweenOptions(TweenOptions&&) noexcept = default;
    TweenOptions& operator=(TweenOptions&&) noexcept = default;

    // Seconds before the animation starts. "From" values are read when it
    // starts, i.e. after the delay.
    Self&& SetDelay(float seconds) {
        return Apply([&](Animation& a) { a.SetDelay(seconds); });
    }
    Self&& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Apply([&](Animation& a) { a.SetLoops(count, type); });
    }
    // Group id (the game's TWEEN_ID_ values; 0 = none). Only what is played
    // carries a group: the ids of a sequence's members are not looked at.
    Self&& SetGroup(int id) {
        return Apply([&](Animation& a) { a.SetGroup(id); });
    }
    // Plays on real time instead of game time (top-level animations only).
    Self&& SetRealTime(bool isRealTime = true) {
        return Apply([&](Animation& a) { a.SetRealTime(isRealTime); });
    }
    // Also stops, silently, once this node is deleted (for callbacks that touch it).
    Self&& LinkTo(const SceneNode& node) {
        return Apply([&](Animation& a) { a.AddLink(node.GetLifetime()); });
    }
    // Fires when the delay is over and the animation starts.
    Self&& OnStart(std::function<void()> callback) {
        return Apply([&](Animation& a) { a.SetOnStart(std::move(callback)); });
    }
    // Fires after every frame step that moved the animation.
    Self&& OnUpdate(std::function<void()> callback) {
        return Apply([&](Animation& a) { a.SetOnUpdate(std::move(callback)); });
    }
    // Fires once at the natural end (and on Complete), never when killed.
    Self&& OnComplete(std::function<void()> callback) {
        return Apply([&](Animation& a) { a.SetOnComplete(std::move(callback)); });
    }

    // Delay plus every loop; infinite for an endless loop.
    double GetTotalDuration() const { return animation ? animation->GetTotalDuration() : 0.0; }
    // Hands the animation over (to a TweenManager or a Sequence); the builder is empty after.
    std::unique_ptr<Animation> Release() { return std::move(animation); }

protected:
    explicit TweenOptions(std::unique_ptr<Animation> a) : animation(std::move(a)) {}
    ~TweenOptions() = default;

    template <class F>
    Self&& Apply(F&& change) {
        if (animation) change(*animation);
        return static_cast<Self&&>(*this);
    }

    std::unique_ptr<Animation> animation;
};

}  // namespace Vandelorp::Engine
