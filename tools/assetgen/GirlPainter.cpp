/*
 * Paints the girl's head and shoulders on one canvas and her open or closed eyes on others, to be
 * laid over the face. The figure is built from back to front, from the hair behind the head
 * through body, face and fringe to the hat and features, so each part hides the joins of those
 * under it. Both eye pictures use the same canvas size and eye spacing, so a scene can swap one
 * for the other in place.
 */
#include "tools/assetgen/GirlPainter.h"

#include <cmath>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

void GirlPainter::figure(Canvas& c, bool smile)
{
    // These must stay equal to kFaceX and kFaceY, which drawSmile uses; otherwise the mouth would
    // drift off the face.
    const double fx = 150, fy = 200;
    const Rgba hair = Rgba::hex(0x8A4B2A);
    // The gradient is fixed to the canvas from y = 90 to 320, not to a shape, so the pigtails,
    // back hair and fringe blend as one head of hair.
    const Paint hairPaint = Paint::vertical(90, 320, hair.lighter(0.2), hair.darker(0.15));
    const Paint skin =
        Paint::radial(fx - 30, fy - 40, 10, fx, fy, 110, {{0, Rgba::hex(0xFFEBDC)}, {1, Palette::kSkin}});

    // Pigtails and the hair behind the head.
    for (int side : {-1, 1}) {
        // Multiplying by side mirrors both position and tilt: the centres are at x = 38 and x =
        // 262.
        c.ellipse(fx + side * 112, fy + 60, 34, 62, side * -18);
        c.inked(hairPaint);
    }
    c.ellipse(fx, fy + 5, 112, 112);
    c.inked(hairPaint);

    // Shoulders: a pink top and a white apron with a heart.
    c.newSubPath();
    // The path ends 5 below the canvas, so the bottom outline is cut off and the figure seems to
    // go on past the edge.
    c.moveTo(40, kH + 5);
    c.curveTo(40, 320, 80, 300, fx, 298);
    c.curveTo(220, 300, 260, 320, 260, kH + 5);
    c.closePath();
    c.inked(Paint::vertical(298, kH, Rgba::hex(0xFF9EBB), Rgba::hex(0xF0648E)));
    c.roundedRect(fx - 52, 318, 104, 80, 18);
    c.inked(Paint::vertical(318, 398, Palette::kWhite, Rgba::hex(0xEDEFF5)), 3.5);
    c.heart(fx, 345, 26);
    c.inked(Rgba::hex(0xFF5A7A), 2.5);
    // Neck.
    c.roundedRect(fx - 18, 280, 36, 30, 10);
    // The neck spans y = 280 to 310 and the face, painted later, reaches down to 302, so only its
    // lowest part shows.
    c.inked(Palette::kSkin, 3.5);

    // Ears and face.
    c.ellipse(fx - 96, fy + 12, 16, 20);
    // The ears are centred exactly on the face's side edges, 96 from the middle, so the face
    // painted next covers their inner halves.
    c.inked(skin, 3.5);
    c.ellipse(fx + 96, fy + 12, 16, 20);
    c.inked(skin, 3.5);
    c.ellipse(fx, fy + 10, 96, 92);
    c.inked(skin);

    // Fringe: a scalloped edge over the forehead.
    c.newSubPath();
    c.moveTo(fx - 100, fy + 10);
    c.curveTo(fx - 104, fy - 80, fx - 40, fy - 100, fx, fy - 98);
    c.curveTo(fx + 40, fy - 100, fx + 104, fy - 80, fx + 100, fy + 10);
    // From here the path returns from right to left in four curves that form the scallops and end
    // at the starting point.
    c.curveTo(fx + 90, fy - 20, fx + 70, fy - 40, fx + 50, fy - 36);
    c.curveTo(fx + 40, fy - 52, fx + 20, fy - 56, fx + 8, fy - 44);
    c.curveTo(fx - 6, fy - 60, fx - 34, fy - 60, fx - 44, fy - 40);
    c.curveTo(fx - 66, fy - 44, fx - 90, fy - 24, fx - 100, fy + 10);
    c.closePath();
    c.inked(hairPaint);
    c.gloss(fx - 40, fy - 78, 30, 10, 0.45);

    // A bow on each pigtail.
    const Paint bowPaint = Paint::vertical(fy + 5, fy + 55, Rgba::hex(0xFF8A9A), Rgba::hex(0xE0314F));
    for (int side : {-1, 1}) {
        const double bx = fx + side * 120, by = fy + 42;
        for (int loop : {-1, 1}) {
            c.ellipse(bx + loop * 13, by, 15, 10, loop * 25);
            c.inked(bowPaint, 3);
        }
        // The knot comes last because it hides the spot where the two loops overlap.
        c.circle(bx, by, 7);
        c.inked(Rgba::hex(0xFF5A7A), 3);
    }

    // The chef's hat: a puffy top over a band.
    const double hatY = 70;
    c.circle(fx - 52, hatY, 40);
    c.circle(fx + 52, hatY, 40);
    c.circle(fx, hatY - 26, 50);
    c.roundedRect(fx - 80, hatY - 10, 160, 50, 18);
    c.dropShadow(0, 4, 0.15);
    // The three puffs and the base share one path and are painted as a union; painted one by one,
    // each would get its own ink line across the hat.
    c.shapeUnion(Paint::vertical(hatY - 76, hatY + 40, Palette::kWhite, Palette::kPaper.deep), Palette::kInk, 4);
    c.roundedRect(fx - 84, hatY + 26, 168, 34, 12);
    c.inked(Paint::vertical(hatY + 26, hatY + 60, Palette::kWhite, Rgba::hex(0xDCE4EE)));
    c.gloss(fx - 20, hatY - 50, 26, 12, 0.8);

    // Cheeks, nose and a big smile.
    c.ellipse(fx - 58, fy + 38, 20, 12);
    c.fill(Palette::kCheek);
    c.ellipse(fx + 58, fy + 38, 20, 12);
    c.fill(Palette::kCheek);
    c.arc(fx, fy + 30, 7, 27, 153);
    c.outline(Palette::kInk.withAlpha(0.6), 3);
    if (smile) {
        drawSmile(c);
    }
}

