#include "engine/skeleton/TweenEasing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float cubic(float p0, float c1, float c2, float p1, float u)
{
    float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u * p1;
}

} // namespace

TweenEasing TweenEasing::eased(float amount)
{
    TweenEasing easing(Kind::Eased);
    easing.amount_ = std::clamp(amount, -1.0f, 2.0f);
    return easing;
}

bool TweenEasing::curve(const std::vector<Vec2>& controls, TweenEasing& out)
{
    if (controls.size() < 2 || (controls.size() - 2) % 3 != 0)
        return false;
    for (const Vec2& p : controls)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0 || p.x > 1)
            return false;
    TweenEasing easing(Kind::Curve);
    easing.points_.push_back({0, 0});
    for (size_t i = 0; i < controls.size(); ++i) {
        easing.points_.push_back(controls[i]);
        // After c1, c2 of a segment comes its end point, which also starts
        // the next segment.
        if (i % 3 == 1 && i + 1 < controls.size()) {
            easing.points_.push_back(controls[i + 1]);
            easing.points_.push_back(controls[i + 1]);
            ++i;
        }
    }
    easing.points_.push_back({1, 1});
    out = std::move(easing);
    return true;
}

float TweenEasing::apply(float t) const
{
    if (!(t > 0))
        t = 0;
    if (t > 1)
        t = 1;
    switch (kind_) {
    case Kind::Step: return 0;
    case Kind::Linear: return t;
    case Kind::Eased: {
        // t - t*t is the bulge of a quadratic ease out over linear; negative
        // amounts bend the other way (ease in).
        if (amount_ <= 1)
            return t + amount_ * (t - t * t);
        float smooth = t * t * (3 - 2 * t);
        float k = amount_ - 1;
        return t + k * (smooth - t);
    }
    case Kind::Curve: return applyCurve(t);
    }
    return t;
}

float TweenEasing::applyCurve(float t) const
{
    // Segment whose x range holds t (segments are stored four points each).
    size_t segments = points_.size() / 4;
    size_t s = 0;
    while (s + 1 < segments && points_[s * 4 + 3].x < t)
        ++s;
    const Vec2* p = &points_[s * 4];
    // x(u) is monotone for sensible curves; bisection stays inside [0, 1]
    // even when it is not.
    float lo = 0;
    float hi = 1;
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (cubic(p[0].x, p[1].x, p[2].x, p[3].x, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    return cubic(p[0].y, p[1].y, p[2].y, p[3].y, (lo + hi) * 0.5f);
}

} // namespace engine
