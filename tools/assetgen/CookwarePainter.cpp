/*
 * Draws the pictures of a cooking scene: the kitchen and stove, the pot and what floats in it, the
 * bottles and jars, the plate and the pouring streams. Each CookwarePainter method paints straight
 * onto the canvas it is given and takes its proportions from that canvas's size, mixed with fixed
 * pixel margins and line widths. Parts are laid from back to front, so a later step often hides
 * the raw edge of an earlier one, and reordering them shows those edges. Scattered details come
 * from an Rng seeded with a constant, plus the kind or flavour where there is one. The helpers at
 * the top keep bottles, pasta pieces and seasoning colours alike wherever they appear.
 */
#include "tools/assetgen/CookwarePainter.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/NoodlePainter.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

using Pal = Palette;
const Rgba kInk = Pal::kInk;
const Rgba kNoodle = Pal::kNoodle;
const Rgba kNoodleEdge = Pal::kNoodleEdge;
// The pot's enamel band and the stove's enamel front.
const Ramp kEnamel{Rgba::hex(0xF2655A), Rgba::hex(0xC9382E)};

// The colour of each seasoning: soy sauce, tomato, curry.
Rgba flavourColour(int flavour)
{
    // Flavour 1 has no case of its own: it and any unknown number get the soy brown.
    switch (flavour) {
    case 2: return Rgba::hex(0xE8452C);
    case 3: return Rgba::hex(0xF2B81D);
    default: return Rgba::hex(0x7A3E1D);
    }
}

// An ellipse filling the canvas, less a margin for the outline.
void fullEllipse(Canvas& c, double margin)
{
    // Adds the path only; the caller paints it or clips to it. On a 200x100 canvas a margin of 4
    // gives radii of 96 and 46.
    c.ellipse(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - margin, c.height() / 2.0 - margin);
}

// A small pasta shell (kind 5) or bow (kind 6) of size s.
void pastaPiece(Canvas& c, int kind, double cx, double cy, double s, double angle)
{
    // Draws round the origin of a moved and turned frame, so the shapes below are plain multiples
    // of s. The line widths are fixed pixels and do not grow with s. Any kind other than 5 comes
    // out as a bow.
    cairo_t* cr = c.cr();
    c.save();
    c.translate(cx, cy);
    c.rotate(angle);
    if (kind == 5) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -s * 0.55, s * 0.1);
        cairo_curve_to(cr, -s * 0.6, -s * 0.5, s * 0.5, -s * 0.6, s * 0.6, -s * 0.05);
        cairo_curve_to(cr, s * 0.62, s * 0.35, s * 0.25, s * 0.55, 0, s * 0.5);
        cairo_curve_to(cr, -s * 0.3, s * 0.48, -s * 0.5, s * 0.4, -s * 0.55, s * 0.1);
        cairo_close_path(cr);
        c.shape(
            Paint::radial(-s * 0.2, -s * 0.2, 1, 0, 0, s * 0.7, {{0, Rgba::hex(0xFFF2B8)}, {1, Rgba::hex(0xF2B544)}}),
            kNoodleEdge, 2.5);
        // The darker hollow of the shell, laid over the body just painted.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -s * 0.3, s * 0.2);
        cairo_curve_to(cr, -s * 0.1, -s * 0.1, s * 0.25, -s * 0.05, s * 0.35, s * 0.15);
        cairo_curve_to(cr, s * 0.2, s * 0.32, -s * 0.1, s * 0.35, -s * 0.3, s * 0.2);
        cairo_close_path(cr);
        c.shape(Rgba::hex(0xE89E2E), kNoodleEdge, 2);
        // Four ridges fan out over the upper side, at 207, 243, 279 and 315 degrees clockwise from
        // 3 o'clock. Each is stroked by itself, from 0.22 s to about 0.5 s from the centre.
        for (int i = 0; i < 4; ++i) {
            const double a = kPi * (1.15 + i * 0.2);
            cairo_move_to(cr, std::cos(a) * s * 0.22, std::sin(a) * s * 0.22);
            cairo_line_to(cr, std::cos(a) * s * 0.5, std::sin(a) * s * 0.48);
            c.outline(kNoodleEdge.withAlpha(0.6), 1.6);
        }
    } else {
        // The outline starts and ends at the top of the pinched waist, with the right half
        // mirroring the left. The bow is 1.4 s wide, but its waist is just 0.2 s high.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -s * 0.1);
        cairo_curve_to(cr, -s * 0.2, -s * 0.4, -s * 0.55, -s * 0.45, -s * 0.62, -s * 0.3);
        cairo_line_to(cr, -s * 0.7, 0);
        cairo_line_to(cr, -s * 0.62, s * 0.3);
        cairo_curve_to(cr, -s * 0.55, s * 0.45, -s * 0.2, s * 0.4, 0, s * 0.1);
        cairo_curve_to(cr, s * 0.2, s * 0.4, s * 0.55, s * 0.45, s * 0.62, s * 0.3);
        cairo_line_to(cr, s * 0.7, 0);
        cairo_line_to(cr, s * 0.62, -s * 0.3);
        cairo_curve_to(cr, s * 0.55, -s * 0.45, s * 0.2, -s * 0.4, 0, -s * 0.1);
        cairo_close_path(cr);
        c.shape(Paint::radial(0, 0, 1, 0, 0, s * 0.7,
                              {{0, Rgba::hex(0xF2B544)}, {0.5, Rgba::hex(0xFFE9A0)}, {1, Rgba::hex(0xF2B544)}}),
                kNoodleEdge, 2.5);
        // The knot is 0.32 s high against the waist's 0.2 s, so it covers the pinch completely.
        c.roundedRect(-s * 0.09, -s * 0.16, s * 0.18, s * 0.32, s * 0.08);
        c.shape(Rgba::hex(0xE89E2E), kNoodleEdge, 2);
    }
    // Puts back the caller's frame; without it the next piece would be moved and turned on top of
    // this one.
    c.restore();
}

