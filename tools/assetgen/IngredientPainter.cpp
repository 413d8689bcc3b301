/*
 * Draws baking ingredients and mixing tools as layered vector shapes. Positions are mostly
 * fractions of the canvas width and height, so a routine adapts to the canvas it gets, while
 * outline widths, shadow offsets and some insets are fixed units and do not scale. Each routine
 * builds a path, paints it, and goes on to the next shape, from back to front, so the order of the
 * blocks decides what covers what. The routines share no state but the canvas, and mixer reuses
 * whisk by drawing it on a temporary canvas.
 */
#include "tools/assetgen/IngredientPainter.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

// Draws an ear of wheat that reaches from s above (cx, cy) to 0.9 s below it, so s is about half
// its height. The stalk is drawn first so that the grains cover its upper part.
void wheat(Canvas& c, double cx, double cy, double s)
{
    c.moveTo(cx, cy + s * 0.9);
    c.lineTo(cx, cy - s * 0.6);
    c.outline(Rgba::hex(0xB9770E), s * 0.09);
    // Four rows sit at -0.55, -0.25, 0.05 and 0.35 s from cy. A grain tilted by 30 degrees is
    // about 0.4 s tall, more than the 0.3 s step, so each lower row overlaps the one above it.
    for (int i = 0; i < 4; ++i) {
        const double y = cy - s * 0.55 + i * s * 0.3;
        for (int side : {-1, 1}) {
            c.ellipse(cx + side * s * 0.17, y, s * 0.13, s * 0.22, side * 30);
            // The gradient runs 0.2 s either way from the grain's centre, which matches its half
            // height after the tilt.
            c.inked(Paint::vertical(y - s * 0.2, y + s * 0.2, Rgba::hex(0xFFD866), Rgba::hex(0xE8A317)), 2);
        }
    }
    c.ellipse(cx, cy - s * 0.8, s * 0.11, s * 0.2);
    c.inked(Rgba::hex(0xFFD866), 2);
}

} // namespace

void IngredientPainter::flourBag(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double l = w * 0.08, r = w * 0.92, top = h * 0.12, bottom = h * 0.96;
    // The body widens a little towards the bottom, with a rolled-over top.
    c.newSubPath();
    c.moveTo(l + w * 0.06, top + h * 0.08);
    c.lineTo(r - w * 0.06, top + h * 0.08);
    // The outer control point lies at 0.94 of the width. A cubic curve never leaves the hull of
    // its control points, so the bulge stays on the canvas.
    c.curveTo(r, top + h * 0.3, r + w * 0.02, bottom - h * 0.2, r, bottom - h * 0.04);
    c.curveTo(r - w * 0.02, bottom, l + w * 0.02, bottom, l, bottom - h * 0.04);
    c.curveTo(l - w * 0.02, bottom - h * 0.2, l, top + h * 0.3, l + w * 0.06, top + h * 0.08);
    c.closePath();
    // The shadow uses the path that inked then paints, so it has to come first; called later, it
    // would darken the bag itself.
    c.dropShadow(3, 4, 0.18);
    c.inked(
        Paint::linear(l, 0, r, 0, {{0, Rgba::hex(0xF3E6CF)}, {0.45, Palette::kCream.light}, {1, Rgba::hex(0xE2CFAE)}}));
    // Folded top.
    c.polygon({{l + w * 0.04, top}, {r - w * 0.04, top}, {r - w * 0.06, top + h * 0.1}, {l + w * 0.06, top + h * 0.1}});
    c.inked(Paint::vertical(top, top + h * 0.1, Palette::kWhite, Rgba::hex(0xDCC7A2)));
    c.moveTo(l + w * 0.1, top + h * 0.05);
    c.lineTo(r - w * 0.1, top + h * 0.05);
    c.outline(Rgba::hex(0xC9B08A), 2);
    // A blue band with the wheat label.
    c.roundedRect(l + w * 0.02, top + h * 0.3, r - l - w * 0.04, h * 0.4, 6);
    c.fill(Palette::kSkyBand.vertical(top + h * 0.3, top + h * 0.7));
    // The disc shares the band's centre at top + 0.5 h. It is 0.34 h tall in a band of 0.4 h,
    // which leaves 0.03 h of blue above and below before its outline.
    c.circle(w / 2, top + h * 0.5, h * 0.17);
    c.inked(Paint::radial(w / 2 - 4, top + h * 0.45, 2, w / 2, top + h * 0.5, h * 0.17,
                          {{0, Palette::kWhite}, {1, Palette::kCream.deep}}),
            3);
    // With s at 0.13 h the ear stays within the disc's radius of 0.17 h; change the two together.
    wheat(c, w / 2, top + h * 0.5, h * 0.13);
    // Flour dust on the top and a soft shine.
    for (const auto& [x, y, rr] :
         {std::tuple{0.3, 0.2, 4.0}, std::tuple{0.62, 0.22, 3.0}, std::tuple{0.45, 0.8, 3.5}}) {
        // The first two numbers are fractions of the canvas, but the third is a size in plain
        // units and does not grow with the bag.
        c.glint(w * x, h * y, rr);
    }
    c.gloss(l + w * 0.2, top + h * 0.5, w * 0.06, h * 0.22, 0.55);
}

