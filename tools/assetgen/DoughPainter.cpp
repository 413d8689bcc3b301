/*
 * Draws the mixing bowl, the contents that build up in it and the finished ball of dough. The bowl
 * and the ball take their size from the canvas, while the contents use fixed measures round one
 * shared surface ellipse, so layers drawn on separate canvases line up when stacked. A call to
 * layer draws a single step and not the ones beneath it; the canvas outside its shapes is left
 * alone so that lower layers can show through.
 */
#include "tools/assetgen/DoughPainter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

// A liquid pool over the whole content surface, round the foot of the heap
// (which stays clear), shaded from top to bottom.
void pool(Canvas& c, const Rgba& top, const Rgba& bottom)
{
    const double cx = DoughPainter::kContentW / 2.0, sy = DoughPainter::kSurfaceY;
    const double rx = DoughPainter::kSurfaceRx, ry = DoughPainter::kSurfaceRy;
    c.ellipse(cx, sy, rx * 0.98, ry * 0.98);
    // This smaller ellipse becomes the hole: under the even-odd rule a point inside both ellipses
    // is left unpainted. It must stay wholly inside the first one, since any part sticking out
    // would be painted as an extra patch.
    c.ellipse(cx - 4, sy - 6, rx * 0.72, ry * 0.55);
    c.fillEvenOdd(Paint::vertical(sy - ry, sy + ry, top, bottom));
}

} // namespace

void DoughPainter::bowl(Canvas& c)
{
    const double w = c.width(), h = c.height();
    // The 8 units taken off rx leave room at the sides for the thick outline. The rim's top edge
    // lies at 0.3 h - 0.22 h = 0.08 h.
    const double cx = w / 2, rimY = rimCentreY(h), rx = w / 2 - 8, ry = h * 0.22;
    // Shadow on the worktop.
    c.groundShadow(cx, h - 16, rx * 0.75, 15, 0.3);
    // The outside of the bowl and its foot.
    c.roundedRect(cx - rx * 0.42, h - 40, rx * 0.84, 30, 12);
    c.inked(Paint::vertical(h - 40, h - 10, Rgba::hex(0x7CC8F2), Rgba::hex(0x3F8FCB)), 4.5);
    c.newSubPath();
    // The body comes down to h - 32, past the foot's top at h - 40, and is painted after it, so
    // the joint is hidden.
    c.moveTo(cx - rx, rimY);
    c.curveTo(cx - rx, rimY + h * 0.55, cx - rx * 0.45, h - 32, cx, h - 32);
    c.curveTo(cx + rx * 0.45, h - 32, cx + rx, rimY + h * 0.55, cx + rx, rimY);
    c.closePath();
    c.inked(Paint::linear(cx - rx, 0, cx + rx, 0,
                          {{0, Rgba::hex(0x4FA8E0)},
                           {0.35, Rgba::hex(0xA9E2FF)},
                           {0.7, Rgba::hex(0x6CC0F0)},
                           {1, Rgba::hex(0x2F86C4)}}),
            5);
    // A band of white dots round the outside.
    for (int i = 0; i < 9; ++i) {
        // The half step puts each dot in the middle of its ninth of the half turn, so none lands
        // on the bowl's very edge: the angles run from 170 degrees down to 10.
        const double t = (i + 0.5) / 9.0;
        const double a = kPi * (1 - t);
        const double x = cx + rx * 0.86 * std::cos(a);
        const double y = rimY + h * 0.2 + std::sin(a) * h * 0.13;
        // Dots shrink towards the sides, as if the surface turned away: size 9 in the middle and
        // about 6 at both ends.
        c.glint(x, y, 9 * (0.6 + 0.4 * std::sin(a)), 0.85);
    }
    c.gloss(cx - rx * 0.55, rimY + h * 0.24, rx * 0.1, h * 0.14, 0.6);
    // The rim and the inside.
    c.ellipse(cx, rimY, rx, ry);
    c.inked(Paint::vertical(rimY - ry, rimY + ry, Palette::kWhite, Rgba::hex(0xDCEFFA)), 5);
    // The inside is set 4 lower than the rim, so the lip looks thicker at the back than at the
    // front: 12 + 4 = 16 units against 12 - 4 = 8.
    c.ellipse(cx, rimY + 4, rx - 16, ry - 12);
    c.shape(Paint::vertical(rimY - ry, rimY + ry, Rgba::hex(0x9FD4F2), Palette::kGlass.light), Rgba::hex(0x3F8FCB), 3);
}