// A curved body with a label: the bottles and jars share it.
void bottleBody(Canvas& c, double l, double r, double neckL, double neckR, double top, double shoulder, double bottom,
                const Paint& fill)
{
    cairo_t* cr = c.cr();
    // Runs clockwise from the left of the neck. The sides are straight from shoulder + 14 to
    // bottom - 12, so shoulder and bottom must lie more than 26 px apart, and the 16 px corners
    // need r - l above 32. The neck ends in a flat edge at top, which the callers cover with a cap
    // or nozzle.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, neckL, top);
    cairo_line_to(cr, neckR, top);
    cairo_curve_to(cr, neckR, shoulder - 10, r, shoulder - 16, r, shoulder + 14);
    cairo_line_to(cr, r, bottom - 12);
    cairo_curve_to(cr, r, bottom, r - 10, bottom, r - 16, bottom);
    cairo_line_to(cr, l + 16, bottom);
    cairo_curve_to(cr, l + 10, bottom, l, bottom, l, bottom - 12);
    cairo_line_to(cr, l, shoulder + 14);
    cairo_curve_to(cr, l, shoulder - 16, neckL, shoulder - 10, neckL, top);
    cairo_close_path(cr);
    // The shadow must come before the ink: it keeps the path, while painting the body clears it.
    c.dropShadow(3, 4, 0.15);
    c.inked(fill);
}

} // namespace

// --- The kitchen ---------------------------------------------------------------

void CookwarePainter::backdrop(Canvas& c, double wallBottom)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Warm cream wall with rounded tiles.
    cairo_rectangle(cr, 0, 0, w, wallBottom);
    c.fill(Paint::vertical(0, wallBottom, Rgba::hex(0xFFF1D6), Rgba::hex(0xFBDDB0)));
    const double tile = 68;
    // The tiles are 60 px squares on a 68 px step, which leaves 8 px joints. Starting half a tile
    // left of the canvas keeps the left edge covered in the shifted rows too.
    c.tiled(-tile / 2, 0, w, wallBottom, tile, tile, true, [&](double x, double y, int row, int column) {
        c.roundedRect(x + 4, y + 4, tile - 8, tile - 8, 10);
        // Every third tile along a row takes the deeper cream, and the row number shifts the
        // pattern by one tile from row to row.
        c.fill(Rgba::hex((row + column) % 3 == 0 ? 0xFFE2B8 : 0xFFEACB));
        c.roundedRect(x + 4, y + 4, tile - 8, tile - 8, 10);
        c.outline(Rgba::hex(0xE9B980, 0.6), 2);
    });
    // The worktop's edge and its wooden top.
    cairo_rectangle(cr, 0, wallBottom, w, h - wallBottom);
    // The ramp runs on far below the canvas, so just its first part shows. With h = 1000 and
    // wallBottom = 600 it spans 1000 px, of which the top 400 are visible.
    c.fill(Pal::kWood.vertical(wallBottom, h * 1.6));
    Rng rng(811);
    for (int i = 0; i < 14; ++i) {
        // Spreads the grain lines evenly, then shifts each by up to 6 px. A worktop 320 px high
        // gives steps of (320 - 40) / 14 = 20 px, so the ends of neighbouring lines stay at least
        // 8 px apart.
        const double y = wallBottom + 30 + i * (h - wallBottom - 40) / 14 + rng.range(-6, 6);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + rng.range(-8, 8), w * 0.7, y + rng.range(-8, 8), w, y);
        c.outline(Rgba::hex(0xB9753E, 0.25), 2.5);
    }
    // The dark edge strip straddles the joint, 6 px above wallBottom and 16 px below it, and so
    // hides the line where wall and worktop meet.
    cairo_rectangle(cr, 0, wallBottom - 6, w, 22);
    c.fill(Pal::kDarkWood.vertical(wallBottom - 6, wallBottom + 16));
    cairo_move_to(cr, 0, wallBottom - 6);
    cairo_line_to(cr, w, wallBottom - 6);
    c.outline(kInk.withAlpha(0.7), 3);
}

