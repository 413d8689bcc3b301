// The drawing kit of the content generator: every shape lands where it is
// asked to and stays inside its box, fills and outlines take the colours
// they are given, shadows go under what they belong to, dotted lines have
// their dots at both ends, and no call leaves its settings (dashes, fill
// rule, transform) behind for the next one.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Palette.h"
#include "tests/tools/assetgen/PixelProbe.h"

namespace {

using assetgen::Canvas;
using assetgen::Palette;
using assetgen::Rgba;
using namespace pixelprobe;

const Rgba kFill = Rgba::hex(0x40C0FF);

// Each shape drawn into a 120 x 120 canvas, meant to fit the box 20..100:
// its middle must be filled, the outside clear, the edge untouched.
struct ShapeCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    int insideX, insideY;
    int outsideX, outsideY;
};

const ShapeCase kShapes[] = {
    {"blob", [](Canvas& c) { c.blob(60, 60, 36, 30, 0.2, 6, 15); }, 60, 60, 60, 97},
    {"egg", [](Canvas& c) { c.egg(60, 60, 30, 38); }, 60, 70, 95, 60},
    {"drop", [](Canvas& c) { c.drop(60, 75, 22, 30); }, 60, 75, 35, 30},
    {"leaf", [](Canvas& c) { c.leaf(25, 95, 95, 25, 30); }, 60, 60, 30, 30},
    {"half disc", [](Canvas& c) { c.halfDisc(60, 80, 38); }, 60, 70, 60, 88},
    {"turned ellipse", [](Canvas& c) { c.ellipse(60, 60, 40, 12, 45); }, 75, 75, 75, 45},
    {"smooth shape",
     [](Canvas& c) {
         c.smoothShape({{60, 25}, {95, 60}, {60, 95}, {25, 60}});
     },
     60, 60, 27, 27},
    {"half-closed arch",
     [](Canvas& c) {
         c.arc(60, 60, 35, 180, 360);
         c.lineTo(95, 95);
         c.lineTo(25, 95);
         c.closePath();
     },
     60, 80, 30, 30},
};

TEST(CanvasKit, ShapesFillTheirBoxAndStayInside) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Canvas c(120, 120);
        shape.draw(c);
        c.inked(kFill, 4);
        EXPECT_TRUE(near(pixelAt(c, shape.insideX, shape.insideY), kFill));
        EXPECT_EQ(pixelAt(c, shape.outsideX, shape.outsideY).a, 0);
        EXPECT_FALSE(touchesEdge(c)) << "drawn past its box";
    }
}

TEST(CanvasKit, InkedShapeHasTheInkOnItsEdgeAndTheFillInside) {
    Canvas c(100, 100);
    c.circle(50, 50, 30);
    c.inked(kFill, 6);
    EXPECT_TRUE(near(pixelAt(c, 50, 50), kFill));
    EXPECT_TRUE(near(pixelAt(c, 80, 50), Palette::kInk));
    EXPECT_TRUE(near(pixelAt(c, 50, 20), Palette::kInk));
    EXPECT_EQ(pixelAt(c, 85, 50).a, 0);
}

TEST(CanvasKit, DropShadowGoesUnderTheShapeNotOverIt) {
    Canvas c(100, 100);
    c.outlinedBlob(45, 45, 25, 25, kFill, 0, 6, 0, 4);
    // The middle keeps its own colour; below and right of the outline lies
    // a translucent dark shadow; the upper left stays clear.
    EXPECT_TRUE(near(pixelAt(c, 45, 45), kFill));
    const Pixel shadow = pixelAt(c, 48, 73);
    EXPECT_GT(shadow.a, 0);
    EXPECT_LT(shadow.a, 128);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, 150);
    EXPECT_EQ(pixelAt(c, 45, 16).a, 0);
}

TEST(CanvasKit, GroundShadowIsSoftAndFlatAsAsked) {
    Canvas c(120, 60);
    c.groundShadow(60, 30, 50, 12, 0.4);
    // Darkest in the middle, fading towards the rim, nothing outside the
    // ellipse: wider than it is tall.
    const int middle = pixelAt(c, 60, 30).a, halfway = pixelAt(c, 85, 30).a, rim = pixelAt(c, 108, 30).a;
    EXPECT_NEAR(middle, 0.4 * 255, 4);
    EXPECT_GT(middle, halfway);
    EXPECT_GT(halfway, rim);
    EXPECT_EQ(pixelAt(c, 60, 44).a, 0) << "taller than asked";
    EXPECT_EQ(pixelAt(c, 112, 30).a, 0) << "wider than asked";
    EXPECT_FALSE(touchesEdge(c));
}

TEST(CanvasKit, RingHasAHoleAndTheFillRuleIsRestored) {
    Canvas c(100, 100);
    c.ring(50, 50, 40, 20);
    c.fillEvenOdd(kFill);
    EXPECT_EQ(pixelAt(c, 50, 50).a, 0) << "the ring's hole is filled";
    EXPECT_TRUE(near(pixelAt(c, 50, 20), kFill));
    // Two overlapping circles afterwards fill solid again.
    Canvas d(100, 100);
    d.ring(50, 50, 40, 20);
    d.fillEvenOdd(kFill);
    d.circle(50, 50, 30);
    d.circle(50, 50, 25);
    d.fill(Palette::kRed);
    EXPECT_TRUE(near(pixelAt(d, 50, 50), Palette::kRed)) << "even-odd filling leaked into the next fill";
}

