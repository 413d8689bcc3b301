/*
 * Checks the order in which affine transforms combine, the bounds of a rotated rectangle, and the
 * repeatability and limits of the random generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/AffineTransform.h"
#include "engine/base/Random.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(AffineTransformTest, ThenAppliesLeftTransformFirstAndInverseUndoesIt)
{
    AffineTransform scale = AffineTransform::scaling(2, 3);
    AffineTransform move = AffineTransform::translation(10, -5);
    // Scaling comes first: (1, 1) becomes (2, 3), then (12, -2). The other order would give (22,
    // -12).
    AffineTransform both = scale.then(move);
    Vec2 p = both.apply(Vec2{1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, -2);
    Vec2 back = both.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(AffineTransformTest, RotatedRectBoundsGrow)
{
    AffineTransform quarter = AffineTransform::rotation(std::numbers::pi_v<float> / 4);
    Rect box = quarter.apply(Rect{-1, -1, 2, 2});
    // A square of side 2 turned by 45 degrees is as wide as its diagonal, about 2.828, and stays
    // centred on the origin.
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(box.getMidX(), 0, 1e-5);
}

TEST(RandomTest, SameSeedSameSequenceAndBoundsInclusive)
{
    auto& random = engine::Random::getInstance();
    random.seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(random.randomInt(1, 3));
    // The same seed again must replay the same sequence from its start.
    random.seed(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 50; ++i) {
        int v = random.randomInt(1, 3);
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        sawLow |= v == 1;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(random.randomInt(5, 5), 5);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(random.randomInt(7, 2), 7);
}