// The steel top takes the upper 30% of the canvas and the enamel front the rest. (knobX, knobY) is
// the centre of the knob's place in canvas pixels; just the white dial and its marks are drawn
// here, while the turning part is the picture made by knob().
void CookwarePainter::stove(Canvas& c, double knobX, double knobY)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double topH = h * 0.3;
    // The top: a steel plate seen from above, narrower at the back.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 30, 6);
    cairo_line_to(cr, w - 30, 6);
    cairo_line_to(cr, w - 6, topH);
    cairo_line_to(cr, 6, topH);
    cairo_close_path(cr);
    c.inked(Pal::kIron.vertical(6, topH));
    // The burner ring and the grate's arms.
    c.ellipse(w * 0.5, topH * 0.55, w * 0.3, topH * 0.32);
    // The ring is much wider than it is high, as a circle looks when seen at a slant: on a 400x400
    // canvas topH is 120 and the radii are 120 and 38.4 px.
    c.outline(Rgba::hex(0x1F2228), 7);
    for (int i = 0; i < 4; ++i) {
        // Arms at 45, 135, 225 and 315 degrees. They run from 0.12 w to 0.34 w, across the ring at
        // 0.3 w, and are flattened in height like the ring.
        const double a = kPi * (0.25 + i * 0.5);
        cairo_move_to(cr, w * 0.5 + std::cos(a) * w * 0.12, topH * 0.55 + std::sin(a) * topH * 0.13);
        cairo_line_to(cr, w * 0.5 + std::cos(a) * w * 0.34, topH * 0.55 + std::sin(a) * topH * 0.36);
        c.outline(Rgba::hex(0x1F2228), 6);
    }
    // The enamel front, red with a white panel for the knob.
    c.roundedRect(6, topH - 2, w - 12, h - topH - 8, 22);
    c.dropShadow(0, 6, 0.2);
    c.inked(kEnamel.vertical(topH, h));
    c.shineBand(30, topH + 12, w * 0.5, 16, 0.45);
    c.circle(knobX, knobY, 62);
    c.inked(Pal::kPaper.vertical(knobY - 62, knobY + 62), 3.5);
    // Marks round the knob: a small flame where the pointer turns to "on".
    c.circle(knobX, knobY - 54, 4);
    // This dot lies straight above the dial's centre, where knob()'s upright pointer aims. The
    // flame that follows is 58 px to the right of the centre, a quarter turn clockwise.
    c.fill(kInk);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, knobX + 58, knobY - 12);
    cairo_curve_to(cr, knobX + 48, knobY - 2, knobX + 52, knobY + 10, knobX + 58, knobY + 12);
    cairo_curve_to(cr, knobX + 66, knobY + 10, knobX + 68, knobY - 2, knobX + 58, knobY - 12);
    cairo_close_path(cr);
    c.shape(Pal::kBlue, Pal::kBlue.darker(0.5), 2);
    // Two little feet.
    for (const double x : {40.0, w - 70}) {
        // The front ends at h - 10, so the feet, starting at h - 12, overlap it by 2 px and leave
        // no gap. The right foot ends 40 px from its edge, as the left one does.
        c.roundedRect(x, h - 12, 30, 10, 4);
        c.inked(Pal::kIron.deep, Pal::kLineThin);
    }
    // A grill on the left of the front.
    for (int i = 0; i < 4; ++i) {
        // The slots end at topH + 118 whatever the canvas size, so the stove has to be more than
        // about 183 px high for the last one to stay on the front.
        c.roundedRect(40, topH + 30 + i * 26, w * 0.35, 10, 5);
        c.fill(Rgba::hex(0x9E2A22, 0.55));
    }
}

// The radius comes from the width alone, so the canvas should be square. The grip is centred on
// the canvas, which lets the picture turn about its middle. With w = 110, r is 50, the grip 24x85
// px and the red pointer dot 30 px above the centre.
void CookwarePainter::knob(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double cx = w / 2, cy = h / 2, r = w / 2 - 5;
    c.circle(cx, cy, r);
    c.dropShadow(0, 4, 0.25);
    c.inked(Pal::kIron.ball(cx, cy, r));
    // The grip bar with its pointer, upright.
    c.roundedRect(cx - r * 0.24, cy - r * 0.85, r * 0.48, r * 1.7, r * 0.22);
    c.inked(Pal::kPaper.horizontal(cx - r * 0.24, cx + r * 0.24), 3);
    c.circle(cx, cy - r * 0.6, r * 0.12);
    c.fill(Pal::kRed);
    c.glint(cx - r * 0.45, cy - r * 0.5, r * 0.08, 0.7);
}

