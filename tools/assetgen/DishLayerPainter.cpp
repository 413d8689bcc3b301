/*
 * Paints the separate pictures that make up a bowl of noodles and the things used to dress it,
 * each on a canvas handed in by the caller. The public methods keep no state and need no order
 * among themselves, but inside each one the order of drawing matters, because later shapes cover
 * earlier ones. Shared helpers keep related pictures alike: one lays out a topping for both the
 * bowl and the saucer, another draws the flakes on the soup, in the jar and in the air. Scattered
 * details come from a local generator with a fixed seed.
 */
#include "tools/assetgen/DishLayerPainter.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/NoodlePainter.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

// The glaze of each cooking flavour: soy, tomato, curry.
constexpr Rgba kGlaze[DishLayerPainter::kFlavours] = {Rgba::hex(0xA0522D), Rgba::hex(0xE8452C), Rgba::hex(0xF2A81D)};
// The soup, the noodle base, the ladle and the poured stream all take their colour from this pair,
// so a change here keeps them matching.
constexpr Rgba kBroth = Rgba::hex(0xF7C873);
constexpr Rgba kBrothDeep = Rgba::hex(0xE39A3B);
constexpr Rgba kEggWhite = Rgba::hex(0xFFFDF4);
constexpr Rgba kShrimp = Rgba::hex(0xFF8A5C);
constexpr Rgba kShrimpDeep = Rgba::hex(0xE85A32);
// Seasoning colours: sesame, spring onion, chilli.
constexpr Rgba kSeasoningColour[DishLayerPainter::kSeasonings] = {Rgba::hex(0xF3E2B3), Palette::kGreen,
                                                                  Rgba::hex(0xE8322A)};

// The heap's outline: a low dome above the rim line and half the rim below.
void heapPath(Canvas& c, double w, double)
{
    // The rim position comes from constants and the crown is fixed at y = 8, so only the width
    // follows the canvas. The 4 units taken off each side leave room for the outline.
    const double rimY = DishLayerPainter::kHeapRimY, ry = DishLayerPainter::kHeapRimRy;
    const double rx = w / 2 - 4;
    c.newSubPath();
    c.moveTo(w / 2 - rx, rimY);
    c.curveTo(w / 2 - rx, rimY - 80, w / 2 - rx * 0.5, 8, w / 2, 8);
    c.curveTo(w / 2 + rx * 0.5, 8, w / 2 + rx, rimY - 80, w / 2 + rx, rimY);
    c.curveTo(w / 2 + rx, rimY + ry * 0.75, w / 2 + rx * 0.55, rimY + ry, w / 2, rimY + ry);
    c.curveTo(w / 2 - rx * 0.55, rimY + ry, w / 2 - rx, rimY + ry * 0.75, w / 2 - rx, rimY);
    c.closePath();
}

// Half a boiled egg, cut face up.
void eggHalf(Canvas& c, double cx, double cy, double r, double angle)
{
    // The local frame puts the origin at the egg's centre and turns it, so the yolk, shading and
    // glint below tilt together with the white.
    Canvas::Local frame(c, cx, cy, angle);
    c.egg(0, 0, r, r * 1.3);
    c.dropShadow(3, 4, 0.25);
    c.inked(Paint::vertical(-r, r, kEggWhite, Palette::kCream.deep));
    c.circle(0, r * 0.15, r * 0.55);
    c.inked(Palette::yolk(0, r * 0.15, r * 0.55), Palette::kLineThin);
    c.glint(-r * 0.3, -r * 0.5, r * 0.14, 0.8);
}