void IngredientPainter::sodaJar(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double l = w * 0.1, r = w * 0.9;
    const double lidTop = h * 0.05, lidBottom = h * 0.24, bottom = h * 0.96;
    // Glass with the white powder inside.
    c.roundedRect(l, lidBottom - 4, r - l, bottom - lidBottom + 4, w * 0.16);
    c.dropShadow(3, 4, 0.18);
    c.inked(Paint::linear(l, 0, r, 0,
                          {{0, Palette::kPorcelain.deep}, {0.5, Rgba::hex(0xF4FCFF)}, {1, Rgba::hex(0xB7DDF2)}}));
    // The powder keeps 7 units of glass visible at the sides and the bottom. The label then covers
    // it from 0.48 h to 0.78 h, leaving a strip in sight above and below.
    c.roundedRect(l + 7, h * 0.42, r - l - 14, bottom - h * 0.42 - 7, w * 0.12);
    c.fill(Paint::vertical(h * 0.42, bottom, Palette::kWhite, Palette::kPaper.deep));
    // The label: a blue ring with bubbles.
    c.roundedRect(l + 2, h * 0.48, r - l - 4, h * 0.3, 5);
    c.inked(Paint::vertical(h * 0.48, h * 0.78, Palette::kSparkle, Rgba::hex(0xFFB626)), 3);
    // Each entry gives x as a fraction of the width, y of the height and the radius of the width
    // again, so the bubbles stay round on a canvas that is not square.
    for (const auto& [x, y, rr] : {std::tuple{0.35, 0.6, 0.09}, std::tuple{0.58, 0.66, 0.07},
                                   std::tuple{0.7, 0.56, 0.05}, std::tuple{0.46, 0.7, 0.04}}) {
        c.circle(w * x, h * y, w * rr);
        c.shape(Rgba::hex(0x7FD0FF), Rgba::hex(0x2F7FC8), 2);
        // The glint's offset and size both follow the radius, so it keeps the same place up and
        // left of the centre in large and small bubbles.
        c.glint(w * x - w * rr * 0.35, h * y - w * rr * 0.35, w * rr * 0.3);
    }
    // A red screw lid.
    c.roundedRect(l - 3, lidTop, r - l + 6, lidBottom - lidTop, 8);
    c.inked(Paint::vertical(lidTop, lidBottom, Palette::kTomato.light, Rgba::hex(0xD93A2F)));
    // Five grooves split the lid into six equal parts, and the loop leaves out both ends because
    // the lid's outline is there. At a width of 120 they fall at x = 28, 44, 60, 76 and 92.
    for (int i = 1; i < 6; ++i) {
        const double x = l + (r - l) * i / 6.0;
        c.moveTo(x, lidTop + 6);
        c.lineTo(x, lidBottom - 6);
        c.outline(Rgba::hex(0xB02A22, 0.6), 2);
    }
    c.gloss(l + w * 0.18, h * 0.4, w * 0.06, h * 0.14, 0.8);
    c.gloss(w * 0.4, lidTop + 8, w * 0.2, 4, 0.6);
}

