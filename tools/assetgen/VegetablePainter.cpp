/*
 * Paints vegetables, knife, board and cutting hints from fixed shapes and gradients. For strips
 * and bands, the helpers draw a complete vegetable in its own coordinates, and the public methods
 * shift it so that the small canvas shows just the wanted part. Neighbouring pieces therefore come
 * from the same drawing and match where they meet. Within a picture the order of calls is the
 * order of layers, with later shapes covering earlier ones.
 */
#include "tools/assetgen/VegetablePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

// kTopSize is 308, so the centre is at 154 and the disc of radius 140 has a margin of 14 on each
// side.
constexpr double kCentre = VegetablePainter::kTopSize / 2.0;
constexpr double kR = VegetablePainter::kRadius;

// The tomato's skin and flesh, the onion's skin and rings.
constexpr Ramp kTomatoSkin{Rgba::hex(0xFF8A78), Rgba::hex(0xD92B22)};
constexpr Rgba kTomatoFlesh = Rgba::hex(0xFF6656);
constexpr Rgba kTomatoFleshDeep = Rgba::hex(0xEE3F33);
constexpr Rgba kTomatoCore = Rgba::hex(0xFF9C88);
constexpr Rgba kTomatoJelly = Rgba::hex(0xFFB85A);
constexpr Rgba kTomatoSeed = Rgba::hex(0xFFF3C4);
constexpr Rgba kStemScar = Rgba::hex(0xC9D96A);
constexpr Ramp kOnionSkin{Rgba::hex(0xF7C274), Rgba::hex(0xC97A33)};
constexpr Rgba kOnionStripe = Rgba::hex(0xA8602A, 0.45);
constexpr Rgba kOnionRingLight = Rgba::hex(0xFFF9EA);
constexpr Rgba kOnionRingDeep = Rgba::hex(0xF6E6C6);
constexpr Rgba kOnionRingLine = Rgba::hex(0xD8BC86);
constexpr Rgba kOnionHeart = Rgba::hex(0xE9F2BE);
constexpr Rgba kRootHair = Rgba::hex(0xD9B98A);

// Left edge of strip n (1-based) in the whole picture.
double stripLeft(int n)
{
    // Strip 1 starts at 14 and strip 5 at 238; with strips 56 wide the last one ends at 294, the
    // right edge of the disc.
    return kCentre - kR + (n - 1) * VegetablePainter::kStripWidth;
}

// Fill, clip and ink all use this one shape, so a change here keeps them together.
void tomatoOutline(Canvas& c)
{
    c.blob(kCentre, kCentre, kR, kR - 3, 0.012, 6, 15);
}

void onionOutline(Canvas& c)
{
    c.circle(kCentre, kCentre, kR - 2);
}

void wholeTomato(Canvas& c)
{
    tomatoOutline(c);
    c.inked(kTomatoSkin.ball(kCentre, kCentre, kR), Palette::kLineBold);
    // Soft creases from the stalk to the shoulders.
    for (int i = 0; i < 5; ++i) {
        // Five creases, 72 degrees apart, run from radius 24 to 112 and so end well inside the
        // skin.
        const double a = radians(18 + i * 72.0);
        c.moveTo(kCentre + std::cos(a) * 24, kCentre + std::sin(a) * 24);
        c.curveTo(kCentre + std::cos(a + 0.15) * 60, kCentre + std::sin(a + 0.15) * 60,
                  kCentre + std::cos(a - 0.1) * 90, kCentre + std::sin(a - 0.1) * 90, kCentre + std::cos(a) * 112,
                  kCentre + std::sin(a) * 112);
        c.outline(Rgba::hex(0xB81E18, 0.28), 5);
    }
    c.gloss(kCentre - 48, kCentre - 60, 44, 26, 0.55);
    c.glint(kCentre + 64, kCentre - 70, 7, 0.7);
    // Where the stalk was, under the leaves.
    c.star(kCentre, kCentre, 14, 7, 5, 0, 0.4);
    c.inked(kStemScar, Palette::kLineThin);
}