void CookwarePainter::flame(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const int tongues = 9;
    // All the blue tongues are drawn before the first pale core, so no tongue covers its
    // neighbour's core.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < tongues; ++i) {
            // Spaces the tongues evenly from 16 to w - 16. The inset holds half a tongue, 14 px,
            // and its outline.
            const double x = 16 + (w - 32) * i / (tongues - 1.0);
            // The sine makes the heights uneven, between half and all of h in the first pass.
            // Tongue 0 is 0.75 h tall, tongue 1 nearly h and tongue 3 about 0.52 h; the cores
            // reach 0.55 of that.
            const double tall = (pass == 0 ? 1.0 : 0.55) * h * (0.75 + 0.25 * std::sin(i * 1.7));
            const double half = pass == 0 ? 14 : 7;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x - half, h - 2);
            cairo_curve_to(cr, x - half, h - tall * 0.5, x - 2, h - tall * 0.7, x, h - tall);
            cairo_curve_to(cr, x + 2, h - tall * 0.7, x + half, h - tall * 0.5, x + half, h - 2);
            cairo_close_path(cr);
            if (pass == 0) {
                c.shape(Paint::vertical(h - tall, h, Rgba::hex(0x7FD4FF, 0.9), Rgba::hex(0x1E6FE0)),
                        Rgba::hex(0x1C4FA8), 2);
            } else {
                c.fill(Paint::vertical(h - tall, h, Rgba::hex(0xFFFFFF, 0.9), Rgba::hex(0xBFE9FF, 0.8)));
            }
        }
    }
}

// handleWidth is the strip kept free on each side of the body for a handle, openingY the height of
// the rim's centre and openingRy the rim's half height. The rim reaches up to openingY -
// openingRy, so openingY has to be the larger for it to stay on the canvas.
void CookwarePainter::pot(Canvas& c, double openingY, double openingRy, double handleWidth)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double l = handleWidth, r = w - handleWidth, cx = w / 2, rx = (r - l) / 2;
    // Handles first, behind the body.
    for (const int side : {-1, 1}) {
        const double x = side < 0 ? l + 6 : r - 6;
        // Each handle runs 6 px in under the body, which is painted later and hides the join. With
        // w = 400 and handleWidth = 40 they span 6 to 46 and 354 to 394, and the body 40 to 360.
        c.roundedRect(side < 0 ? x - handleWidth : x, openingY + 18, handleWidth, 30, 14);
        c.inked(Pal::kIron.vertical(openingY + 18, openingY + 48));
    }
    // The body: a steel cylinder with a rounded bottom.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, l, openingY);
    cairo_line_to(cr, l + 4, h - 40);
    cairo_curve_to(cr, l + 8, h - 6, r - 8, h - 6, r - 4, h - 40);
    cairo_line_to(cr, r, openingY);
    cairo_close_path(cr);
    c.dropShadow(0, 6, 0.2);
    c.inked(Pal::kChrome.cylinder(l, r));
    // A coloured band round the pot so it reads as a cooking pot.
    cairo_new_sub_path(cr);
    // Both edges of the band sag like the front of the rim, so it seems to wrap round the pot. The
    // control points lie 0.9 openingRy lower, which lowers the middle of the curve by three
    // quarters of that: 27 px when openingRy is 40.
    cairo_move_to(cr, l + 1, openingY + 40);
    cairo_curve_to(cr, l + 40, openingY + 40 + openingRy * 0.9, r - 40, openingY + 40 + openingRy * 0.9, r - 1,
                   openingY + 40);
    cairo_line_to(cr, r - 2, openingY + 62);
    cairo_curve_to(cr, r - 40, openingY + 62 + openingRy * 0.9, l + 40, openingY + 62 + openingRy * 0.9, l + 2,
                   openingY + 62);
    cairo_close_path(cr);
    c.inked(Paint::vertical(openingY + 40, openingY + 100, Rgba::hex(0xFF8A5B), Rgba::hex(0xE0562F)), 3);
    c.shineBand(l + rx * 0.35, openingY + 80, rx * 0.18, 80, 0.6);
    // The opening: rim and the dark inside.
    c.ellipse(cx, openingY, rx, openingRy);
    // Painted over the body to hide its flat top edge. The ramp runs from bottom to top, the
    // reverse of the handles, so the surface reads as a hollow.
    c.inked(Pal::kSteel.vertical(openingY + openingRy, openingY - openingRy));
    c.ellipse(cx, openingY, rx - 9, openingRy - 6);
    c.outline(Rgba::hex(0xFFFFFF, 0.7), 3);
}

// --- In the pot -------------------------------------------------------------------

