// The timeline that every tween and sequence plays on: start delay, loops
// (restart or yoyo), group id, callbacks, and the pause/kill/complete state
// that the tween manager and tween handles act on. Game code builds
// animations with Tween and Sequence and plays them on the TweenManager; it
// does not use this class directly.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Vandelorp::Engine {

class SceneNode;
class TweenManager;

enum class LoopType {
    Restart,  // every play runs start -> end
    Yoyo,     // every second play runs backwards, end -> start
};

class Animation {
public:
    static constexpr int INFINITE_LOOPS = -1;

    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // --- Configuration, set before the animation is played ---
    void SetDelay(float seconds);
    // count: how many times the cycle plays (1 = once; INFINITE_LOOPS = forever;
    // 0 counts as 1). In yoyo, plays 2, 4, ... run backwards, so 2 is there and back.
    void SetLoops(int count, LoopType type);
    void SetGroup(int id) { groupId = id; }
    void SetRealTime(bool isReal) { isRealTime = isReal; }
    // The animation also stops (killed, no callbacks) once this lifetime expires.
    void AddLink(std::weak_ptr<void> lifetime) { links.push_back(std::move(lifetime)); }
    void SetOnStart(std::function<void()> callback) { onStart = std::move(callback); }
    void SetOnUpdate(std::function<void()> callback) { onUpdate = std::move(callback); }
    void SetOnComplete(std::function<void()> callback) { onComplete = std::move(callback); }

    float GetDelay() const { return static_cast<float>(delay); }
    int GetLoops() const { return loops; }
    LoopType GetLoopType() const { return loopType; }
    int GetGroup() const { return groupId; }
    bool IsRealTime() const { return isRealTime; }
    // One cycle, and the whole timeline (delay + every loop; infinite when looping forever).
    double GetCycleDuration() const { return cycleDuration; }
    double GetTotalDuration() const;

    // --- Playing, as a top-level animation of a TweenManager ---
    void BeginPlay(TweenManager* owner);
    // Moves the play head dt seconds on (nothing while paused or finished).
    void Advance(double dt);
    // Jumps to the end: renders the end values and fires every callback not yet
    // fired. An endless loop ends with the cycle in progress. Called from one of
    // this animation's own callbacks, it takes effect right after that callback's
    // frame step.
    void CompleteNow();
    // Stops at once where it is; no further callback fires.
    void Kill() { isKilled = true; }
    void SetPaused(bool isPausedNow) { isPaused = isPausedNow; }
    bool IsPaused() const { return isPaused; }
    bool IsKilled() const { return isKilled; }
    bool IsComplete() const { return isComplete; }
    bool IsFinished() const { return isKilled || isComplete; }
    // Not finished, and no node it animates (or is linked to) has been deleted.
    bool IsAlive() const { return !IsFinished() && AreTargetsAlive(); }
    bool AreTargetsAlive() const;
    // Whether the node is animated by this animation or one of its members.
    virtual bool Targets(const SceneNode& node) const = 0;

protected:
    Animation() = default;

    // Called once, when the play head first reaches the end of the delay:
    // a tween reads its "from" values here.
    virtual void CaptureStart() {}
    // Renders one cycle's content at 'to', moving from 'from' (both in
    // [0, cycle] or BEFORE_START). A forward move fires the callbacks it
    // passes unless isSilent; a backward move never fires any.
    virtual void SweepContent(double from, double to, bool isSilent) = 0;
    virtual bool AreOwnTargetsAlive() const { return true; }
    virtual void SetRoot(Animation* newRoot) { root = newRoot; }

    // Moves the play head of this animation's own timeline from 'from' to 'to'.
    void Sweep(double from, double to, bool isSilent);
    // True once the top-level animation this belongs to was killed (by a
    // callback, a deleted node, or the game); every sweep stops right there.
    bool IsStopped() const { return root->isKilled; }
    void StopForDeletedTarget() { root->isKilled = true; }
    // Runs a callback; an exception is reported and kills the animation.
    void Fire(const std::function<void()>& callback);

    static constexpr double BEFORE_START = -1.0;
    double cycleDuration = 0;

private:
    void SweepForward(double from, double to, bool isSilent);
    void SweepBackward(double from, double to);
    int EffectiveLoops() const;
    double CycleStart(long long cycle) const { return cycle == 0 ? 0.0 : static_cast<double>(cycle) * cycleDuration; }
    void ReportError(std::string_view message) const;

    friend class SequenceAnimation;

    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int groupId = 0;
    bool isRealTime = false;
    std::vector<std::weak_ptr<void>> links;
    std::function<void()> onStart, onUpdate, onComplete;

    Animation* root = this;
    TweenManager* manager = nullptr;
    double position = BEFORE_START;  // play head of a top-level animation
    bool isStarted = false;
    bool isComplete = false;
    bool isKilled = false;
    bool isPaused = false;
    bool isSweeping = false;
    bool isCompleteRequested = false;
};

}  // namespace Vandelorp::Engine
