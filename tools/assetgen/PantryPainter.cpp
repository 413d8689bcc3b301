/*
 * Draws five ingredients and the pantry scene around them. item() picks the drawing for a kind and
 * hands it the foot point and the scale, while width() and height() give the picture's size at
 * scale 1. Positions in the ingredient drawings are multiples of s measured from cx and bottom, so
 * one drawing serves different sizes. Paths are built partly with cairo and partly with Canvas,
 * and painted from back to front. The scene pictures stretch with their canvas but keep fixed
 * spacing for stripes, jars and nails.
 */
#include "tools/assetgen/PantryPainter.h"

#include <cairo.h>

#include <cmath>
#include <utility>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

const Rgba kInk = Palette::kInk;

// A bottle: a body with round shoulders, a neck and a cap. Liquid fills it
// to fill (0..1) of the body's height; the label sits across the middle.
void bottle(Canvas& c, double cx, double bottom, double s, const Rgba& glass, const Rgba& liquid, const Rgba& cap,
            bool ridges)
{
    // Canvas paints the path held by this cairo context, so a path may be built with cairo calls
    // and then painted through c.
    cairo_t* cr = c.cr();
    // At s = 1 the body, neck and cap stack up to 112 + 26 + 20 = 158; with the lift of 4 from
    // item() that is 162 of the 170 in height(), and the rest is room for the outline.
    const double bw = 84 * s, bh = 112 * s, nw = 30 * s, nh = 26 * s, ch = 20 * s;
    const double x0 = cx - bw / 2, top = bottom - bh, neckTop = top - nh;
    // Painting uses up the path, so the outline is a lambda: called once to paint the glass and
    // once more to clip the liquid.
    auto body = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - nw / 2, neckTop);
        cairo_line_to(cr, cx - nw / 2, top + 6 * s);
        cairo_curve_to(cr, x0, top + 14 * s, x0, top + 24 * s, x0, top + 38 * s);
        cairo_line_to(cr, x0, bottom - 14 * s);
        cairo_curve_to(cr, x0, bottom - 2 * s, x0 + 6 * s, bottom, x0 + 16 * s, bottom);
        cairo_line_to(cr, x0 + bw - 16 * s, bottom);
        cairo_curve_to(cr, x0 + bw - 6 * s, bottom, x0 + bw, bottom - 2 * s, x0 + bw, bottom - 14 * s);
        cairo_line_to(cr, x0 + bw, top + 38 * s);
        cairo_curve_to(cr, x0 + bw, top + 24 * s, x0 + bw, top + 14 * s, cx + nw / 2, top + 6 * s);
        cairo_line_to(cr, cx + nw / 2, neckTop);
        cairo_close_path(cr);
    };
    body();
    c.dropShadow(3, 4, 0.18);
    // The added 0.5 keeps outlines from thinning out at small scales: s = 0.25 gives 1.5 instead
    // of 1.
    c.shape(Paint::linear(x0, 0, x0 + bw, 0, {{0, glass.lighter(0.3)}, {0.5, glass}, {1, glass.darker(0.15)}}), kInk,
            4 * s + 0.5);
    // The liquid inside, a little in from the glass.
    body();
    c.clipToPath();
    // The surface lies 30 * s below the top of the body, so the liquid fills 82 of its 112. The
    // rectangle runs on past the foot and the clip trims it to the rounded corners.
    cairo_rectangle(cr, x0, top + 30 * s, bw, bh);
    c.fill(Paint::linear(x0, 0, x0 + bw, 0, {{0, liquid.lighter(0.25)}, {0.6, liquid}, {1, liquid.darker(0.2)}}));
    cairo_move_to(cr, x0, top + 30 * s);
    cairo_curve_to(cr, x0 + bw * 0.3, top + 26 * s, x0 + bw * 0.7, top + 34 * s, x0 + bw, top + 30 * s);
    c.outline(liquid.lighter(0.5), 3 * s);
    // The ridges sit 18, 27 and 36 * s above the foot and span the full width, relying on the clip
    // for their ends.
    if (ridges) {
        for (int i = 0; i < 3; ++i) {
            const double y = bottom - 18 * s - i * 9 * s;
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x0 + bw, y);
            c.outline(glass.darker(0.25).withAlpha(0.5), 2 * s);
        }
    }
    // The clip has to end here, since the cap is wider than the neck and stands above it.
    c.unclip();
    // The cap.
    c.roundedRect(cx - nw / 2 - 5 * s, neckTop - ch, nw + 10 * s, ch + 4 * s, 5 * s);
    c.shape(Paint::vertical(neckTop - ch, neckTop, cap.lighter(0.35), cap), kInk, 3.5 * s + 0.5);
    for (int i = 1; i < 4; ++i) {
        const double x = cx - nw / 2 - 5 * s + (nw + 10 * s) * i / 4.0;
        cairo_move_to(cr, x, neckTop - ch + 4 * s);
        cairo_line_to(cr, x, neckTop);
        c.outline(cap.darker(0.35), 2 * s);
    }
    // The shine down the left of the glass.
    c.roundedRect(x0 + 10 * s, top + 40 * s, 10 * s, bh - 62 * s, 5 * s);
    c.fill(Rgba{1, 1, 1, 0.5});
}