// A leaf of bok choy: a pale stalk and a dark green blade.
void greens(Canvas& c, double x0, double y0, double x1, double y1, double width)
{
    c.leaf(x0, y0, x1, y1, width);
    c.dropShadow(2, 3, 0.2);
    // The leaves are drawn from a low base to a higher tip, so y0 is usually the larger value; min
    // and max keep the gradient running from top to bottom either way.
    c.inked(Palette::kLeaf.vertical(std::min(y0, y1) - width, std::max(y0, y1) + width));
    c.moveTo(x0, y0);
    c.lineTo(x0 + (x1 - x0) * 0.8, y0 + (y1 - y0) * 0.8);
    c.outline(Rgba::hex(0xE6F7C8), width * 0.22);
}

// A curled pink shrimp of size s.
void shrimp(Canvas& c, double cx, double cy, double s, double angle)
{
    Canvas::Local frame(c, cx, cy, angle);
    // The body is a thick stroke along 240 degrees of a circle, and the remaining 120 degrees form
    // the gap of the curl.
    c.arc(0, 0, s * 0.45, 150, 390);
    c.casedStroke(kShrimp, s * 0.42, s * 0.42 + 5, Palette::kInk);
    for (int i = 0; i < 4; ++i) {
        // Stripes at 170, 220, 270 and 320 degrees stay within the arc. For s = 100 the body
        // covers radii 24 to 66 and a stripe runs from 28 to 64, so it stops just short of both
        // edges.
        const double a = radians(170 + i * 50.0);
        c.moveTo(std::cos(a) * s * 0.28, std::sin(a) * s * 0.28);
        c.lineTo(std::cos(a) * s * 0.64, std::sin(a) * s * 0.64);
    }
    c.outline(kShrimpDeep, 2.5);
    // The tail fan.
    const double tx = std::cos(radians(150)) * s * 0.45, ty = std::sin(radians(150)) * s * 0.45;
    // The fan is anchored at 150 degrees, where the body's arc begins; if that start angle moves,
    // the tail must move with it.
    c.polygon({{tx, ty}, {tx - s * 0.32, ty - s * 0.2}, {tx - s * 0.26, ty + s * 0.18}});
    c.inked(kShrimpDeep, Palette::kLineThin);
    c.glint(s * 0.1, -s * 0.42, s * 0.07, 0.8);
}

// One topping laid out in a w x h box round (cx, cy).
void toppingAt(Canvas& c, int topping, double cx, double cy, double w, double h)
{
    // Positions across follow w but the sizes of the pieces follow h, so a narrow, tall box makes
    // them overlap. Numbers other than 1 and 2 draw the shrimps.
    switch (topping) {
    case 1:
        eggHalf(c, cx - w * 0.2, cy, h * 0.3, -18);
        eggHalf(c, cx + w * 0.2, cy - h * 0.04, h * 0.3, 20);
        break;
    case 2:
        greens(c, cx - w * 0.05, cy + h * 0.3, cx - w * 0.42, cy - h * 0.25, h * 0.36);
        greens(c, cx, cy + h * 0.32, cx + w * 0.38, cy - h * 0.3, h * 0.36);
        // The middle leaf comes last so that it lies over the bases of the two side leaves.
        greens(c, cx - w * 0.02, cy + h * 0.35, cx + w * 0.02, cy - h * 0.4, h * 0.32);
        break;
    default:
        shrimp(c, cx - w * 0.26, cy + h * 0.05, h * 0.55, -20);
        shrimp(c, cx + w * 0.04, cy - h * 0.1, h * 0.55, 10);
        shrimp(c, cx + w * 0.3, cy + h * 0.08, h * 0.55, 35);
        break;
    }
}

