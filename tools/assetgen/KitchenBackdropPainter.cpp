/*
 * Paints a whole backdrop in one call, back to front: wall gradient, wall pattern, hanging
 * utensils, worktop, then the lip over the seam. The style picks a colour scheme and also switches
 * the pattern, the utensils and the worktop's surface. Later layers cover earlier ones, so the
 * order of the steps is part of the picture. Heights are measured from the worktop's far edge.
 */
#include "tools/assetgen/KitchenBackdropPainter.h"

#include <cmath>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

struct Scheme {
    Rgba wallTop, wallBottom, pattern, topFar, topNear, edge;
};

Scheme schemeOf(KitchenBackdropPainter::Style style)
{
    switch (style) {
    case KitchenBackdropPainter::Style::Dough:
        return {Rgba::hex(0xFFF1C9), Rgba::hex(0xFFDE9E),      Rgba::hex(0xFFB870, 0.35),
                Rgba::hex(0xF5C890), Palette::kDarkWood.light, Rgba::hex(0xB9753E)};
    case KitchenBackdropPainter::Style::Choice:
        return {Rgba::hex(0xD9F2FF), Rgba::hex(0xA8DDFA), Palette::kWhite.withAlpha(0.55),
                Rgba::hex(0xFFB3C9), Rgba::hex(0xFF8FB1), Rgba::hex(0xD9607F)};
    case KitchenBackdropPainter::Style::Machine:
        return {Rgba::hex(0xDDF7E6), Rgba::hex(0xB3EBC8), Rgba::hex(0x5BCB6A, 0.22),
                Rgba::hex(0xF2D2A8), Rgba::hex(0xD9A770), Rgba::hex(0xA8703E)};
    case KitchenBackdropPainter::Style::Board:
        return {Rgba::hex(0xFFE8E0), Rgba::hex(0xFFC9BA), Rgba::hex(0xFF8A78, 0.3),
                Rgba::hex(0xCFE8F7), Rgba::hex(0xA6D3EE), Rgba::hex(0x5E9CC4)};
    }
    // Reached only by a value outside the enumerators; the recursion ends after one step because
    // Dough returns inside the switch.
    return schemeOf(KitchenBackdropPainter::Style::Dough);
}

} // namespace

void KitchenBackdropPainter::paint(Canvas& c, Style style, double top)
{
    const double w = c.width(), h = c.height();
    const Scheme s = schemeOf(style);
    // The gradient covers the full canvas, so no gap can show behind the worktop painted over it
    // later.
    c.fillCanvas(Paint::vertical(0, top, s.wallTop, s.wallBottom));
    // Wall pattern: dots for the dough, stars for the choice, tiles for the
    // machine, hearts for the cutting board.
    c.tiled(0, 24, w + 26, top - 10, 52, 52, true, [&](double x, double y, int row, int) {
        switch (style) {
        case Style::Dough:
            c.circle(x, y, 7);
            c.fill(s.pattern);
            break;
        case Style::Choice:
            c.star(x, y, 11, 5, 5, row * 12.0, 0.3);
            c.fill(s.pattern);
            break;
        case Style::Machine:
            c.roundedRect(x - 23, y - 23, 46, 46, 8);
            c.outline(s.pattern, 3);
            break;
        case Style::Board:
            c.heart(x, y, 18);
            c.fill(s.pattern);
            break;
        }
    });
    // A shelf rail with a row of little hanging utensils on the wall (the
    // choice screen keeps its wall free for the cards).
    const double rail = top - 150;
    for (int i = 0; i < 5 && style != Style::Choice; ++i) {
        if (i == 0) {
            c.roundedRect(60, rail, w - 120, 14, 7);
            c.inked(Palette::kChrome.vertical(rail, rail + 14), 3);
        }
        // The spacing is fixed at 130, 235, 340, 445 and 550, while the rail stretches with the
        // width. The last one needs a canvas of about 640 or more to stay under the rail.
        const double x = 130 + i * 105;
        c.moveTo(x, rail + 10);
        c.lineTo(x, rail + 40);
        c.outline(Palette::kInk, 3);
        // Even places get a round pan, odd ones a spoon. The pan's top lies at rail + 38, so it
        // overlaps the end of its string by 2.
        if (i % 2 == 0) {
            c.circle(x, rail + 66, 28);
            c.inked(Paint::radial(x - 8, rail + 58, 2, x, rail + 66, 28,
                                  {{0, Rgba::hex(0xFFE6A8)}, {1, Rgba::hex(0xE0A34A)}}),
                    3.5);
            c.circle(x, rail + 66, 18);
            c.outline(Rgba::hex(0xB9772E, 0.6), 2.5);
        } else {
            c.capsule(x, rail + 40, x, rail + 70, 5);
            c.inked(Rgba::hex(0xD9A770), 3);
            c.ellipse(x, rail + 88, 16, 22);
            c.inked(Paint::vertical(rail + 66, rail + 110, Palette::kWhite, Palette::kSteel.light), 3.5);
        }
    }
    // The worktop, a little lighter at the far edge, with a front lip.
    c.roundedRect(-10, top, w + 20, h - top + 10, 0);
    c.fill(Paint::vertical(top, h, s.topFar, s.topNear));
    if (style == Style::Choice) {
        // A checked tablecloth.
        c.tiled(-48, top, w, h, 96, 48, true, [&](double x, double y, int, int) { c.roundedRect(x, y, 48, 48, 0); });
        // The squares gather in one path and are filled once here, unlike the wall pattern, which
        // fills shape by shape.
        c.fill(Rgba{1, 1, 1, 0.35});
    } else {
        // Wood grain.
        for (int i = 0; i < 9; ++i) {
            // Nine lines share the depth: a worktop 450 deep puts them 50 apart, from 40 to 440
            // below its edge.
            const double y = top + 40 + i * (h - top) / 9.0;
            c.moveTo(0, y);
            c.curveTo(w * 0.3, y - 10, w * 0.6, y + 12, w, y - 4);
            c.outline(s.edge.withAlpha(0.25), 3);
        }
    }
    // Reaches from 10 above the edge to 12 below it, hiding the seam between wall and worktop.
    c.panel(-10, top - 10, w + 20, 22, 8, Ramp{s.topFar.lighter(0.35), s.edge}, Palette::kLine, 6, 0.18);
}

} // namespace assetgen