void IngredientPainter::egg(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.egg(w / 2, h / 2, w * 0.42, h * 0.45);
    c.dropShadow(3, 4, 0.18);
    // The small inner circle sits up and left of the middle, which places the light there. The
    // outer radius of 0.55 h exceeds the egg's 0.45 h, so the top and bottom edges stop short of
    // the darkest brown.
    c.inked(Paint::radial(w * 0.38, h * 0.34, 2, w / 2, h / 2, h * 0.55,
                          {{0, Rgba::hex(0xFFF3E2)}, {0.6, Rgba::hex(0xF6D1A6)}, {1, Rgba::hex(0xD99A62)}}));
    for (const auto& [x, y] : {std::pair{0.62, 0.62}, std::pair{0.4, 0.72}, std::pair{0.66, 0.42}}) {
        c.circle(w * x, h * y, 2.5);
        c.fill(Palette::kWood.deep.withAlpha(0.6));
    }
    c.gloss(w * 0.36, h * 0.3, w * 0.1, h * 0.12, 0.85);
}

void IngredientPainter::eggShellHalf(Canvas& c, bool left)
{
    const double w = c.width(), h = c.height();
    // The bottom half of an egg shape, cut by a zigzag, drawn as a cup.
    c.save();
    // Together these two calls map x to w - x, so 0.08 w lands on 0.92 w. The translation must
    // come first, or the mirrored shape would fall off the left of the canvas.
    if (!left) {
        c.translate(w, 0);
        c.scale(-1, 1);
    }
    c.newSubPath();
    c.moveTo(w * 0.08, h * 0.3);
    const int teeth = 5;
    // A tooth is 0.168 w wide, with its peak at the middle and its foot at 0.3 h. The first peaks
    // at (0.164 w, 0.12 h) and ends at 0.248 w; even teeth stop lower, at 0.2 h. The last one ends
    // at 0.92 w, where the curve of the cup takes over.
    for (int i = 1; i <= teeth; ++i) {
        const double x = w * 0.08 + (w * 0.84) * i / teeth;
        c.lineTo(x - w * 0.84 / teeth / 2, h * (i % 2 ? 0.12 : 0.2));
        c.lineTo(x, h * 0.3);
    }
    c.curveTo(w * 0.96, h * 0.75, w * 0.7, h * 0.95, w * 0.5, h * 0.95);
    c.curveTo(w * 0.3, h * 0.95, w * 0.04, h * 0.75, w * 0.08, h * 0.3);
    c.closePath();
    // The points already in the path keep their place when the transform is undone. Restoring
    // before the paint call means that the gradient is given in plain canvas coordinates for both
    // halves.
    c.restore();
    c.inked(
        Paint::radial(w * 0.4, h * 0.5, 2, w / 2, h / 2, h * 0.6, {{0, Rgba::hex(0xFFF3E2)}, {1, Rgba::hex(0xDDA066)}}),
        3.5);
    // The gloss is drawn outside the mirrored section, so its side is chosen by hand.
    c.gloss(w * (left ? 0.32 : 0.68), h * 0.55, w * 0.08, h * 0.12, 0.7);
}