// One flake of seasoning at (x, y).
void flake(Canvas& c, int seasoning, double x, double y, double size, double angle)
{
    const Rgba colour = kSeasoningColour[(seasoning - 1) % DishLayerPainter::kSeasonings];
    switch (seasoning) {
    case 1:
        // Sesame seeds, mostly pale with a few black ones.
        c.ellipse(x, y, size * 0.55, size * 0.32, angle);
        // The angle also picks the colour: a seed at 25 degrees is pale, one at 60 is dark.
        // Changing the range of angles the callers draw therefore changes the mix.
        c.shape(angle > 40 ? Rgba::hex(0x3A2A22) : colour, Rgba::hex(0x8A6A3A), 1.2);
        break;
    case 2:
        // Rings of spring onion.
        c.ring(x, y, size * 0.6, size * 0.32);
        // The even-odd rule leaves the centre of the ring open, so whatever lies beneath shows
        // through.
        c.shapeEvenOdd(colour, Rgba::hex(0x2F7A32), 1.4);
        break;
    default:
        // Chilli flakes.
        c.polygon(
            {{x - size * 0.5, y - size * 0.2}, {x + size * 0.4, y - size * 0.4}, {x + size * 0.3, y + size * 0.4}});
        c.shape(colour, Rgba::hex(0x8A1A12), 1.2);
        break;
    }
}

} // namespace

void DishLayerPainter::bowl(Canvas& c)
{
    const double w = c.width(), h = c.height();
    const double cx = w / 2;
    c.groundShadow(cx, h - 14, w * 0.34, 12, 0.3);
    // The body under the rim.
    c.newSubPath();
    // Width comes from the rim constants while depth follows the canvas height, so the canvas must
    // be wider than twice kRimRx. The straight top edge is hidden later by the rim ellipse.
    c.moveTo(cx - kRimRx, kRimY);
    c.curveTo(cx - kRimRx, kRimY + 150, cx - kRimRx * 0.55, h - 30, cx - 80, h - 26);
    c.lineTo(cx + 80, h - 26);
    c.curveTo(cx + kRimRx * 0.55, h - 30, cx + kRimRx, kRimY + 150, cx + kRimRx, kRimY);
    c.closePath();
    c.inked(Palette::kPorcelain.cylinder(cx - kRimRx, cx + kRimRx), Palette::kLineBold);
    // A red band with dots round the body.
    c.newSubPath();
    c.moveTo(cx - kRimRx + 14, kRimY + 60);
    c.curveTo(cx - kRimRx * 0.6, kRimY + 110, cx + kRimRx * 0.6, kRimY + 110, cx + kRimRx - 14, kRimY + 60);
    c.outline(Palette::kRed, 14);
    for (int i = -3; i <= 3; ++i) {
        const double x = cx + i * 52;
        // Dots rise 7.5 for each step from the middle to follow the band's curve. The band's
        // centre is 0.25 * 60 + 0.75 * 110 = 97.5 below the rim line, close to the middle dot at
        // 100; the outermost dots sit at 77.5.
        c.circle(x, kRimY + 100 - std::abs(i) * 7.5, 5);
        c.fill(Palette::kWhite);
    }
    // The foot.
    c.roundedRect(cx - 92, h - 34, 184, 22, 8);
    c.inked(Palette::kPorcelain.vertical(h - 34, h - 12));
    // The rim and the inside.
    c.ellipse(cx, kRimY, kRimRx, kRimRy);
    c.inked(Palette::kPorcelain.vertical(kRimY - kRimRy, kRimY + kRimRy), Palette::kLineBold);
    // The smaller ellipse leaves a ring of porcelain as the rim. Its gradient is dark at the top
    // and white below, which makes it read as a hollow.
    c.ellipse(cx, kRimY + 3, kRimRx - 14, kRimRy - 10);
    c.inked(Paint::vertical(kRimY - kRimRy, kRimY + kRimRy, Palette::kPorcelain.deep, Palette::kWhite),
            Palette::kLineThin);
    c.gloss(cx - kRimRx * 0.55, kRimY + 100, 26, 40, 0.5);
}

