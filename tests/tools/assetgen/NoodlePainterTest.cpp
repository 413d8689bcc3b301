// The noodle pictures: the strand kinds stay whole inside their pictures
// at the sizes the screens use (a heap cut off at the sides was a real
// fault), and the four kinds differ in colour, not only in shape.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/assetgen/PixelProbe.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/NoodlePainter.h"

namespace {

using assetgen::Canvas;
using assetgen::NoodlePainter;
using namespace pixelprobe;

// The machine's plate heap and hanging bundle, and other shapes a later
// scene (a pot, a bowl) may ask for.
const struct { int w, h; } kHeapSizes[] = {{280, 110}, {240, 100}, {200, 140}, {120, 60}};
const struct { int w, h; } kHangingSizes[] = {{110, 150}, {70, 200}};

TEST(NoodlePainter, HeapsStayInsideTheirPicture) {
    for (const auto& size : kHeapSizes) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " in " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            Canvas c(size.w, size.h);
            NoodlePainter::heap(c, kind);
            EXPECT_FALSE(columnPainted(c, 0)) << "cut off on the left";
            EXPECT_FALSE(columnPainted(c, size.w - 1)) << "cut off on the right";
            EXPECT_FALSE(rowPainted(c, 0)) << "cut off at the top";
            EXPECT_FALSE(rowPainted(c, size.h - 1)) << "cut off at the bottom";
            // And it still fills the picture rather than shrinking to a dot.
            EXPECT_TRUE(columnPainted(c, size.w / 10));
            EXPECT_TRUE(columnPainted(c, size.w - 1 - size.w / 10));
        }
    }
}

TEST(NoodlePainter, HangingStrandsComeFromTheTopAndKeepTheirSides) {
    for (const auto& size : kHangingSizes) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " in " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            Canvas c(size.w, size.h);
            NoodlePainter::hanging(c, kind);
            EXPECT_TRUE(rowPainted(c, 0)) << "the strands do not reach the nozzle";
            EXPECT_FALSE(columnPainted(c, 0));
            EXPECT_FALSE(columnPainted(c, size.w - 1));
            EXPECT_FALSE(rowPainted(c, size.h - 1));
        }
    }
}

TEST(NoodlePainter, TheFourKindsHaveColoursOfTheirOwn) {
    Mean means[4];
    for (int kind = 1; kind <= 4; ++kind) {
        Canvas c(240, 100);
        NoodlePainter::heap(c, kind);
        means[kind - 1] = meanColour(c);
    }
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_GT(means[a].distance(means[b]), 30) << "kinds " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

} // namespace