void IngredientPainter::fallingYolk(Canvas& c)
{
    const double w = c.width(), h = c.height();
    // The white is slightly see-through and goes down first. Its radius of 0.44 w against the
    // yolk's 0.3 w leaves a rim of 0.14 w on each side.
    c.drop(w / 2, h * 0.62, w * 0.44, h * 0.3);
    c.shape(Rgba{1, 1, 1, 0.85}, Palette::kEggWhiteInk, 2.5);
    c.circle(w / 2, h * 0.64, w * 0.3);
    c.shape(Palette::yolk(w / 2, h * 0.64, w * 0.3), Palette::kYolkInk, 3);
    c.gloss(w * 0.42, h * 0.56, w * 0.09, h * 0.05, 0.9);
}

void IngredientPainter::milkCarton(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double l = w * 0.1, r = w * 0.9, shoulder = h * 0.3, bottom = h * 0.96, ridge = h * 0.1;
    // The front face and the gable roof.
    c.polygon({{l, shoulder}, {w / 2, ridge + 6}, {r, shoulder}, {r, bottom}, {l, bottom}});
    c.dropShadow(3, 4, 0.18);
    c.inked(Paint::linear(l, 0, r, 0, {{0, Palette::kWhite}, {0.7, Rgba::hex(0xF1F5FA)}, {1, Rgba::hex(0xD5DEE8)}}));
    c.polygon({{l, shoulder}, {w / 2, ridge + 6}, {r, shoulder}});
    c.inked(Paint::vertical(ridge, shoulder, Rgba::hex(0x8FD3FF), Rgba::hex(0x3F9BEA)));
    // The sealed top fin.
    c.roundedRect(w * 0.3, h * 0.03, w * 0.4, ridge, 3);
    c.inked(Paint::vertical(h * 0.03, ridge + h * 0.03, Palette::kWhite, Rgba::hex(0xD9E2EC)), 3.5);
    // A blue band with a white drop, and cow spots below.
    c.roundedRect(l, h * 0.44, r - l, h * 0.2, 0);
    c.inked(Palette::kSkyBand.vertical(h * 0.44, h * 0.64), 3);
    c.drop(w / 2, h * 0.56, w * 0.09, w * 0.09);
    c.inked(Palette::kWhite, 2.5);
    c.ellipse(w * 0.3, h * 0.76, w * 0.1, h * 0.05);
    c.fill(Rgba::hex(0x3A2A2A));
    c.ellipse(w * 0.68, h * 0.86, w * 0.12, h * 0.045);
    c.fill(Rgba::hex(0x3A2A2A));
    c.ellipse(w * 0.72, h * 0.72, w * 0.06, h * 0.03);
    c.fill(Rgba::hex(0x3A2A2A));
    // The band is as wide as the carton and paints over its side edges, so the face is outlined
    // once more to bring back an even 4-unit line.
    c.polygon({{l, shoulder}, {r, shoulder}, {r, bottom}, {l, bottom}});
    c.outline(Palette::kInk, 4);
    c.gloss(l + w * 0.14, h * 0.6, w * 0.05, h * 0.22, 0.5);
}