void CookwarePainter::water(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    fullEllipse(c, 2);
    // The gradient's outer circle has radius w / 2 in both directions, so on a flat canvas the
    // deepest blue is reached at the left and right ends, not at the top and bottom.
    c.fill(Paint::radial(
        w * 0.45, h * 0.4, 4, w / 2, h / 2, w / 2,
        {{0, Pal::kWater.light}, {0.7, Pal::kWater.light.mix(Pal::kWater.deep, 0.6)}, {1, Pal::kWater.deep}}));
    for (int i = 0; i < 3; ++i) {
        // Three ripples, each wider than the last: radii of 0.14, 0.24 and 0.34 w across and 0.12,
        // 0.2 and 0.28 h down.
        const double rx = w * (0.14 + i * 0.1), ry = h * (0.12 + i * 0.08);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, kPi * 1.1, kPi * 1.6);
        c.save();
        c.translate(w * 0.4, h * 0.5);
        c.scale(rx, ry);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, kPi * 1.1, kPi * 1.7);
        // The frame is restored before stroking. The arc keeps its stretched form, as cairo fixes
        // path points when they are added, but the pen is no longer stretched and the line is
        // equally thick all along.
        c.restore();
        c.outline(Rgba{1, 1, 1, 0.6}, 2.5);
    }
}

void CookwarePainter::boilingWater(Canvas& c)
{
    const double w = c.width(), h = c.height();
    fullEllipse(c, 2);
    // A thin veil at 0.35 alpha, so a picture laid beneath still shows through.
    c.fill(Rgba::hex(0xE8F8FF, 0.35));
    Rng rng(823);
    for (int i = 0; i < 16; ++i) {
        // The square root spreads the bubbles evenly over the area; a plain random distance would
        // crowd them in the middle. A draw of 0.25 gives 0.5 * 0.8 = 0.4 of the way out.
        const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.unit()) * 0.8;
        const double x = w / 2 + std::cos(a) * d * w * 0.45, y = h / 2 + std::sin(a) * d * h * 0.42;
        const double r = rng.range(4, 9);
        c.circle(x, y, r);
        c.outline(Rgba{1, 1, 1, 0.85}, 2);
    }
}

void CookwarePainter::swirl(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    fullEllipse(c, 2);
    c.fill(Rgba::hex(0x9CDCFA, 0.5));
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            // The arms start 120 degrees apart and make 1.3 turns while the distance grows
            // steadily from zero. Halfway along, a point has turned 234 degrees and is 0.22 w out.
            const double a = arm * 2 * kPi / 3 + t * 2.6 * kPi;
            const double x = w / 2 + std::cos(a) * t * w * 0.44, y = h / 2 + std::sin(a) * t * h * 0.42;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        c.outline(Rgba{1, 1, 1, 0.85}, 4);
    }
}

void CookwarePainter::potNoodles(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height();
    c.save();
    fullEllipse(c, 4);
    // Without the clip, pieces near the edge would hang over the rim. At h = 150 a centre can lie
    // 53 px from the middle and a tilted piece reach about 20 px further, past the ellipse's 71
    // px.
    c.clipToPath();
    Rng rng(830 + kind);
    // Kinds from 5 up are separate pieces scattered over the water; lower ones are strands that
    // NoodlePainter draws across the canvas.
    if (kind >= 5) {
        for (int i = 0; i < 26; ++i) {
            const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.unit()) * 0.85;
            pastaPiece(c, kind, w / 2 + std::cos(a) * d * w * 0.45, h / 2 + std::sin(a) * d * h * 0.42, 30,
                       rng.range(-60, 60));
        }
    } else {
        // The strands keep the look of their kind from the plate into the pot.
        NoodlePainter::across(c, kind);
    }
    // The clip was set inside save(), so it is lifted before restore() to keep the two pairs
    // nested.
    c.unclip();
    c.restore();
}

void CookwarePainter::soup(Canvas& c, int flavour)
{
    const double w = c.width(), h = c.height();
    const Rgba base = flavourColour(flavour);
    fullEllipse(c, 2);
    // More see-through in the middle (0.45) than at the edge (0.7), so what lies in the pot shows
    // through the soup.
    c.fill(Paint::radial(w * 0.45, h * 0.4, 4, w / 2, h / 2, w / 2,
                         {{0, base.lighter(0.3).withAlpha(0.45)}, {1, base.withAlpha(0.7)}}));
    Rng rng(840 + flavour);
    for (int i = 0; i < 14; ++i) {
        const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.unit()) * 0.8;
        c.circle(w / 2 + std::cos(a) * d * w * 0.45, h / 2 + std::sin(a) * d * h * 0.42, rng.range(2.5, 5));
        c.fill(Rgba{1, 1, 1, 0.35});
    }
    // A couple of green spring-onion rings for colour.
    for (int i = 0; i < 5; ++i) {
        const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.unit()) * 0.7;
        c.circle(w / 2 + std::cos(a) * d * w * 0.45, h / 2 + std::sin(a) * d * h * 0.42, 5);
        // Stroked and not filled: a 3 px line on a 5 px radius leaves a hole 3.5 px in radius.
        c.outline(Pal::kLeaf.deep, 3);
    }
}