void DoughPainter::layer(Canvas& c, Layer which)
{
    // Positions come from the class constants and not from the canvas, so c must be kContentW by
    // kContentH for the surface to sit where the scene expects it.
    const double cx = kContentW / 2.0, sy = kSurfaceY, rx = kSurfaceRx, ry = kSurfaceRy;
    switch (which) {
    case Layer::Flour: {
        c.ellipse(cx, sy, rx, ry);
        c.fill(Paint::vertical(sy - ry, sy + ry, Palette::kCream.light, Rgba::hex(0xEFE3CB)));
        // The heap spans 0.8 of rx, 112 units each way, so 28 units of flat flour remain visible
        // on either side. It peaks 80 above the surface centre.
        c.moveTo(cx - rx * 0.8, sy + 4);
        c.curveTo(cx - rx * 0.6, sy - 40, cx - rx * 0.4, sy - 80, cx - rx * 0.05, sy - 80);
        c.curveTo(cx + rx * 0.3, sy - 80, cx + rx * 0.55, sy - 36, cx + rx * 0.8, sy + 4);
        c.curveTo(cx + rx * 0.4, sy + 24, cx - rx * 0.4, sy + 24, cx - rx * 0.8, sy + 4);
        c.closePath();
        c.shape(Paint::radial(cx - 30, sy - 60, 4, cx, sy - 20, 120,
                              {{0, Palette::kWhite}, {0.6, Rgba::hex(0xFBF3E2)}, {1, Rgba::hex(0xE6D4B4)}}),
                Rgba::hex(0xBFA67E), 2.5);
        // A dent at the top, ready for the egg.
        c.ellipse(cx - 4, sy - 62, 26, 8);
        c.fill(Rgba::hex(0xDCCBAA, 0.7));
        break;
    }
    case Layer::Soda:
        // Fine crystals sprinkled over the heap.
        for (int i = 0; i < 26; ++i) {
            // A fixed turn of 2.399 radians, about 137 degrees, between crystals spreads them
            // round the heap without random numbers, so the picture is the same on every run.
            const double a = i * 2.399;
            // The square root evens out the density, because area grows with the square of the
            // distance. Without it the crystals would crowd in the middle; d runs from about 0.14
            // to 0.99.
            const double d = std::sqrt((i + 0.5) / 26.0);
            const double x = cx + std::cos(a) * rx * 0.62 * d;
            const double y = sy - 40 + std::sin(a) * 30 * d;
            // A four-pointed star looks the same after a quarter turn, so the angle is kept below
            // 90: i = 6 gives 102, which becomes 12.
            c.star(x, y, 5.5, 2.2, 4, (i * 17) % 90, 0.1);
            c.shape(Rgba::hex(0xF4FBFF), Rgba::hex(0x6E9EC6), 1.2);
        }
        break;
    case Layer::Egg:
        c.newSubPath();
        // The egg lies over the dent in the flour layer; the yolk's centre is within 2 units of
        // the dent's in each direction, so moving one means moving the other.
        c.moveTo(cx - 50, sy - 58);
        c.curveTo(cx - 62, sy - 84, cx - 10, sy - 92, cx + 18, sy - 80);
        c.curveTo(cx + 52, sy - 78, cx + 56, sy - 52, cx + 30, sy - 44);
        c.curveTo(cx + 4, sy - 34, cx - 40, sy - 38, cx - 50, sy - 58);
        c.closePath();
        c.shape(Rgba{1, 1, 1, 0.92}, Palette::kEggWhiteInk, 2.5);
        c.circle(cx - 2, sy - 64, 17);
        c.shape(Palette::yolk(cx - 2, sy - 64, 17), Palette::kYolkInk, 2.5);
        c.gloss(cx - 8, sy - 70, 6, 4, 0.9);
        break;
    case Layer::Milk:
        // A creamy pool round the foot of the heap.
        pool(c, Palette::kWhite.withAlpha(0.95), Rgba::hex(0xF3EFE4, 0.95));
        c.ellipse(cx + rx * 0.55, sy + 12, 18, 5);
        c.fill(Rgba{1, 1, 1, 1});
        break;
    case Layer::Water:
        // Glints and ripples on the wet surface.
        pool(c, Rgba::hex(0x9EDCFF, 0.45), Rgba::hex(0x5BB8F0, 0.5));
        for (int i = 0; i < 3; ++i) {
            // The arcs run from 27 to 153 degrees, which is the lower side because y grows
            // downwards. From left to right the radii are 16, 14 and 12, with the middle one 8
            // higher.
            c.arc(cx - rx * 0.6 + i * rx * 0.55, sy + 14 - (i % 2) * 8, 16 - i * 2, 27, 153);
            c.outline(Rgba{1, 1, 1, 0.85}, 3);
        }
        break;
    case Layer::Batter: {
        // Everything mixed: a smooth golden batter filling the bowl, with the
        // swirl the mixer left.
        c.ellipse(cx, sy, rx * 1.02, ry * 1.02);
        // Slightly larger than the surface ellipse, so no edge of an earlier layer peeks out. The
        // half width of 142.8 still fits the canvas half width of 150.
        c.fill(Paint::vertical(sy - ry, sy + ry, Rgba::hex(0xFFE7A6), Rgba::hex(0xF2C66A)));
        c.newSubPath();
        c.moveTo(cx - rx * 0.85, sy + 6);
        c.curveTo(cx - rx * 0.75, sy - 70, cx - 44, sy - 102, cx, sy - 102);
        c.curveTo(cx + 44, sy - 102, cx + rx * 0.75, sy - 70, cx + rx * 0.85, sy + 6);
        c.curveTo(cx + rx * 0.4, sy + 24, cx - rx * 0.4, sy + 24, cx - rx * 0.85, sy + 6);
        c.closePath();
        c.shape(Paint::radial(cx - 30, sy - 44, 4, cx, sy - 10, 130,
                              {{0, Rgba::hex(0xFFF6D2)}, {0.6, Palette::kNoodle}, {1, Rgba::hex(0xE9B457)}}),
                Rgba::hex(0xB9822E), 3);
        for (int i = 0; i < 3; ++i) {
            // Angles beyond 180 degrees trace the upper side of each circle. The radii grow 20,
            // 44, 68 while the sweep shrinks from 153 to 99 degrees, which gives nested strokes of
            // uneven reach.
            c.arc(cx, sy - 36, 20 + i * 24, 189 + i * 18, 342 - i * 9);
            c.outline(Rgba::hex(0xD9A24A, 0.75), 3);
        }
        c.gloss(cx - 40, sy - 72, 26, 8, 0.7);
        break;
    }
    }
}

