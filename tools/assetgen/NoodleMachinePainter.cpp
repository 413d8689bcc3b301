/*
 * Builds the noodle machine's pictures from layered shapes, back to front: later shapes hide the
 * edges of earlier ones, so the order of the calls matters. Each step sets a path on the canvas
 * and then fills or outlines it. The face works in fixed pixels, while the hopper's back wall and
 * the switch take their size from the canvas they are given. The noodles in the window come from
 * NoodlePainter::badge.
 */
#include "tools/assetgen/NoodleMachinePainter.h"

#include <cmath>
#include <cstdint>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/NoodlePainter.h"

namespace assetgen {

namespace {

// Body colours, one per strand kind.
Rgba bodyColour(int kind)
{
    static const std::uint32_t colours[4] = {0xFF6B6B, 0x5BCB6A, 0x4FA8F0, 0xFFA534};
    // Kinds 1 to 4 map to entries 0 to 3. The added 4 makes kind 0 wrap to entry 3 instead of
    // indexing at -1.
    return Rgba::hex(colours[(kind - 1 + 4) % 4]);
}

} // namespace

void NoodleMachinePainter::face(Canvas& c, int kind)
{
    const double w = kFaceW;
    const Rgba base = bodyColour(kind);
    const Rgba line = Palette::kInk;
    // The stops run over the canvas width, so the lightest stripe falls at x = 0.35 * 360 = 126,
    // left of the middle at 180.
    const Paint bodyPaint =
        Paint::linear(0, 0, w, 0, {{0, base.darker(0.1)}, {0.35, base.lighter(0.35)}, {1, base.darker(0.25)}});

    // The nozzle under the body, its mouth a dark slot.
    c.polygon({{w / 2 - 62, 448}, {w / 2 + 62, 448}, {w / 2 + 46, kMouthY - 8}, {w / 2 - 46, kMouthY - 8}});
    c.shape(Paint::linear(w / 2 - 62, 0, w / 2 + 62, 0,
                          {{0, Palette::kChrome.deep}, {0.4, Rgba::hex(0xF2F6FA)}, {1, Rgba::hex(0x8894A3)}}),
            line, 4);
    // The slot spans y 500 to 512 and so covers the nozzle's lower edge at 506.
    c.roundedRect(w / 2 - 50, kMouthY - 14, 100, 12, 5);
    c.shape(Rgba::hex(0x3A3440), line, 3);

    // Feet and the body.
    for (int side : {-1, 1}) {
        c.roundedRect(w / 2 + side * 130 - 22, 440, 44, 40, 10);
        c.shape(Paint::vertical(440, 480, Rgba::hex(0x6A6470), Rgba::hex(0x3A3440)), line, 4);
    }
    // The body reaches down to 122 + 336 = 458, so it has to come after the nozzle, which starts
    // at 448, and the feet, which start at 440, to hide their tops.
    c.roundedRect(20, 122, w - 40, 336, 40);
    c.dropShadow(0, 8, 0.2);
    c.shape(bodyPaint, line, 5);
    c.roundedRect(36, 136, w - 72, 18, 9);
    c.fill(Rgba{1, 1, 1, 0.35});

    // The hopper's front wall: wide at the lip, narrowing into the body.
    c.polygon({{30, kLipY}, {w - 30, kLipY}, {w - 80, 140}, {80, 140}});
    c.shape(Paint::vertical(kLipY, 140, base.lighter(0.45), base.darker(0.05)), line, 5);
    c.roundedRect(22, kLipY - 8, w - 44, 20, 10);
    c.shape(Paint::vertical(kLipY - 8, kLipY + 12, Palette::kWhite, Rgba::hex(0xD5DCE6)), line, 4);

    // The window with the kind's noodles, ringed by bolts.
    const double wx = 150, wy = 292, wr = 72;
    c.circle(wx, wy, wr + 12);
    c.shape(Paint::vertical(wy - wr, wy + wr, Palette::kChrome.light, Rgba::hex(0x9AA6B4)), line, 4);
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees. With centres at radius 77 the bolts span 73.5 to 80.5, between the
        // window's edge at 72 and the ring's at 84.
        const double a = i * kPi / 4;
        c.circle(wx + std::cos(a) * (wr + 5), wy + std::sin(a) * (wr + 5), 3.5);
        c.fill(Rgba::hex(0x5A6270));
    }
    NoodlePainter::badge(c, wx, wy, wr, kind);
    c.gloss(wx - 24, wy - 40, 26, 12, 0.6);

