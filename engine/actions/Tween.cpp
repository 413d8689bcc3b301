/*
 * Turns linear progress into eased progress with stateless functions and finds them by name. Apart
 * from linear, the curves compute in double and round to float through f as the last step. The
 * bounce curves are reflections or halves of bounce, and the elastic ones shift or reflect
 * elasticRise, so a change to either helper alters its whole family. Where a formula would miss 0
 * or 1 at an end, the curve tests for that end first.
 */
#include "engine/actions/Tween.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Log.h"

namespace engine::tween {

// Computed in double and rounded once, so the endpoints come out exact.
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
// About 2.595. backInOut halves each of its two swings, so it needs this larger constant to dip
// about 0.1 below 0, as backIn does with kBack.
constexpr double kBackInOut = kBack * 1.525;

float f(double value)
{
    return static_cast<float>(value);
}

double bounce(double t)
{
    // n is d squared, so n * t * t equals (2.75t)^2 and first reaches 1 at t = 1 / 2.75. The later
    // arcs are the same parabola, recentred and lifted to meet at 1; the last gives 0.015625 +
    // 0.984375 = 1 at t = 1.
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The rising half of an elastic swing: -2^(10u) sin((u - s) 2pi/p), u <= 0.
double elasticRise(double u, double period)
{
    // The quarter-period shift turns the sine into a cosine, so the swing peaks at 1 when u = 0.
    // At u = -1 the envelope is still 2^-10, not 0, so callers must handle that end themselves.
    // period is a divisor and must not be 0.
    double s = period / 4;
    return -std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}

} // namespace

float linear(float t) { return t; }

float sineIn(float t) { return f(1 - std::cos(t * kPi / 2)); }
float sineOut(float t) { return f(std::sin(t * kPi / 2)); }
float sineInOut(float t) { return f(-0.5 * (std::cos(kPi * t) - 1)); }

float quadIn(float t) { return f(double(t) * t); }
float quadOut(float t) { double u = 1.0 - t; return f(1 - u * u); }
float quadInOut(float t)
{
    double d = t;
    if (d < 0.5)
        return f(2 * d * d);
    // u runs from 1 down to 0 over the second half, so both halves give 0.5 at the join; t = 0.75
    // gives u = 0.5 and 1 - 0.125 = 0.875.
    double u = -2 * d + 2;
    return f(1 - u * u / 2);
}

float cubicIn(float t) { return f(std::pow(double(t), 3)); }
float cubicOut(float t) { return f(1 - std::pow(1.0 - t, 3)); }
float cubicInOut(float t)
{
    double d = t;
    return f(d < 0.5 ? 4 * d * d * d : 1 - std::pow(-2 * d + 2, 3) / 2);
}

float quartIn(float t) { return f(std::pow(double(t), 4)); }
float quartOut(float t) { return f(1 - std::pow(1.0 - t, 4)); }
float quartInOut(float t)
{
    double d = t;
    return f(d < 0.5 ? 8 * std::pow(d, 4) : 1 - std::pow(-2 * d + 2, 4) / 2);
}

float quintIn(float t) { return f(std::pow(double(t), 5)); }
float quintOut(float t) { return f(1 - std::pow(1.0 - t, 5)); }
float quintInOut(float t)
{
    double d = t;
    return f(d < 0.5 ? 16 * std::pow(d, 5) : 1 - std::pow(-2 * d + 2, 5) / 2);
}

float expoIn(float t)
{
    // Without this test t = 0 would give 2^-10, about 0.001, instead of 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return f(std::pow(2.0, 10.0 * t - 10));
}
float expoOut(float t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return f(1 - std::pow(2.0, -10.0 * t));
}
float expoInOut(float t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double d = t;
    return f(d < 0.5 ? std::pow(2.0, 20 * d - 10) / 2 : (2 - std::pow(2.0, -20 * d + 10)) / 2);
}

// t must stay within [0, 1]; beyond 1 the root's argument turns negative and the result is NaN.
float circIn(float t) { double d = t; return f(1 - std::sqrt(1 - d * d)); }
float circOut(float t) { double u = t - 1.0; return f(std::sqrt(1 - u * u)); }
float circInOut(float t)
{
    double d = t;
    if (d < 0.5)
        return f((1 - std::sqrt(1 - 4 * d * d)) / 2);
    double u = -2 * d + 2;
    return f((std::sqrt(1 - u * u) + 1) / 2);
}

// The back constants do not cancel exactly at the ends; pin them.
float backIn(float t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double d = t;
    // Negative until d reaches kBack / (kBack + 1), about 0.63, which is the pull backwards before
    // the move.
    return f(d * d * ((kBack + 1) * d - kBack));
}
float backOut(float t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double u = t - 1.0;
    return f(u * u * ((kBack + 1) * u + kBack) + 1);
}
float backInOut(float t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double d = 2.0 * t;
    if (d < 1)
        return f(d * d * ((kBackInOut + 1) * d - kBackInOut) / 2);
    // Shifts the second half to [-1, 0], where the mirrored cubic plus 2, halved, climbs from 0.5
    // past 1 and back to 1.
    d -= 2;
    return f((d * d * ((kBackInOut + 1) * d + kBackInOut) + 2) / 2);
}

float bounceIn(float t) { return f(1 - bounce(1.0 - t)); }
float bounceOut(float t) { return f(bounce(t)); }
float bounceInOut(float t)
{
    double d = t;
    // Each half runs a full bounce at half height. t = 0.25 uses bounce(0.5) = 0.765625 and gives
    // (1 - 0.765625) / 2, about 0.117.
    return f(d < 0.5 ? (1 - bounce(1 - 2 * d)) / 2 : (1 + bounce(2 * d - 1)) / 2);
}

float elasticIn(float t, float period)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return f(elasticRise(t - 1.0, period));
}
float elasticOut(float t, float period)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return f(1 - elasticRise(-double(t), period));
}
float elasticInOut(float t, float period)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // u runs from -1 to 1 and changes sign at the midpoint, where elasticRise is 1 and both
    // branches meet at 0.5.
    double u = 2.0 * t - 1;
    return f(u < 0 ? elasticRise(u, period) / 2 : 1 - elasticRise(-u, period) / 2);
}

