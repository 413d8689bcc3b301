/*
 * Checks easings by their value at chosen times, then a timeline that uses them to blend between
 * its keys. An easing turns a fraction of time into a blend weight, and the timeline passes such a
 * weight to the caller's lerp with two key values. Curves come from a factory that reports a
 * refusal through its return value and writes its out parameter only on success.
 */
#include "engine/skeleton/TweenEasing.h"

#include <gtest/gtest.h>

#include "engine/skeleton/Timeline.h"

namespace {

using engine::TweenEasing;
using engine::Vec2;

// Takes the points between the implied ends (0,0) and (1,1). A refused shape fails the calling
// test here.
TweenEasing curveOf(const std::vector<Vec2>& controls)
{
    TweenEasing easing;
    EXPECT_TRUE(TweenEasing::curve(controls, easing));
    return easing;
}

struct EasingCase {
    const char* what;
    TweenEasing easing;
    float t;
    float expected;
};

TEST(TweenEasingTest, BlendWeights)
{
    // Two segments, each a straight line: (0,0)-(0.5,0.8) and (0.5,0.8)-(1,1).
    TweenEasing bent = curveOf({{1 / 6.0f, 0.8f / 3},
                                {2 / 6.0f, 1.6f / 3},
                                {0.5f, 0.8f},
                                {4 / 6.0f, 0.8f + 0.2f / 3},
                                {5 / 6.0f, 0.8f + 0.4f / 3}});
    TweenEasing inOut = curveOf({{0.42f, 0}, {0.58f, 1}});
    // Ease out matches 1-(1-t)^2, so 0.5 gives 0.75, and half of it lies midway between that and
    // the linear 0.5. Ease in and out matches 3t^2-2t^3: 0.25 gives 0.1875-0.03125 = 0.15625. The
    // bent curve climbs by 1.6 per unit of time up to 0.5 and by 0.4 after it, so 0.75 gives
    // 0.8+0.1 = 0.9.
    const EasingCase cases[] = {
        {"a step holds", TweenEasing::step(), 0.9f, 0},
        {"linear", TweenEasing::linear(), 0.3f, 0.3f},
        {"linear is clamped", TweenEasing::linear(), 1.7f, 1},
        {"ease out", TweenEasing::eased(1), 0.5f, 0.75f},
        {"ease in", TweenEasing::eased(-1), 0.5f, 0.25f},
        {"half ease out", TweenEasing::eased(0.5f), 0.5f, 0.625f},
        {"ease in and out", TweenEasing::eased(2), 0.25f, 0.15625f},
        {"curve middle", inOut, 0.5f, 0.5f},
        {"curve end", inOut, 1, 1},
        {"first segment", bent, 0.25f, 0.4f},
        {"second segment", bent, 0.75f, 0.9f},
    };
    for (const EasingCase& c : cases)
        EXPECT_NEAR(c.easing.apply(c.t), c.expected, 1e-3) << c.what;
    EXPECT_LT(inOut.apply(0.25f), 0.2f); // slow start
    EXPECT_GT(inOut.apply(0.75f), 0.8f); // slow finish
}

TEST(TweenEasingTest, RefusesCurvesOfOtherShapes)
{
    TweenEasing easing;
    // A curve of n segments takes 3n-1 points, as the curves of two and five points above do, so
    // one and three are refused. The last try has the right count but a time of 1.5, outside 0 to
    // 1.
    EXPECT_FALSE(TweenEasing::curve({{0.5f, 0}}, easing));
    EXPECT_FALSE(TweenEasing::curve({{0.5f, 0}, {0.5f, 1}, {0.7f, 0.7f}}, easing));
    EXPECT_FALSE(TweenEasing::curve({{1.5f, 0}, {0.5f, 1}}, easing));
    EXPECT_TRUE(easing.isStep()); // untouched
}

TEST(TweenEasingTest, TimelineBlendsKeysAndClosesTheLoop)
{
    engine::Timeline<float> timeline;
    // The keys start at frames 0, 10 and 10. Frame 5 is halfway from 0 to 100, and frame 15
    // halfway from 10 back to 0. Past frame 20 the last key's own 10 is returned, not the 0 it was
    // easing towards.
    timeline.addKey(10, TweenEasing::linear(), 0);
    timeline.addKey(0, TweenEasing::step(), 100); // a key that lasts no frame
    timeline.addKey(10, TweenEasing::linear(), 10);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    EXPECT_EQ(timeline.getLength(), 20);
    EXPECT_EQ(timeline.sample(-2, lerp), 0);
    EXPECT_FLOAT_EQ(timeline.sample(5, lerp), 50);  // towards the zero-length key
    EXPECT_FLOAT_EQ(timeline.sample(10, lerp), 10); // the zero-length key is passed at once
    EXPECT_FLOAT_EQ(timeline.sample(15, lerp), 5);  // the last key eases back to the first
    EXPECT_FLOAT_EQ(timeline.sample(25, lerp), 10); // past the end: held
}

} // namespace
