/*
 * Draws three food pictures on the caller's canvas out of simple shapes: a bowl of noodles, a
 * glass of juice and a wisp of steam. The functions don't depend on one another and keep nothing
 * between calls. Positions and sizes are fractions of the measures passed in, so a picture scales
 * as a whole. Later shapes cover earlier ones, which makes the order of the calls the depth order
 * from back to front.
 */
#include "tools/assetgen/DishPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

void DishPainter::noodleBowl(Canvas& c, double cx, double rimY, double w)
{
    const Rgba outline = Palette::kInk;
    // The floor keeps the ink visible on small pictures: w = 200 gives 4.4, while w = 80 would
    // give 1.76 and is raised to 2.5.
    const double line = std::max(2.5, w * 0.022);
    const double rx = w / 2, ry = w * 0.09;

    // Chopsticks behind the noodles.
    c.capsule(cx + w * 0.05, rimY - w * 0.08, cx + w * 0.42, rimY - w * 0.55, w * 0.025);
    c.shape(Paint::vertical(rimY - w * 0.55, rimY, Palette::kDarkWood.light, Rgba::hex(0xA8663A)), outline, line * 0.8);
    c.capsule(cx + w * 0.12, rimY - w * 0.06, cx + w * 0.5, rimY - w * 0.48, w * 0.025);
    c.shape(Paint::vertical(rimY - w * 0.5, rimY, Palette::kDarkWood.light, Rgba::hex(0xA8663A)), outline, line * 0.8);

    // The heap of noodles.
    c.newSubPath();
    // The heap starts at 0.92 of the half width, just inside the rim, and closes along a straight
    // line at rimY where the bowl's front is painted over it later.
    c.moveTo(cx - rx * 0.92, rimY);
    c.curveTo(cx - rx * 0.9, rimY - w * 0.2, cx - rx * 0.4, rimY - w * 0.32, cx, rimY - w * 0.3);
    c.curveTo(cx + rx * 0.4, rimY - w * 0.32, cx + rx * 0.9, rimY - w * 0.2, cx + rx * 0.92, rimY);
    c.closePath();
    c.shape(Paint::vertical(rimY - w * 0.3, rimY, Rgba::hex(0xFFF0A8), Rgba::hex(0xF7C548)), outline, line);
    // Wavy strands.
    for (int i = 0; i < 5; ++i) {
        // Strands climb from 0.04 w to 0.24 w above the rim while their half width shrinks from
        // 0.85 to 0.33 of rx, which keeps them within the narrowing heap.
        const double y = rimY - w * (0.04 + i * 0.05);
        const double half = rx * (0.85 - i * 0.13);
        c.moveTo(cx - half, y);
        for (int k = 1; k <= 8; ++k) {
            const double x = cx - half + 2 * half * k / 8.0;
            // Adding i shifts the wave from strand to strand so they don't run parallel. The swing
            // of 0.012 w either way is well below the 0.05 w spacing, so strands never cross.
            c.lineTo(x, y + std::sin(k * 1.7 + i) * w * 0.012);
        }
        c.outline(Rgba::hex(0xD9951E, 0.8), line * 0.7);
    }
    // Toppings: a half egg, a tomato wedge, green onion.
    c.ellipse(cx - rx * 0.35, rimY - w * 0.15, w * 0.11, w * 0.075);
    c.shape(Palette::kWhite, outline, line * 0.8);
    c.circle(cx - rx * 0.35, rimY - w * 0.15, w * 0.045);
    c.shape(Paint::radial(cx - rx * 0.37, rimY - w * 0.165, 0, cx - rx * 0.35, rimY - w * 0.15, w * 0.05,
                          {{0, Rgba::hex(0xFFD24A)}, {1, Palette::kOrange}}),
            outline, line * 0.6);
    c.halfDisc(cx + rx * 0.28, rimY - w * 0.16, w * 0.09, -20);
    c.shape(Palette::kTomato.vertical(rimY - w * 0.25, rimY - w * 0.1), outline, line * 0.8);
    for (int i = 0; i < 6; ++i) {
        const double x = cx + rx * (-0.6 + i * 0.22);
        // Odd and even pieces alternate between 0.06 w and 0.15 w above the rim, which breaks up
        // the even steps in x.
        const double y = rimY - w * (0.06 + (i % 2) * 0.09);
        c.circle(x, y, w * 0.022);
        c.shape(Palette::kGreen, outline.withAlpha(0.8), line * 0.5);
    }

    // The bowl.
    c.newSubPath();
    c.moveTo(cx - rx, rimY);
    c.curveTo(cx - rx, rimY + w * 0.3, cx - rx * 0.5, rimY + w * 0.38, cx - rx * 0.3, rimY + w * 0.4);
    c.lineTo(cx + rx * 0.3, rimY + w * 0.4);
    c.curveTo(cx + rx * 0.5, rimY + w * 0.38, cx + rx, rimY + w * 0.3, cx + rx, rimY);
    c.closePath();
    // The shadow is taken from the bowl's path, so it has to come before the shape that paints
    // that path.
    c.dropShadow(0, w * 0.03, 0.25);
    c.shape(Paint::linear(cx - rx, 0, cx + rx, 0,
                          {{0, Palette::kTomato.light}, {0.4, Rgba::hex(0xF2433A)}, {1, Rgba::hex(0xB5231F)}}),
            outline, line);
    // A white band with dots round the bowl.
    c.moveTo(cx - rx * 0.97, rimY + w * 0.1);
    c.curveTo(cx - rx * 0.5, rimY + w * 0.16, cx + rx * 0.5, rimY + w * 0.16, cx + rx * 0.97, rimY + w * 0.1);
    c.outline(Rgba::hex(0xFFF4E0), w * 0.04);
    for (int i = 0; i < 5; ++i) {
        const double t = -0.6 + i * 0.3;
        // The dots follow the sag of the band: the middle one (t = 0) lies 0.155 w below the rim,
        // the outer ones (t = 0.6 either way) 0.143 w.
        c.circle(cx + rx * t, rimY + w * (0.135 + 0.02 * (1 - std::fabs(t))), w * 0.014);
        c.fill(Rgba::hex(0xF2433A));
    }
    c.gloss(cx - rx * 0.55, rimY + w * 0.17, w * 0.06, w * 0.1, 0.45);
    // The foot and the rim.
    c.roundedRect(cx - rx * 0.35, rimY + w * 0.38, rx * 0.7, w * 0.05, w * 0.02);
    // The foot begins at 0.38 w, above the bowl's flat bottom at 0.4 w, so the two overlap and no
    // gap shows.
    c.shape(Rgba::hex(0xB5231F), outline, line);
    c.ellipse(cx, rimY, rx, ry * 0.35);
    c.outline(outline, line);
}