// A round label on a bottle with a drop on it.
void dropLabel(Canvas& c, double cx, double cy, double s, const Rgba& band, const Rgba& drop)
{
    cairo_t* cr = c.cr();
    c.circle(cx, cy, 24 * s);
    c.shape(Paint::vertical(cy - 24 * s, cy + 24 * s, Rgba::hex(0xFFFFFF), band.lighter(0.7)), band.darker(0.4),
            3 * s + 0.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 15 * s);
    // The four curves run from the tip down the right, under, and back up the left. The left pair
    // mirrors the right about cx, so a change to one side needs the same on the other.
    cairo_curve_to(cr, cx + 4 * s, cy - 6 * s, cx + 11 * s, cy, cx + 11 * s, cy + 5 * s);
    cairo_curve_to(cr, cx + 11 * s, cy + 12 * s, cx + 6 * s, cy + 15 * s, cx, cy + 15 * s);
    cairo_curve_to(cr, cx - 6 * s, cy + 15 * s, cx - 11 * s, cy + 12 * s, cx - 11 * s, cy + 5 * s);
    cairo_curve_to(cr, cx - 11 * s, cy, cx - 4 * s, cy - 6 * s, cx, cy - 15 * s);
    cairo_close_path(cr);
    c.shape(drop, drop.darker(0.45), 2.5 * s + 0.5);
    c.gloss(cx - 4 * s, cy + 3 * s, 3 * s, 4 * s, 0.8);
}

void oil(Canvas& c, double cx, double bottom, double s)
{
    bottle(c, cx, bottom, s, Rgba::hex(0xFFF3C4), Rgba::hex(0xF5B31B), Palette::kRed, false);
    dropLabel(c, cx, bottom - 50 * s, s, Palette::kLeaf.deep, Rgba::hex(0xF5B31B));
}

void water(Canvas& c, double cx, double bottom, double s)
{
    bottle(c, cx, bottom, s, Palette::kGlass.light.withAlpha(1), Palette::kWater.light.mix(Palette::kWater.deep, 0.4),
           Palette::kBlue.darker(0.15), true);
    // The label hangs higher than the oil's: with a radius of 24 * s its lower edge is 38 * s
    // above the foot, just over the top ridge at 36 * s.
    dropLabel(c, cx, bottom - 62 * s, s, Palette::kSkyBand.deep, Palette::kWater.deep);
}

