/*
 * Draws the pan, the layers that cook in it and two filled bowls as vector shapes on the canvas
 * passed in. Each picture builds a path, then fills or inks it, and later shapes cover earlier
 * ones, so the order of calls is the stacking order. The pan is laid out from fixed floor
 * measures, while the layers scale with their own canvas. Scattered pieces come from a generator
 * seeded inside each picture, so none depends on what was drawn before.
 */
#include "tools/assetgen/PanPainter.h"

#include <cmath>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

constexpr Ramp kPanIron{Rgba::hex(0x5A6270), Rgba::hex(0x2B313B)};
constexpr Rgba kOil = Rgba::hex(0xFFD54A, 0.75);
constexpr Rgba kOilDeep = Rgba::hex(0xF0A91E, 0.8);
constexpr Rgba kOnionPiece = Rgba::hex(0xFFF4D8);
constexpr Rgba kOnionFried = Rgba::hex(0xF2CF86);
constexpr Rgba kOnionLine = Rgba::hex(0xC9A05A);
constexpr Rgba kTomatoFlesh = Rgba::hex(0xFF5A48);
constexpr Rgba kTomatoInk = Rgba::hex(0xB0261C);
constexpr Rgba kSoy = Rgba::hex(0x5E2E14, 0.62);
constexpr Rgba kSauceLight = Rgba::hex(0xF0552F);
constexpr Rgba kSauceDeep = Rgba::hex(0xB8321C);

// The ellipse filling the canvas, a little inside its edge.
void floorEllipse(Canvas& c, double inset)
{
    c.ellipse(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - inset, c.height() / 2.0 - inset);
}

// Points scattered over the ellipse filling the canvas, kept off its rim.
template <class Draw>
void scatter(Canvas& c, Rng& rng, int count, double keep, Draw&& draw)
{
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 2 * kPi);
        // The square root spreads the points evenly over the area: a draw of 0.25 gives 0.5, so a
        // quarter of the points fall within half the radius, which holds a quarter of the area.
        const double d = std::sqrt(rng.unit()) * keep;
        // Draws made inside the callback come from the same sequence as a and d, so one more draw
        // there moves the pieces that follow.
        draw(cx + std::cos(a) * d * (cx - 10), cy + std::sin(a) * d * (cy - 6), i);
    }
}

void onionArc(Canvas& c, double x, double y, double r, double from, const Rgba& fill)
{
    c.arc(x, y, r, from, from + 150);
    c.casedStroke(fill, 5, 8, kOnionLine);
}

void tomatoChunk(Canvas& c, double x, double y, double s, double turn)
{
    // The shapes below are placed around 0,0 in this turned frame, so it must live until the last
    // fill.
    Canvas::Local frame(c, x, y, turn);
    c.roundedRect(-s, -s * 0.8, 2 * s, 1.6 * s, s * 0.5);
    c.shape(Paint::vertical(-s, s, kTomatoFlesh.lighter(0.2), kTomatoFlesh), kTomatoInk, 2.5);
    c.ellipse(0, 0, s * 0.45, s * 0.28);
    c.fill(Rgba::hex(0xFFB85A));
}

void bowl(Canvas& c, const Rgba& band)
{
    const double w = c.width(), h = c.height();
    c.moveTo(10, h * 0.42);
    // The ends lie at 0.42 h and the control points at h - 6, so the bowl's lowest point is a
    // quarter of one plus three quarters of the other: 81 for a height of 100, which leaves room
    // for the shadow.
    c.curveTo(16, h - 6, w - 16, h - 6, w - 10, h * 0.42);
    c.closePath();
    c.dropShadow(0, 5, 0.2);
    c.inked(Palette::kPorcelain.cylinder(10, w - 10));
    c.moveTo(22, h * 0.62);
    c.curveTo(60, h * 0.74, w - 60, h * 0.74, w - 22, h * 0.62);
    c.outline(band, 7);
}

} // namespace

void PanPainter::pan(Canvas& c)
{
    const double h = c.height();
    // The handle first, under the rim.
    c.capsule(kFloorX + kFloorRx + 10, kFloorY - 4, c.width() - 26, kFloorY - 26, 13);
    c.inked(Palette::kDarkWood.vertical(kFloorY - 40, kFloorY + 10));
    c.circle(c.width() - 40, kFloorY - 23, 5);
    c.fill(Palette::kInk);
    c.capsule(kFloorX + kFloorRx - 10, kFloorY, kFloorX + kFloorRx + 40, kFloorY - 8, 9);
    c.inked(kPanIron.vertical(kFloorY - 16, kFloorY + 8));
    // The wall: from the rim down to a narrower bottom.
    c.moveTo(kFloorX - kFloorRx - 18, kFloorY - 2);
    c.curveTo(kFloorX - kFloorRx - 10, h - 10, kFloorX + kFloorRx + 10, h - 10, kFloorX + kFloorRx + 18, kFloorY - 2);
    c.closePath();
    c.dropShadow(0, 5, 0.25);
    c.inked(kPanIron.cylinder(kFloorX - kFloorRx - 18, kFloorX + kFloorRx + 18), Palette::kLineBold);
    c.shineBand(kFloorX - kFloorRx + 10, kFloorY + 30, kFloorRx * 0.9, 10, 0.25);
    // The rim and the floor inside.
    c.ellipse(kFloorX, kFloorY - 2, kFloorRx + 18, kFloorRy + 12);
    // At 168 to each side and centred on y 64, the rim ends exactly at the wall's top corners, x
    // 12 and 348, so the two must change together.
    c.inked(kPanIron.vertical(kFloorY - kFloorRy - 14, kFloorY + kFloorRy + 10), Palette::kLineBold);
    c.ellipse(kFloorX, kFloorY, kFloorRx, kFloorRy);
    c.fill(Paint::radial(kFloorX - 40, kFloorY - 14, 6, kFloorX, kFloorY, kFloorRx,
                         {{0, Rgba::hex(0x4A525E)}, {1, Rgba::hex(0x1E232A)}}));
    c.ellipse(kFloorX, kFloorY - 2, kFloorRx + 12, kFloorRy + 7);
    c.outline(Palette::kWhite.withAlpha(0.35), 2.5);
}

