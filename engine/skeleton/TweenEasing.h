#pragma once
// How a keyframe blends into the next one. Skeleton files say this per key:
// no "tweenEasing" (or null) holds the key until the next one, 0 blends
// linearly, other numbers ease (-1 in, 1 out, 2 in and out; values between
// mix with linear), and a "curve" of Bezier control points gives any shape.
// The easing amounts are our own quadratic approximation of what the editor
// shows; curves are evaluated exactly.
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

class TweenEasing {
public:
    enum class Kind { Step, Linear, Eased, Curve };

    static TweenEasing step() { return TweenEasing(Kind::Step); }
    static TweenEasing linear() { return TweenEasing(Kind::Linear); }
    // amount is clamped to -1..2.
    static TweenEasing eased(float amount);
    // Control points between (0,0) and (1,1): c1, c2, then (point, c1, c2)
    // for every further segment, so 2 + 3k points. Any other count (or a
    // point outside the unit square in x) is refused: false.
    static bool curve(const std::vector<Vec2>& controls, TweenEasing& out);

    TweenEasing() = default;

    Kind getKind() const { return kind_; }
    bool isStep() const { return kind_ == Kind::Step; }
    float getAmount() const { return amount_; }

    // Progress 0..1 through the key (clamped) to blend weight. A step gives 0.
    float apply(float t) const;

private:
    explicit TweenEasing(Kind kind) : kind_(kind) {}
    float applyCurve(float t) const;

    Kind kind_ = Kind::Step;
    float amount_ = 0;
    // Whole cubic segments: p0, c1, c2, p1 for each, end to end.
    std::vector<Vec2> points_;
};

} // namespace engine
