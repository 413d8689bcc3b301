/*
 * Compares colours and whole pictures for drawing tests and words the failures so that they show
 * the values and the place. The single-colour checks return an AssertionResult for the caller to
 * wrap in EXPECT or ASSERT, while expectSamePicture reports its failures itself.
 */
#include "tests/support/ColourMatch.h"

#include "engine/render/Image.h"

namespace testsupport {

namespace {

// The limit is inclusive and holds both ways: with tolerance 2, 3 against 5 passes and 2 against 5
// does not.
bool within(int got, int want, int tolerance)
{
    return got - want <= tolerance && want - got <= tolerance;
}

} // namespace

std::string toString(const engine::Color4B& c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want, int tolerance)
{
    if (within(got.r, want.r, tolerance) && within(got.g, want.g, tolerance) && within(got.b, want.b, tolerance) &&
        within(got.a, want.a, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << toString(got) << ", want " << toString(want);
}

::testing::AssertionResult nearRgb(const engine::Color4B& got, const engine::Color4B& want, int tolerance)
{
    if (within(got.r, want.r, tolerance) && within(got.g, want.g, tolerance) && within(got.b, want.b, tolerance))
        return ::testing::AssertionSuccess();
    // Alpha is printed too, though it played no part in the comparison.
    return ::testing::AssertionFailure() << "got rgb " << toString(got) << ", want rgb " << toString(want);
}

::testing::AssertionResult colourAt(const engine::Image& image, int x, int y, const engine::Color4B& want,
                                    int tolerance)
{
    // Checked before getPixel is called, so a wrong position becomes a readable failure. The last
    // valid x is the width minus 1.
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the " << image.getWidth()
                                             << " x " << image.getHeight() << " picture";
    ::testing::AssertionResult match = near(image.getPixel(x, y), want, tolerance);
    if (!match)
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << match.message();
    return match;
}

int coveredPixels(const engine::Image& image)
{
    // Even an alpha of 1 counts as covered.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixel(x, y).a > 0 ? 1 : 0;
    return count;
}

void expectSamePicture(const engine::Image& drawn, const engine::Image& whole, int tolerance)
{
    // The loops below use one size for both pictures, so a mismatch must stop here. ASSERT leaves
    // only this function; the calling test carries on.
    ASSERT_EQ(drawn.getWidth(), whole.getWidth());
    ASSERT_EQ(drawn.getHeight(), whole.getHeight());
    // Goes up for every differing pixel, but only the first five are described. With 12 differing
    // pixels there are five messages, and the final check reports 12.
    int differing = 0;
    for (int y = 0; y < whole.getHeight(); ++y)
        for (int x = 0; x < whole.getWidth(); ++x)
            if (!nearRgb(drawn.getPixel(x, y), whole.getPixel(x, y), tolerance) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << toString(drawn.getPixel(x, y))
                              << ", drawn whole " << toString(whole.getPixel(x, y));
    EXPECT_EQ(differing, 0);
}

} // namespace testsupport
