/*
 * Builds and plays a timeline of child animations. The public builder calls release the animation
 * of their argument and hand it through one private Add to the SequenceAnimation, which fixes its
 * start time and takes ownership. Playing goes through SweepContent, which turns a stretch of
 * sequence time into local time for the members it touches. The order of builder calls matters,
 * because appending uses the duration so far and joining uses the last start.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Vandelorp::Engine {

namespace {

// Travels as a plain int through the private Add in the header, which cannot name this file-local
// type.
enum Placement { APPEND, JOIN, INSERT };

}  // namespace

// Plays its members on one timeline. Each frame step is cut at the members'
// start and end times, so callbacks and completions fire in time order even
// when one step passes several of them.
class SequenceAnimation final : public Animation {
public:
    struct Member {
        double start;
        // Read once when the member is added, so a later change of its length would not move the
        // cuts or the duration.
        double total;
        std::unique_ptr<Animation> animation;
    };

    // With a duration of 3, inserting a 1-second member at 1 leaves the duration at 3; a join
    // after it starts at 1, an append at 3.
    void Add(std::unique_ptr<Animation> member, Placement placement, double time) {
        double start = 0;
        switch (placement) {
            case APPEND:
                start = cycleDuration;
                break;
            case JOIN:
                start = lastPlacedStart;
                break;
            case INSERT:
                // Negative, infinite and NaN times become 0; a NaN start would break the sorted
                // order that upper_bound relies on.
                start = std::isfinite(time) && time > 0 ? time : 0.0;
                break;
        }
        lastPlacedStart = start;
        // Must be read before the insert below moves the pointer away.
        const double total = member->GetTotalDuration();
        cycleDuration = std::max(cycleDuration, start + total);
        // Keep members in start order; equal starts keep the order they were added in.
        auto at = std::upper_bound(members.begin(), members.end(), start,
                                   [](double s, const Member& m) { return s < m.start; });
        members.insert(at, Member{start, total, std::move(member)});
    }

    bool Targets(const SceneNode& node) const override {
        for (const auto& m : members)
            if (m.animation->Targets(node)) return true;
        return false;
    }

protected:
    bool AreOwnTargetsAlive() const override {
        for (const auto& m : members)
            if (!m.animation->AreTargetsAlive()) return false;
        return true;
    }

    // Reaches only the members added so far; a nested sequence passes the root on to its own
    // members.
    void SetRoot(Animation* newRoot) override {
        Animation::SetRoot(newRoot);
        for (auto& m : members) m.animation->SetRoot(newRoot);
    }

    void SweepContent(double a, double b, bool isSilent) override {
        if (b > a) {
            double cur = a;
            while (cur < b) {
                double next = b;
                // Only boundaries strictly after cur count, so every round moves forward and the
                // loop ends.
                for (const auto& m : members)
                    for (double x : {m.start, m.start + m.animation->GetDelay(), m.start + m.total})
                        if (x > cur && x < next) next = x;
                for (auto& m : members) {
                    const double lf = cur - m.start, lt = next - m.start;
                    // A zero-length member at 1 runs in the slice that ends at 1 (lt is 0) and is
                    // skipped in the slice that begins there (lf is 0), so it fires once.
                    if (lt < 0 || lf >= m.total) continue;  // not reached yet, or already over
                    m.animation->Sweep(std::max(lf, BEFORE_START), std::min(lt, m.total), isSilent);
                    // A member's callback may stop the animation, and then nothing later in this
                    // step may run.
                    if (IsStopped()) return;
                }
                cur = next;
            }
        } else if (b < a) {
            double cur = a;
            while (cur > b) {
                double next = b;
                for (const auto& m : members)
                    for (double x : {m.start, m.start + m.animation->GetDelay(), m.start + m.total})
                        if (x < cur && x > next) next = x;
                // Going back, members are visited last to first, and each sweep is silent whatever
                // isSilent says.
                for (auto it = members.rbegin(); it != members.rend(); ++it) {
                    const double lf = cur - it->start, lt = next - it->start;
                    if (lf < 0 || lt >= it->total) continue;  // before its start, or still past its end
                    it->animation->Sweep(std::min(lf, it->total), std::max(lt, BEFORE_START), true);
                    if (IsStopped()) return;
                }
                cur = next;
            }
        }
    }

private:
    std::vector<Member> members;
    double lastPlacedStart = 0;
};

Sequence::Sequence() : TweenOptions(std::make_unique<SequenceAnimation>()) {}

Sequence&& Sequence::Add(std::unique_ptr<Animation> member, int placement, float time) {
    // A null member is ignored. The cast holds because the constructor makes a SequenceAnimation.
    if (animation && member)
        static_cast<SequenceAnimation&>(*animation).Add(std::move(member), static_cast<Placement>(placement), time);
    return std::move(*this);
}

Sequence&& Sequence::Append(Tween&& member) {
    return Add(member.Release(), APPEND, 0);
}
Sequence&& Sequence::Append(Sequence&& member) {
    return Add(member.Release(), APPEND, 0);
}
Sequence&& Sequence::Join(Tween&& member) {
    return Add(member.Release(), JOIN, 0);
}
Sequence&& Sequence::Join(Sequence&& member) {
    return Add(member.Release(), JOIN, 0);
}
Sequence&& Sequence::Insert(float time, Tween&& member) {
    return Add(member.Release(), INSERT, time);
}
Sequence&& Sequence::Insert(float time, Sequence&& member) {
    return Add(member.Release(), INSERT, time);
}
Sequence&& Sequence::AppendInterval(float seconds) {
    return Append(Tween::Interval(seconds));
}
Sequence&& Sequence::AppendCallback(std::function<void()> callback) {
    return Append(Tween::Call(std::move(callback)));
}
Sequence&& Sequence::InsertCallback(float time, std::function<void()> callback) {
    return Insert(time, Tween::Call(std::move(callback)));
}

double Sequence::GetCycleDuration() const {
    return animation ? animation->GetCycleDuration() : 0.0;
}

}  // namespace Vandelorp::Engine