void GirlPainter::drawSmile(Canvas& c)
{
    const double fx = kFaceX, fy = kFaceY;
    c.newSubPath();
    // Both lips share their corners. At the middle the upper curve is at fy + 56 and the lower at
    // fy + 77, so the tongue, from fy + 64 to fy + 76, fits between them.
    c.moveTo(fx - 30, fy + 50);
    c.curveTo(fx - 20, fy + 86, fx + 20, fy + 86, fx + 30, fy + 50);
    c.curveTo(fx + 10, fy + 58, fx - 10, fy + 58, fx - 30, fy + 50);
    c.closePath();
    c.inked(Rgba::hex(0xC2303F), 3.5);
    c.ellipse(fx, fy + 70, 12, 6);
    c.fill(Rgba::hex(0xFF7A8A));
}

void GirlPainter::openEyes(Canvas& eyes)
{
    // Open eyes: big and shiny, with lashes.
    for (int side : {-1, 1}) {
        const double ex = kEyesW / 2.0 + side * kEyeGap, ey = kEyesH / 2.0 + 2;
        eyes.ellipse(ex, ey, 17, 21);
        eyes.inked(Palette::kWhite, 3.5);
        eyes.ellipse(ex + side * 1, ey + 3, 12, 15);
        eyes.fill(Paint::vertical(ey - 12, ey + 18, Rgba::hex(0x7A4A2A), Rgba::hex(0x3A1E12)));
        eyes.circle(ex + side * 1, ey + 4, 6.5);
        eyes.fill(Rgba::hex(0x1A0A06));
        // The glints are not mirrored by side, unlike the iris and lashes, so the light comes from
        // the same direction in both eyes.
        eyes.glint(ex - 4, ey - 4, 4.5, 1);
        eyes.glint(ex + 5, ey + 9, 2.2);
        for (int l = 0; l < 2; ++l) {
            // Negative angles lie above the eye's centre, as y grows downwards. With side in the x
            // term, the two lashes, at -0.35 and -0.7 radians, sit on the outer corner of each
            // eye.
            const double a = -0.35 - l * 0.35;
            const double bx = ex + side * 15 * std::cos(a), by = ey + 19 * std::sin(a) - 2;
            eyes.moveTo(bx, by);
            eyes.lineTo(bx + side * 8, by - 6 + l * 2);
            eyes.outline(Palette::kInk, 3);
        }
    }
}

void GirlPainter::closedEyes(Canvas& lids)
{
    // Closed eyelids: happy curved lines with lashes.
    for (int side : {-1, 1}) {
        const double ex = kEyesW / 2.0 + side * kEyeGap, ey = kEyesH / 2.0 + 4;
        lids.moveTo(ex - 17, ey - 2);
        lids.curveTo(ex - 9, ey + 10, ex + 9, ey + 10, ex + 17, ey - 2);
        lids.outline(Palette::kInk, 4.5);
        for (int l = 0; l < 3; ++l) {
            const double t = 0.25 + l * 0.25;
            const double x = ex - 17 + 34 * t;
            // Gives the depth of the lid's curve at t, so each lash starts on the line: 9 below
            // the corners at t = 0.5 and 6.75 at 0.25 and 0.75.
            const double y = ey - 2 + 12 * 4 * t * (1 - t) * 0.75;
            lids.moveTo(x, y);
            // The lean is -2, 0 and 2 units, so the lashes fan out from the middle.
            lids.lineTo(x + (t - 0.5) * 8, y + 7);
            lids.outline(Palette::kInk, 2.5);
        }
    }
}

} // namespace assetgen
