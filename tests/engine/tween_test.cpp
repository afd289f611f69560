/*
 * Drives tweens and sequences through a manager by hand-fed time steps and checks node values,
 * callback order and what still counts as running. A test builds an animation, hands it to the
 * manager with Play, and sees no change until Update is called. Most tests share a fixture whose
 * root owns the nodes, whose manager advances the animations and whose log records callbacks in
 * the order they fire. Easing curves are checked on their own first, then single tweens, loops,
 * sequences and groups. The last tests change animations from inside callbacks, delete nodes in
 * mid-flight and use handles after their animation or manager has gone.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/easing.h"
#include "engine/scene_node.h"
#include "engine/sequence.h"
#include "engine/tween_manager.h"

using namespace Vandelorp::Engine;

namespace {

// A sixtieth of a second has no exact float value, so sums of many frames drift a little. Checks
// that need an exact moment use steps such as 0.5 or 0.25, which floats hold exactly.
constexpr float FRAME = 1.0f / 60.0f;
// Group ids in these tests start at 1 because 0 means that an animation belongs to no group.
constexpr int GROUP_A = 1;
constexpr int GROUP_B = 2;

// Members are destroyed in reverse order, so the manager goes before the root and the nodes its
// tweens point to. Keep root declared above tweens.
class TweenTest : public ::testing::Test {
protected:
    // Advances game time and real time by the same amount; a test that needs them to differ calls
    // Update itself.
    void Step(float seconds) { tweens.Update(seconds, seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Step(FRAME);
    }
    SceneNode* NewNode(const std::string& name = "node") { return root.CreateChild<SceneNode>(name); }
    // DetachChild hands back ownership and reset destroys the node at once, so the raw pointer a
    // test still holds must not be used afterwards.
    void DeleteNode(SceneNode* node) { root.DetachChild(node).reset(); }

    SceneNode root{"root"};
    TweenManager tweens;
    std::vector<std::string> log;
    // The event text is copied into the callback, so a temporary string is fine. The callback also
    // holds a pointer to the fixture and may run only while the fixture lives.
    std::function<void()> Note(std::string event) {
        return [this, event] { log.push_back(event); };
    }
};

// --- Easing ---

TEST(TweenEasing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enum values running from 0 without gaps and on InOutBack being the last; a
    // curve added after it would not be tested.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        const auto ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(Easing::GetName(ease)));
        // The ends are compared exactly, without tolerance, so that a finished tween lands on its
        // target and not a rounding error beside it. Times outside 0 to 1 give the nearer end's
        // value.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
        // Continuous at the ends: no jump in the first or last hundredth.
        EXPECT_NEAR(Easing::Evaluate(ease, 0.001f), 0.0f, 0.01f);
        // The tolerance leaves room for steep ends. OutBack by the formula given in KnownValues
        // starts with a slope of about 4.7, so t = 0.001 already gives about 0.0047.
        EXPECT_NEAR(Easing::Evaluate(ease, 0.999f), 1.0f, 0.01f);
    }
}

TEST(TweenEasing, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The in-out curves are checked on both halves: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at a
    // quarter and, mirrored, 1 - 0.125 = 0.875 at three quarters.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2 at t = 0.5
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Easing::GetName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEasing, BackCurvesOvershoot) {
    float maxOut = 0, minIn = 0;
    for (int i = 1; i < 100; ++i) {
        // OutBack peaks near t = 0.58, which samples a hundredth apart catch closely enough for
        // the tolerance below.
        maxOut = std::max(maxOut, Easing::Evaluate(Ease::OutBack, i / 100.0f));
        minIn = std::min(minIn, Easing::Evaluate(Ease::InBack, i / 100.0f));
    }
    // The standard 1.70158 overshoot goes about 10 % past the end.
    EXPECT_NEAR(maxOut, 1.1f, 0.01f);
    EXPECT_NEAR(minIn, -0.1f, 0.01f);
}

// --- Targets ---

TEST_F(TweenTest, EveryTargetMovesFromItsStartToItsEnd) {
    // The tween is built by a function because it needs the node, which is made anew for each
    // case. The lists half and end hold the expected channels after 0.5 s and 1 s, in the order in
    // which read returns them.
    struct Case {
        std::string name;
        std::function<Tween(SceneNode&)> make;
        std::function<std::vector<float>(const SceneNode&)> read;
        std::vector<float> half, end;
    };
    auto pos = [](const SceneNode& n) {
        const Vec3 p = n.GetLocalPosition();
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto scale = [](const SceneNode& n) { return std::vector<float>{n.GetLocalScale().x, n.GetLocalScale().y}; };
    auto rot = [](const SceneNode& n) { return std::vector<float>{n.GetLocalRotation()}; };
    auto col = [](const SceneNode& n) {
        const Color c = n.GetColor();
        return std::vector<float>{c.r, c.g, c.b, c.a};
    };
    // Every node starts at position (2, 4, 5), scale 1, rotation 10, white.
    const std::vector<Case> cases = {
        {"move 2D keeps z",
         [](SceneNode& n) {
             // Half-way x is (2 + 4) / 2 = 3 and y is (4 + 0) / 2 = 2, while z keeps the node's
             // own 5 because the target names no z.
             return Tween::MoveTo(n, Vec2{4, 0}, 1);
         },
         pos,
         {3, 2, 5},
         {4, 0, 5}},
        {"move 3D",
         [](SceneNode& n) {
             return Tween::MoveTo(n, Vec3{4, 0, 1}, 1);
         },
         pos,
         {3, 2, 3},
         {4, 0, 1}},
        {"move by",
         [](SceneNode& n) {
             // The offset is added to the position at the start: (2 - 2, 4 + 2) gives the end (0,
             // 6).
             return Tween::MoveBy(n, Vec2{-2, 2}, 1);
         },
         pos,
         {1, 5, 5},
         {0, 6, 5}},
        {"uniform scale", [](SceneNode& n) { return Tween::ScaleTo(n, 3.0f, 1); }, scale, {2, 2}, {3, 3}},
        {"axis scale",
         [](SceneNode& n) {
             return Tween::ScaleTo(n, Vec2{0.8f, 0}, 1);
         },
         scale,
         {0.9f, 0.5f},
         {0.8f, 0}},
        {"rotate to", [](SceneNode& n) { return Tween::RotateTo(n, -350, 1); }, rot, {-170}, {-350}},
        {"rotate by", [](SceneNode& n) { return Tween::RotateBy(n, 630, 1); }, rot, {325}, {640}},
        {"fade", [](SceneNode& n) { return Tween::FadeTo(n, 0, 1); }, col, {1, 1, 1, 0.5f}, {1, 1, 1, 0}},
        {"colour",
         [](SceneNode& n) {
             // Alpha is a channel like the others here and runs from 1 to 0 along with the colour.
             return Tween::ColorTo(n, Color{0, 0.5f, 1, 0}, 1);
         },
         col,
         {0.5f, 0.75f, 1, 0.5f},
         {0, 0.5f, 1, 0}},
        // Bezier midpoint: (p0 + 3 c1 + 3 c2 + p3) / 8
        {"curve",
         [](SceneNode& n) {
             // The curve's first point is the node's own position (2, 4). The midpoint works out
             // to x = 48 / 8 = 6 and y = 80 / 8 = 10.
             return Tween::CurveTo(n, Vec2{2, 12}, Vec2{10, 12}, Vec2{10, 4}, 1);
         },
         pos,
         {(2 + 6 + 30 + 10) / 8.0f, (4 + 36 + 36 + 4) / 8.0f, 5},
         {10, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* node = NewNode();
        node->SetLocalPosition(Vec3{2, 4, 5});
        // Starting at 10 shows that angles are neither wrapped nor shortened: going to -350 is a
        // full turn back through -170, and turning by 630 ends at 640.
        node->SetLocalRotation(10);
        tweens.Play(c.make(*node));
        Step(0.5f);
        const auto half = c.read(*node);
        // The loop runs over the values read, so each expected list must hold at least as many
        // channels or the index would run past its end.
        for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4f) << "channel " << i;
        Step(0.5f);
        const auto end = c.read(*node);
        for (std::size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.end[i], 1e-4f) << "channel " << i;
        // A tween leaves the manager in the same update that brings it to its end, so the node can
        // be deleted right after.
        EXPECT_EQ(tweens.GetActiveCount(), 0);
        DeleteNode(node);
    }
}

TEST_F(TweenTest, FloatTweenFeedsItsSetterAndOvershootsWithOutBack) {
    std::vector<float> values;
    tweens.Play(Tween::Float(0, 100, 1, [&](float v) { values.push_back(v); }).SetEase(Ease::OutBack));
    // Ten steps of 0.1f add up to slightly more than 1, so the tenth update ends the tween, and
    // the setter has been called once in each.
    for (int i = 0; i < 10; ++i) Step(0.1f);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_FLOAT_EQ(values.back(), 100);
    // At t = 0.6 the curve stands near 1.1, which makes the value about 110. The setter gets it
    // unclamped, unlike the alpha of a fade.
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 105);
}

TEST_F(TweenTest, FadeStaysWithinZeroAndOneWhenTheEasingOvershoots) {
    SceneNode* node = NewNode();
    // Fading in from 0 to 1 is the case where the overshoot of OutBack would push alpha to about
    // 1.1.
    node->SetAlpha(0);
    tweens.Play(Tween::FadeTo(*node, 1, 1).SetEase(Ease::OutBack));
    for (int i = 0; i < 9; ++i) {
        Step(0.1f);
        EXPECT_LE(node->GetAlpha(), 1.0f);
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    SceneNode* node = NewNode();
    // The delay comes on top of the duration: the move runs from 0.5 s to 1.5 s.
    tweens.Play(Tween::MoveTo(*node, Vec2{10, 0}, 1).SetDelay(0.5f));
    Step(0.25f);
    EXPECT_EQ(node->GetLocalPosition().x, 0);  // untouched during the delay
    node->SetLocalPosition(Vec2{6, 0});        // moved by the game meanwhile
    // The delay ends exactly with this step and no time is left for the move, so the node still
    // stands at 6. From there half the way to 10 is 8; a start read at Play would have given 5.
    Step(0.25f);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 6);  // starts from where it is now
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 8);
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 10);
}

TEST_F(TweenTest, ExplicitFromIsAppliedWhenTheTweenStarts) {
    SceneNode* node = NewNode();
    // A scale of 0.3 is neither the explicit start nor the end, so the first check can tell an
    // untouched node from one already set to its start value.
    node->SetLocalScale(0.3f);
    tweens.Play(Tween::ScaleTo(*node, 1.0f, 1).SetFrom(0.0f).SetDelay(0.5f));
    Step(0.25f);
    EXPECT_FLOAT_EQ(node->GetLocalScale().x, 0.3f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(node->GetLocalScale().x, 0.0f);
    // One number given to SetFrom sets both axes, so y is half-way from 0 to 1 as well.
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->GetLocalScale().y, 0.5f);

    // A 2D start of a 3D move keeps the node's z.
    SceneNode* other = NewNode();
    other->SetLocalPosition(Vec3{0, 0, 4});
    // The start becomes (0, 2, 4) with the node's own z, and half the way to (2, 2, 0) is (1, 2,
    // 2).
    tweens.Play(Tween::MoveTo(*other, Vec3{2, 2, 0}, 1).SetFrom(Vec2{0, 2}));
    Step(0.5f);
    EXPECT_EQ(other->GetLocalPosition(), (Vec3{1, 2, 2}));
    // A value of the wrong kind is ignored.
    SceneNode* third = NewNode();
    third->SetLocalRotation(30);
    // With the colour ignored the turn starts from the node's 30 degrees and passes (30 + 40) / 2
    // = 35 half-way.
    tweens.Play(Tween::RotateTo(*third, 40, 1).SetFrom(Color::Black()));
    Step(0.5f);
    EXPECT_FLOAT_EQ(third->GetLocalRotation(), 35);
}

TEST_F(TweenTest, ZeroDurationTweenLandsOnItsEndAtTheNextUpdate) {
    SceneNode* node = NewNode();
    int completions = 0;
    tweens.Play(Tween::ScaleTo(*node, 2.0f, 0).OnComplete([&] { ++completions; }));
    EXPECT_EQ(node->GetLocalScale().x, 1);  // nothing happens before the manager's update
    // An update without any elapsed time is enough, as there is no duration to wait for.
    Step(0);
    EXPECT_EQ(node->GetLocalScale().x, 2);
    EXPECT_EQ(completions, 1);
}

// --- Loops ---

TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        int loops;
        // Each list runs one sample past the end, which shows that the node then rests and that
        // the completion does not fire again.
        std::vector<float> xAtEachHalfSecond;  // from t = 0.5 s on
    };
    // A sample that falls on the end of a play shows that end, not the start of the next: restart
    // reads 10 at 1 s, not 0. A yoyo ends at its start after an even number of plays and at its
    // target after an odd number.
    const Case cases[] = {
        {LoopType::Restart, 3, {5, 10, 5, 10, 5, 10, 10}},
        {LoopType::Yoyo, 2, {5, 10, 5, 0, 0}},
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type == LoopType::Yoyo ? "yoyo " : "restart ") + std::to_string(c.loops));
        SceneNode* node = NewNode();
        int completions = 0;
        tweens.Play(Tween::MoveTo(*node, Vec2{10, 0}, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; }));
        for (std::size_t i = 0; i < c.xAtEachHalfSecond.size(); ++i) {
            Step(0.5f);
            EXPECT_NEAR(node->GetLocalPosition().x, c.xAtEachHalfSecond[i], 1e-4f) << "at " << (i + 1) * 0.5 << " s";
        }
        EXPECT_EQ(completions, 1);
        DeleteNode(node);
    }
}

TEST_F(TweenTest, EndlessYoyoPulsesUntilKilled) {
    SceneNode* hand = NewNode("hand");
    int completions = 0;
    // One play lasts 0.5 s, so 20 s hold 40 plays and bring the hand back to scale 1.
    auto handle = tweens.Play(Tween::ScaleTo(*hand, Vec2{0.8f, 0.8f}, 0.5f)
                                  .SetLoops(Animation::INFINITE_LOOPS, LoopType::Yoyo)
                                  .SetGroup(GROUP_A)
                                  .OnComplete([&] { ++completions; }));
    for (int i = 0; i < 60 * 20; ++i) Frames(1);  // 20 s: an even number of plays
    EXPECT_NEAR(hand->GetLocalScale().x, 1.0f, 1e-3f);
    // A quarter of a second is half of the way out, from 1 towards 0.8.
    Step(0.25f);
    EXPECT_NEAR(hand->GetLocalScale().x, 0.9f, 1e-3f);
    EXPECT_TRUE(tweens.IsGroupRunning(GROUP_A));
    // Completing an endless loop ends the play in progress (here the way out).
    handle.Complete();
    EXPECT_NEAR(hand->GetLocalScale().x, 0.8f, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_A));
}

// --- Sequences ---

TEST_F(TweenTest, SequenceFiresEverythingInTimeOrderEvenInOneLongStep) {
    SceneNode* a = NewNode("a");
    SceneNode* b = NewNode("b");
    Sequence seq;
    // Append places a step at the current end, Join starts it together with the step appended
    // before, and InsertCallback takes a time from the sequence's start. The move of a fills 0 to
    // 0.5 s, but the joined fade pushes the end to 1.0 s, so the callback and the move of b come
    // there. The move ends at 1.5 s and the interval carries the end to 2.0 s.
    seq.Append(Tween::MoveTo(*a, Vec2{1, 0}, 0.5f).OnStart(Note("a start")).OnComplete(Note("a end")))
        .Join(Tween::FadeTo(*a, 0, 1.0f).OnComplete(Note("fade end")))  // alongside a, ends at 1.0
        .AppendCallback(Note("callback at 1.0"))
        .Append(Tween::MoveTo(*b, Vec2{0, 1}, 0.5f).OnStart(Note("b start")).OnComplete(Note("b end")))
        .InsertCallback(0.25f, Note("callback at 0.25"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback at 2.0"))
        .OnStart(Note("sequence start"))
        .OnComplete(Note("sequence end"));
    EXPECT_DOUBLE_EQ(seq.GetCycleDuration(), 2.0);
    tweens.Play(std::move(seq));
    // One step far beyond the end must still fire the events by their time in the sequence, as a
    // dropped frame would otherwise shuffle or lose them.
    Step(5.0f);
    // Three events share the moment 1.0 s: the end of the fade, the callback and the start of b.
    // They fire in the order in which they were added.
    const std::vector<std::string> expected = {"sequence start",  "a start",         "callback at 0.25", "a end",
                                               "fade end",        "callback at 1.0", "b start",          "b end",
                                               "callback at 2.0", "sequence end"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(a->GetLocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(a->GetAlpha(), 0);
    EXPECT_EQ(b->GetLocalPosition(), (Vec3{0, 1, 0}));
}

TEST_F(TweenTest, LaterStepsStartFromWhereEarlierStepsEnded) {
    // The tile shake: to +8, 0, -8, 0 degrees, 0.07 s each.
    SceneNode* tile = NewNode("BoardTile");
    std::vector<float> seen;
    Sequence shake;
    // No step names its start; each reads the angle when its turn comes. Read while the sequence
    // is built, all four starts would be 0 and the tile would jump between steps.
    for (float angle : {8.0f, 0.0f, -8.0f, 0.0f})
        shake.Append(
            Tween::RotateTo(*tile, angle, 0.07f).OnComplete([&] { seen.push_back(tile->GetLocalRotation()); }));
    tweens.Play(std::move(shake.SetGroup(GROUP_A)));
    // Half of the first step, from 0 to 8 degrees.
    Step(0.035f);
    EXPECT_NEAR(tile->GetLocalRotation(), 4, 1e-3f);
    Step(0.07f);
    EXPECT_NEAR(tile->GetLocalRotation(), 4, 1e-3f);  // half-way back down
    // At 0.175 s the third step is half done, from 0 to -8 degrees.
    Step(0.07f);
    EXPECT_NEAR(tile->GetLocalRotation(), -4, 1e-3f);
    // The long step crosses two step ends at once, yet each callback must see its own exact end
    // angle, -8 and then 0.
    Step(1);
    EXPECT_EQ(seen, (std::vector<float>{8, 0, -8, 0}));
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_A));
}

TEST_F(TweenTest, StarFlightSequence) {
    // A curve with a spin joined and a shrink over the last tenth.
    SceneNode* star = NewNode("Star");
    const Vec2 start{0, 0}, target{6, 8};
    // The distance is the length of (6, 8), which is 10, so at 22 units a second the flight takes
    // about 0.455 s.
    const float duration = (target - start).Length() / 22.0f;
    int landed = 0;
    Sequence flight;
    // The control points work out to (0, 1.2) and (0.9, 8). The shrink begins at 0.9 of the
    // duration and lasts 0.1 of it, so it ends with the curve and does not lengthen the sequence.
    flight
        .Append(Tween::CurveTo(*star, Vec2{start.x, start.y + 0.15f * (target.y - start.y)},
                               Vec2{start.x + 0.15f * (target.x - start.x), target.y}, target, duration))
        .Join(Tween::RotateBy(*star, 630 * duration, duration))
        .Insert(0.9f * duration, Tween::ScaleTo(*star, 0.5f, 0.1f * duration))
        .SetGroup(GROUP_B)
        .SetDelay(0.09f)
        .OnComplete([&] { ++landed; });
    // The total includes the delay, which the cycle duration of a sequence leaves out.
    EXPECT_NEAR(flight.GetTotalDuration(), duration + 0.09, 1e-6);
    tweens.Play(std::move(flight));
    // Five frames are about 0.083 s, just short of the 0.09 s delay. The group counts as running
    // even while it waits.
    Frames(5);
    EXPECT_EQ(star->GetLocalPosition(), (Vec3{0, 0, 0}));  // still in its delay
    EXPECT_TRUE(tweens.IsGroupRunning(GROUP_B));
    // Taking off the five frames already played brings the flight to 0.8 of its duration, before
    // the shrink at 0.9.
    Step(0.09f + 0.8f * duration - 5 * FRAME);
    EXPECT_FLOAT_EQ(star->GetLocalScale().x, 1);  // the shrink has not begun
    Step(0.5f);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(star->GetLocalPosition().x, 6, 1e-5f);
    EXPECT_NEAR(star->GetLocalPosition().y, 8, 1e-5f);
    EXPECT_NEAR(star->GetLocalRotation(), 630 * duration, 1e-3f);
    EXPECT_FLOAT_EQ(star->GetLocalScale().x, 0.5f);
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_B));
}

TEST_F(TweenTest, NestedSequencesAndLoopedMembers) {
    SceneNode* node = NewNode();
    Sequence inner;
    inner.Append(Tween::MoveTo(*node, Vec2{1, 0}, 0.5f)).AppendCallback(Note("inner"));
    Sequence outer;
    // A looped member takes up the time of all its plays: 2 * 0.5 s for the inner sequence and 2 *
    // 0.5 s for the yoyo, 2.0 s in all.
    outer.Append(std::move(inner.SetLoops(2)))
        .Append(Tween::ScaleTo(*node, 2.0f, 0.5f).SetLoops(2, LoopType::Yoyo))
        .AppendCallback(Note("outer"));
    EXPECT_DOUBLE_EQ(outer.GetCycleDuration(), 2.0);
    tweens.Play(std::move(outer));
    // The second play starts again from 0, the value the move found on its first play. Reading the
    // start anew would find the node already at 1 and leave it there.
    Step(0.75f);
    EXPECT_NEAR(node->GetLocalPosition().x, 0.5f, 1e-5f);  // second play of the inner sequence
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    // At 1.5 s the first half of the yoyo ends at scale 2; from there it returns to 1 by 2.0 s.
    Step(0.75f);
    EXPECT_FLOAT_EQ(node->GetLocalScale().x, 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(node->GetLocalScale().x, 1.5f);
    Step(1);
    EXPECT_FLOAT_EQ(node->GetLocalScale().x, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner", "outer"}));
}

TEST_F(TweenTest, YoyoSequencePlaysItsMembersBackwardsWithoutFiringThem) {
    SceneNode* node = NewNode();
    Sequence seq;
    seq.Append(Tween::MoveTo(*node, Vec2{1, 0}, 1))
        .AppendCallback(Note("middle"))
        .Append(Tween::MoveTo(*node, Vec2{1, 1}, 1))
        .SetLoops(4, LoopType::Yoyo)
        .OnComplete(Note("done"));
    tweens.Play(std::move(seq));
    // One play lasts 2 s, so the four plays go out, back, out and back in 8 s. The ninth entry
    // lies past the end and shows that the node rests at its start.
    const std::vector<Vec2> expected = {{1, 0}, {1, 1}, {1, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Step(1);
        EXPECT_NEAR(node->GetLocalPosition().x, expected[i].x, 1e-5f) << "at " << i + 1 << " s";
        EXPECT_NEAR(node->GetLocalPosition().y, expected[i].y, 1e-5f) << "at " << i + 1 << " s";
    }
    // The callback fires on the two forward plays only.
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "middle", "done"}));
}

TEST_F(TweenTest, RestartSequenceJumpsBackAndFiresEachPlay) {
    SceneNode* node = NewNode();
    Sequence seq;
    seq.Append(Tween::MoveTo(*node, Vec2{1, 0}, 1))
        .Append(Tween::FadeTo(*node, 0, 1))
        .AppendCallback(Note("end of play"))
        .SetLoops(2);
    tweens.Play(std::move(seq));
    // Exactly at the end of the first play the final values still stand; the jump back comes with
    // the next time that passes.
    Step(2);
    EXPECT_EQ(node->GetAlpha(), 0);
    Step(0.5f);
    // The second play starts over: the fade is back at its start, the move half-way.
    EXPECT_EQ(node->GetAlpha(), 1);
    EXPECT_NEAR(node->GetLocalPosition().x, 0.5f, 1e-5f);
    // This carries the time to 4.5 s, past the end of the second play at 4 s.
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"end of play", "end of play"}));
}

// --- Groups ---

TEST_F(TweenTest, KillGroupStopsWithoutCompletingUnlessAsked) {
    SceneNode* a = NewNode();
    SceneNode* b = NewNode();
    SceneNode* c = NewNode();
    tweens.Play(Tween::MoveTo(*a, Vec2{10, 0}, 1).SetGroup(GROUP_A).OnComplete(Note("a")));
    tweens.Play(Tween::MoveTo(*b, Vec2{10, 0}, 1).SetGroup(GROUP_B).OnComplete(Note("b")));
    // With a delay of 5 s this tween has not begun when its group is killed.
    tweens.Play(Tween::MoveTo(*c, Vec2{10, 0}, 1).SetGroup(GROUP_B).SetDelay(5).OnComplete(Note("c")));
    Step(0.5f);
    tweens.KillGroup(GROUP_A);
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_A));
    EXPECT_TRUE(tweens.IsGroupRunning(GROUP_B));
    Step(0.1f);
    EXPECT_FLOAT_EQ(a->GetLocalPosition().x, 5);  // stays where it was killed
    // Asked to complete, the kill moves each node to its end and fires its callback, in the order
    // the tweens were played. The waiting tween skips the rest of its delay.
    tweens.KillGroup(GROUP_B, true);              // completes, the delayed one too
    EXPECT_FLOAT_EQ(b->GetLocalPosition().x, 10);
    EXPECT_FLOAT_EQ(c->GetLocalPosition().x, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_B));
    // A further update must not fire the completions a second time.
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST_F(TweenTest, PausedGroupHoldsStillAndStillCountsAsRunning) {
    SceneNode* star = NewNode();
    SceneNode* key = NewNode();
    tweens.Play(Tween::MoveTo(*star, Vec2{10, 0}, 1).SetGroup(GROUP_B));
    tweens.Play(Tween::MoveTo(*key, Vec2{10, 0}, 1).SetGroup(GROUP_A));
    Step(0.5f);
    // The star is stopped at 0.5 s of its own time, while the other group goes on to 0.75 s.
    tweens.PauseGroup(GROUP_B);
    Step(0.25f);
    EXPECT_FLOAT_EQ(star->GetLocalPosition().x, 5);
    EXPECT_FLOAT_EQ(key->GetLocalPosition().x, 7.5f);
    EXPECT_TRUE(tweens.IsGroupRunning(GROUP_B));
    tweens.ResumeGroup(GROUP_B);
    // The star goes on from 0.5 to 0.75 s: time spent paused does not count, so it does not jump
    // to catch up.
    Step(0.25f);
    EXPECT_FLOAT_EQ(star->GetLocalPosition().x, 7.5f);
    EXPECT_TRUE(tweens.IsGroupRunning(GROUP_B));
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_A));  // the key has landed
    Step(0.25f);
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_B));
}

TEST_F(TweenTest, GroupZeroIsNoGroup) {
    SceneNode* node = NewNode();
    tweens.Play(Tween::MoveTo(*node, Vec2{10, 0}, 1));
    // An animation without a group carries the id 0. If 0 were treated as a group, KillGroup(0)
    // would stop the ungrouped tweens of the whole game.
    EXPECT_FALSE(tweens.IsGroupRunning(0));
    tweens.KillGroup(0);
    tweens.PauseGroup(0);
    Step(1);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 10);
}

TEST_F(TweenTest, KillTweensOfOneNodeAndKillAll) {
    SceneNode* a = NewNode();
    SceneNode* b = NewNode();
    Sequence both;
    // The sequence drives both nodes, so killing the tweens of a also stops the fade of b,
    // although b itself was not named.
    both.Append(Tween::FadeTo(*b, 0, 1)).Join(Tween::FadeTo(*a, 0, 1));
    tweens.Play(std::move(both));
    tweens.Play(Tween::MoveTo(*a, Vec2{1, 0}, 1));
    tweens.Play(Tween::MoveTo(*b, Vec2{1, 0}, 1).OnComplete(Note("b")));
    Step(0.5f);
    tweens.KillTweensOf(*a);  // its move, and the sequence as a whole
    Step(0.25f);
    EXPECT_FLOAT_EQ(a->GetLocalPosition().x, 0.5f);
    // The fade of b froze at 0.5 with its sequence, whereas the separate move of b ran on to 0.75.
    EXPECT_FLOAT_EQ(b->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetLocalPosition().x, 0.75f);
    tweens.KillAll();
    Step(1);
    EXPECT_FLOAT_EQ(b->GetLocalPosition().x, 0.75f);
    EXPECT_TRUE(log.empty());
}

// --- Changing things from inside callbacks ---

TEST_F(TweenTest, CallbacksMayKillCompleteAndPlay) {
    SceneNode* a = NewNode();
    SceneNode* b = NewNode();
    SceneNode* c = NewNode();
    // Declared before the callback that captures it by reference, and filled when c is played
    // further down. The callback runs inside Step, when the handle is already valid.
    TweenHandle cHandle;
    // a ends first: it kills group B (b), completes c, and plays a new tween.
    tweens.Play(Tween::MoveTo(*a, Vec2{1, 0}, 0.5f).SetGroup(GROUP_A).OnComplete([&] {
        log.push_back("a");
        tweens.KillGroup(GROUP_B);
        tweens.KillGroup(GROUP_A);  // its own group, itself included
        cHandle.Complete();
        tweens.Play(Tween::MoveTo(*a, Vec2{2, 0}, 0.5f).OnStart(Note("follow-up")));
    }));
    tweens.Play(Tween::MoveTo(*b, Vec2{1, 0}, 1).SetGroup(GROUP_B).OnComplete(Note("b")));
    cHandle = tweens.Play(Tween::MoveTo(*c, Vec2{1, 0}, 1).OnComplete(Note("c")));
    // Only a reaches its end by itself in this step. The completion of c comes from the callback
    // of a, which is why it follows a in the log.
    Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_FLOAT_EQ(b->GetLocalPosition().x, 0);  // played after a, so killed before it moved this frame
    EXPECT_FLOAT_EQ(c->GetLocalPosition().x, 1);
    // The new tween starts at the next update, from where a ended.
    EXPECT_FLOAT_EQ(a->GetLocalPosition().x, 1);
    // Half of the new 0.5 s move from 1 to 2 gives 1.5.
    Step(0.25f);
    EXPECT_EQ(log.back(), "follow-up");
    EXPECT_FLOAT_EQ(a->GetLocalPosition().x, 1.5f);
    tweens.KillAll();
}

TEST_F(TweenTest, SequenceKilledByItsOwnCallbackStopsThere) {
    SceneNode* node = NewNode();
    Sequence seq;
    seq.Append(Tween::MoveTo(*node, Vec2{1, 0}, 0.5f))
        .AppendCallback([&] {
            log.push_back("kill");
            tweens.KillAll();
        })
        .Append(Tween::MoveTo(*node, Vec2{5, 0}, 0.5f).OnStart(Note("never")))
        .OnComplete(Note("never"));
    tweens.Play(std::move(seq));
    // The step is long enough for the whole sequence, so the kill must also cut off the remainder
    // of the update that is running. The second move then neither starts nor moves the node from
    // 1.
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 1);
}

TEST_F(TweenTest, CompleteFromOwnUpdateCallbackFinishesInThatFrame) {
    SceneNode* node = NewNode();
    TweenHandle handle;
    int completions = 0;
    // The handle gets its value when Play returns. The callback captures it by reference and first
    // runs during Step, so it sees the finished handle and not the empty one.
    handle = tweens.Play(
        Tween::MoveTo(*node, Vec2{10, 0}, 1).OnUpdate([&] { handle.Complete(); }).OnComplete([&] { ++completions; }));
    Step(FRAME);
    EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsReportedAndOnlyStopsItsOwnAnimation) {
    std::vector<std::string> errors;
    tweens.SetErrorHandler([&](std::string_view m) { errors.emplace_back(m); });
    SceneNode* node = NewNode();
    Sequence seq;
    // The callback stands at time 0, ahead of the move. Its exception ends the sequence before the
    // move has touched the node.
    seq.AppendCallback([] { throw std::runtime_error("boom"); }).Append(Tween::MoveTo(*node, Vec2{5, 0}, 1));
    tweens.Play(std::move(seq));
    SceneNode* other = NewNode();
    tweens.Play(Tween::MoveTo(*other, Vec2{1, 0}, 1));
    Step(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(node->GetLocalPosition().x, 0);
    // The second tween gets its full step in the same update, so the exception does not reach the
    // manager's loop over the others.
    EXPECT_FLOAT_EQ(other->GetLocalPosition().x, 1);
}

// --- Deleted nodes and handles ---

TEST_F(TweenTest, DeletedNodeStopsItsTweensSafely) {
    SceneNode* star = NewNode("Star");
    SceneNode* other = NewNode("Other");
    auto single = tweens.Play(Tween::MoveTo(*star, Vec2{10, 0}, 1).SetGroup(GROUP_B).OnComplete(Note("single")));
    Sequence seq;
    seq.Append(Tween::FadeTo(*other, 0, 1))
        .Append(Tween::ScaleTo(*star, 0.5f, 1))
        .SetGroup(GROUP_A)
        .OnComplete(Note("seq"));
    tweens.Play(std::move(seq));
    int values = 0;
    // A float tween has no node of its own; LinkTo ties its life to the star, so it stops with it.
    tweens.Play(Tween::Float(0, 1, 1, [&](float) { ++values; }).LinkTo(*star).OnComplete(Note("linked")));
    Step(0.5f);
    // The star is deleted while the sequence is still fading the other node. The sequence ends all
    // the same, because a later step of it needs the star.
    DeleteNode(star);
    // Known at once, before the next update.
    EXPECT_FALSE(single.IsActive());
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_B));
    EXPECT_FALSE(tweens.IsGroupRunning(GROUP_A));
    Step(2);
    EXPECT_TRUE(log.empty());
    // The one call came from the step before the deletion, so the setter is not called after its
    // linked node is gone.
    EXPECT_EQ(values, 1);
    EXPECT_FLOAT_EQ(other->GetAlpha(), 0.5f);  // the sequence stopped as a whole
    EXPECT_EQ(tweens.GetActiveCount(), 0);
    single.Kill(true);  // harmless
}

TEST_F(TweenTest, HandlesStaySafeAfterTheEndAndAfterTheManager) {
    SceneNode* node = NewNode();
    TweenHandle handle;
    {
        // The manager lives only in this block, while the handle is declared outside and is used
        // again after the manager has been destroyed.
        TweenManager local;
        handle = local.Play(Tween::MoveTo(*node, Vec2{10, 0}, 1).OnComplete(Note("done")));
        EXPECT_TRUE(handle.IsActive());
        handle.Pause();
        // Time that passes during the pause is not made up later, so after the resume the next
        // half second brings the move just to its middle.
        local.Update(0.5f, 0.5f);
        EXPECT_TRUE(handle.IsPaused());
        EXPECT_EQ(node->GetLocalPosition().x, 0);
        handle.Resume();
        local.Update(0.5f, 0.5f);
        handle.Complete();  // from its middle to its end
        EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 10);
        EXPECT_FALSE(handle.IsActive());
        // The animation is over, so these calls and the update after them change nothing; the log
        // must hold a single completion.
        handle.Complete();
        handle.Kill();
        local.Update(1, 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(handle.IsActive());
    handle.Kill(true);
    handle.Pause();
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeStands) {
    SceneNode* ui = NewNode();
    SceneNode* board = NewNode();
    tweens.Play(Tween::FadeTo(*ui, 0, 1).SetRealTime());
    tweens.Play(Tween::FadeTo(*board, 0, 1));
    // The first argument is game time and the second real time. With game time standing still,
    // only the tween marked as real-time moves.
    tweens.Update(0, 0.5f);
    EXPECT_FLOAT_EQ(ui->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(board->GetAlpha(), 1);
    // The reverse case: game time moves the board's fade and leaves the real-time one where it
    // was.
    tweens.Update(0.5f, 0);
    EXPECT_FLOAT_EQ(ui->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(board->GetAlpha(), 0.5f);
}

}  // namespace
