// A single tween: one value of a scene node (position, scale, rotation,
// alpha, colour, a cubic-curve path) or a plain number driven from its start
// value to its end value over a duration with an easing. Build it here, then
// play it on the TweenManager or add it to a Sequence.
#pragma once

#include <functional>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/tween_options.h"

namespace Vandelorp::Engine {

class SceneNode;

class Tween : public TweenOptions<Tween> {
public:
    // Node tweens. The start ("from") value is the node's value at the moment
    // the tween starts, i.e. after its delay, unless SetFrom gives one (which is
    // also applied when the tween starts). The node's lifetime is watched: once
    // the node is deleted the tween (or the sequence holding it) stops silently.
    // Local position; the 2D forms leave z alone.
    [[nodiscard]] static Tween MoveTo(SceneNode& node, Vec2 target, float duration);
    [[nodiscard]] static Tween MoveTo(SceneNode& node, Vec3 target, float duration);
    [[nodiscard]] static Tween MoveBy(SceneNode& node, Vec2 offset, float duration);
    [[nodiscard]] static Tween MoveBy(SceneNode& node, Vec3 offset, float duration);
    // Local scale, uniform or per axis.
    [[nodiscard]] static Tween ScaleTo(SceneNode& node, float target, float duration);
    [[nodiscard]] static Tween ScaleTo(SceneNode& node, Vec2 target, float duration);
    // Local rotation in degrees, counter-clockwise; no wrapping, so -180 -> -360
    // turns half a circle.
    [[nodiscard]] static Tween RotateTo(SceneNode& node, float degrees, float duration);
    [[nodiscard]] static Tween RotateBy(SceneNode& node, float degrees, float duration);
    // The alpha of the node's colour, and the whole colour (alpha included);
    // channels stay within [0, 1] even when the easing overshoots.
    [[nodiscard]] static Tween FadeTo(SceneNode& node, float alpha, float duration);
    [[nodiscard]] static Tween ColorTo(SceneNode& node, Color target, float duration);
    // Local position along the cubic Bezier curve from the start position
    // through control1 and control2 to end (the 2D form leaves z alone).
    [[nodiscard]] static Tween CurveTo(SceneNode& node, Vec2 control1, Vec2 control2, Vec2 end, float duration);
    [[nodiscard]] static Tween CurveTo(SceneNode& node, Vec3 control1, Vec3 control2, Vec3 end, float duration);

    // A number from 'from' to 'to', handed to setter every frame (counters on
    // screen, bar fills). LinkTo a node if the setter touches one.
    [[nodiscard]] static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
    // Any value: apply receives the eased progress (0 -> 1, OutBack goes past 1).
    [[nodiscard]] static Tween Custom(float duration, std::function<void(float)> apply);
    // Nothing but time (a pause inside a sequence, or a delayed call with OnComplete).
    [[nodiscard]] static Tween Interval(float duration);
    // Runs callback when reached (zero length).
    [[nodiscard]] static Tween Call(std::function<void()> callback);

    Tween&& SetEase(Ease ease);
    // Explicit start values; each must fit the tween's kind (float: rotation,
    // alpha, number, uniform scale; Vec2: position, scale, curve; Vec3:
    // position, curve; Color: colour). A value that does not fit is reported
    // and ignored.
    Tween&& SetFrom(float value);
    Tween&& SetFrom(Vec2 value);
    Tween&& SetFrom(Vec3 value);
    Tween&& SetFrom(Color value);

private:
    explicit Tween(std::unique_ptr<Animation> a) : TweenOptions(std::move(a)) {}
};

}  // namespace Vandelorp::Engine
