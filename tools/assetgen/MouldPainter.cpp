/*
 * Draws the pictures for shaping noodles by hand, with sizes taken mostly from the canvas. A shape
 * is built as a path on the canvas's cairo context, then shadowed, filled or outlined by the
 * Canvas helpers, so path and paint calls must stay paired. The cutter, the holes in the sheet and
 * the pressed piece all take their outline from cutterPath, which keeps them matching. Random
 * details use fixed seeds, so they repeat from run to run.
 */
#include "tools/assetgen/MouldPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

const Rgba kInk = Palette::kInk;
// The sheet and the pressed piece shade from light to deep with these same colours, so a piece
// looks cut from the sheet.
const Rgba kDoughLight = Rgba::hex(0xFFF6DA);
const Rgba kDough = Rgba::hex(0xFFE4A6);
const Rgba kDoughDeep = Rgba::hex(0xE9B866);
const Rgba kDoughEdge = Rgba::hex(0x9A6424);
const Rgba kNoodleEdge = Palette::kNoodleEdge;
const Rgba kNoodleDeep = Palette::kNoodleDeep;

// The cutters' plastic: red for shells, blue for bows.
Rgba cutterColour(int kind)
{
    // Any kind other than 5 gets the bow's colour, just as cutterPath gives it the bow's shape.
    return kind == 5 ? Rgba::hex(0xF0536A) : Rgba::hex(0x3FA0EA);
}

// A flour speck.
void speck(Canvas& c, double x, double y, double r)
{
    c.circle(x, y, r);
    c.fill(Rgba{1, 1, 1, 0.8});
}

// A scalloped circle: twelve round bumps on a ring.
void scallopPath(cairo_t* cr, double cx, double cy, double r)
{
    const int bumps = 12;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= bumps * 8; ++i) {
        const double a = 2 * kPi * i / (bumps * 8.0);
        // The absolute cosine peaks twelve times a turn, so the radius swings between 0.9 r and r,
        // and the bumps never exceed the requested size. With r = 50, i = 0 gives a peak of 50,
        // and i = 4, at 15 degrees, a dent of 45. Eight steps per bump hit both exactly.
        const double rr = r * (0.9 + 0.1 * std::fabs(std::cos(a * bumps / 2.0)));
        const double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    // The last step already returned to the first point; closing makes the stroke join there
    // instead of ending in two caps.
    cairo_close_path(cr);
}

// A rectangle whose short ends zigzag, as the bow cutter cuts.
void zigzagPath(cairo_t* cr, double cx, double cy, double w, double h)
{
    const int teeth = 4;
    // The notches cut inwards, so the full width stays w. For w = 100 and h = 66 a step is 16.5
    // and a notch 7 deep: the right end goes from x = 50 to 43 and back to 50 within one step.
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, step = h / teeth, tooth = w * 0.07;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y0);
    for (int i = 0; i < teeth; ++i) {
        cairo_line_to(cr, x1 - tooth, y0 + step * (i + 0.5));
        cairo_line_to(cr, x1, y0 + step * (i + 1));
    }
    cairo_line_to(cr, x0, y0 + h);
    // The left end is walked upwards, so the outline runs round in one direction and ends on its
    // starting corner.
    for (int i = teeth; i > 0; --i) {
        cairo_line_to(cr, x0 + tooth, y0 + step * (i - 0.5));
        cairo_line_to(cr, x0, y0 + step * (i - 1));
    }
    cairo_close_path(cr);
}

} // namespace

// Adds to the path without clearing it, so that a caller can stack two outlines, as cutter() does.
// The caller must fill or stroke the result, or it leaks into the next shape.
void MouldPainter::cutterPath(Canvas& c, int kind, double cx, double cy, double size)
{
    if (kind == 5) {
        scallopPath(c.cr(), cx, cy, size / 2);
    } else {
        // A bow of size 100 is 100 wide and 66 high; the round shape is 100 both ways.
        zigzagPath(c.cr(), cx, cy, size, size * 0.66);
    }
}