void PanPainter::oil(Canvas& c)
{
    floorEllipse(c, 4);
    c.fill(Paint::radial(c.width() * 0.4, c.height() * 0.4, 4, c.width() / 2.0, c.height() / 2.0, c.width() / 2.0,
                         {{0, kOil.lighter(0.3)}, {1, kOilDeep}}));
    for (int i = 0; i < 5; ++i) {
        c.glint(c.width() * (0.25 + i * 0.12), c.height() * (0.35 + (i % 2) * 0.25), 4 + (i % 3), 0.8);
    }
}

void PanPainter::onionPieces(Canvas& c)
{
    Rng rng(5101);
    scatter(c, rng, 16, 0.85, [&](double x, double y, int i) {
        onionArc(c, x, y, rng.range(12, 20), rng.range(0, 360), i % 3 == 0 ? kOnionFried : kOnionPiece);
    });
}

void PanPainter::tomatoPieces(Canvas& c)
{
    Rng rng(5102);
    scatter(c, rng, 13, 0.8,
            [&](double x, double y, int) { tomatoChunk(c, x, y, rng.range(10, 14), rng.range(-40, 40)); });
}

void PanPainter::soySplashes(Canvas& c)
{
    Rng rng(5103);
    scatter(c, rng, 7, 0.7, [&](double x, double y, int) {
        c.blob(x, y, rng.range(16, 26), rng.range(8, 12), 0.2, 5, rng.range(0, 90));
        // Splashes are filled one by one, so where two overlap the 0.62 soy builds up to about
        // 0.86.
        c.fill(kSoy);
    });
}

void PanPainter::sauce(Canvas& c, int stage)
{
    // A stage other than 1 or 2 is painted opaque; the lower alphas let what lies beneath show
    // through.
    const double alpha = stage == 1 ? 0.55 : stage == 2 ? 0.8 : 1.0;
    floorEllipse(c, 3);
    c.fill(Paint::radial(c.width() * 0.42, c.height() * 0.38, 4, c.width() / 2.0, c.height() / 2.0, c.width() / 2.0,
                         {{0, kSauceLight.withAlpha(alpha)}, {1, kSauceDeep.withAlpha(alpha)}}));
    Rng rng(5110 + stage);
    // Fewer, smaller pieces show as the sauce thickens.
    const int pieces = 14 - stage * 3;
    // Stages 1 to 3 give 11, 8 and 5 pieces, drawn from the same size range each time.
    scatter(c, rng, pieces, 0.8, [&](double x, double y, int i) {
        if (i % 2 == 0) {
            onionArc(c, x, y, rng.range(9, 14), rng.range(0, 360), kOnionFried);
        } else {
            tomatoChunk(c, x, y, rng.range(7, 10), rng.range(-40, 40));
        }
    });
    if (stage == 3) {
        c.gloss(c.width() * 0.38, c.height() * 0.32, c.width() * 0.18, c.height() * 0.12, 0.45);
    }
}

void PanPainter::bowlOfOnion(Canvas& c)
{
    const double w = c.width(), h = c.height();
    Rng rng(5120);
    for (int i = 0; i < 9; ++i) {
        // Every arc passes 270 degrees, the top in cairo's downward y: a start of 150 ends at 300
        // and one of 260 at 410. That makes the rings bow up out of the bowl.
        onionArc(c, w * (0.22 + 0.07 * i), h * 0.4 - std::sin(i * 0.7) * 10 - (i % 3) * 6, rng.range(16, 24),
                 rng.range(150, 260), kOnionPiece);
    }
    // The bowl goes last because it has to hide the lower parts of the heap.
    bowl(c, Palette::kPurple.lighter(0.3));
}

void PanPainter::bowlOfTomato(Canvas& c)
{
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 5; ++i) {
        const double x = w * (0.24 + 0.13 * i), y = h * 0.36 - (i % 2) * 10;
        c.ellipse(x, y, 26, 20, -20 + i * 10);
        c.shape(Palette::kTomato.vertical(y - 20, y + 20), Palette::kInk, 3);
        c.ellipse(x, y, 15, 10, -20 + i * 10);
        c.fill(Rgba::hex(0xFFB85A));
    }
    bowl(c, Palette::kGreen);
}

} // namespace assetgen