// The skin shows as a rim about 11 wide: the full outline is filled first, then a smaller blob of
// flesh covers its middle.
void tomatoFace(Canvas& c)
{
    tomatoOutline(c);
    c.fill(kTomatoSkin.deep);
    c.blob(kCentre, kCentre, kR - 11, kR - 14, 0.012, 6, 15);
    c.fill(Paint::radial(kCentre, kCentre, 10, kCentre, kCentre, kR, {{0, kTomatoFlesh}, {1, kTomatoFleshDeep}}));
    // Six seed pockets round a pale core.
    for (int i = 0; i < 6; ++i) {
        const double deg = 30 + i * 60.0;
        const double a = radians(deg);
        const double px = kCentre + std::cos(a) * 72, py = kCentre + std::sin(a) * 72;
        // Turned by its own angle, the pocket points its long axis outward and reaches from radius
        // 36 to 108. Neighbouring centres are 72 apart, which leaves flesh between pockets 42
        // across.
        c.ellipse(px, py, 36, 21, deg);
        c.shape(kTomatoJelly, Rgba::hex(0xE0702E), 2.5);
        for (int s = -1; s <= 1; ++s) {
            // Three seeds lie along the pocket at radius 58, 72 and 86, each turned crosswise to
            // it.
            const double sx = px + std::cos(a) * s * 14, sy = py + std::sin(a) * s * 14;
            c.ellipse(sx, sy, 5.5, 3.2, deg + 90);
            c.shape(kTomatoSeed, Rgba::hex(0xD9A441), 1.5);
        }
    }
    c.blob(kCentre, kCentre, 30, 26, 0.12, 6, 0);
    c.fill(kTomatoCore);
    c.gloss(kCentre - 50, kCentre - 64, 40, 20, 0.35);
    // Inked last, over the edges of the fills.
    tomatoOutline(c);
    c.outline(Palette::kInk, Palette::kLineBold);
}

void onionRings(Canvas& c, double lineWidth)
{
    bool light = true;
    // Goes from the outside in, because each filled disc covers the middle of the one before. The
    // radii are 128, 111, 94, 77, 60, 43 and 26; the next would be 9 and is left to the heart.
    for (double r = kR - 12; r > 14; r -= 17) {
        // Smaller rings drift to the right, by up to about 2.3, towards the heart, which sits 2
        // off centre.
        c.circle(kCentre + (kR - r) * 0.02, kCentre, r);
        c.fill(light ? kOnionRingLight : kOnionRingDeep);
        c.circle(kCentre + (kR - r) * 0.02, kCentre, r);
        c.outline(kOnionRingLine, lineWidth);
        light = !light;
    }
    c.ellipse(kCentre + 2, kCentre, 13, 10);
    c.shape(kOnionHeart, kOnionRingLine, 2);
}

void wholeOnion(Canvas& c)
{
    onionOutline(c);
    c.inked(kOnionSkin.ball(kCentre, kCentre, kR), Palette::kLineBold);
    // The ring lines are thinner than the 3.5 of the cut face, and the shaded skin and gloss also
    // set the whole onion apart from its slice.
    onionRings(c, 2.5);
    c.gloss(kCentre - 46, kCentre - 62, 40, 22, 0.45);
    onionOutline(c);
    c.outline(Palette::kInk, Palette::kLineBold);
}

void onionFace(Canvas& c)
{
    onionOutline(c);
    c.fill(kOnionSkin.light);
    onionRings(c, 3.5);
    onionOutline(c);
    c.outline(Palette::kInk, Palette::kLineBold);
}

// The onion standing on its root, tip up, in a kSideWidth x kSideHeight frame.
void sideOutline(Canvas& c)
{
    c.smoothShape({{120, 24},
                   {146, 58},
                   {192, 112},
                   {226, 178},
                   {214, 236},
                   {172, 274},
                   {120, 284},
                   {68, 274},
                   {26, 236},
                   {14, 178},
                   {48, 112},
                   {94, 58}});
}

// Sprout and root hairs come first so that the body hides the ends where they join it.
void wholeSideOnion(Canvas& c)
{
    // The dry sprout at the tip and the root hairs below.
    c.moveTo(120, 30);
    c.curveTo(118, 16, 126, 8, 138, 4);
    c.casedStroke(Rgba::hex(0xC98A48), 6, 11);
    for (int i = -3; i <= 3; ++i) {
        const double x = 120 + i * 11;
        c.moveTo(x, 278);
        c.curveTo(x - 4, 284, x + 4, 290, x + i * 2, 297);
        c.outline(kRootHair, 3);
    }
    sideOutline(c);
    c.dropShadow(4, 5, 0.18);
    // 14 and 226 are the leftmost and rightmost points of the outline, so the shading spans the
    // full body.
    c.inked(kOnionSkin.cylinder(14, 226), Palette::kLineBold);
    sideOutline(c);
    // The outer stripes have control points as far out as x = 252, beyond the body, so they need
    // the clip to stay on the skin.
    c.clipToPath();
    for (int i = -2; i <= 2; ++i) {
        c.moveTo(120, 26);
        c.curveTo(120 + i * 60, 110, 120 + i * 66, 200, 120 + i * 30, 284);
        c.outline(kOnionStripe, 3);
    }
    c.unclip();
    c.gloss(78, 120, 26, 44, 0.45);
}

} // namespace