void MouldPainter::backdrop(Canvas& c, double topOfWorktop)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A warm peach wall of square tiles.
    cairo_rectangle(cr, 0, 0, w, topOfWorktop);
    c.fill(Paint::vertical(0, topOfWorktop, Rgba::hex(0xFFE3CF), Rgba::hex(0xFFD2B8)));
    const double tile = 68;
    for (double x = 0; x <= w; x += tile) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, topOfWorktop);
    }
    // Counted upwards from the worktop, so whole tiles stand on it and any cut tile ends up at the
    // top of the picture.
    for (double y = topOfWorktop; y > 0; y -= tile) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    c.outline(Rgba::hex(0xFFFFFF, 0.7), 3);
    // Little hearts on every third tile.
    c.tiled(tile / 2, topOfWorktop - tile / 2 - std::floor(topOfWorktop / tile) * tile, w, topOfWorktop, tile, tile,
            false, [&](double x, double y, int row, int column) {
                // Stepping the match one column to the right per row makes diagonals: columns 0,
                // 3, 6 in row 0, then 1, 4, 7 in row 1. The starting height above keeps the hearts
                // centred in the tiles: a wall of 600 has 8 whole rows, so the first centre is at
                // 600 - 34 - 544 = 22, in the cut row.
                if ((column + 2 * row) % 3 == 0) {
                    c.heart(x, y, 18);
                    c.fill(Rgba::hex(0xFFB3A0, 0.6));
                }
            });
    // A rail of hanging utensils high on the wall.
    // Low enough to show under the banner strip, which lifts the whole screen.
    const double railY = topOfWorktop * 0.45;
    c.capsule(60, railY, w - 60, railY, 7);
    c.inked(Palette::kChrome.vertical(railY - 7, railY + 7), 3);
    for (int i = 0; i < 4; ++i) {
        // Spreads the four utensils from 130 to w - 130, so they follow the canvas width.
        const double x = 130 + i * (w - 260) / 3.0;
        cairo_move_to(cr, x, railY);
        cairo_line_to(cr, x, railY + 34);
        c.outline(kInk, 3);
        const Rgba colour = Rgba::hex(i % 2 == 0 ? 0x8FD0A8 : 0xF7B267);
        if (i % 2 == 0) {
            // A ladle.
            c.capsule(x, railY + 34, x, railY + 120, 6);
            c.shape(colour, kInk, 3);
            c.ellipse(x, railY + 136, 26, 20);
            c.shape(colour.lighter(0.2), kInk, 3.5);
        } else {
            // A whisk.
            c.capsule(x, railY + 34, x, railY + 80, 7);
            c.shape(colour, kInk, 3);
            // Each wire starts and ends on the handle's axis; f sets how far it bulges, and its
            // sign to which side.
            for (double f : {-1.0, -0.4, 0.4, 1.0}) {
                cairo_move_to(cr, x, railY + 80);
                cairo_curve_to(cr, x + f * 24, railY + 110, x + f * 22, railY + 150, x, railY + 156);
                c.outline(Palette::kChrome.deep.darker(0.15), 3);
            }
        }
    }
    // The marble worktop and its front edge.
    cairo_rectangle(cr, 0, topOfWorktop, w, h - topOfWorktop);
    // Covers whatever hangs below the edge. The whisks reach 156 under the rail, so their tips
    // stay clear only while the wall is higher than about 284.
    c.fill(Paint::vertical(topOfWorktop, h, Rgba::hex(0xF4F1F7), Rgba::hex(0xDCD6E4)));
    // Adding or removing a draw from this generator moves every vein after it.
    Rng rng(5);
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(0, w), y = rng.range(topOfWorktop + 20, h - 20);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 60, y + rng.range(-30, 30), x + 120, y + rng.range(-30, 30), x + 200,
                       y + rng.range(-20, 20));
        c.outline(Rgba::hex(0xB9AECB, 0.45), 2);
    }
    cairo_rectangle(cr, 0, topOfWorktop, w, 14);
    // Painted after the veins, so one that curves upwards disappears under the edge.
    c.fill(Paint::vertical(topOfWorktop, topOfWorktop + 14, Rgba::hex(0xFFFFFF), Rgba::hex(0xC9C0D6)));
}

