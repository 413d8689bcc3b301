/*
 * Paints the opening logo as one 680 by 1024 picture and saves it as common/logo.png. The build
 * method works back to front on a single canvas: a warm radial background, pale rays, the emblem,
 * then two lines of lettering. The emblem takes its sizes as fractions of one radius, so it can be
 * moved or resized through its arguments alone.
 */
#include "tools/assetgen/screens/app/LogoScreen.h"

#include <cmath>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

// The studio's emblem: a frying pan with a smiling sunny-side-up egg.
void emblem(Canvas& c, double cx, double cy, double r)
{
    const Rgba outline = Palette::kInk;

    // A sunburst badge.
    c.star(cx, cy, r * 1.12, r * 0.98, 18, 0, 0.5);
    c.dropShadow(0, r * 0.05, 0.25);
    c.shape(
        Paint::radial(cx, cy - r * 0.3, r * 0.1, cx, cy, r * 1.1, {{0, Rgba::hex(0xFFE97A)}, {1, Rgba::hex(0xFFB020)}}),
        outline, r * 0.04);
    c.circle(cx, cy, r * 0.88);
    c.shape(
        Paint::radial(cx, cy - r * 0.4, r * 0.1, cx, cy, r * 0.9, {{0, Rgba::hex(0xFFFBEA)}, {1, Rgba::hex(0xFFE7B0)}}),
        outline, r * 0.035);

    // The pan, tilted, its handle to the lower right.
    c.save();
    // From here to the restore, coordinates are relative to the pan's centre and tilted with it.
    // Without the restore, the lettering drawn later would be shifted and tilted too.
    c.translate(cx - r * 0.06, cy + r * 0.02);
    c.rotate(-12);
    // The handle goes first so that the pan's disc covers its inner end, which starts about 0.51 r
    // from the centre, inside the 0.58 r disc.
    c.capsule(r * 0.5, r * 0.12, r * 1.02, r * 0.46, r * 0.09);
    c.shape(Paint::vertical(0, r * 0.5, Rgba::hex(0xC2753F), Rgba::hex(0x8A4A22)), outline, r * 0.03);
    c.circle(0, 0, r * 0.58);
    c.shape(Paint::radial(-r * 0.15, -r * 0.2, r * 0.05, 0, 0, r * 0.6,
                          {{0, Palette::kSteel.deep}, {1, Rgba::hex(0x2B303A)}}),
            outline, r * 0.035);
    c.circle(0, 0, r * 0.47);
    c.outline(Rgba::hex(0x8F99A8, 0.6), r * 0.02);

    // The egg white, a soft blob, and the yolk with its smile.
    c.newSubPath();
    const int n = 9;
    // Step 0 only sets the start; steps 1 to 9 each add a 40 degree curve. The radius wobbles
    // between 0.31 r and 0.41 r, and the control points sit at 0.44 r, so the white stays inside
    // the ring at 0.47 r.
    for (int i = 0; i <= n; ++i) {
        const double a = i * 2 * kPi / n;
        const double rr = r * (0.36 + 0.05 * std::sin(i * 2.3));
        const double x = rr * std::cos(a), y = rr * std::sin(a);
        if (i == 0) {
            c.moveTo(x, y);
        } else {
            const double am = a - kPi / n;
            const double rm = r * 0.44;
            c.curveTo(rm * std::cos(am - 0.2), rm * std::sin(am - 0.2), rm * std::cos(am + 0.2),
                      rm * std::sin(am + 0.2), x, y);
        }
    }
    c.closePath();
    c.shape(Paint::vertical(-r * 0.4, r * 0.4, Palette::kWhite, Rgba::hex(0xEDEFF5)), outline, r * 0.025);
    c.circle(0, 0, r * 0.2);
    c.shape(Paint::radial(-r * 0.06, -r * 0.08, r * 0.02, 0, 0, r * 0.21,
                          {{0, Rgba::hex(0xFFE25C)}, {1, Rgba::hex(0xFF9A12)}}),
            outline, r * 0.025);
    c.circle(-r * 0.07, -r * 0.04, r * 0.025);
    c.fill(outline);
    c.circle(r * 0.07, -r * 0.04, r * 0.025);
    c.fill(outline);
    c.arc(0, r * 0.02, r * 0.09, 36, 144);
    c.outline(outline, r * 0.022);
    c.gloss(-r * 0.07, -r * 0.12, r * 0.06, r * 0.035, 0.8);
    c.restore();
}

} // namespace

void LogoScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    const int w = 680, h = 1024;
    Canvas c(w, h);
    c.fillCanvas(Paint::radial(w / 2.0, 470, 40, w / 2.0, 470, 760,
                               {{0, Rgba::hex(0xFFFBEF)}, {0.6, Rgba::hex(0xFFE9C2)}, {1, Rgba::hex(0xFFC98A)}}));
    // Soft rays behind the emblem.
    for (int i = 0; i < 16; ++i) {
        // Rays start every 22.5 degrees and are 11.25 wide, leaving equal gaps. Their length of
        // 900 passes the farthest corner, about 650 away.
        const double a0 = i * 360.0 / 16;
        c.moveTo(w / 2.0, 470);
        c.continueArc(w / 2.0, 470, 900, a0, a0 + 180.0 / 16);
        c.closePath();
    }
    c.fill(Palette::kWhite.withAlpha(0.25));

    emblem(c, w / 2.0, 440, 170);

    c.lettering(fonts, "SUNNY SPOON", 68, w / 2.0, 738, Canvas::Align::Center,
                Paint::vertical(690, 740, Rgba::hex(0xFF7A3D), Rgba::hex(0xD9411E)), Palette::kWhite, 12);
    c.text(fonts, "GAMES", 40, w / 2.0, 800, Canvas::Align::Center);
    c.fill(Palette::kInk);
    c.save(out, "common/logo.png");
}

} // namespace assetgen