// Counts separate painted runs along a horizontal row.
int runsAlongRow(const Canvas& c, int y) {
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < c.width(); ++x) {
        const bool painted = pixelAt(c, x, y).a > 128;
        runs += painted && !inside ? 1 : 0;
        inside = painted;
    }
    return runs;
}

TEST(CanvasKit, DottedLineHasADotOnBothEndsAndEvenGaps) {
    const struct {
        double x0, x1, spacing;
        int dots;
    } cases[] = {
        {10, 110, 20, 6},  // exactly five steps
        {10, 110, 23, 5},  // rounded to four steps of 25
        {10, 14, 20, 2},   // shorter than one step: still both ends
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.spacing);
        Canvas c(120, 20);
        c.dottedLine(t.x0, 10, t.x1, 10, Palette::kRed, t.x1 - t.x0 < 10 ? 1.5 : 3, t.spacing);
        if (t.dots > 2) {
            EXPECT_EQ(runsAlongRow(c, 10), t.dots);
        }
        EXPECT_GT(pixelAt(c, static_cast<int>(t.x0), 10).a, 128);
        EXPECT_GT(pixelAt(c, static_cast<int>(t.x1), 10).a, 128);
    }
}

TEST(CanvasKit, DotsRoundAClosedPathFallOnTheCorners) {
    // A square of side 80 and spacing 20: 16 dots, one on each corner.
    Canvas c(100, 100);
    c.roundedRect(10, 10, 80, 80, 0);
    c.dotsAlongPath(Palette::kBlue, 2, 20);
    EXPECT_EQ(runsAlongRow(c, 10), 5);
    EXPECT_EQ(runsAlongRow(c, 50), 2);
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{90, 10}, std::pair{90, 90}, std::pair{10, 90}}) {
        EXPECT_TRUE(near(pixelAt(c, x, y), Palette::kBlue)) << x << "," << y;
    }
}

TEST(CanvasKit, DashedStrokeLeavesNoDashesBehind) {
    Canvas c(120, 20);
    c.moveTo(5, 6);
    c.lineTo(115, 6);
    c.dashedStroke(Palette::kInk, 3, 6, 6);
    EXPECT_GT(runsAlongRow(c, 6), 5);
    c.moveTo(5, 14);
    c.lineTo(115, 14);
    c.outline(Palette::kInk, 3);
    EXPECT_EQ(runsAlongRow(c, 14), 1) << "the next stroke is still dashed";
}

TEST(CanvasKit, CasedStrokeShowsTheCasingOnBothSides) {
    Canvas c(100, 40);
    c.moveTo(10, 20);
    c.lineTo(90, 20);
    c.casedStroke(Palette::kWhite, 6, 14);
    EXPECT_TRUE(near(pixelAt(c, 50, 20), Palette::kWhite));
    EXPECT_TRUE(near(pixelAt(c, 50, 15), Palette::kInk));
    EXPECT_TRUE(near(pixelAt(c, 50, 25), Palette::kInk));
    EXPECT_EQ(pixelAt(c, 50, 30).a, 0);
}

TEST(CanvasKit, ButtonsAndPanelsStayInsideTheirBox) {
    const struct {
        const char* name;
        std::function<void(Canvas&)> draw;
    } cases[] = {
        {"round button", [](Canvas& c) { c.roundButton(60, 56, 44, Palette::kButtonGo); }},
        {"pill button", [](Canvas& c) { c.pillButton(10, 10, 100, 80, Palette::kOrange); }},
        {"panel", [](Canvas& c) { c.panel(10, 10, 100, 90, 20, Palette::kCream); }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Canvas c(120, 120);
        t.draw(c);
        EXPECT_FALSE(touchesEdge(c));
        EXPECT_GT(pixelAt(c, 60, 60).a, 250);
    }
}

TEST(CanvasKit, LocalFrameIsUndoneAtTheEndOfItsScope) {
    Canvas c(100, 100);
    {
        Canvas::Local frame(c, 80, 80, 45, 0.5);
        c.circle(0, 0, 10);
        c.fill(kFill);
    }
    c.circle(10, 10, 5);
    c.fill(Palette::kRed);
    EXPECT_TRUE(near(pixelAt(c, 80, 80), kFill));
    EXPECT_EQ(pixelAt(c, 80, 87).a, 0) << "the frame's scale was lost";
    EXPECT_TRUE(near(pixelAt(c, 10, 10), Palette::kRed)) << "the frame outlived its scope";
}

TEST(CanvasKit, PlaceCopiesAnotherPictureAtItsCorner) {
    Canvas part(20, 20);
    part.fillCanvas(kFill);
    Canvas c(100, 100);
    c.place(part, 30, 40);
    EXPECT_TRUE(near(pixelAt(c, 30, 40), kFill));
    EXPECT_TRUE(near(pixelAt(c, 49, 59), kFill));
    EXPECT_EQ(pixelAt(c, 29, 40).a, 0);
    EXPECT_EQ(pixelAt(c, 50, 59).a, 0);
}

TEST(CanvasKit, TiledStaggersEveryOtherRow) {
    Canvas c(10, 10);
    std::string seen;
    c.tiled(0, 0, 100, 50, 40, 20, true, [&](double x, double y, int row, int column) {
        seen += std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + ":" +
                std::to_string(row) + std::to_string(column) + " ";
    });
    EXPECT_EQ(seen, "0,0:00 40,0:01 80,0:02 20,20:10 60,20:11 0,40:20 40,40:21 80,40:22 ");
}

} // namespace
