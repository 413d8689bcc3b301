/*
 * Draws the same balloon shape five times and saves the pictures as stepend/qiqiu1.png to
 * stepend/qiqiu5.png. One base colour per balloon is enough, since the outline, shading and knot
 * are lightened or darkened from it.
 */
#include "tools/assetgen/screens/interaction/StepEndScreen.h"

#include <cstdint>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

// A balloon with a knot and a curly string, in a w × h canvas.
void balloon(Canvas& c, const Rgba& base)
{
    const double w = c.width(), h = c.height();
    // In the 130 by 230 canvas this gives cx = 65, cy = 69, rx = 57.2 and ry = 64.4, so the body
    // spans y from 4.6 to 133.4 and leaves the rest to the string.
    const double cx = w / 2, cy = h * 0.3, rx = w * 0.44, ry = h * 0.28;
    const Rgba edge = base.darker(0.65);
    // The string first, so the knot covers its end.
    c.moveTo(cx, cy + ry + 10);
    c.curveTo(cx - 18, cy + ry + 50, cx + 18, cy + ry + 80, cx - 4, cy + ry + 110);
    c.curveTo(cx - 16, cy + ry + 130, cx + 6, cy + ry + 140, cx, h - 4);
    c.outline(Rgba::hex(0x6B4A3A), 2.5);
    // The body: a little pointed towards the knot.
    c.newSubPath();
    c.moveTo(cx, cy - ry);
    // This curve and the one after next mirror each other about cx; change them together.
    c.curveTo(cx + rx * 1.1, cy - ry, cx + rx * 1.05, cy + ry * 0.6, cx + 6, cy + ry);
    c.lineTo(cx - 6, cy + ry);
    c.curveTo(cx - rx * 1.05, cy + ry * 0.6, cx - rx * 1.1, cy - ry, cx, cy - ry);
    c.closePath();
    c.shape(Paint::radial(cx - rx * 0.35, cy - ry * 0.4, 2, cx, cy, ry * 1.2,
                          {{0, base.lighter(0.6)}, {0.55, base}, {1, base.darker(0.25)}}),
            edge, 4);
    // The knot starts 1 pixel above the body's lower end, so no gap shows between them.
    c.polygon({{cx - 9, cy + ry + 12}, {cx + 9, cy + ry + 12}, {cx + 4, cy + ry - 1}, {cx - 4, cy + ry - 1}});
    c.shape(base.darker(0.1), edge, 3);
    c.gloss(cx - rx * 0.4, cy - ry * 0.45, rx * 0.22, ry * 0.3, 0.85);
    c.glint(cx + rx * 0.35, cy + ry * 0.35, 5, 0.45);
}

} // namespace

void StepEndScreen::build(AssetWriter& out, const FontLibrary&)
{
    static const std::uint32_t colours[5] = {0xFF5A6E, 0xFFC93C, 0x4FD06A, 0x3FA9F5, 0xC07CF5};
    for (int k = 1; k <= 5; ++k) {
        Canvas c(130, 230);
        balloon(c, Rgba::hex(colours[k - 1]));
        c.save(out, "stepend/qiqiu" + std::to_string(k) + ".png");
    }
}

} // namespace assetgen