void salt(Canvas& c, double cx, double bottom, double s)
{
    cairo_t* cr = c.cr();
    const double bw = 86 * s, bh = 96 * s, top = bottom - bh;
    // The glass body, slightly waisted.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - bw / 2 + 6 * s, top);
    cairo_line_to(cr, cx + bw / 2 - 6 * s, top);
    cairo_curve_to(cr, cx + bw / 2 - 12 * s, top + bh * 0.4, cx + bw / 2 + 2 * s, bottom - 30 * s, cx + bw / 2,
                   bottom - 12 * s);
    cairo_curve_to(cr, cx + bw / 2, bottom - 2 * s, cx + bw / 2 - 8 * s, bottom, cx + bw / 2 - 18 * s, bottom);
    cairo_line_to(cr, cx - bw / 2 + 18 * s, bottom);
    cairo_curve_to(cr, cx - bw / 2 + 8 * s, bottom, cx - bw / 2, bottom - 2 * s, cx - bw / 2, bottom - 12 * s);
    cairo_curve_to(cr, cx - bw / 2 - 2 * s, bottom - 30 * s, cx - bw / 2 + 12 * s, top + bh * 0.4, cx - bw / 2 + 6 * s,
                   top);
    cairo_close_path(cr);
    c.dropShadow(3, 4, 0.18);
    c.shape(Paint::linear(cx - bw / 2, 0, cx + bw / 2, 0,
                          {{0, Rgba::hex(0xFFFFFF)}, {0.6, Rgba::hex(0xF1F5FA)}, {1, Rgba::hex(0xC9D5E2)}}),
            kInk, 4 * s + 0.5);
    // White grains heaped inside, and a few crystals.
    c.roundedRect(cx - bw / 2 + 8 * s, top + bh * 0.35, bw - 16 * s, bh * 0.58, 12 * s);
    c.fill(Rgba::hex(0xFFFFFF));
    // The fixed seed and offsets taken as fractions of the body give the same crystals at each
    // scale. They stay within 0.36 * 86, about 31 * s, of the middle, inside the heap's 35 * s.
    Rng rng(17);
    for (int i = 0; i < 14; ++i) {
        const double x = cx + rng.range(-0.36, 0.36) * bw, y = top + bh * rng.range(0.42, 0.88);
        c.roundedRect(x - 2.5 * s, y - 2.5 * s, 5 * s, 5 * s, 1 * s);
        c.fill(Rgba::hex(0xBFD3E6));
    }
    // The silver dome with its holes.
    const double domeH = 40 * s;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - bw / 2 + 2 * s, top + 6 * s);
    cairo_curve_to(cr, cx - bw / 2 + 2 * s, top - domeH, cx + bw / 2 - 2 * s, top - domeH, cx + bw / 2 - 2 * s,
                   top + 6 * s);
    cairo_close_path(cr);
    c.shape(Paint::radial(cx - 12 * s, top - domeH * 0.6, 2 * s, cx, top - 10 * s, bw * 0.6,
                          {{0, Palette::kWhite}, {0.5, Palette::kChrome.light}, {1, Palette::kChrome.deep}}),
            kInk, 4 * s + 0.5);
    for (const auto& [dx, dy] : {std::pair{0.0, -22.0}, std::pair{-14.0, -14.0}, std::pair{14.0, -14.0},
                                 std::pair{-24.0, -4.0}, std::pair{0.0, -8.0}, std::pair{24.0, -4.0}}) {
        c.circle(cx + dx * s, top + dy * s, 3.2 * s);
        c.fill(Rgba::hex(0x3C4654));
    }
    c.roundedRect(cx - bw / 2, top - 2 * s, bw, 12 * s, 5 * s);
    c.shape(Palette::kChrome.vertical(top - 2 * s, top + 10 * s), kInk, 3 * s + 0.5);
    c.roundedRect(cx - bw / 2 + 12 * s, top + 16 * s, 8 * s, bh - 34 * s, 4 * s);
    c.fill(Rgba{1, 1, 1, 0.7});
}

