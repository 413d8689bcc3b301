/*
 * Draws the button icons, each centred near (cx, cy) with its proportions given as fractions of s,
 * so the same code serves any size. A function builds a path on the canvas and then paints it,
 * mostly through paintWhite, which gives the icons their common pale shading. The path is the
 * state they share: pieces meant to look joined are added before one paint call, and pieces at
 * different depths are painted one after another from back to front.
 */
#include "tools/assetgen/IconPainter.h"

#include <cmath>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Paints whatever path the caller has just built. The values top and bottom only place the ends of
// the gradient, so they should match the height of that path.
void IconPainter::paintWhite(Canvas& c, double top, double bottom, const Rgba& outline, double width)
{
    c.shape(Palette::kPaper.vertical(top, bottom), outline, width);
}

void IconPainter::gear(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const int teeth = 8;
    const double outer = s * 0.48, inner = s * 0.36;
    c.newSubPath();
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * kPi / teeth;
        const double half = kPi / teeth * 0.5;
        // A tooth's corners in order as angle and radius: root, tip, tip, root. With 8 teeth half
        // is 11.25 degrees, so the root reaches about 16.9 degrees to each side and the tip 9,
        // which makes the tooth taper.
        const double points[4][2] = {
            {a - half * 1.5, inner}, {a - half * 0.8, outer}, {a + half * 0.8, outer}, {a + half * 1.5, inner}};
        for (int k = 0; k < 4; ++k) {
            const double x = cx + points[k][1] * std::cos(points[k][0]);
            const double y = cy + points[k][1] * std::sin(points[k][0]);
            // Just the first corner of the first tooth starts the path; the others extend it, so
            // the gear becomes one closed outline.
            if (i == 0 && k == 0) {
                c.moveTo(x, y);
            } else {
                c.lineTo(x, y);
            }
        }
        const double next = (i + 1) * 2 * kPi / teeth - half * 1.5;
        // Follows the inner circle to the next tooth, for the first one from about 16.9 to 28.1
        // degrees. Since next is not wrapped at a full turn, the end angle stays above the start
        // even for the last tooth. The corners use radians, hence the conversion.
        c.continueArc(cx, cy, inner, (a + half * 1.5) * 180 / kPi, next * 180 / kPi);
    }
    c.closePath();
    // The circle has to join the teeth's path before painting, because the even-odd rule leaves
    // out what lies inside both contours.
    c.circle(cx, cy, s * 0.15);
    // The hole in the middle stays clear.
    c.shapeEvenOdd(Palette::kPaper.vertical(cy - outer, cy + outer), outline, s * 0.07);
}

void IconPainter::cross(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    // Both are measured from the centre line, so a bar is 0.68 s long and 0.24 s thick.
    const double arm = s * 0.34, thick = s * 0.12;
    c.save();
    c.translate(cx, cy);
    c.rotate(45);
    const double t = thick, a = arm;
    c.moveTo(-t, -a);
    c.lineTo(t, -a);
    c.lineTo(t, -t);
    c.lineTo(a, -t);
    c.lineTo(a, t);
    c.lineTo(t, t);
    c.lineTo(t, a);
    c.lineTo(-t, a);
    c.lineTo(-t, t);
    c.lineTo(-a, t);
    c.lineTo(-a, -t);
    c.lineTo(-t, -t);
    c.closePath();
    // The path keeps its turned points after the restore, while the gradient and outline are then
    // set in upright coordinates. Painting before the restore would tilt the shading by 45
    // degrees.
    c.restore();
    // The turned corners reach (0.34 + 0.12) / 1.414, about 0.325 s, from the centre, so this
    // gradient covers the whole cross.
    paintWhite(c, cy - arm, cy + arm, outline, s * 0.07);
}

void IconPainter::house(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double w = s * 0.8, top = cy - s * 0.4, eave = cy - s * 0.02, bottom = cy + s * 0.38;
    // Chimney behind the roof.
    c.roundedRect(cx + w * 0.18, top + s * 0.08, s * 0.12, s * 0.25, 2);
    // Painted before the house so that the roof hides the chimney's lower end.
    paintWhite(c, top, eave, outline, s * 0.06);
    // Runs from the ridge down the right side and back up the left. The eaves reach 0.44 s from
    // the middle and the walls 0.288 s, which leaves the overhang.
    c.polygon({{cx, top},
               {cx + w / 2 + s * 0.04, eave + s * 0.02},
               {cx + w * 0.36, eave + s * 0.02},
               {cx + w * 0.36, bottom},
               {cx - w * 0.36, bottom},
               {cx - w * 0.36, eave + s * 0.02},
               {cx - w / 2 - s * 0.04, eave + s * 0.02}});
    paintWhite(c, top, bottom, outline, s * 0.07);
    // The door.
    c.roundedRect(cx - s * 0.1, cy + s * 0.1, s * 0.2, s * 0.28, s * 0.06);
    // Filled with a lighter tone of the outline colour, so the door matches whatever colour the
    // caller picks.
    c.shape(outline.lighter(0.35), outline, s * 0.04);
}

