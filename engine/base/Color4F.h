#pragma once
// A colour with alpha as floats in 0..1, used where colours are interpolated
// (particles, streaks).
#include "engine/base/Color4B.h"

namespace engine {

struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f)
    {
    }
    Color4B toColor4B() const;
    constexpr bool operator==(const Color4F& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

} // namespace engine