void DoughPainter::doughBall(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.newSubPath();
    // Some control points lie on the canvas edges at x = 0 and x = w, but the curve only bends
    // towards them, so the ball itself stays inside.
    c.moveTo(w * 0.06, h * 0.8);
    c.curveTo(w * 0.0, h * 0.3, w * 0.3, h * 0.06, w * 0.5, h * 0.06);
    c.curveTo(w * 0.7, h * 0.06, w * 1.0, h * 0.3, w * 0.94, h * 0.8);
    c.curveTo(w * 0.9, h * 0.98, w * 0.1, h * 0.98, w * 0.06, h * 0.8);
    c.closePath();
    c.dropShadow(3, 4, 0.18);
    c.shape(Paint::radial(w * 0.38, h * 0.3, 4, w * 0.5, h * 0.5, w * 0.6,
                          {{0, Rgba::hex(0xFFF8DE)}, {0.6, Rgba::hex(0xFFE2A0)}, {1, Rgba::hex(0xE8B860)}}),
            Rgba::hex(0x8A5A1E), 4);
    // A fold and a dusting of flour.
    c.arc(w * 0.55, h * 0.62, w * 0.2, 18, 126);
    c.outline(Rgba::hex(0xC9953E, 0.8), 3);
    for (const auto& [x, y] :
         {std::pair{0.3, 0.45}, std::pair{0.62, 0.3}, std::pair{0.72, 0.55}, std::pair{0.42, 0.72}}) {
        c.glint(w * x, h * y, 3, 0.85);
    }
    // The highlight sits close to the bright centre of the radial shading, so both suggest light
    // from the upper left.
    c.gloss(w * 0.36, h * 0.26, w * 0.14, h * 0.08, 0.8);
}

} // namespace assetgen
