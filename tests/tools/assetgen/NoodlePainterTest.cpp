// The noodle pictures: the strand kinds stay whole inside their pictures
// at the sizes the screens use (a heap cut off at the sides was a real
// fault), and the four kinds differ in colour, not only in shape, and keep
// that colour from the plate into the pot.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/assetgen/PixelProbe.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CookwarePainter.h"
#include "tools/assetgen/NoodlePainter.h"

namespace {

using assetgen::Canvas;
using assetgen::NoodlePainter;
using namespace pixelprobe;

// The machine's plate heap and hanging bundle at the sizes its screen uses,
// and other shapes a later scene (a pot, a bowl) may ask for. Hanging
// strands come out of the nozzle, so they run into the top edge.
const struct {
    const char* what;
    void (*paint)(Canvas&, int kind);
    int w, h;
    bool hangsFromTop;
} kPictures[] = {
    {"heap", NoodlePainter::heap, 280, 110, false},       {"heap", NoodlePainter::heap, 240, 100, false},
    {"heap", NoodlePainter::heap, 200, 140, false},       {"heap", NoodlePainter::heap, 120, 60, false},
    {"hanging", NoodlePainter::hanging, 110, 150, true}, {"hanging", NoodlePainter::hanging, 70, 200, true},
};

TEST(NoodlePainter, StrandsStayWholeInsideTheirPicture) {
    for (const auto& picture : kPictures) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(std::string(picture.what) + " of kind " + std::to_string(kind) + " in " +
                         std::to_string(picture.w) + "x" + std::to_string(picture.h));
            Canvas c(picture.w, picture.h);
            picture.paint(c, kind);
            EXPECT_FALSE(columnPainted(c, 0)) << "cut off on the left";
            EXPECT_FALSE(columnPainted(c, picture.w - 1)) << "cut off on the right";
            EXPECT_FALSE(rowPainted(c, picture.h - 1)) << "cut off at the bottom";
            EXPECT_EQ(rowPainted(c, 0), picture.hangsFromTop) << "the top edge";
            // And the noodles still fill the picture rather than shrinking.
            EXPECT_TRUE(columnPainted(c, picture.w / 10));
            EXPECT_TRUE(columnPainted(c, picture.w - 1 - picture.w / 10));
        }
    }
}

TEST(NoodlePainter, TheFourKindsHaveColoursOfTheirOwn) {
    Mean means[4];
    for (int kind = 1; kind <= 4; ++kind) {
        Canvas c(280, 110);
        NoodlePainter::heap(c, kind);
        means[kind - 1] = meanColour(c);
    }
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_GT(means[a].distance(means[b]), 30) << "kinds " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

// The plate the child carries to the stove and the noodles in the pot are
// the same noodles: green ribbons do not turn golden in the water.
TEST(NoodlePainter, EachKindKeepsItsColourFromThePlateIntoThePot) {
    Mean inPot[4];
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Canvas plate(280, 110);
        NoodlePainter::heap(plate, kind);
        Canvas pot(300, 80);
        assetgen::CookwarePainter::potNoodles(pot, kind);
        inPot[kind - 1] = meanColour(pot);
        EXPECT_LT(inPot[kind - 1].distance(meanColour(plate)), 30) << "the pot shows other noodles than the plate";
    }
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_GT(inPot[a].distance(inPot[b]), 30) << "kinds " << a + 1 << " and " << b + 1 << " look alike in the pot";
        }
    }
}

} // namespace