void CookwarePainter::bubble(Canvas& c)
{
    const double w = c.width();
    // The width serves for both directions, so the canvas should be square. The circle is set up
    // twice because filling clears the path.
    c.circle(w / 2, w / 2, w / 2 - 2);
    c.fill(Rgba::hex(0xFFFFFF, 0.35));
    c.circle(w / 2, w / 2, w / 2 - 2);
    c.outline(Rgba{1, 1, 1, 0.95}, 2.5);
    c.glint(w * 0.36, w * 0.32, w * 0.1, 0.9);
}

void CookwarePainter::steam(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        // Climbs from h - 6 to 6 while swinging 1.2 waves, a quarter of the width to either side.
        // The 6 px left at both ends are half the 12 px stroke, room for its round caps.
        const double x = w / 2 + std::sin(t * 2.4 * kPi) * w * 0.25, y = h - 6 - t * (h - 12);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    c.outline(Rgba{1, 1, 1, 0.85}, 12);
}

// --- Brought to the pot -------------------------------------------------------------

void CookwarePainter::ladle(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The handle from the bowl up to the top right, with a hanging hole.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.42, h * 0.72);
    cairo_curve_to(cr, w * 0.5, h * 0.4, w * 0.6, h * 0.2, w * 0.78, h * 0.06);
    // The 20 px casing shows 3.5 px on each side of the 13 px colour. The bowl is painted
    // afterwards and lies over the handle's lower end.
    c.casedStroke(kEnamel.deep, 13, 20);
    c.circle(w * 0.76, h * 0.08, 4);
    c.fill(kInk);
    // The bowl.
    const double bx = w * 0.4, by = h * 0.8, r = w * 0.36;
    // The bowl's side is one curve whose control points lie 0.9 r below by, but the curve itself
    // goes down just 0.625 r: about 31 px when r is 50.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, bx - r, by - r * 0.2);
    cairo_curve_to(cr, bx - r, by + r * 0.9, bx + r, by + r * 0.9, bx + r, by - r * 0.2);
    cairo_close_path(cr);
    c.dropShadow(3, 4, 0.15);
    c.inked(Pal::kChrome.cylinder(bx - r, bx + r));
    c.ellipse(bx, by - r * 0.2, r, r * 0.28);
    c.inked(Pal::kSteel.vertical(by, by - r * 0.5), 3.5);
}

void CookwarePainter::oilBottle(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double l = 8, r = w - 8, neckL = w * 0.36, neckR = w * 0.64, top = h * 0.12, shoulder = h * 0.36,
                 bottom = h - 6;
    bottleBody(
        c, l, r, neckL, neckR, top, shoulder, bottom,
        Paint::linear(l, 0, r, 0, {{0, Rgba::hex(0xE8A516)}, {0.4, Rgba::hex(0xFFE27A)}, {1, Rgba::hex(0xD48D0C)}}));
    // Cap.
    c.roundedRect(neckL - 4, 4, neckR - neckL + 8, top - 2, 5);
    // The cap ends at top + 2, so it covers the body's flat neck edge by 2 px.
    c.inked(Pal::kLeaf.vertical(4, top), 3.5);
    // Label with an olive on a leaf.
    c.roundedRect(l + 8, h * 0.52, r - l - 16, h * 0.28, 10);
    c.inked(Rgba::hex(0xFFFBEA), 3);
    c.leaf(w / 2 - 22, h * 0.7, w / 2 + 6, h * 0.6, 16);
    c.shape(Pal::kLeaf.light, Pal::kLeaf.deep.darker(0.3), 2);
    c.ellipse(w / 2 + 8, h * 0.66, 10, 12);
    c.shape(Rgba::hex(0x7A8F24), Rgba::hex(0x3B4A0E), 2);
    // Put on last because it is a fixed 56 px high: on a bottle less than 375 px tall its lower
    // end runs over the label.
    c.shineBand(l + 11, shoulder + 4, 12, 56, 0.7);
    (void)cr;
}