void onion(Canvas& c, double cx, double bottom, double s)
{
    cairo_t* cr = c.cr();
    const double r = 54 * s, cy = bottom - 14 * s - r;
    // Little roots under it.
    for (double dx : {-12.0, -4.0, 4.0, 12.0}) {
        // Each root starts 6 * s inside the bulb, which is painted later and hides the joint. The
        // multipliers fan the roots out: a dx of 12 goes from 7.2 to 18 * s.
        cairo_move_to(cr, cx + dx * 0.6 * s, cy + r - 6 * s);
        cairo_curve_to(cr, cx + dx * s, cy + r + 4 * s, cx + dx * 1.4 * s, cy + r + 8 * s, cx + dx * 1.5 * s,
                       bottom - 2 * s);
        c.outline(Rgba::hex(0xC9A77A), 3 * s);
    }
    // The bulb: round below, drawn up into a point that curls a little.
    auto bulb = [&](double k) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + 4 * s, cy - r * 1.05 * k - 14 * s * k);
        cairo_curve_to(cr, cx + r * 0.35 * k, cy - r * 0.75 * k, cx + r * 1.05 * k, cy - r * 0.5 * k, cx + r * k,
                       cy + r * 0.1 * k);
        cairo_curve_to(cr, cx + r * 0.96 * k, cy + r * 0.8 * k, cx + r * 0.4 * k, cy + r * k, cx, cy + r * k);
        cairo_curve_to(cr, cx - r * 0.4 * k, cy + r * k, cx - r * 0.96 * k, cy + r * 0.8 * k, cx - r * k,
                       cy + r * 0.1 * k);
        cairo_curve_to(cr, cx - r * 1.05 * k, cy - r * 0.5 * k, cx - r * 0.3 * k, cy - r * 0.75 * k, cx - 2 * s,
                       cy - r * 1.0 * k - 8 * s * k);
        cairo_close_path(cr);
    };
    bulb(1);
    c.dropShadow(3, 4, 0.18);
    c.shape(Paint::radial(cx - r * 0.35, cy - r * 0.3, r * 0.1, cx, cy, r * 1.15,
                          {{0, Rgba::hex(0xFFD9A0)}, {0.55, Rgba::hex(0xE8A24E)}, {1, Rgba::hex(0xB8692C)}}),
            kInk, 4 * s + 0.5);
    // The papery skin's lines from the tip down round the bulb.
    for (double f : {-0.62, -0.3, 0.0, 0.3, 0.62}) {
        cairo_move_to(cr, cx + f * 8 * s, cy - r * 0.95);
        cairo_curve_to(cr, cx + f * r * 1.5, cy - r * 0.3, cx + f * r * 1.4, cy + r * 0.5, cx + f * r * 0.5,
                       cy + r * 0.95);
        c.outline(Rgba::hex(0xA65A22, 0.6), 2.5 * s);
    }
    // The dry tip.
    cairo_move_to(cr, cx + 1 * s, cy - r * 1.0 - 10 * s);
    cairo_curve_to(cr, cx + 3 * s, cy - r - 22 * s, cx + 12 * s, cy - r - 26 * s, cx + 16 * s, cy - r - 22 * s);
    c.outline(kInk, 7 * s + 1);
    // The same curve again, narrower: the brown over the wider ink leaves a dark border of 2 on
    // each side at s = 1. Both curves must stay identical.
    cairo_move_to(cr, cx + 1 * s, cy - r * 1.0 - 10 * s);
    cairo_curve_to(cr, cx + 3 * s, cy - r - 22 * s, cx + 12 * s, cy - r - 26 * s, cx + 16 * s, cy - r - 22 * s);
    c.outline(Rgba::hex(0xC98B4A), 4 * s);
    c.gloss(cx - r * 0.4, cy - r * 0.2, r * 0.18, r * 0.3, 0.55);
}