void MouldPainter::board(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.panel(8, 8, w - 16, h - 22, 40, Palette::kWood, Palette::kLineBold, 10, 0.22);
    // The grain, and a lighter inner face.
    c.roundedRect(30, 28, w - 60, h - 66, 28);
    c.fill(Rgba::hex(0xFBDDAA, 0.55));
    Rng rng(7);
    for (int i = 0; i < 7; ++i) {
        // Seven lines from 50 down to h - 60, inside the lighter face. Both ends keep this height
        // and only the middle sways.
        const double y = 50 + i * (h - 110) / 6.0;
        cairo_move_to(cr, 40, y);
        cairo_curve_to(cr, w * 0.3, y + rng.range(-10, 10), w * 0.7, y + rng.range(-10, 10), w - 40, y);
        c.outline(Rgba::hex(0xB97A40, 0.35), 2.5);
    }
    for (int i = 0; i < 40; ++i) {
        // The flour continues the grain's random sequence, so changing the number of grain lines
        // also moves the specks.
        speck(c, rng.range(50, w - 50), rng.range(45, h - 60), rng.range(1.5, 3.5));
    }
}

void MouldPainter::rollingPin(Canvas& c)
{
    const double w = c.width(), h = c.height(), cy = h / 2;
    const double handle = w * 0.17, r = h * 0.36;
    // Handles come before the barrel, which hides their inner ends. At 600 by 100 the left handle
    // spans 8 to 108 and the barrel starts at 96.
    for (double side : {0.0, 1.0}) {
        const double x0 = side == 0 ? 8 : w - handle, x1 = side == 0 ? handle : w - 8;
        c.capsule(x0 + h * 0.16, cy, x1 - h * 0.1, cy, h * 0.16);
        // The shadow is drawn from the current path and must leave it in place, because the next
        // call inks the same capsule.
        c.dropShadow(0, 4, 0.2);
        c.inked(Palette::kDarkWood.vertical(cy - h * 0.16, cy + h * 0.16));
    }
    c.roundedRect(handle - 6, cy - r, w - 2 * handle + 12, 2 * r, r * 0.45);
    c.dropShadow(0, 6, 0.22);
    c.inked(Paint::vertical(cy - r, cy + r, Palette::kWood.light.lighter(0.35), Palette::kWood.deep), 4.5);
    // Grain rings and a long shine.
    for (int i = 1; i < 4; ++i) {
        // Rings sit at the quarter points of the barrel and bend slightly to the right, which
        // makes it look round.
        const double x = handle + (w - 2 * handle) * i / 4.0;
        cairo_move_to(c.cr(), x, cy - r + 5);
        cairo_curve_to(c.cr(), x + 5, cy - r * 0.3, x + 5, cy + r * 0.3, x, cy + r - 5);
        c.outline(Rgba::hex(0xC58A4A, 0.5), 2);
    }
    c.shineBand(handle + 12, cy - r * 0.78, w - 2 * handle - 24, r * 0.4, 0.6);
}