void DishPainter::juiceGlass(Canvas& c, double cx, double bottomY, double h)
{
    const Rgba outline = Palette::kInk;
    const double line = std::max(2.5, h * 0.02);
    const double top = bottomY - h;
    // Both are half widths, measured from cx: the glass is 0.64 h wide at the top and 0.48 h at
    // the bottom.
    const double wTop = h * 0.32, wBottom = h * 0.24;
    // Straw behind the rim.
    c.capsule(cx + h * 0.04, top + h * 0.4, cx + h * 0.2, top - h * 0.18, h * 0.03);
    c.shape(Palette::kWhite, outline, line * 0.8);
    for (int i = 0; i < 4; ++i) {
        const double t = 0.15 + i * 0.2;
        // Walks along the straw's own axis, which runs 0.16 h across and 0.58 h up, so the stripes
        // stay on it. Changing the straw's ends means changing these two factors.
        const double x = cx + h * 0.04 + (h * 0.16) * t, y = top + h * 0.4 - (h * 0.58) * t;
        c.circle(x, y, h * 0.028);
        c.fill(Rgba::hex(0xFF5A8A));
    }
    // The glass and the juice in it.
    c.polygon({{cx - wTop, top}, {cx + wTop, top}, {cx + wBottom, bottomY}, {cx - wBottom, bottomY}});
    c.dropShadow(0, h * 0.02, 0.2);
    // Half transparent, so the straw behind the glass still shows above the juice.
    c.shape(Rgba{0.85, 0.95, 1, 0.5}, outline, line);
    const double juiceTop = top + h * 0.16;
    const double f = (juiceTop - top) / h;
    // Finds the half width of the slanted wall at the juice line. With f = 0.16 it is 0.32 h -
    // 0.08 h * 0.16, about 0.307 h; the insets by line below keep the juice off the glass outline.
    const double wJuice = wTop + (wBottom - wTop) * f;
    c.polygon({{cx - wJuice + line, juiceTop},
               {cx + wJuice - line, juiceTop},
               {cx + wBottom - line, bottomY - line},
               {cx - wBottom + line, bottomY - line}});
    c.fill(Paint::vertical(juiceTop, bottomY, Rgba::hex(0xFFC247), Rgba::hex(0xFF8A1F)));
    c.ellipse(cx, juiceTop, wJuice - line, h * 0.035);
    c.fill(Palette::kNoodle);
    // An orange slice on the rim.
    c.halfDisc(cx - wTop + h * 0.04, top + h * 0.02, h * 0.13);
    c.shape(Paint::vertical(top - h * 0.13, top, Rgba::hex(0xFFB347), Rgba::hex(0xFF8A1F)), outline, line);
    c.gloss(cx + wTop * 0.45, top + h * 0.45, h * 0.04, h * 0.22, 0.6);
}

void DishPainter::steam(Canvas& c, double x, double y, double w, double h)
{
    // An S-shaped wisp, thick and soft.
    c.moveTo(x + w * 0.5, y + h * 0.95);
    c.curveTo(x + w * 0.05, y + h * 0.75, x + w * 0.95, y + h * 0.45, x + w * 0.5, y + h * 0.25);
    c.curveTo(x + w * 0.25, y + h * 0.15, x + w * 0.45, y + h * 0.08, x + w * 0.55, y + h * 0.05);
    // One path is stroked three times from wide to narrow, so each stroke leaves a soft edge of
    // the last. For w = 100 the widths are 36, 30 and 18; the first two calls must preserve the
    // path for the next.
    c.outlinePreserve(Rgba{0.55, 0.68, 0.82, 0.35}, w * 0.36);
    c.outlinePreserve(Rgba{1, 1, 1, 0.5}, w * 0.3);
    c.outline(Rgba{1, 1, 1, 0.85}, w * 0.18);
}

} // namespace assetgen