void tomato(Canvas& c, double cx, double bottom, double s)
{
    cairo_t* cr = c.cr();
    const double rx = 58 * s, ry = 50 * s, cy = bottom - 6 * s - ry;
    // A round, slightly lobed tomato.
    cairo_new_sub_path(cr);
    const int steps = 72;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * kPi * i / steps;
        // Six shallow lobes of 2 percent, plus a dent at the top, where the sine is negative
        // because y runs down. The sixth power keeps the dent narrow: at the very top the factor
        // is 1 - 0.02 - 0.08 = 0.9, while 45 degrees away the dent takes only 0.01.
        const double lobe = 1 + 0.02 * std::cos(a * 6) - (std::sin(a) < 0 ? 0.08 * std::pow(-std::sin(a), 6) : 0);
        const double x = cx + rx * lobe * std::cos(a), y = cy + ry * lobe * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    c.dropShadow(3, 4, 0.18);
    c.shape(Paint::radial(
                cx - rx * 0.35, cy - ry * 0.35, rx * 0.08, cx, cy, rx * 1.1,
                {{0, Palette::kTomato.light}, {0.5, Palette::kTomato.deep}, {1, Palette::kTomato.deep.darker(0.2)}}),
            kInk, 4 * s + 0.5);
    c.gloss(cx - rx * 0.42, cy - ry * 0.4, rx * 0.2, ry * 0.14, 0.85);
    c.glint(cx + rx * 0.5, cy - ry * 0.1, 4 * s, 0.6);
    // The green star of leaves on top and the stalk.
    const double ty = cy - ry * 0.88;
    // 0.88 of ry puts the leaves 44 * s above the centre, just inside the dented top at 45 * s.
    c.star(cx, ty, 30 * s, 9 * s, 5, -90, 0.35);
    c.shape(Palette::kLeaf.vertical(ty - 30 * s, ty + 30 * s), Palette::kLeaf.deep.darker(0.55), 3 * s + 0.5);
    c.capsule(cx, ty, cx + 5 * s, ty - 18 * s, 4.5 * s);
    c.shape(Palette::kLeaf.deep, Palette::kLeaf.deep.darker(0.55), 3 * s);
}

} // namespace

double PantryPainter::width(Item item)
{
    switch (item) {
    case Item::Oil:
    case Item::Water: return 96;
    case Item::Salt: return 100;
    case Item::Onion: return 124;
    case Item::Tomato: return 130;
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new kind lacks a case.
    return 100;
}

double PantryPainter::height(Item item)
{
    switch (item) {
    case Item::Oil:
    case Item::Water: return 170;
    case Item::Salt: return 144;
    case Item::Onion: return 150;
    case Item::Tomato: return 124;
    }
    return 100;
}

void PantryPainter::item(Canvas& c, Item item, double cx, double bottom, double s)
{
    switch (item) {
    // The foot is raised by 4 * s because half the outline falls below it, about 2.25 at s = 1.
    case Item::Oil: oil(c, cx, bottom - 4 * s, s); break;
    case Item::Salt: salt(c, cx, bottom - 4 * s, s); break;
    case Item::Onion: onion(c, cx, bottom - 4 * s, s); break;
    case Item::Tomato: tomato(c, cx, bottom - 4 * s, s); break;
    case Item::Water: water(c, cx, bottom - 4 * s, s); break;
    }
}

void PantryPainter::backdrop(Canvas& c, double topOfCounter)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Soft yellow wallpaper with stripes and dots.
    cairo_rectangle(cr, 0, 0, w, topOfCounter);
    c.fill(Paint::vertical(0, topOfCounter, Rgba::hex(0xFFF4C8), Rgba::hex(0xFFE7A6)));
    for (double x = 20; x < w; x += 56) {
        cairo_rectangle(cr, x, 0, 18, topOfCounter);
        c.fill(Rgba::hex(0xFFFFFF, 0.35));
    }
    // Two painted shelves with jars, pale so they stay behind.
    Rng rng(23);
    for (int row = 0; row < 2; ++row) {
        // The shelves stand at fixed heights, 120 and 290. The lower plank ends at 308, so a
        // topOfCounter smaller than that paints over it.
        const double y = 120 + row * 170;
        double x = 40;
        // The widest jar is 70, so one starting left of w - 80 ends before w - 10. x grows by at
        // least 44 + 14 = 58 each turn.
        while (x < w - 80) {
            const double jw = rng.range(44, 70), jh = rng.range(56, 96);
            // The second draw is taken only when the first misses: on average half the jars get
            // the first colour and a quarter each of the others.
            const Rgba colour =
                Rgba::hex(rng.range(0, 1) < 0.5 ? 0xF7B0A0 : (rng.range(0, 1) < 0.5 ? 0xA8D8B0 : 0xB7C8F0))
                    .lighter(0.35);
            c.roundedRect(x, y - jh, jw, jh, 10);
            c.shape(colour, colour.darker(0.3), 3);
            c.roundedRect(x - 3, y - jh - 12, jw + 6, 14, 5);
            c.shape(colour.darker(0.1), colour.darker(0.35), 3);
            x += jw + rng.range(14, 30);
        }
        // Drawn after the jars so that the plank covers the outline under their feet.
        c.roundedRect(20, y, w - 40, 18, 6);
        c.shape(Paint::vertical(y, y + 18, Rgba::hex(0xE0B27A), Rgba::hex(0xC08650)), Rgba::hex(0x8A5A34), 3);
    }
    // The counter.
    cairo_rectangle(cr, 0, topOfCounter, w, h - topOfCounter);
    c.fill(Paint::vertical(topOfCounter, h, Rgba::hex(0xD9EEF0), Rgba::hex(0xB7D9DE)));
    for (double x = -40; x < w; x += 80) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 80, topOfCounter);
        c.outline(Rgba::hex(0xFFFFFF, 0.25), 10);
    }
    cairo_rectangle(cr, 0, topOfCounter, w, 14);
    c.fill(Paint::vertical(topOfCounter, topOfCounter + 14, Rgba::hex(0xFFFFFF), Rgba::hex(0xA9CBD1)));
}