void MouldPainter::sheet(Canvas& c, const Hole* holes, int holeCount, int kind, double holeSize)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    const double rx = w / 2 - 8, ry = h / 2 - 10;
    // A soft, slightly uneven oval: rolled by hand.
    auto outlinePath = [&] {
        cairo_new_sub_path(cr);
        const int steps = 96;
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * kPi * i / steps;
            // Whole numbers of waves, 5 and 9, bring the wobble back to its starting value after a
            // full turn, so the outline closes without a jump. The scale stays between 0.96 and
            // 1.04.
            const double wobble = 1 + 0.025 * std::sin(a * 5 + 0.7) + 0.015 * std::sin(a * 9);
            // A rounded rectangle more than an ellipse.
            const double ca = std::cos(a), sa = std::sin(a);
            // A power below 1 pushes the corners out: at 45 degrees the factor is 0.81 instead of
            // an ellipse's 0.71. The power is taken of the absolute value because a negative base
            // would give NaN; copysign then restores the side.
            const double px = std::copysign(std::pow(std::fabs(ca), 0.6), ca);
            const double py = std::copysign(std::pow(std::fabs(sa), 0.6), sa);
            const double x = cx + rx * wobble * px, y = cy + ry * wobble * py;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
    };
    outlinePath();
    c.dropShadow(0, 5, 0.16);
    c.shape(Paint::radial(cx - rx * 0.3, cy - ry * 0.4, 10, cx, cy, rx * 1.1,
                          {{0, kDoughLight}, {0.7, kDough}, {1, kDoughDeep}}),
            kDoughEdge, 4);
    // Marks of the pin and a dusting of flour.
    Rng rng(11);
    for (int i = 0; i < 5; ++i) {
        // Five marks from 0.6 ry above the centre to 0.6 ry below it.
        const double y = cy - ry * 0.6 + i * ry * 0.3;
        cairo_move_to(cr, cx - rx * 0.7, y);
        cairo_curve_to(cr, cx - rx * 0.2, y + rng.range(-4, 4), cx + rx * 0.2, y + rng.range(-4, 4), cx + rx * 0.7, y);
        c.outline(kDoughDeep.withAlpha(0.35), 2.5);
    }
    for (int i = 0; i < 30; ++i) {
        // The ranges keep the centres on the dough: even the far corner, 0.8 by 0.75, lies at
        // about 0.955 of the plain outline, just under the lowest wobble of 0.96.
        speck(c, cx + rng.range(-0.8, 0.8) * rx, cy + rng.range(-0.75, 0.75) * ry, rng.range(1.2, 2.8));
    }
    // Comes last so that the holes also remove the marks, the flour and the shadow beneath them.
    // With a count of 0 the holes pointer is never read.
    if (holeCount > 0) {
        // The pieces were pressed out here: see-through holes with a cut edge.
        for (int i = 0; i < holeCount; ++i) {
            // Each hole is 6 larger than holeSize, 3 on each side.
            cutterPath(c, kind, holes[i].x, holes[i].y, holeSize + 6);
            cairo_save(cr);
            // CLEAR makes the pixels transparent whatever the source colour. The fill keeps the
            // path for the outline below, and the restore brings the normal operator back, or that
            // outline would erase too. Cairo's restore leaves the path alone.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill_preserve(cr);
            cairo_restore(cr);
            c.outline(kDoughEdge, 3);
        }
    }
}

void MouldPainter::cutter(Canvas& c, int kind)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    const double size = w - 14;
    const Rgba colour = cutterColour(kind);
    // The rim: the cutter's shape, and the same shape smaller cut out of it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cutterPath(c, kind, cx, cy, size);
    // For a canvas 114 wide the outer shape is 100 and the inner 76, leaving a rim 12 thick at the
    // sides.
    cutterPath(c, kind, cx, cy, size * 0.76);
    c.dropShadow(0, 6, 0.25);
    // Put back so that the grip and later drawing fill by the usual rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    c.shapeEvenOdd(Paint::vertical(cy - size / 2, cy + size / 2, colour.lighter(0.35), colour.darker(0.15)),
                   colour.darker(0.6), Palette::kLine);
    // The grip across the middle, a fat rounded bar with a shine.
    const double gw = kind == 5 ? size * 0.6 : size * 0.74, gh = h * 0.2;
    c.roundedRect(cx - gw / 2, cy - gh / 2, gw, gh, gh / 2);
    c.dropShadow(0, 4, 0.25);
    c.shape(Paint::vertical(cy - gh / 2, cy + gh / 2, colour.lighter(0.55), colour), colour.darker(0.6), 3.5);
    c.gloss(cx - gw * 0.15, cy - gh * 0.18, gw * 0.3, gh * 0.18, 0.8);
    // The highlight sits lower on the bow, whose top edge is only 0.33 of the size above the
    // centre, against about 0.5 for the round one.
    c.gloss(cx - size * 0.22, cy - size * (kind == 5 ? 0.36 : 0.25), size * 0.12, size * 0.04, 0.7);
}