float easeIn(float t, float rate) { return f(std::pow(double(t), rate)); }
// The inverse function of easeIn, not its 1 - in(1 - t) reflection: with rate 2, t = 0.25 gives
// 0.5, while quadOut gives 0.4375.
float easeOut(float t, float rate) { return f(std::pow(double(t), 1.0 / rate)); }
float easeInOut(float t, float rate)
{
    double d = 2.0 * t;
    return f(d < 1 ? 0.5 * std::pow(d, rate) : 1 - 0.5 * std::pow(2 - d, rate));
}

Curve byName(std::string_view name)
{
    struct Entry {
        std::string_view name;
        Curve curve;
    };
    // The elastic entries are captureless lambdas, which convert to plain function pointers and
    // fix the period so that they fit the one-argument Curve type.
    static constexpr Entry kCurves[] = {
        {"linear", linear},
        {"sineIn", sineIn}, {"sineOut", sineOut}, {"sineInOut", sineInOut},
        {"quadIn", quadIn}, {"quadOut", quadOut}, {"quadInOut", quadInOut},
        {"cubicIn", cubicIn}, {"cubicOut", cubicOut}, {"cubicInOut", cubicInOut},
        {"quartIn", quartIn}, {"quartOut", quartOut}, {"quartInOut", quartInOut},
        {"quintIn", quintIn}, {"quintOut", quintOut}, {"quintInOut", quintInOut},
        {"expoIn", expoIn}, {"expoOut", expoOut}, {"expoInOut", expoInOut},
        {"circIn", circIn}, {"circOut", circOut}, {"circInOut", circInOut},
        {"backIn", backIn}, {"backOut", backOut}, {"backInOut", backInOut},
        {"bounceIn", bounceIn}, {"bounceOut", bounceOut}, {"bounceInOut", bounceInOut},
        {"elasticIn", [](float t) { return elasticIn(t, kElasticPeriod); }},
        {"elasticOut", [](float t) { return elasticOut(t, kElasticPeriod); }},
        {"elasticInOut", [](float t) { return elasticInOut(t, kElasticInOutPeriod); }},
    };
    if (name.empty())
        return linear;
    for (const Entry& entry : kCurves) {
        if (entry.name == name)
            return entry.curve;
    }
    // The view need not end in a null character, so it is copied into a string for the %s. Callers
    // get a callable curve on every path.
    engine::log("tween: unknown easing \"%s\", using linear", std::string(name).c_str());
    return linear;
}

} // namespace engine::tween