void PantryPainter::shelf(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.panel(4, 4, w - 8, h * 0.5, 10, Palette::kWood, Palette::kLine, 6, 0.22);
    // The front overlaps the top board and covers its lower edge: with h = 100 the top spans 4 to
    // 54 and the front 46 to 96.
    c.panel(4, 4 + h * 0.42, w - 8, h * 0.5, 10, Palette::kDarkWood, Palette::kLine, 0, 0);
    for (double x = 70; x < w - 40; x += 150) {
        c.circle(x, 4 + h * 0.68, 4);
        c.fill(Rgba::hex(0x6E3F1C));
    }
    cairo_move_to(cr, 30, 16);
    cairo_line_to(cr, w - 30, 16);
    c.outline(Rgba{1, 1, 1, 0.45}, 3);
}

void PantryPainter::tray(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgba wicker = Rgba::hex(0xE2B26A);
    // The tray ends 12 above the canvas's lower edge, room for the shadow that falls 10.
    c.roundedRect(6, 6, w - 12, h - 18, 60);
    c.dropShadow(0, 10, 0.22);
    c.shape(Paint::vertical(6, h - 12, wicker.lighter(0.2), wicker.darker(0.15)), kInk, 5);
    // The woven inside, a lighter cloth on it.
    c.roundedRect(34, 32, w - 68, h - 70, 40);
    c.shape(Palette::kCream.vertical(32, h - 38), Rgba::hex(0xB98A4C), 3);
    c.roundedRect(34, 32, w - 68, h - 70, 40);
    c.clipToPath();
    // The stripes overshoot the cloth and are cut by the clip. Where the two sets cross, 0.35 over
    // 0.35 covers about 0.58, which makes the darker checks.
    for (double x = 34; x < w; x += 36) {
        cairo_rectangle(cr, x, 32, 18, h);
        c.fill(Rgba::hex(0xF6B7B7, 0.35));
    }
    for (double y = 32; y < h; y += 36) {
        cairo_rectangle(cr, 34, y, w, 18);
        c.fill(Rgba::hex(0xF6B7B7, 0.35));
    }
    c.unclip();
    // The weave on the rim.
    for (double x = 40; x < w - 30; x += 22) {
        cairo_move_to(cr, x, 12);
        cairo_line_to(cr, x + 10, 28);
        c.outline(wicker.darker(0.3).withAlpha(0.6), 3);
        cairo_move_to(cr, x, h - 14);
        cairo_line_to(cr, x + 10, h - 30);
        c.outline(wicker.darker(0.3).withAlpha(0.6), 3);
    }
}

void PantryPainter::shadow(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.groundShadow(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 0.35);
}

} // namespace assetgen