void MouldPainter::pressedPiece(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    // Leaves a tenth of the width free on either side. On a canvas 100 wide the piece is 80 and
    // its groove 64.
    const double size = w * 0.8;
    cutterPath(c, kind, cx, cy, size);
    c.dropShadow(0, 4, 0.18);
    c.shape(Paint::radial(cx - size * 0.15, cy - size * 0.2, 4, cx, cy, size * 0.6,
                          {{0, kDoughLight}, {0.6, kDough}, {1, kDoughDeep}}),
            kDoughEdge, 3.5);
    // The cutter's pressed groove just inside the edge.
    cutterPath(c, kind, cx, cy, size * 0.8);
    c.outline(kDoughDeep, 2.5);
    if (kind == 6) {
        // Where the middle will be pinched.
        cairo_move_to(c.cr(), cx, cy - size * 0.22);
        cairo_line_to(c.cr(), cx, cy + size * 0.22);
        c.outline(kDoughDeep.withAlpha(0.8), 2.5);
    }
    c.gloss(cx - size * 0.18, cy - size * 0.2, size * 0.14, size * 0.06, 0.6);
}

void MouldPainter::noodle(Canvas& c, int kind)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    // Everything below is a fraction of s, so both noodles scale with the canvas width; the height
    // must suit it.
    const double s = w * 0.86;
    if (kind == 5) {
        // A ribbed shell, its curled-in lip towards the viewer.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - s * 0.48, cy + s * 0.12);
        cairo_curve_to(cr, cx - s * 0.52, cy - s * 0.42, cx + s * 0.45, cy - s * 0.5, cx + s * 0.5, cy - s * 0.02);
        cairo_curve_to(cr, cx + s * 0.52, cy + s * 0.3, cx + s * 0.22, cy + s * 0.44, cx, cy + s * 0.42);
        cairo_curve_to(cr, cx - s * 0.26, cy + s * 0.4, cx - s * 0.44, cy + s * 0.34, cx - s * 0.48, cy + s * 0.12);
        cairo_close_path(cr);
        c.dropShadow(0, 4, 0.2);
        c.shape(
            Paint::radial(cx - s * 0.2, cy - s * 0.2, 2, cx, cy, s * 0.6, {{0, Rgba::hex(0xFFF2B8)}, {1, kNoodleDeep}}),
            kNoodleEdge, 3.5);
        for (int i = 0; i < 6; ++i) {
            // Angles from 1.08 to 1.88 pi fan the ribs over the upper half, since y grows
            // downwards in cairo.
            const double a = kPi * (1.08 + i * 0.16);
            cairo_move_to(cr, cx + std::cos(a) * s * 0.16, cy + s * 0.08 + std::sin(a) * s * 0.16);
            cairo_line_to(cr, cx + std::cos(a) * s * 0.44, cy + s * 0.06 + std::sin(a) * s * 0.42);
            c.outline(kNoodleEdge.withAlpha(0.6), 2.5);
        }
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - s * 0.26, cy + s * 0.2);
        cairo_curve_to(cr, cx - s * 0.08, cy - s * 0.04, cx + s * 0.22, cy, cx + s * 0.3, cy + s * 0.16);
        cairo_curve_to(cr, cx + s * 0.18, cy + s * 0.3, cx - s * 0.08, cy + s * 0.32, cx - s * 0.26, cy + s * 0.2);
        cairo_close_path(cr);
        // The lip is painted after the ribs so that it lies over them.
        c.shape(Rgba::hex(0xE89E2E), kNoodleEdge, 3);
        c.gloss(cx - s * 0.2, cy - s * 0.2, s * 0.1, s * 0.05, 0.8);
        // The shell is finished here; any other kind falls through to the bow.
        return;
    }
    // A bow: two crinkled wings and a pinched middle.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.08);
    // The outline starts at the top of the pinch, goes round the left wing to the bottom of the
    // pinch, then back up round the right wing.
    cairo_curve_to(cr, cx - s * 0.18, cy - s * 0.32, cx - s * 0.42, cy - s * 0.36, cx - s * 0.48, cy - s * 0.3);
    for (int i = 0; i < 4; ++i) {
        // Four teeth of 0.15 s fill the wing's end from -0.3 s to 0.3 s. Unlike the cutter's
        // notches they point outwards: with s = 100 the first goes from x = -48 to -55 and back.
        // The full width is 1.1 s, about 0.95 of the canvas.
        const double y = cy - s * 0.3 + i * s * 0.6 / 4;
        cairo_line_to(cr, cx - s * 0.55, y + s * 0.075);
        cairo_line_to(cr, cx - s * 0.48, y + s * 0.15);
    }
    cairo_curve_to(cr, cx - s * 0.42, cy + s * 0.36, cx - s * 0.18, cy + s * 0.32, cx, cy + s * 0.08);
    cairo_curve_to(cr, cx + s * 0.18, cy + s * 0.32, cx + s * 0.42, cy + s * 0.36, cx + s * 0.48, cy + s * 0.3);
    for (int i = 0; i < 4; ++i) {
        // Mirrors the left end but climbs, so the y offsets are subtracted.
        const double y = cy + s * 0.3 - i * s * 0.6 / 4;
        cairo_line_to(cr, cx + s * 0.55, y - s * 0.075);
        cairo_line_to(cr, cx + s * 0.48, y - s * 0.15);
    }
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.36, cx + s * 0.18, cy - s * 0.32, cx, cy - s * 0.08);
    cairo_close_path(cr);
    c.dropShadow(0, 4, 0.2);
    // Dark at the centre and lightest at 0.3 s, so the wings seem to rise out of the pinch.
    c.shape(Paint::radial(cx, cy, 1, cx, cy, s * 0.6,
                          {{0, Rgba::hex(0xF2B544)}, {0.5, Rgba::hex(0xFFE9A0)}, {1, kNoodleDeep}}),
            kNoodleEdge, 3.5);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + side * s * 0.12, cy - s * 0.12);
        cairo_curve_to(cr, cx + side * s * 0.25, cy - s * 0.05, cx + side * s * 0.25, cy + s * 0.05,
                       cx + side * s * 0.12, cy + s * 0.12);
        c.outline(kNoodleEdge.withAlpha(0.5), 2.5);
        c.gloss(cx + side * s * 0.3, cy - s * 0.14, s * 0.08, s * 0.05, 0.8);
    }
    // Drawn last to cover the narrow waist: the wings meet 0.16 s high and this band is 0.28 s.
    c.roundedRect(cx - s * 0.08, cy - s * 0.14, s * 0.16, s * 0.28, s * 0.07);
    c.shape(Rgba::hex(0xE89E2E), kNoodleEdge, 3);
}