void IngredientPainter::waterJug(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double l = w * 0.14, r = w * 0.72, top = h * 0.1, bottom = h * 0.95;
    // Handle on the right.
    c.newSubPath();
    // Both ends of the handle start 4 units inside the body's right edge, so the glass drawn
    // afterwards overlaps them and the join has no gap.
    c.moveTo(r - 4, top + h * 0.14);
    c.curveTo(w * 0.98, top + h * 0.1, w * 0.98, bottom - h * 0.28, r - 4, bottom - h * 0.2);
    c.casedStroke(Rgba::hex(0xB9E4F7), 9, 16);
    // Glass body with a spout on the upper left.
    auto body = [&]() {
        c.newSubPath();
        c.moveTo(l - w * 0.1, top);
        c.lineTo(r + 2, top);
        c.curveTo(r + 4, top + h * 0.3, r + 6, bottom - h * 0.1, r, bottom);
        c.lineTo(l, bottom);
        c.curveTo(l - 6, bottom - h * 0.1, l - 2, top + h * 0.3, l + 2, top + h * 0.14);
        c.closePath();
    };
    body();
    c.dropShadow(3, 4, 0.15);
    c.fill(Paint::linear(
        l, 0, r, 0,
        {{0, Rgba::hex(0xE6F7FF, 0.9)}, {0.5, Palette::kWhite.withAlpha(0.75)}, {1, Rgba::hex(0xC7E9F8, 0.9)}}));
    // The water, a wavy surface a little over half way.
    c.save();
    body();
    c.clipToPath();
    // The surface lies at 0.48 h and the bottom at 0.95 h, so the water fills 0.47 h of a body
    // 0.85 h tall, about 55 percent.
    const double level = top + h * 0.38;
    c.newSubPath();
    c.moveTo(0, level);
    // Eight straight pieces make the waves. A step of 1.6 radians is just over a quarter turn, so
    // the offsets run close to 3, 0, -3, 0 units. The shape spans the full canvas width and relies
    // on the clip to trim it to the glass.
    for (int i = 1; i <= 8; ++i) {
        c.lineTo(w * i / 8.0, level + std::sin(i * 1.6) * 3);
    }
    c.lineTo(w, h);
    c.lineTo(0, h);
    c.closePath();
    c.fill(Paint::vertical(level, bottom, Rgba::hex(0x8FDBFF, 0.95), Rgba::hex(0x2E9BE6, 0.95)));
    // The clip has to be gone before the outline is drawn, or the half of the line that lies
    // outside the body would be cut away.
    c.unclip();
    c.restore();
    body();
    c.outline(Palette::kInk, 4);
    c.moveTo(l + 4, level + 8);
    c.lineTo(r - 4, level + 8);
    c.outline(Rgba{1, 1, 1, 0.6}, 3);
    c.roundedRect(l + w * 0.08, top + h * 0.12, w * 0.07, h * 0.55, w * 0.035);
    c.fill(Rgba{1, 1, 1, 0.7});
}

void IngredientPainter::whisk(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double cx = w / 2, stemEnd = h * 0.3;
    // Wire loops from the stem, widest near the bottom.
    for (int i = 0; i < 4; ++i) {
        // The factors are 1, 0.73, 0.46 and 0.19, from the outer loop to the inner one, so
        // narrower loops lie in front. A curve reaches three quarters of the way to its control
        // points, so the widest loop extends 0.315 w to each side. A fifth step would make the
        // factor negative.
        const double spread = (w * 0.42) * (1.0 - i * 0.27);
        c.newSubPath();
        c.moveTo(cx, stemEnd);
        c.curveTo(cx - spread, stemEnd + h * 0.2, cx - spread, h * 0.97, cx, h * 0.96);
        c.curveTo(cx + spread, h * 0.97, cx + spread, stemEnd + h * 0.2, cx, stemEnd);
        c.casedStroke(Palette::kChrome.light, 3, 6.5);
    }
    // The stem.
    c.capsule(cx, 4, cx, stemEnd + 4, w * 0.08);
    c.inked(Paint::linear(cx - 6, 0, cx + 6, 0, {{0, Palette::kWhite}, {1, Palette::kChrome.deep}}), 3);
}

