/*
 * Implements the value-driving leaf of the animation tree and the Tween factories that build it.
 * Each factory fills a TweenAnimation with a kind, its end values and a channel count, and SetFrom
 * and SetEase adjust that same object before it is played. CaptureStart then settles the start and
 * end values, after which SweepContent turns a time into eased progress and Render writes the
 * value to the node or hands it to the setter. Node tweens hold a raw pointer guarded by a weak
 * lifetime token, which is checked before the node is touched.
 */
#include "engine/tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "engine/scene_node.h"

namespace Vandelorp::Engine {

namespace {

// Selects what Read samples and Render writes. Interval and Call have no value to render, and
// SweepContent returns early for both.
enum class TrackKind { Position, Scale, Rotation, Alpha, Colour, Curve, Number, Custom, Interval, Call };

float Clamp01(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

// Weights the four points by the Bernstein polynomials, so t = 0 gives p0 and t = 1 gives p3. For
// 0, 0, 1, 1 at t = 0.5 the sum is 0.375 + 0.125 = 0.5. An overshooting ease may pass t beyond 1,
// which extends the curve past its end.
float CubicBezier(float p0, float p1, float p2, float p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

// The leaf of every animation tree: up to four channels of one value, eased
// from their start to their end.
class TweenAnimation final : public Animation {
public:
    // A NaN, infinite or negative duration becomes 0, which SweepContent treats as finished as
    // soon as it is reached. The node must be alive here because its lifetime token is taken now.
    TweenAnimation(TrackKind kind, SceneNode* node, float duration) : kind(kind), node(node) {
        cycleDuration = std::isfinite(duration) && duration > 0 ? duration : 0.0;
        if (node) lifetime = node->GetLifetime();
    }

    // The address alone is not enough: a new node could be allocated where a deleted one was, so
    // the token must be unexpired too.
    bool Targets(const SceneNode& n) const override { return node == &n && !lifetime.expired(); }

    TrackKind kind;
    SceneNode* node;
    std::weak_ptr<void> lifetime;
    Ease ease = Ease::Linear;
    // How many leading entries of from and to are blended. A curve blends x, y and z whatever this
    // says, and Custom uses 0 because it passes on the progress itself.
    int channels = 0;
    bool is2D = false;        // position/curve: leave z alone
    bool isRelative = false;  // MoveBy/RotateBy: 'to' holds the offset until the start
    int fromChannels = 0;     // leading channels given by SetFrom; the rest are read at the start
    std::array<float, 4> from{}, to{}, control1{}, control2{};
    std::function<void(float)> setter;
    std::function<void()> callback;

protected:
    // Tweens without a node have nothing that can be deleted, so they count as alive.
    bool AreOwnTargetsAlive() const override { return !node || !lifetime.expired(); }

    // The order matters: the given start is saved, the node's values are read over it, then the
    // given channels are put back, and only then does a relative offset become an absolute end.
    // MoveBy of 30 from x = 100 ends at 130, or at 80 after SetFrom with x = 50. A second run
    // would add the start to the end again.
    void CaptureStart() override {
        if (node && lifetime.expired()) {
            StopForDeletedTarget();
            return;
        }
        const std::array<float, 4> given = from;
        from = Read();
        for (int i = 0; i < fromChannels; ++i) from[i] = given[i];
        if (isRelative)
            for (int i = 0; i < channels; ++i) to[i] += from[i];
    }

    // Moves the content from time a to time b. Values depend on b alone, so skipped or uneven
    // frames leave no accumulated error.
    void SweepContent(double a, double b, bool isSilent) override {
        if (kind == TrackKind::Interval) return;
        if (kind == TrackKind::Call) {
            // Fires only on the step that crosses time 0 from below: -0.1 to 0 fires, 0 to 0.1
            // does not. A silent sweep skips the callback, though other kinds still render.
            if (!isSilent && a < 0 && b >= 0) Fire(callback);
            return;
        }
        const double d = GetCycleDuration();
        // Before the start the progress is 0, and past the end it is held at 1. With d = 2, b =
        // 0.5 gives 0.25. A zero length goes straight to 1, which also avoids dividing by zero.
        const float linear = b < 0 ? 0.0f : (d > 0 ? static_cast<float>(std::min(b / d, 1.0)) : 1.0f);
        Render(Easing::Evaluate(ease, linear));
    }

private:
    // Channels the kind does not use stay 0. CaptureStart calls this after checking the lifetime,
    // since the node is dereferenced without another test.
    std::array<float, 4> Read() const {
        std::array<float, 4> v{};
        switch (kind) {
            case TrackKind::Position:
            case TrackKind::Curve: {
                const Vec3 p = node->GetLocalPosition();
                v = {p.x, p.y, p.z, 0};
                break;
            }
            case TrackKind::Scale: {
                const Vec2 s = node->GetLocalScale();
                v = {s.x, s.y, 0, 0};
                break;
            }
            case TrackKind::Rotation:
                v[0] = node->GetLocalRotation();
                break;
            case TrackKind::Alpha:
                v[0] = node->GetAlpha();
                break;
            case TrackKind::Colour: {
                const Color c = node->GetColor();
                v = {c.r, c.g, c.b, c.a};
                break;
            }
            default:
                break;  // a number's start is always given
        }
        return v;
    }

    // Takes eased progress, which may lie outside 0 to 1. The lifetime is tested again on each
    // call because the node can be deleted between the start and any later frame.
    void Render(float e) {
        if (node && lifetime.expired()) {
            StopForDeletedTarget();
            return;
        }
        std::array<float, 4> v{};
        if (kind == TrackKind::Curve) {
            for (int i = 0; i < 3; ++i) v[i] = CubicBezier(from[i], control1[i], control2[i], to[i], e);
        } else {
            for (int i = 0; i < channels; ++i) v[i] = from[i] + (to[i] - from[i]) * e;
        }
        switch (kind) {
            case TrackKind::Position:
            case TrackKind::Curve:
                // The Vec2 overload keeps whatever z the node has now, so something else may
                // change the depth during a 2D move.
                if (is2D)
                    node->SetLocalPosition(Vec2{v[0], v[1]});
                else
                    node->SetLocalPosition(Vec3{v[0], v[1], v[2]});
                break;
            case TrackKind::Scale:
                node->SetLocalScale(Vec2{v[0], v[1]});
                break;
            case TrackKind::Rotation:
                node->SetLocalRotation(v[0]);
                break;
            case TrackKind::Alpha:
                // Overshoot is cut here and not in the progress: from 0.2 to 1 at e = 1.1 gives
                // 1.08, which is written as 1. Positions, scales, rotations and numbers keep their
                // overshoot.
                node->SetAlpha(Clamp01(v[0]));
                break;
            case TrackKind::Colour:
                node->SetColor({Clamp01(v[0]), Clamp01(v[1]), Clamp01(v[2]), Clamp01(v[3])});
                break;
            case TrackKind::Number:
                if (setter) setter(v[0]);
                break;
            case TrackKind::Custom:
                if (setter) setter(e);
                break;
            case TrackKind::Interval:
            case TrackKind::Call:
                break;
        }
    }
};

namespace {

// The channel count must match the kind, because Render blends only that many and leaves the rest
// at 0.
std::unique_ptr<TweenAnimation> Make(TrackKind kind, SceneNode* node, float duration, int channels) {
    auto a = std::make_unique<TweenAnimation>(kind, node, duration);
    a->channels = channels;
    return a;
}

}  // namespace

Tween Tween::MoveTo(SceneNode& node, Vec2 target, float duration) {
    auto a = Make(TrackKind::Position, &node, duration, 2);
    a->is2D = true;
    a->to = {target.x, target.y, 0, 0};
    return Tween(std::move(a));
}

Tween Tween::MoveTo(SceneNode& node, Vec3 target, float duration) {
    auto a = Make(TrackKind::Position, &node, duration, 3);
    a->to = {target.x, target.y, target.z, 0};
    return Tween(std::move(a));
}

// The offset waits in 'to' until CaptureStart adds the start position, so it is measured from
// where the node is after the delay.
Tween Tween::MoveBy(SceneNode& node, Vec2 offset, float duration) {
    auto a = Make(TrackKind::Position, &node, duration, 2);
    a->is2D = true;
    a->isRelative = true;
    a->to = {offset.x, offset.y, 0, 0};
    return Tween(std::move(a));
}

Tween Tween::MoveBy(SceneNode& node, Vec3 offset, float duration) {
    auto a = Make(TrackKind::Position, &node, duration, 3);
    a->isRelative = true;
    a->to = {offset.x, offset.y, offset.z, 0};
    return Tween(std::move(a));
}

Tween Tween::ScaleTo(SceneNode& node, float target, float duration) {
    return ScaleTo(node, Vec2{target, target}, duration);
}

Tween Tween::ScaleTo(SceneNode& node, Vec2 target, float duration) {
    auto a = Make(TrackKind::Scale, &node, duration, 2);
    a->to = {target.x, target.y, 0, 0};
    return Tween(std::move(a));
}

Tween Tween::RotateTo(SceneNode& node, float degrees, float duration) {
    auto a = Make(TrackKind::Rotation, &node, duration, 1);
    a->to[0] = degrees;
    return Tween(std::move(a));
}

Tween Tween::RotateBy(SceneNode& node, float degrees, float duration) {
    auto a = Make(TrackKind::Rotation, &node, duration, 1);
    a->isRelative = true;
    a->to[0] = degrees;
    return Tween(std::move(a));
}

Tween Tween::FadeTo(SceneNode& node, float alpha, float duration) {
    auto a = Make(TrackKind::Alpha, &node, duration, 1);
    a->to[0] = alpha;
    return Tween(std::move(a));
}

Tween Tween::ColorTo(SceneNode& node, Color target, float duration) {
    auto a = Make(TrackKind::Colour, &node, duration, 4);
    a->to = {target.r, target.g, target.b, target.a};
    return Tween(std::move(a));
}

// Builds the 3D curve and then marks it 2D, so z is still computed but Render drops it. The cast
// holds because the 3D form wraps a TweenAnimation.
Tween Tween::CurveTo(SceneNode& node, Vec2 control1, Vec2 control2, Vec2 end, float duration) {
    Tween t = CurveTo(node, Vec3{control1}, Vec3{control2}, Vec3{end}, duration);
    static_cast<TweenAnimation&>(*t.animation).is2D = true;
    return t;
}

Tween Tween::CurveTo(SceneNode& node, Vec3 control1, Vec3 control2, Vec3 end, float duration) {
    auto a = Make(TrackKind::Curve, &node, duration, 3);
    a->control1 = {control1.x, control1.y, control1.z, 0};
    a->control2 = {control2.x, control2.y, control2.z, 0};
    a->to = {end.x, end.y, end.z, 0};
    return Tween(std::move(a));
}

// Marking one start channel as given makes CaptureStart keep 'from'. Without it, the zeros
// returned by Read would replace it.
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
    auto a = Make(TrackKind::Number, nullptr, duration, 1);
    a->from[0] = from;
    a->to[0] = to;
    a->fromChannels = 1;
    a->setter = std::move(setter);
    return Tween(std::move(a));
}

Tween Tween::Custom(float duration, std::function<void(float)> apply) {
    auto a = Make(TrackKind::Custom, nullptr, duration, 0);
    a->setter = std::move(apply);
    return Tween(std::move(a));
}

Tween Tween::Interval(float duration) {
    return Tween(Make(TrackKind::Interval, nullptr, duration, 0));
}

// Has zero length, so it is the crossing of time 0 in SweepContent that runs the callback, not any
// progress.
Tween Tween::Call(std::function<void()> callback) {
    auto a = Make(TrackKind::Call, nullptr, 0, 0);
    a->callback = std::move(callback);
    return Tween(std::move(a));
}

// The cast relies on each factory here wrapping a TweenAnimation.
Tween&& Tween::SetEase(Ease ease) {
    return Apply([&](Animation& a) { static_cast<TweenAnimation&>(a).ease = ease; });
}

namespace {

// Whether a start value of that many channels fits the tween.
bool FromFits(const TweenAnimation& a, int valueChannels) {
    switch (a.kind) {
        case TrackKind::Rotation:
        case TrackKind::Alpha:
        case TrackKind::Number:
            return valueChannels == 1;
        case TrackKind::Scale:
            return valueChannels == 1 || valueChannels == 2;
        case TrackKind::Position:
        case TrackKind::Curve:
            return valueChannels == 2 || valueChannels == 3;
        case TrackKind::Colour:
            return valueChannels == 4;
        // Custom, Interval and Call have no start value to override.
        default:
            return false;
    }
}

void SetFromChannels(Animation* animation, std::array<float, 4> value, int valueChannels) {
    if (!animation) return;
    auto& a = static_cast<TweenAnimation&>(*animation);
    // Checked before anything is stored, so a rejected value leaves an earlier SetFrom in force.
    if (!FromFits(a, valueChannels)) {
        std::cerr << "[tween] SetFrom: a value of " << valueChannels
                  << " channel(s) does not fit this tween; ignored\n";
        return;
    }
    // A uniform scale fills both axes; otherwise y would be read from the node at the start.
    if (a.kind == TrackKind::Scale && valueChannels == 1) {
        value[1] = value[0];
        valueChannels = 2;
    }
    a.from = value;
    a.fromChannels = valueChannels;  // a 2D start of a 3D move takes z from the node
}

}  // namespace

Tween&& Tween::SetFrom(float value) {
    SetFromChannels(animation.get(), {value, 0, 0, 0}, 1);
    return std::move(*this);
}

Tween&& Tween::SetFrom(Vec2 value) {
    SetFromChannels(animation.get(), {value.x, value.y, 0, 0}, 2);
    return std::move(*this);
}

Tween&& Tween::SetFrom(Vec3 value) {
    SetFromChannels(animation.get(), {value.x, value.y, value.z, 0}, 3);
    return std::move(*this);
}

Tween&& Tween::SetFrom(Color value) {
    SetFromChannels(animation.get(), {value.r, value.g, value.b, value.a}, 4);
    return std::move(*this);
}

}  // namespace Vandelorp::Engine
