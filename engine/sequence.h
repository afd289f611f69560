// A sequence of animations on one timeline: members appended one after
// another, joined to run alongside the last appended one, or inserted at a
// time; pauses and callbacks can be placed anywhere. Sequences nest. Build it
// here, then play it on the TweenManager (or add it to another sequence).
#pragma once

#include <functional>

#include "engine/tween.h"
#include "engine/tween_options.h"

namespace Vandelorp::Engine {

class Sequence : public TweenOptions<Sequence> {
public:
    [[nodiscard]] Sequence();

    // After everything so far (at the current duration).
    Sequence&& Append(Tween&& member);
    Sequence&& Append(Sequence&& member);
    // Alongside the last appended or inserted member (same start time).
    Sequence&& Join(Tween&& member);
    Sequence&& Join(Sequence&& member);
    // At a time from the sequence's start (after its own delay).
    Sequence&& Insert(float time, Tween&& member);
    Sequence&& Insert(float time, Sequence&& member);
    Sequence&& AppendInterval(float seconds);
    Sequence&& AppendCallback(std::function<void()> callback);
    Sequence&& InsertCallback(float time, std::function<void()> callback);

    // Length of one play of the sequence (its members' span).
    double GetCycleDuration() const;

private:
    Sequence&& Add(std::unique_ptr<Animation> member, int placement, float time);
};

}  // namespace Vandelorp::Engine