void CookwarePainter::saltShaker(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double l = 10, r = w - 10, capH = h * 0.3;
    // Glass body with salt inside.
    c.roundedRect(l, capH - 6, r - l, h - capH, 22);
    c.dropShadow(3, 4, 0.15);
    c.inked(Pal::kGlass.cylinder(l, r));
    // The salt stops 8 px short of the glass at the sides and 6 px at the bottom, so a rim of
    // glass stays visible round it.
    c.roundedRect(l + 8, capH + 28, r - l - 16, h - capH - 40, 14);
    c.fill(Paint::vertical(capH + 28, h, Rgba::hex(0xFFFFFF), Rgba::hex(0xE6EDF3)));
    Rng rng(851);
    for (int i = 0; i < 24; ++i) {
        // Grains keep 6 px inside the salt's box. The height range needs capH + 34 to stay below h
        // - 18, that is h above about 75.
        c.circle(rng.range(l + 14, r - 14), rng.range(capH + 34, h - 18), 1.8);
        c.fill(Rgba::hex(0xB8C6D2));
    }
    // Blue cap with holes.
    c.roundedRect(l - 2, 6, r - l + 4, capH, 18);
    // The cap ends at capH + 6 and the glass starts at capH - 6, so these 12 px hide the body's
    // upper corners.
    c.inked(Pal::kSkyBand.vertical(6, capH));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Two rows of three holes at fixed heights of 20 and 36 px, which calls for a canvas
            // more than about 112 px high to keep the lower row on the cap.
            c.circle(w / 2 + (i - 1) * 18, 20 + j * 16, 3.5);
            c.fill(Rgba::hex(0x1C4F7A));
        }
    }
    c.shineBand(l + 13, capH + 14, 12, 52, 0.7);
}

void CookwarePainter::seasoning(Canvas& c, int flavour)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgba base = flavourColour(flavour);
    // Curry has a jar shape of its own and returns early. The other flavours share the bottle
    // below and differ in the top and the label.
    if (flavour == 3) {
        // A round jar of yellow curry powder with a red lid.
        c.roundedRect(10, h * 0.3, w - 20, h * 0.66, 20);
        c.dropShadow(3, 4, 0.15);
        c.inked(Paint::linear(10, 0, w - 10, 0,
                              {{0, base.darker(0.15)}, {0.45, base.lighter(0.45)}, {1, base.darker(0.2)}}));
        c.roundedRect(4, h * 0.12, w - 8, h * 0.22, 10);
        // The lid overlaps the jar by 0.04 h and stands out 6 px beyond it on each side.
        c.inked(kEnamel.vertical(h * 0.12, h * 0.34));
        c.star(w / 2, h * 0.62, w * 0.2, w * 0.09, 8, 0, 0.3);
        c.inked(Pal::kOrange, Pal::kLineThin);
        c.shineBand(18, h * 0.4, 12, 48, 0.7);
        return;
    }
    const double l = 12, r = w - 12, neckL = w * 0.38, neckR = w * 0.62, top = h * 0.14, shoulder = h * 0.38,
                 bottom = h - 6;
    bottleBody(c, l, r, neckL, neckR, top, shoulder, bottom,
               Paint::linear(l, 0, r, 0, {{0, base.darker(0.2)}, {0.4, base.lighter(0.3)}, {1, base.darker(0.25)}}));
    if (flavour == 2) {
        // A tomato sauce bottle: pointed white nozzle, a tomato on the label.
        cairo_new_sub_path(cr);
        // The nozzle's foot is 2 px wider than the neck on each side and 2 px lower than its top,
        // which hides the neck's edge; its tip is 8 px wide.
        cairo_move_to(cr, neckL - 2, top + 2);
        cairo_line_to(cr, w / 2 - 4, 4);
        cairo_line_to(cr, w / 2 + 4, 4);
        cairo_line_to(cr, neckR + 2, top + 2);
        cairo_close_path(cr);
        c.inked(Rgba::hex(0xFFFFFF), 3.5);
        c.circle(w / 2, h * 0.66, w * 0.2);
        c.inked(Paint::radial(w / 2 - 6, h * 0.62, 2, w / 2, h * 0.66, w * 0.2,
                              {{0, Rgba::hex(0xFF9B85)}, {1, Rgba::hex(0xD6301C)}}),
                3);
        // The star sits across the tomato's upper edge as its green top. At w = 100 the tomato's
        // radius is 20 px and the star's centre 18 px above the tomato's.
        c.star(w / 2, h * 0.66 - w * 0.18, w * 0.09, w * 0.04, 5, 0, 0.3);
        c.inked(Pal::kLeaf.deep, 2);
    } else {
        // A soy sauce bottle: red cap, a soy bean on a white label.
        c.roundedRect(neckL - 5, 4, neckR - neckL + 10, top, 5);
        c.inked(kEnamel.vertical(4, top), 3.5);
        c.roundedRect(l + 8, h * 0.52, r - l - 16, h * 0.28, 10);
        c.inked(Rgba::hex(0xFFFBEA), 3);
        c.ellipse(w / 2, h * 0.66, 14, 10);
        c.shape(Rgba::hex(0xE9C46A), Rgba::hex(0x8A6418), 2);
    }
    c.shineBand(l + 11, shoulder + 4, 12, 52, 0.7);
}

