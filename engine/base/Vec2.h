/*
 * Provides float vector arithmetic by value; only the compound assignments change their object.
 * Comparison is exact, so a computed result may differ from the expected value by rounding.
 */
#pragma once
// A 2-D point or vector of floats. Engine space has y pointing up.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing distances.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const
    {
        float l = length();
        // The zero vector has no direction and stays zero instead of being divided by zero.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
    Vec2 rotated(float radians) const
    {
        float c = std::cos(radians), s = std::sin(radians);
        // Counter-clockwise with y up: (1, 0) turned by pi/2 becomes about (0, 1).
        return {x * c - y * s, x * s + y * c};
    }
    // t is not clamped: between 0 and 10, t = 1.5 gives 15.
    static Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

} // namespace engine