    // A panel where the switch sits.
    c.roundedRect(232, 220, 92, 150, 18);
    c.shape(Paint::vertical(220, 370, Palette::kWhite.withAlpha(0.9), Rgba::hex(0xDDE3EA, 0.9)), line, 3.5);
}

void NoodleMachinePainter::hopperBack(Canvas& c)
{
    const double w = c.width(), h = c.height();
    // The insets are fixed pixels, so the canvas must be wider than 80 for the wall to keep a
    // bottom edge.
    c.polygon({{6, 10}, {w - 6, 10}, {w - 40, h}, {40, h}});
    c.inked(Palette::kSteel.vertical(0, h), 5);
    c.roundedRect(2, 2, w - 4, 18, 9);
    c.inked(Paint::vertical(2, 20, Palette::kWhite, Palette::kSteel.light));
}

void NoodleMachinePainter::lever(Canvas& c, bool on)
{
    const double w = c.width(), h = c.height();
    const double cx = w / 2, pivot = h * 0.62;
    // The lamp above the lever.
    c.circle(cx, h * 0.16, w * 0.13);
    if (on) {
        // The glow fades out at 0.2 w, beyond the lamp's 0.13 w, and goes first so that the lamp
        // covers its middle.
        c.circle(cx, h * 0.16, w * 0.2);
        c.fill(Paint::radial(cx, h * 0.16, 0, cx, h * 0.16, w * 0.2,
                             {{0, Rgba::hex(0xB6FF9E, 0.9)}, {1, Rgba::hex(0xB6FF9E, 0)}}));
        // Set again so that the lamp is painted at its own radius, not the glow's.
        c.circle(cx, h * 0.16, w * 0.13);
    }
    c.inked(on ? Paint::radial(cx - 3, h * 0.14, 1, cx, h * 0.16, w * 0.13,
                               {{0, Rgba::hex(0xEFFFE6)}, {1, Palette::kButtonGo}})
               : Paint::radial(cx - 3, h * 0.14, 1, cx, h * 0.16, w * 0.13,
                               {{0, Rgba::hex(0xFFB3AE)}, {1, Rgba::hex(0xB0302A)}}),
            3);
    // The base plate.
    c.roundedRect(w * 0.12, h * 0.36, w * 0.76, h * 0.56, 16);
    c.inked(Palette::kIron.vertical(h * 0.36, h * 0.92));
    // The lever: up when on, down when off, with a round knob.
    const double tipY = on ? h * 0.38 : h * 0.86;
    c.capsule(cx, pivot, cx, tipY, w * 0.07);
    c.inked(Paint::linear(cx - 8, 0, cx + 8, 0, {{0, Palette::kWhite}, {1, Palette::kChrome.deep}}), 3);
    c.circle(cx, tipY, w * 0.17);
    c.inked(on ? Paint::radial(cx - 5, tipY - 5, 1, cx, tipY, w * 0.17,
                               {{0, Rgba::hex(0xC6FFB0)}, {1, Rgba::hex(0x2FA83E)}})
               : Paint::radial(cx - 5, tipY - 5, 1, cx, tipY, w * 0.17,
                               {{0, Rgba::hex(0xFFC0B8)}, {1, Rgba::hex(0xD93A2F)}}),
            3.5);
    c.gloss(cx - 5, tipY - 7, w * 0.07, w * 0.04, 0.9);
    c.circle(cx, pivot, w * 0.09);
    c.inked(Rgba::hex(0x2A2E36), 3);
}

} // namespace assetgen
