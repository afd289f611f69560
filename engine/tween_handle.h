// A light reference to a played tween or sequence: kill, complete, pause or
// ask about it at any time, also after it finished or its manager is gone.
#pragma once

#include <memory>

namespace Vandelorp::Engine {

class Animation;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Animation> animation) : animation(std::move(animation)) {}

    // Playing or waiting on its delay (paused counts), and no animated node deleted.
    bool IsActive() const;
    bool IsPaused() const;
    // Stops it where it is; with isComplete it first jumps to the end (end
    // values, remaining callbacks). No effect once it has finished.
    void Kill(bool isComplete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Resume();

private:
    std::weak_ptr<Animation> animation;
};

}  // namespace Vandelorp::Engine