void DishLayerPainter::soup(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4);
    c.fill(Paint::radial(w * 0.4, h * 0.35, 4, w / 2, h / 2, w / 2, {{0, kBroth.lighter(0.3)}, {1, kBrothDeep}}));
    // Drops of oil shining on the broth.
    Rng rng(77);
    for (int i = 0; i < 14; ++i) {
        // Keeping f between 0.2 and 0.8 holds the drops off the centre and the edge. On a soup 300
        // wide, a drop reaches at most 130 * 0.8 + 11 = 115 from the middle, inside the edge at
        // 146.
        const double a = rng.range(0, 2 * kPi), f = rng.range(0.2, 0.8);
        const double x = w / 2 + std::cos(a) * (w / 2 - 20) * f, y = h / 2 + std::sin(a) * (h / 2 - 12) * f;
        c.ellipse(x, y, rng.range(5, 11), rng.range(3, 6));
        c.shape(Rgba::hex(0xFFE7A8, 0.8), kBrothDeep.withAlpha(0.6), 1.2);
    }
}

void DishLayerPainter::noodles(Canvas& c, int kind, int flavour)
{
    const double w = c.width(), h = c.height();
    // Adding kFlavours before the remainder keeps the index valid for flavour 0, which takes the
    // last glaze; with three flavours, 1 gives index 0 and 4 wraps back to it.
    const Rgba glaze = kGlaze[(flavour - 1 + kFlavours) % kFlavours];
    heapPath(c, w, h);
    c.dropShadow(0, 5, 0.2);
    c.fill(Paint::vertical(0, h, glaze.mix(kBroth, 0.35).lighter(0.2), glaze.mix(kBroth, 0.2)));
    // The outline is laid again as a clip, so noodles, sauce patches and glints cannot spill
    // outside the heap.
    heapPath(c, w, h);
    c.clipToPath();
    NoodlePainter::serving(c, kind, w / 2, h * 0.5, w * 0.52, h * 0.52);
    // The sauce clings to the noodles in glossy patches.
    Rng rng(900 + kind * 10 + flavour);
    for (int i = 0; i < 9; ++i) {
        c.blob(rng.range(w * 0.15, w * 0.85), rng.range(h * 0.2, h * 0.85), rng.range(22, 40), rng.range(12, 22), 0.25,
               5, rng.range(0, 360));
        c.fill(glaze.withAlpha(0.46));
    }
    for (int i = 0; i < 6; ++i)
        c.glint(rng.range(w * 0.2, w * 0.8), rng.range(h * 0.15, h * 0.7), rng.range(3, 6), 0.85);
    // The clip has to go before the final outline, or the outer half of that line would be cut
    // away.
    c.unclip();
    heapPath(c, w, h);
    c.outline(glaze.darker(0.45), Palette::kLineThin);
}

void DishLayerPainter::topping(Canvas& c, int t)
{
    toppingAt(c, t, c.width() / 2, c.height() / 2, c.width() * 0.9, c.height() * 0.9);
}

void DishLayerPainter::seasoning(Canvas& c, int t)
{
    const double w = c.width(), h = c.height();
    Rng rng(1200 + t);
    const int count = t == 2 ? 26 : 60;
    for (int i = 0; i < count; ++i) {
        // The square root spreads flakes evenly over the area. A draw of 0.25 gives f = 0.5, so a
        // quarter of them land within half the radius, which is a quarter of the surface; without
        // it they would crowd the middle.
        const double a = rng.range(0, 2 * kPi), f = std::sqrt(rng.range(0, 1));
        const double x = w / 2 + std::cos(a) * (w / 2 - 14) * f, y = h / 2 + std::sin(a) * (h / 2 - 12) * f;
        flake(c, t, x, y, t == 2 ? 13 : 9, rng.range(0, 90));
    }
}

void DishLayerPainter::saucer(Canvas& c, int t)
{
    const double w = c.width(), h = c.height();
    c.groundShadow(w / 2, h - 16, w * 0.42, 10, 0.3);
    c.ellipse(w / 2, h - 34, w / 2 - 6, 26);
    c.inked(Palette::kPorcelain.vertical(h - 60, h - 8), Palette::kLine);
    c.ellipse(w / 2, h - 36, w / 2 - 24, 16);
    c.outline(Palette::kSkyBand.deep.withAlpha(0.6), 3);
    // The plate has a fixed height but the topping box scales. At h = 200 the box ends at 154 and
    // the plate starts at 140, so they overlap; above about h = 260 they would part.
    toppingAt(c, t, w / 2, h * 0.46, w * 0.8, h * 0.62);
}

