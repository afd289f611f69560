/*
 * Locks the weak reference on each call, so a handle whose animation is gone answers false or does
 * nothing.
 */
#include "engine/tween_handle.h"

#include "engine/animation.h"

namespace Vandelorp::Engine {

bool TweenHandle::IsActive() const {
    auto a = animation.lock();
    return a && a->IsAlive();
}

// The pause flag alone is not enough: an animation that is no longer alive does not count as
// paused.
bool TweenHandle::IsPaused() const {
    auto a = animation.lock();
    return a && a->IsAlive() && a->IsPaused();
}

void TweenHandle::Kill(bool isComplete) {
    auto a = animation.lock();  // keeps it alive while its callbacks run
    if (!a) return;
    if (isComplete)
        a->CompleteNow();
    else
        a->Kill();
}

void TweenHandle::Pause() {
    if (auto a = animation.lock()) a->SetPaused(true);
}

void TweenHandle::Resume() {
    if (auto a = animation.lock()) a->SetPaused(false);
}

}  // namespace Vandelorp::Engine