void IngredientPainter::mixer(Canvas& c, bool withWhisks)
{
    const double w = c.width(), h = c.height();
    // Geometry of the mixer, in fractions of the canvas.
    const double hx0 = w * 0.03, hx1 = w * 0.97, hy0 = h * 0.2, hy1 = h * 0.6;
    if (withWhisks) {
        for (double fx : {0.38, 0.66}) {
            // Each whisk gets its own small canvas because whisk fills whatever it is given. The
            // sizes are cut to whole numbers, so the placing below centres by the real width of
            // tmp.
            Canvas tmp(static_cast<int>(w * 0.36), static_cast<int>(h * 0.42));
            whisk(tmp);
            // The top 14 units lie behind the housing, which is painted later. At a height of 400
            // the whisk's canvas runs from about 226 to 394.
            c.place(tmp, w * fx - tmp.width() / 2.0, hy1 - 14);
        }
    }
    // The handle: an arch on top of the housing.
    c.newSubPath();
    // The outer arch goes left to right and the inner one comes back, leaving a grip hole between
    // two legs of 0.14 w. The feet reach 6 units below the housing's top edge and are covered by
    // it.
    c.moveTo(w * 0.22, hy0 + 6);
    c.curveTo(w * 0.22, h * 0.02, w * 0.84, h * 0.02, w * 0.84, hy0 + 6);
    c.lineTo(w * 0.7, hy0 + 6);
    c.curveTo(w * 0.7, h * 0.12, w * 0.36, h * 0.12, w * 0.36, hy0 + 6);
    c.closePath();
    c.inked(Paint::vertical(0, hy0, Rgba::hex(0xFF9EC2), Rgba::hex(0xE0457F)));
    // The housing: rounded, with a nose towards the right.
    c.newSubPath();
    c.moveTo(hx0 + 20, hy0);
    c.lineTo(hx1 - 30, hy0);
    c.curveTo(hx1, hy0, hx1, hy1, hx1 - 24, hy1);
    c.lineTo(hx0 + 18, hy1);
    c.curveTo(hx0, hy1, hx0, hy0, hx0 + 20, hy0);
    c.closePath();
    c.dropShadow(3, 4, 0.18);
    c.inked(Paint::vertical(hy0, hy1, Rgba::hex(0xFFC2D8), Rgba::hex(0xF0608F)));
    // The white nose plate the whisks plug into, and the speed buttons.
    c.roundedRect(w * 0.22, hy1 - h * 0.1, w * 0.62, h * 0.1, 8);
    c.inked(Paint::vertical(hy1 - h * 0.1, hy1, Palette::kWhite, Rgba::hex(0xD7DEE8)), 3);
    for (int i = 0; i < 3; ++i) {
        c.circle(w * (0.3 + i * 0.13), hy0 + h * 0.12, w * 0.045);
        c.inked(Rgba::hex(i == 0 ? 0x5BD96A : (i == 1 ? 0xFFD23F : 0x3FA9F5)), 2.5);
    }
    // The cord socket on the lower left.
    c.roundedRect(0, h * 0.51, w * 0.07, h * 0.08, 3);
    c.inked(Rgba::hex(0x8A96A8), 3);
    c.gloss(w * 0.4, hy0 + h * 0.05, w * 0.26, h * 0.035, 0.7);
}

void IngredientPainter::cord(Canvas& c)
{
    const double w = c.width(), h = c.height();
    auto path = [&]() {
        c.moveTo(w * 0.22, h * 0.55);
        c.curveTo(w * 0.35, h * 0.95, w * 0.5, h * 0.95, w * 0.55, h * 0.6);
        c.curveTo(w * 0.6, h * 0.2, w * 0.75, h * 0.2, w * 0.8, h * 0.45);
        c.curveTo(w * 0.85, h * 0.6, w * 0.92, h * 0.52, w, h * 0.5);
    };
    path();
    c.casedStroke(Rgba::hex(0xF7F7F7), 5, 10);
    // The plug with two prongs.
    c.roundedRect(w * 0.02, h * 0.32, w * 0.06, h * 0.07, 2);
    c.inked(Rgba::hex(0xD9DEE6), 2);
    c.roundedRect(w * 0.02, h * 0.56, w * 0.06, h * 0.07, 2);
    c.inked(Rgba::hex(0xD9DEE6), 2);
    c.roundedRect(w * 0.07, h * 0.25, w * 0.17, h * 0.46, 8);
    c.inked(Paint::vertical(h * 0.25, h * 0.71, Palette::kWhite, Palette::kSteel.light), 3.5);
}