void DishLayerPainter::ladle(Canvas& c)
{
    const double w = c.width(), h = c.height();
    // The handle, off to the upper right.
    c.capsule(w * 0.5, h * 0.55, w - 14, 14, 9);
    c.inked(Palette::kDarkWood.vertical(0, h * 0.6));
    // The cup with broth.
    const double cx = w * 0.38, cy = h * 0.6, r = h * 0.34;
    c.halfDisc(cx, cy, r, 180);
    c.inked(Palette::kChrome.cylinder(cx - r, cx + r), Palette::kLineBold);
    c.ellipse(cx, cy, r, r * 0.32);
    c.inked(Palette::kChrome.vertical(cy - r * 0.3, cy + r * 0.3));
    c.ellipse(cx, cy + 2, r - 8, r * 0.24);
    c.fill(Paint::vertical(cy - r * 0.2, cy + r * 0.3, kBroth.lighter(0.2), kBrothDeep));
    c.glint(cx - r * 0.4, cy + r * 0.45, 5, 0.8);
}

void DishLayerPainter::shaker(Canvas& c, int t)
{
    const double w = c.width(), h = c.height();
    const Rgba colour = kSeasoningColour[(t - 1) % kSeasonings];
    // Indexed directly by t - 1, so t must lie between 1 and kSeasonings.
    const Rgba cap[kSeasonings] = {Palette::kOrange, Palette::kBlue, Palette::kRed};
    c.groundShadow(w / 2, h - 10, w * 0.4, 8, 0.3);
    // The glass jar with the seasoning inside.
    c.roundedRect(10, 44, w - 20, h - 56, 18);
    c.inked(Palette::kGlass.horizontal(10, w - 10), Palette::kLine);
    c.roundedRect(18, h * 0.45, w - 36, h * 0.45, 12);
    c.fill(colour.darker(t == 1 ? 0.05 : 0.0));
    Rng rng(1500 + t);
    for (int i = 0; i < 16; ++i)
        flake(c, t, rng.range(26, w - 26), rng.range(h * 0.5, h - 22), 7, rng.range(0, 90));
    c.shineBand(18, 50, 16, h - 70, 0.5);
    // The cap with holes.
    c.roundedRect(4, 8, w - 8, 44, 14);
    c.inked(Paint::vertical(8, 52, cap[t - 1].lighter(0.4), cap[t - 1]));
    for (int i = 0; i < 3; ++i) {
        c.circle(w / 2 - 20 + i * 20, 22, 4);
        c.fill(cap[t - 1].darker(0.5));
    }
}

void DishLayerPainter::brothStream(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.moveTo(w / 2, 0);
    c.curveTo(w / 2 - 3, h * 0.3, w / 2 + 3, h * 0.7, w / 2, h - 6);
    c.casedStroke(kBroth, w * 0.45, w * 0.45 + 4, kBrothDeep);
    // The drop is wider than the stream on all but very narrow canvases, and covers its cut end:
    // at w = 40 it is 24 across against 22 with the casing.
    c.circle(w / 2, h - 8, w * 0.3);
    c.fill(kBroth);
}

void DishLayerPainter::sprinkle(Canvas& c, int t)
{
    const double w = c.width(), h = c.height();
    Rng rng(1700 + t);
    // The margins exceed half a flake of size 8, so none is cut off at the canvas edge.
    for (int i = 0; i < 12; ++i)
        flake(c, t, rng.range(10, w - 10), rng.range(8, h - 8), 8, rng.range(0, 90));
}

} // namespace assetgen
