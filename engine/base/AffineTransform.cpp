/*
 * Builds and combines 2-D affine transforms by value. The factories start from the identity and
 * overwrite only the fields they need; then() composes two transforms and inverted() undoes one.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AffineTransform AffineTransform::translation(float x, float y)
{
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy)
{
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

AffineTransform AffineTransform::rotation(float radians)
{
    AffineTransform t;
    float cs = std::cos(radians), sn = std::sin(radians);
    t.a = cs;
    t.b = sn;
    t.c = -sn;
    t.d = cs;
    return t;
}

Rect AffineTransform::apply(const Rect& r) const
{
    // All four corners are needed: after a rotation any of them can be an extreme.
    Vec2 p1 = apply(Vec2{r.getMinX(), r.getMinY()});
    Vec2 p2 = apply(Vec2{r.getMaxX(), r.getMinY()});
    Vec2 p3 = apply(Vec2{r.getMinX(), r.getMaxY()});
    Vec2 p4 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::then(const AffineTransform& o) const
{
    AffineTransform r;
    // Order matters: scaling(2, 2).then(translation(3, 0)) sends x = 1 to 5, the reverse order
    // sends it to 8.
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

AffineTransform AffineTransform::inverted() const
{
    float det = a * d - b * c;
    // A singular matrix, such as scaling(0, 1), has no inverse and yields the identity. Only an
    // exact zero is caught.
    if (det == 0)
        return identity();
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

} // namespace engine