// n must be 1 to 5 and is not checked. Strip 2 starts at 70, so its canvas, 60 wide, shows 68 to
// 128 of the whole picture: the strip itself and 2 more on each side, which the neighbours paint
// too.
void VegetablePainter::topStrip(Canvas& c, Kind kind, int n, bool slice)
{
    const double left = stripLeft(n);
    const double x0 = left - kStripOverlap;
    {
        Canvas::Local frame(c, -x0, 0);
        if (kind == Kind::Tomato) {
            slice ? tomatoFace(c) : wholeTomato(c);
        } else {
            slice ? onionFace(c) : wholeOnion(c);
        }
        if (slice) {
            // The cut sides of the slice, inked like its rim.
            kind == Kind::Tomato ? tomatoOutline(c) : onionOutline(c);
            // The cut lines below run the full height of the canvas; the clip ends them at the
            // rim.
            c.clipToPath();
            // On the canvas these edges lie at 2 and 58, inside the overlap.
            for (const double x : {left, left + kStripWidth}) {
                c.moveTo(x, 0);
                c.lineTo(x, kTopSize);
                c.outline(Palette::kInk, Palette::kLine);
            }
            c.unclip();
        }
    }
}

void VegetablePainter::stripShadow(Canvas& c, int n)
{
    // The same shift as in topStrip(), so the shadow lines up with its strip. The canvas edges cut
    // the full circle down to the strip's part.
    Canvas::Local frame(c, -(stripLeft(n) - kStripOverlap), 0);
    c.circle(kCentre, kCentre, kR);
    c.fill(Palette::kShadow.withAlpha(0.26));
}

void VegetablePainter::roundShadow(Canvas& c)
{
    // Slightly larger than the vegetable, so a thin edge of shadow shows round it.
    c.circle(kCentre, kCentre, kR + 2);
    c.fill(Palette::kShadow.withAlpha(0.22));
}

void VegetablePainter::leaves(Canvas& c)
{
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double reach = std::min(cx, cy) - 6;
    for (int i = 0; i < 6; ++i) {
        // Odd leaves are turned 8 degrees further, which makes the gaps alternate between 68 and
        // 52 degrees and the rosette less regular.
        const double a = radians(-90 + i * 60.0 + (i % 2) * 8);
        c.leaf(cx, cy, cx + std::cos(a) * reach, cy + std::sin(a) * reach, reach * 0.42);
        c.inked(Palette::kLeaf.ball(cx, cy, reach), Palette::kLine);
    }
    // Drawn after the leaves to cover the place where their stems meet.
    c.circle(cx, cy, reach * 0.24);
    c.inked(Palette::kLeaf.vertical(cy - 14, cy + 14), Palette::kLine);
    c.capsule(cx, cy, cx + 10, cy - 16, 6);
    c.inked(Palette::kLeaf.deep, Palette::kLineThin);
    c.glint(cx - 4, cy - 4, 3.5, 0.8);
}

int VegetablePainter::sideBandTop(int n)
{
    // n must be 1 to 3, as it picks from the array unchecked. The bands start at 0, 78 and 248.
    const int tops[3] = {0, kSideCutTop - kStripOverlap, kSideCutBottom - kStripOverlap};
    return tops[n - 1];
}

int VegetablePainter::sideBandHeight(int n)
{
    // The heights come to 82, 174 and 52. Their sum is 308, not 300, because the bands share 4
    // rows at each of the two cuts.
    const int bottoms[3] = {kSideCutTop + kStripOverlap, kSideCutBottom + kStripOverlap, kSideHeight};
    return bottoms[n - 1] - sideBandTop(n);
}

void VegetablePainter::sideBand(Canvas& c, int n)
{
    // Moves the whole onion up so that the band's first row lands at the top of the canvas.
    Canvas::Local frame(c, 0, -sideBandTop(n));
    wholeSideOnion(c);
}

