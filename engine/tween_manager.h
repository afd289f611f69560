// Plays tweens and sequences: one manager per engine, updated once per frame
// from the clock. Every animation carries a group id (the game's TWEEN_ID_
// values, 0 = none) so that a group can be killed, paused, resumed and asked
// whether anything of it is still running.
//
// Rules the game relies on:
// - An animation played now starts at the next Update; its "from" values are
//   read when its delay is over. One played from inside an Update (a callback)
//   starts at the following Update.
// - Game time by default (the clock's clamped frame time); SetRealTime() ones
//   run on the clamped real frame time.
// - Killing stops an animation where it is, and no callback of it fires any
//   more; KillGroup/KillTweensOf/KillAll(true) complete instead (end values,
//   remaining callbacks, OnComplete), in the order the animations were played.
// - IsGroupRunning is true while an animation of the group has not finished:
//   playing, waiting on its delay, or paused (the board is busy while its
//   stars are paused in flight).
// - An animation stops silently when a node it animates (or is linked to) is
//   deleted; it then no longer counts as running.
// - Everything may be called from inside tween callbacks: killing (also the
//   animation whose callback runs), completing, playing new animations.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {

class Animation;
class Clock;
class SceneNode;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenHandle Play(Tween&& tween);
    TweenHandle Play(Sequence&& sequence);

    // Once per frame: game-time animations move by the clock's frame time,
    // real-time ones by its real frame time.
    void Update(const Clock& clock);
    void Update(float gameDelta, float realDelta);

    // Group operations; group 0 means "no group" and is never acted on.
    void KillGroup(int groupId, bool isComplete = false);
    void PauseGroup(int groupId);
    void ResumeGroup(int groupId);
    bool IsGroupRunning(int groupId) const;
    // Every animation that moves this node (a sequence as a whole).
    void KillTweensOf(const SceneNode& node, bool isComplete = false);
    void KillAll(bool isComplete = false);

    // Animations not yet finished (paused ones included).
    int GetActiveCount() const;

    // Where errors go (a callback that threw); std::cerr by default.
    void SetErrorHandler(std::function<void(std::string_view)> handler) { errorHandler = std::move(handler); }
    void ReportError(std::string_view message) const;

private:
    TweenHandle Add(std::unique_ptr<Animation> animation);
    template <class Match>
    void Kill(const Match& match, bool isComplete);

    std::vector<std::shared_ptr<Animation>> animations;
    std::vector<std::shared_ptr<Animation>> playedDuringUpdate;
    bool isUpdating = false;
    std::function<void(std::string_view)> errorHandler;
};

}  // namespace Vandelorp::Engine
