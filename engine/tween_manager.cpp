/*
 * Owns the playing animations and moves them on once per frame. Add puts a new animation in the
 * main list, or in a waiting list while Update is running, and Update merges the two at its end.
 * Killing does not take entries out of the lists; the next Update erases the finished ones.
 * Queries and group operations therefore look through both lists and have to skip finished entries
 * where that matters.
 */
#include "engine/tween_manager.h"

#include <algorithm>
#include <iostream>

#include "engine/animation.h"
#include "engine/clock.h"

namespace Vandelorp::Engine {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Play(Tween&& tween) {
    return Add(tween.Release());
}

TweenHandle TweenManager::Play(Sequence&& sequence) {
    return Add(sequence.Release());
}

// A null animation, such as one already released, gives an empty handle. The handle holds only a
// weak reference, so dropping it does not stop the animation.
TweenHandle TweenManager::Add(std::unique_ptr<Animation> animation) {
    if (!animation) return {};
    std::shared_ptr<Animation> shared(std::move(animation));
    shared->BeginPlay(this);
    (isUpdating ? playedDuringUpdate : animations).push_back(shared);
    return TweenHandle(shared);
}

void TweenManager::Update(const Clock& clock) {
    Update(clock.GetFrameTime(), clock.GetRealFrameTime());
}

void TweenManager::Update(float gameDelta, float realDelta) {
    if (isUpdating) return;  // called from inside a callback: ignored
    isUpdating = true;
    // New animations go to playedDuringUpdate meanwhile, so this list keeps its
    // size; finished ones are only flagged and removed below.
    for (std::size_t i = 0; i < animations.size(); ++i) {
        Animation& a = *animations[i];
        if (a.IsFinished()) continue;
        if (a.IsPaused()) {
            // Paused animations are not advanced, so a deleted node has to be noticed here or the
            // entry would stay listed for as long as the pause lasts.
            if (!a.AreTargetsAlive()) a.Kill();
            continue;
        }
        a.Advance(a.IsRealTime() ? realDelta : gameDelta);
    }
    isUpdating = false;
    std::erase_if(animations, [](const auto& a) { return a->IsFinished(); });
    // Merged only after the loop, so animations played by a callback get their first Advance in
    // the next Update instead of part of this frame's time.
    animations.insert(animations.end(), playedDuringUpdate.begin(), playedDuringUpdate.end());
    playedDuringUpdate.clear();
}

// The main list is taken first, which keeps the order of playing. The shared references keep each
// match alive through its callbacks, and an animation played by one of those callbacks is not in
// the snapshot, so even KillAll leaves it running.
template <class Match>
void TweenManager::Kill(const Match& match, bool isComplete) {
    // A snapshot: completion callbacks may play, kill or complete others.
    std::vector<std::shared_ptr<Animation>> matched;
    for (const auto* list : {&animations, &playedDuringUpdate})
        for (const auto& a : *list)
            if (!a->IsFinished() && match(*a)) matched.push_back(a);
    for (const auto& a : matched) {
        if (isComplete)
            a->CompleteNow();
        else
            a->Kill();
    }
}

void TweenManager::KillGroup(int groupId, bool isComplete) {
    if (groupId == 0) return;
    Kill([groupId](const Animation& a) { return a.GetGroup() == groupId; }, isComplete);
}

void TweenManager::KillTweensOf(const SceneNode& node, bool isComplete) {
    Kill([&node](const Animation& a) { return a.Targets(node); }, isComplete);
}

void TweenManager::KillAll(bool isComplete) {
    Kill([](const Animation&) { return true; }, isComplete);
}

void TweenManager::PauseGroup(int groupId) {
    if (groupId == 0) return;
    for (const auto* list : {&animations, &playedDuringUpdate})
        for (const auto& a : *list)
            if (a->GetGroup() == groupId) a->SetPaused(true);
}

void TweenManager::ResumeGroup(int groupId) {
    if (groupId == 0) return;
    for (const auto* list : {&animations, &playedDuringUpdate})
        for (const auto& a : *list)
            if (a->GetGroup() == groupId) a->SetPaused(false);
}

// Looks in the waiting list too, so an animation played from a callback counts at once, before its
// first Update.
bool TweenManager::IsGroupRunning(int groupId) const {
    if (groupId == 0) return false;
    for (const auto* list : {&animations, &playedDuringUpdate})
        for (const auto& a : *list)
            if (a->GetGroup() == groupId && a->IsAlive()) return true;
    return false;
}

int TweenManager::GetActiveCount() const {
    int count = 0;
    for (const auto* list : {&animations, &playedDuringUpdate})
        for (const auto& a : *list)
            if (a->IsAlive()) ++count;
    return count;
}

void TweenManager::ReportError(std::string_view message) const {
    if (errorHandler)
        errorHandler(message);
    else
        std::cerr << "[tween] " << message << '\n';
}

}  // namespace Vandelorp::Engine
