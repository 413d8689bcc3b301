/*
 * Pairs a width and a height with scaling and exact comparison. Values are unchecked, so negative
 * sizes and division by zero pass straight through.
 */
#pragma once
// A width and height in points.
#include "engine/base/Vec2.h"

namespace engine {

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    // Width becomes x and height y, giving the offset from a rectangle's origin to its opposite
    // corner.
    constexpr Vec2 toVec2() const { return {width, height}; }
};

} // namespace engine