void CookwarePainter::plate(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.ellipse(w / 2, h * 0.55, w / 2 - 6, h * 0.4);
    c.dropShadow(0, 6, 0.2);
    c.inked(Pal::kPorcelain.vertical(h * 0.15, h * 0.95));
    // The well's centre is a little higher than the plate's, so the rim looks broader in front.
    // With h = 200 it measures 32 px in front and 20 px at the back. The well's ramp runs upwards,
    // against the plate's, to look sunken.
    c.ellipse(w / 2, h * 0.52, w * 0.36, h * 0.27);
    c.shape(Pal::kPorcelain.vertical(h * 0.8, h * 0.25), Pal::kSkyBand.deep, 3);
}

void CookwarePainter::shapedHeap(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height();
    Rng rng(860 + kind);
    // Rows from the back (top) to the front, a mound narrowing upwards.
    for (int row = 0; row < 4; ++row) {
        // The rows are 0.18 h apart while the piece size is 0.36 h, so each row partly covers the
        // one behind it.
        const double y = h * (0.3 + row * 0.18);
        const double half = w * (0.2 + row * 0.08);
        const int count = 3 + row;
        for (int i = 0; i < count; ++i) {
            // Places each piece in the middle of an equal share of the row, then shifts it by up
            // to 4 px. With w = 300 the back row spans 120 px, and its three pieces sit near 110,
            // 150 and 190.
            const double x = w / 2 - half + 2 * half * (i + 0.5) / count + rng.range(-4, 4);
            pastaPiece(c, kind, x, y + rng.range(-3, 3), h * 0.36, rng.range(-50, 50));
        }
    }
}

void CookwarePainter::shelfBoard(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.panel(4, 4, w - 8, h * 0.45, 8, Pal::kDarkWood, Pal::kLine, 8);
    for (const double x : {w * 0.12, w * 0.88}) {
        // The brackets taper from 20 to 8 px. They start 4 px above the board's lower edge and are
        // painted over it, so no gap shows between them.
        c.polygon({{x - 10, h * 0.45}, {x + 10, h * 0.45}, {x + 4, h - 4}, {x - 4, h - 4}});
        c.inked(Pal::kDarkWood.deep, 3);
    }
}

// --- Pouring -------------------------------------------------------------------

void CookwarePainter::stream(Canvas& c, Stream kind)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Water keeps this blue; the other kinds replace it below, and the three seasonings use the
    // same colours as their containers and soups.
    Rgba colour = Rgba::hex(0x5CC3F5, 0.85);
    switch (kind) {
    case Stream::Oil: colour = Rgba::hex(0xF7C531, 0.9); break;
    case Stream::Soy: colour = flavourColour(1).withAlpha(0.9); break;
    case Stream::Tomato: colour = flavourColour(2).withAlpha(0.9); break;
    case Stream::Curry: colour = flavourColour(3).withAlpha(0.9); break;
    case Stream::Water: break;
    }
    // Half widths: the stream narrows from 0.7 w at the top to 0.44 w at the bottom. It runs from
    // edge to edge of the canvas and has no outline, so no line closes it off at either end.
    const double top = w * 0.35, bottom = w * 0.22;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w / 2 - top, 0);
    cairo_curve_to(cr, w / 2 - top, h * 0.3, w / 2 - bottom, h * 0.6, w / 2 - bottom, h);
    cairo_line_to(cr, w / 2 + bottom, h);
    cairo_curve_to(cr, w / 2 + bottom, h * 0.6, w / 2 + top, h * 0.3, w / 2 + top, 0);
    cairo_close_path(cr);
    c.fill(Paint::linear(0, 0, w, 0, {{0, colour.darker(0.15)}, {0.4, colour.lighter(0.4)}, {1, colour}}));
    // The highlight keeps left of the middle and follows the narrowing: with w = 100 it goes from
    // x = 39.5 to 43.4.
    cairo_move_to(cr, w / 2 - top * 0.3, 4);
    cairo_line_to(cr, w / 2 - bottom * 0.3, h - 4);
    c.outline(Rgba{1, 1, 1, 0.6}, 2.5);
}

void CookwarePainter::grains(Canvas& c)
{
    const double w = c.width(), h = c.height();
    Rng rng(871);
    for (int i = 0; i < 22; ++i) {
        const double y = rng.range(4, h - 4);
        // The spray widens as it falls, from 0.15 w on either side of the middle at the top
        // towards 0.5 w at the bottom. Halfway down a canvas 80 px wide, a grain lies within 26 px
        // of the middle.
        const double spread = 0.15 + 0.35 * y / h;
        c.circle(w / 2 + rng.range(-spread, spread) * w, y, rng.range(2, 3.5));
        c.shape(Rgba::hex(0xFFFFFF), Rgba::hex(0x9AA6B2), 1);
    }
}

} // namespace assetgen
