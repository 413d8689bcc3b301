/*
 * Stores a colour as four independent bytes, opaque white by default, and compares it exactly.
 */
#pragma once
// A colour with alpha, four bytes.
#include <cstdint>

#include "engine/base/Color3B.h"

namespace engine {

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Widens an opaque tint with a separate alpha; the colour bytes are copied as they are, not
    // premultiplied.
    constexpr Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

} // namespace engine
