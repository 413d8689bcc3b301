/*
 * Turns skews, scales and a translation into one matrix.
 */
#include "engine/skeleton/BoneTransform.h"

#include <cmath>
#include <numbers>

namespace engine {

AffineTransform BoneTransform::toMatrix() const
{
    constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
    float xAxis = skewY * toRadians;
    float yAxis = skewX * toRadians;
    AffineTransform m;
    m.a = scaleX * std::cos(xAxis);
    m.b = scaleX * std::sin(xAxis);
    // With both skews 90 and scales 1, (a, b, c, d) is (0, 1, -1, 0).
    m.c = -scaleY * std::sin(yAxis);
    m.d = scaleY * std::cos(yAxis);
    m.tx = x;
    m.ty = y;
    return m;
}

} // namespace engine