void IngredientPainter::stream(Canvas& c, Stream kind)
{
    const double w = c.width(), h = c.height();
    const Rgba top = kind == Stream::Water ? Palette::kWater.light.withAlpha(0.9) : Palette::kWhite.withAlpha(0.95);
    const Rgba bottom = kind == Stream::Water
                            ? Palette::kBlue.withAlpha(0.85)
                            : (kind == Stream::Milk ? Rgba::hex(0xF2F2EA, 0.95) : Rgba::hex(0xF6EEDC, 0.7));
    // A ribbon that narrows a little as it falls, wobbling gently.
    c.newSubPath();
    // The ribbon narrows from 0.7 w at the top to 0.4 w at the bottom and runs from edge to edge
    // of the canvas, with no margin above or below.
    c.moveTo(w * 0.15, 0);
    c.curveTo(w * 0.1, h * 0.3, w * 0.35, h * 0.6, w * 0.3, h);
    c.lineTo(w * 0.7, h);
    c.curveTo(w * 0.65, h * 0.6, w * 0.9, h * 0.3, w * 0.85, 0);
    c.closePath();
    const Paint paint = Paint::vertical(0, h, top, bottom);
    if (kind == Stream::Flour) {
        c.fill(paint);
        for (int i = 0; i < 7; ++i) {
            // The remainders 0, 7, 4, 1, 8, 5, 2 scatter the specks between 0.3 w and 0.62 w
            // without a random source, so repeated runs give the same picture.
            c.glint(w * (0.3 + 0.4 * ((i * 37) % 10) / 10.0), h * (0.1 + i * 0.13), w * 0.12, 0.55);
        }
    } else {
        c.shape(paint, kind == Stream::Water ? Rgba::hex(0x1E6FB8, 0.8) : Rgba::hex(0xA9A69A), 2.5);
        c.roundedRect(w * 0.38, h * 0.05, w * 0.1, h * 0.8, w * 0.05);
        c.fill(Rgba{1, 1, 1, 0.6});
    }
}

void IngredientPainter::bit(Canvas& c, Bit kind)
{
    const double w = c.width(), h = c.height();
    switch (kind) {
    case Bit::FlourPuff:
        // The three circles gather in one path and are painted together as a single puff.
        c.circle(w * 0.35, h * 0.55, w * 0.28);
        c.circle(w * 0.62, h * 0.45, w * 0.3);
        c.circle(w * 0.5, h * 0.68, w * 0.26);
        c.shapeUnion(
            Paint::radial(w * 0.4, h * 0.4, 1, w / 2, h / 2, w * 0.6, {{0, Palette::kWhite}, {1, Rgba::hex(0xF1E7D4)}}),
            Rgba::hex(0xD8C8A8, 0.8), 1.5);
        break;
    case Bit::SodaCrystal:
        c.star(w / 2, h / 2, w * 0.46, w * 0.22, 4, 45, 0.1);
        c.shape(
            Paint::radial(w * 0.4, h * 0.4, 1, w / 2, h / 2, w * 0.5, {{0, Palette::kWhite}, {1, Rgba::hex(0xD8F0FF)}}),
            Rgba::hex(0x5E8FB8), 1.8);
        break;
    case Bit::MilkDrop:
    case Bit::WaterDrop: {
        const bool water = kind == Bit::WaterDrop;
        // Both liquids share this shape and differ only in fill and ink colour.
        c.drop(w / 2, h * 0.62, w * 0.36, h * 0.22);
        c.shape(water ? Palette::kWater.vertical(0, h) : Paint::vertical(0, h, Palette::kWhite, Rgba::hex(0xE9E6DA)),
                water ? Rgba::hex(0x1E6FB8) : Rgba::hex(0x9A968A), 2);
        c.glint(w * 0.42, h * 0.58, w * 0.08);
        break;
    }
    }
}

} // namespace assetgen