void MouldPainter::spotHint(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 8;
    c.glow(cx, cy, r, Rgba{1, 1, 1, 0.45});
    // A sixteenth of the circumference, so the dots close the ring evenly; a radius of 80 gives
    // about 31.4.
    const double spacing = 2 * kPi * r / 16;
    c.circle(cx, cy, r);
    c.dotsAlongPath(Rgba::hex(0x7A4A1E, 0.85), 7.5, spacing);
    // The ring is built again for the second pass. The same start and spacing put the smaller
    // white dots on the brown ones, which show as a rim.
    c.circle(cx, cy, r);
    c.dotsAlongPath(Palette::kWhite, 5.5, spacing);
    (void)cr;
}

void MouldPainter::pinchHint(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cy = h / 2;
    // Two fat arrows at the sides, pointing in.
    for (double side : {-1.0, 1.0}) {
        // The tips leave 0.4 w free between them for the piece. At w = 200 the right arrow runs
        // from its tail at 194 to its tip at 140. The head takes 18 of that length, so the width
        // must exceed 80 for any shaft to remain.
        const double tip = w / 2 + side * w * 0.2, tail = w / 2 + side * (w / 2 - 6);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, tip, cy);
        // Multiplying each x offset by side mirrors the arrow, while the heights are fixed in
        // pixels.
        cairo_line_to(cr, tip + side * 18, cy - 17);
        cairo_line_to(cr, tip + side * 18, cy - 7);
        cairo_line_to(cr, tail, cy - 7);
        cairo_line_to(cr, tail, cy + 7);
        cairo_line_to(cr, tip + side * 18, cy + 7);
        cairo_line_to(cr, tip + side * 18, cy + 17);
        cairo_close_path(cr);
        c.dropShadow(0, 3, 0.25);
        c.shape(Paint::vertical(cy - 17, cy + 17, Palette::kWhite, Palette::kSparkle), Rgba::hex(0xC0651E), 3);
    }
}

} // namespace assetgen
