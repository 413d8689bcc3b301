#include "engine/particles/MotionStreak.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/SceneRenderFixture.h"

using engine::Color3B;
using engine::Color4B;
using engine::MotionStreak;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// Frames run without a renderer until a test attaches one.
class MotionStreakTest : public testsupport::SceneRenderFixture {
protected:
    MotionStreakTest() { rendererUse = RendererUse::Later; }

    MotionStreak* add(float fadeTime, float minSeg, float width, Node* parent = nullptr)
    {
        MotionStreak* streak = MotionStreak::create(fadeTime, minSeg, width, Color3B(255, 0, 0), "");
        EXPECT_TRUE(streak);
        if (streak)
            (parent ? parent : scene())->addChild(streak);
        return streak;
    }
};

TEST_F(MotionStreakTest, LaysAPointOnlyOnceMovedAMinimumSegment)
{
    MotionStreak* streak = add(10, 5, 4);
    ASSERT_TRUE(streak);
    streak->setPosition(100, 100);
    frames(1);
    ASSERT_EQ(streak->getPointCount(), 1u) << "the first point is where the streak is";

    // Moves of one frame each, measured from the last point laid.
    struct Case {
        Vec2 to;
        size_t points;
    };
    const Case moves[] = {
        {{100, 100}, 1}, // standing still
        {{103, 100}, 1}, // 3 from the last point
        {{104, 103}, 2}, // 5 from it: exactly the minimum
        {{106, 104}, 2}, // 2.2 from the new last point
        {{108, 105}, 2}, // 4.5, still short: small steps do not add up on their own
        {{110, 106}, 3}, // 6.7
    };
    for (const Case& m : moves) {
        streak->setPosition(m.to);
        frames(1);
        EXPECT_EQ(streak->getPointCount(), m.points) << "at (" << m.to.x << ", " << m.to.y << ")";
    }
    EXPECT_EQ(streak->getPoint(1), Vec2(104, 103));
    EXPECT_EQ(streak->getPoint(2), Vec2(110, 106));
}

TEST_F(MotionStreakTest, PointsFadeAndGoAfterTheFadeTime)
{
    // Half a second of fade; a new point every frame.
    MotionStreak* streak = add(0.5f, 1, 4);
    ASSERT_TRUE(streak);
    for (int frame = 1; frame <= 15; ++frame) {
        streak->setPosition(10.0f * frame, 0);
        frames(1);
    }
    ASSERT_EQ(streak->getPointCount(), 15u);
    EXPECT_EQ(streak->getPoint(0), Vec2(10, 0));
    EXPECT_NEAR(streak->getPointAlpha(0), 0.5f + 1.0f / 30, 1e-4f) << "14 frames of 30";
    EXPECT_FLOAT_EQ(streak->getPointAlpha(14), 1.0f);

    // Standing still from now on: the trail shrinks from its oldest end,
    // each point going 30 frames after it was laid.
    frames(15);
    EXPECT_EQ(streak->getPointCount(), 15u) << "the first point is 29 frames old";
    frames(1);
    EXPECT_EQ(streak->getPointCount(), 14u);
    EXPECT_EQ(streak->getPoint(0), Vec2(20, 0));
    frames(13);
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoint(0), Vec2(150, 0)) << "only the newest point is left";
    EXPECT_LT(streak->getPointAlpha(0), 0.1f);
    frames(1);
    // That one has gone too; standing still lays a single fresh point.
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_FLOAT_EQ(streak->getPointAlpha(0), 1.0f);
}

TEST_F(MotionStreakTest, ResetForgetsTheTrail)
{
    MotionStreak* streak = add(1, 1, 4);
    ASSERT_TRUE(streak);
    for (int i = 0; i < 10; ++i) {
        streak->setPosition(5.0f * i, 0);
        frames(1);
    }
    ASSERT_EQ(streak->getPointCount(), 10u);
    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    frames(1);
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoint(0), Vec2(45, 0)) << "a new trail starts where the streak is";
}

TEST_F(MotionStreakTest, RefusesANonPositiveFadeTime)
{
    EXPECT_EQ(MotionStreak::create(0, 1, 4, Color3B(), ""), nullptr);
    EXPECT_EQ(MotionStreak::create(-1, 1, 4, Color3B(), ""), nullptr);
    EXPECT_TRUE(logs.contains("fade time"));
}

TEST_F(MotionStreakTest, DrawsARibbonOfItsWidthAlongThePath)
{
    attachRenderer();
    // A horizontal trail from x 10 to x 50 at y 32, 8 wide, in a parent that
    // sits 4 to the right: the ribbon stays where the points were laid
    // even though the streak itself has moved on to its last point.
    Node* parent = Node::create();
    parent->setPosition(4, 0);
    scene()->addChild(parent);
    MotionStreak* streak = add(10, 1, 8, parent);
    ASSERT_TRUE(streak);
    for (float x = 10; x <= 50; x += 10) {
        streak->setPosition(x, 32);
        frames(1);
    }
    ASSERT_EQ(streak->getPointCount(), 5u);

    RefPtr<engine::Image> image = drawAlone(*streak, 64, 64);
    ASSERT_TRUE(image);
    // Image rows from the top: engine y 32 is row 31.
    struct Probe {
        int x, row;
        bool red;
    };
    const Probe probes[] = {
        {34, 31, true},  // on the path, at world x 34
        {20, 29, true},  // 2 above the centre line, inside the width
        {20, 24, false}, // 7 above it, outside
        {20, 38, false}, // 7 below
        {10, 31, false}, // before the oldest point (world 14)
        {58, 31, false}, // past the newest one (world 54)
    };
    for (const Probe& p : probes) {
        Color4B c = image->getPixel(p.x, p.row);
        if (p.red)
            EXPECT_TRUE(c.r > 200 && c.g < 30 && c.a > 200) << p.x << "," << p.row;
        else
            EXPECT_EQ(c.a, 0) << p.x << "," << p.row;
    }
}

} // namespace