void VegetablePainter::knife(Canvas& c)
{
    const double half = c.width() / 2.0;
    // Along the knife's length: 1.41 x the canvas's half side less a margin.
    const double reach = half * std::sqrt(2.0) - 4;
    // From here the origin is the middle of the canvas and negative x runs towards the upper left
    // corner. The reach comes from the width alone, so the canvas should be square: at 200 the
    // point lies about 137 from the middle.
    Canvas::Local frame(c, half, c.height() / 2.0, 45);
    // The blade: a straight back, the edge curving up to the point.
    c.moveTo(-4, -22);
    c.lineTo(-reach + 30, -22);
    c.curveTo(-reach + 14, -19, -reach + 4, -10, -reach, -2);
    c.curveTo(-reach + 30, 14, -reach + 62, 22, -4, 22);
    // The blunt end at x = -4 is later covered by the bolster, which spans -6 to 8; the handle
    // starts where the bolster ends.
    c.closePath();
    c.dropShadow(3, 4, 0.2);
    c.inked(Palette::kChrome.vertical(-22, 22), Palette::kLine);
    c.moveTo(-reach + 16, 10);
    c.curveTo(-reach + 50, 17, -40, 16, -8, 16);
    c.outline(Palette::kWhite.withAlpha(0.85), 3);
    c.moveTo(-reach + 34, -14);
    c.lineTo(-14, -14);
    c.outline(Palette::kWhite.withAlpha(0.5), 5);
    // The bolster and the red handle with two rivets.
    c.roundedRect(-6, -24, 14, 48, 5);
    c.inked(Palette::kIron.vertical(-24, 24), Palette::kLineThin);
    c.roundedRect(8, -18, reach - 12, 36, 17);
    c.inked(Palette::kTomato.vertical(-18, 18), Palette::kLine);
    c.shineBand(16, -13, reach - 34, 9, 0.5);
    // One rivet keeps a fixed distance from the bolster and the other from the end of the handle,
    // so they move apart on a larger canvas.
    for (const double x : {30.0, reach - 26}) {
        c.circle(x, 2, 4.5);
        c.inked(Palette::kChrome.ball(x, 2, 4.5), 2);
    }
}

void VegetablePainter::board(Canvas& c)
{
    const double w = c.width(), h = c.height();
    c.panel(8, 8, w - 16, h - 24, 44, Palette::kWood, Palette::kLineBold, 10, 0.25);
    // A juice groove round the edge and a little grain.
    c.roundedRect(34, 32, w - 68, h - 72, 30);
    c.outline(Rgba::hex(0xB9753E, 0.45), 4);
    for (int i = 0; i < 6; ++i) {
        // Spreads six lines evenly from y = 70 to h - 80; on a board 400 high they are 50 apart.
        const double y = 70 + i * (h - 150) / 5.0;
        c.moveTo(60, y);
        c.curveTo(w * 0.35, y - 12, w * 0.6, y + 12, w - 60, y - 4);
        c.outline(Rgba::hex(0xC98B55, 0.35), 3);
    }
    c.shineBand(60, 18, w - 120, 12, 0.4);
}

void VegetablePainter::hintLine(Canvas& c, bool vertical, double inset)
{
    const double w = c.width(), h = c.height();
    // From where the cut starts to where it ends.
    const double x0 = vertical ? w / 2 : w - inset, y0 = vertical ? inset : h / 2;
    const double x1 = vertical ? w / 2 : inset, y1 = vertical ? h - inset : h / 2;
    // The direction of the cut as a unit step: down, or to the left.
    const double dx = vertical ? 0 : -1, dy = vertical ? 1 : 0;
    // Ink under white, so the dots show on red skin and pale onion alike.
    c.dottedLine(x0, y0, x1, y1, Palette::kInk.withAlpha(0.85), 7, 22);
    // Uses the same ends and spacing as the ink pass, so the smaller white dots land on the dark
    // ones.
    c.dottedLine(x0, y0, x1, y1, Palette::kWhite, 4.5, 22);
    c.circle(x0, y0, 11);
    c.shape(Palette::kWhite, Palette::kInk, 3.5);
    c.circle(x0, y0, 4.5);
    c.fill(Palette::kYellow);
    // An arrow head at the end shows the way to cut.
    const double back = 16, side = 13;
    // The barbs lie 16 back from the tip and 13 to either side. Swapping dx and dy gives the
    // sideways direction, so one formula serves both cuts: a downward arrow starts at (x1 - 13, y1
    // - 16), a leftward one at (x1 + 16, y1 + 13).
    c.moveTo(x1 - dx * back - dy * side, y1 - dy * back - dx * side);
    c.lineTo(x1, y1);
    c.lineTo(x1 - dx * back + dy * side, y1 - dy * back + dx * side);
    c.casedStroke(Palette::kWhite, 6, 11);
}

void VegetablePainter::spark(Canvas& c)
{
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // The glow goes down first as a backdrop. Sizes are taken from half the width, so the spark
    // fits a square canvas.
    c.glow(cx, cy, cx, Palette::kSparkle);
    c.star(cx, cy, cx * 0.8, cx * 0.32, 4, 45, 0.2);
    c.fill(Palette::kStarLight);
    c.glint(cx, cy, cx * 0.25, 1);
}

} // namespace assetgen