void IconPainter::musicNote(Canvas& c, double cx, double cy, double s, const Rgba& outline, bool muted)
{
    // Two joined quavers.
    const double x0 = cx - s * 0.2, x1 = cx + s * 0.22;
    const double headY0 = cy + s * 0.24, headY1 = cy + s * 0.16;
    const double stemTop0 = cy - s * 0.3, stemTop1 = cy - s * 0.38;
    const double stem = s * 0.06;
    c.newSubPath();
    // One contour traces the inner edges of both stems and the underside of the beam, then returns
    // along the outside and top. The beam is 0.14 s thick and rises 0.08 s to the right, like the
    // heads.
    c.moveTo(x0 + s * 0.06, headY0);
    c.lineTo(x0 + s * 0.06, stemTop0 + s * 0.12);
    c.lineTo(x1 + s * 0.06, stemTop1 + s * 0.12);
    c.lineTo(x1 + s * 0.06, headY1);
    c.lineTo(x1 + s * 0.06 + stem, headY1);
    c.lineTo(x1 + s * 0.06 + stem, stemTop1 - s * 0.02);
    c.lineTo(x0 + s * 0.06 - stem, stemTop0 - s * 0.02);
    c.lineTo(x0 + s * 0.06 - stem, headY0);
    c.closePath();
    c.ellipse(x0, headY0, s * 0.13, s * 0.095, -20);
    c.ellipse(x1, headY1, s * 0.13, s * 0.095, -20);
    paintWhite(c, cy - s * 0.4, cy + s * 0.34, outline, s * 0.06);
    if (muted) {
        // The bar goes on last to lie across the finished note, and its red does not depend on the
        // outline colour.
        c.capsule(cx - s * 0.36, cy - s * 0.36, cx + s * 0.36, cy + s * 0.36, s * 0.065);
        c.shape(Rgba::hex(0xF03B3B), Rgba::hex(0x6B0F14), s * 0.04);
    }
}

void IconPainter::camera(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double w = s * 0.84, h = s * 0.56;
    // The body is lowered by 0.06 s to make room for the hump: the icon then spans from 0.36 s
    // above cy to 0.34 s below, close to centred.
    const double top = cy - h / 2 + s * 0.06;
    // The hump reaches 0.06 s into the body, which is painted afterwards and covers that strip, so
    // no seam shows.
    c.roundedRect(cx - s * 0.18, top - s * 0.14, s * 0.36, s * 0.2, s * 0.05);
    paintWhite(c, top - s * 0.14, top, outline, s * 0.06);
    c.roundedRect(cx - w / 2, top, w, h, s * 0.12);
    paintWhite(c, top, top + h, outline, s * 0.07);
    c.circle(cx, top + h / 2, s * 0.19);
    c.shape(Paint::radial(cx - s * 0.05, top + h / 2 - s * 0.05, 0, cx, top + h / 2, s * 0.19,
                          {{0, outline.lighter(0.6)}, {1, outline.lighter(0.1)}}),
            outline, s * 0.05);
    c.glint(cx - s * 0.05, top + h / 2 - s * 0.06, s * 0.05);
    c.circle(cx + w / 2 - s * 0.12, top + s * 0.1, s * 0.04);
    c.fill(Rgba::hex(0xFFC93C));
}

void IconPainter::speechStar(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double w = s * 0.86, h = s * 0.64;
    const double left = cx - w / 2, top = cy - h / 2 - s * 0.06;
    c.roundedRect(left, top, w, h, s * 0.2);
    c.newSubPath();
    // The tail starts 0.02 s above the bubble's lower edge so that the two overlap, and both are
    // painted in one call with a gradient that runs down to the tail's tip.
    c.moveTo(cx - s * 0.22, top + h - s * 0.02);
    c.lineTo(cx - s * 0.3, top + h + s * 0.2);
    c.lineTo(cx + s * 0.02, top + h - s * 0.02);
    c.closePath();
    paintWhite(c, top, top + h + s * 0.2, outline, s * 0.07);
    c.star(cx, top + h / 2 + s * 0.01, s * 0.22, s * 0.1, 5, 0, 0.3);
    // The gradient spans the bubble's full height and not the star's, so the star shows just its
    // middle range of colours.
    c.shape(Paint::vertical(top, top + h, Palette::kSparkle, Rgba::hex(0xFFA81E)), Rgba::hex(0x8A4B00), s * 0.04);
}

void IconPainter::arrowRight(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double l = cx - s * 0.36, r = cx + s * 0.4;
    const double shaft = s * 0.14, head = s * 0.36, neck = cx + s * 0.02;
    // Starts at the shaft's upper left corner and goes round by the tip. The head is 0.36 s high
    // on each side of cy against 0.14 s for the shaft.
    c.polygon({{l, cy - shaft},
               {neck, cy - shaft},
               {neck, cy - head},
               {r, cy},
               {neck, cy + head},
               {neck, cy + shaft},
               {l, cy + shaft}});
    paintWhite(c, cy - head, cy + head, outline, s * 0.07);
}

void IconPainter::play(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double h = s * 0.42;
    const double x0 = cx - s * 0.28, x1 = cx + s * 0.38;
    // A triangle with softened corners.
    c.newSubPath();
    c.moveTo(x0, cy - h + s * 0.08);
    c.curveTo(x0, cy - h - s * 0.02, x0 + s * 0.06, cy - h - s * 0.04, x0 + s * 0.13, cy - h + s * 0.04);
    c.lineTo(x1 - s * 0.06, cy - s * 0.06);
    // The control points lie 0.02 s beyond x1, but the rounded tip itself ends exactly at x1: a
    // quarter of -0.06 s plus three quarters of 0.02 s is zero.
    c.curveTo(x1 + s * 0.02, cy - s * 0.02, x1 + s * 0.02, cy + s * 0.02, x1 - s * 0.06, cy + s * 0.06);
    c.lineTo(x0 + s * 0.13, cy + h - s * 0.04);
    c.curveTo(x0 + s * 0.06, cy + h + s * 0.04, x0, cy + h + s * 0.02, x0, cy + h - s * 0.08);
    c.closePath();
    paintWhite(c, cy - h, cy + h, outline, s * 0.07);
}

void IconPainter::check(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    // Traces the upper edge from the short arm's end through the inner corner to the long arm's
    // end, then returns along the underside by the lowest point.
    c.polygon({{cx - s * 0.42, cy - s * 0.02},
               {cx - s * 0.26, cy - s * 0.18},
               {cx - s * 0.1, cy + s * 0.0},
               {cx + s * 0.28, cy - s * 0.38},
               {cx + s * 0.44, cy - s * 0.22},
               {cx - s * 0.1, cy + s * 0.32}});
    paintWhite(c, cy - s * 0.38, cy + s * 0.32, outline, s * 0.07);
}

void IconPainter::shield(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double w = s * 0.4, top = cy - s * 0.44, bottom = cy + s * 0.46;
    c.newSubPath();
    c.moveTo(cx, top);
    // The second control point equals the end point, which lets the top edge run into the shoulder
    // as a corner. The left half below mirrors these curves in reverse order.
    c.curveTo(cx + w * 0.6, top + s * 0.1, cx + w, top + s * 0.08, cx + w, top + s * 0.08);
    c.curveTo(cx + w, cy + s * 0.1, cx + w * 0.6, cy + s * 0.32, cx, bottom);
    c.curveTo(cx - w * 0.6, cy + s * 0.32, cx - w, cy + s * 0.1, cx - w, top + s * 0.08);
    c.curveTo(cx - w, top + s * 0.08, cx - w * 0.6, top + s * 0.1, cx, top);
    c.closePath();
    c.shape(Paint::vertical(top, bottom, Rgba::hex(0x7FD3FF), Rgba::hex(0x2F86E0)), outline, s * 0.06);
    c.gloss(cx - w * 0.2, top + s * 0.25, w * 0.45, s * 0.2, 0.55);
    // The tick is painted last, at half the size. Its outline shrinks along with it, to 0.035 s
    // against the shield's 0.06 s.
    check(c, cx, cy + s * 0.02, s * 0.5, outline);
}

} // namespace assetgen
