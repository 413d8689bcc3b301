#include "tools/assetgen/NoodlePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

// How a strand kind looks: its width, shading, curl and colours. Each kind
// differs in all of them, so the kinds tell apart at a glance wherever
// they are drawn (card, machine window, hanging bundle, heap).
struct Strand {
    double width;
    double highlight; // width of the shine as a fraction of the strand
    bool flat;        // ribbons get fold lines instead of a round shine
    double ripple;    // how much the strand waves along its length
    Rgba body, deep, edge;
};

// The edge is drawn this much wider than the strand.
constexpr double kStrandEdge = 4.5;

const Strand kStrands[4] = {
    // 1: thin golden egg noodles.
    {5.5, 0.3, false, 0.0, Palette::kNoodle, Palette::kNoodleDeep, Palette::kNoodleEdge},
    // 2: wide spinach-green ribbons.
    {26, 0.25, true, 0.0, Rgba::hex(0xB4E58A), Rgba::hex(0x6DB843), Rgba::hex(0x3D6E1E)},
    // 3: thick round noodles, pale as rice.
    {15, 0.4, false, 0.0, Palette::kCream.light, Rgba::hex(0xE8DCC0), Rgba::hex(0x8A6A4A)},
    // 4: wavy tomato noodles.
    {8, 0.3, false, 0.08, Rgba::hex(0xFF9566), Rgba::hex(0xE8623A), Rgba::hex(0x8E3012)},
};

const Strand& strandOf(int kind)
{
    return kStrands[(std::clamp(kind, 1, 4)) - 1];
}

// Half the width of a painted strand, edge included, plus a pixel of soft edge.
double strandPad(const Strand& s, double scale = 1.0)
{
    return (s.width * scale + kStrandEdge) / 2 + 1;
}

// Paints a strand along the path that build() appends, in three passes: a
// dark edge under the body, and a shine (or, for ribbons, fold lines).
void paintStrand(Canvas& c, const std::function<void()>& build, const Strand& s, double scale = 1.0)
{
    const double w = s.width * scale;
    build();
    c.casedStroke(s.body, w, w + kStrandEdge, s.edge);
    if (s.flat) {
        for (double side : {-0.25, 0.25}) {
            {
                Canvas::Local shifted(c, side * w, side * w * 0.3);
                build();
            }
            c.outline(s.deep, 2);
        }
    } else {
        {
            Canvas::Local shifted(c, -w * 0.18, -w * 0.18);
            build();
        }
        c.outline(Rgba{1, 1, 1, 0.75}, std::max(1.5, w * s.highlight));
    }
}

// How far a loop reaches beyond its ellipse at most, as a factor.
double loopReach(double wobble, double ripple)
{
    return 1.0 + wobble + ripple;
}

// A loop of noodle inside an ellipse (rx, ry) round (cx, cy); wavy strands
// ripple along the way.
void loopPath(Canvas& c, double cx, double cy, double rx, double ry, double start, double sweep, double wobble,
              double ripple)
{
    const int steps = 48;
    std::vector<Canvas::Point> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double a = start + sweep * t;
        const double r = 1.0 + wobble * std::sin(a * 2.3 + start) + ripple * std::sin(t * sweep * 9);
        points.emplace_back(cx + rx * r * std::cos(a), cy + ry * r * std::sin(a));
    }
    c.polyline(points);
}

// A nest of strands: loops of varying size inside the ellipse.
void nest(Canvas& c, int kind, double cx, double cy, double rx, double ry, std::uint64_t seed)
{
    Rng rng(seed);
    const Strand& s = strandOf(kind);
    const int loops = kind == 1 ? 14 : (kind == 2 ? 6 : (kind == 3 ? 8 : 10));
    const double ripple = s.ripple * 0.75;
    for (int i = 0; i < loops; ++i) {
        const double f = 0.35 + 0.65 * (loops - i) / static_cast<double>(loops);
        const double ox = rng.range(-0.15, 0.15) * rx, oy = rng.range(-0.15, 0.15) * ry;
        const double start = rng.range(0, 2 * kPi), sweep = rng.range(1.3, 1.9) * kPi;
        paintStrand(
            c, [&]() { loopPath(c, cx + ox, cy + oy, rx * f, ry * f, start, sweep, 0.08, ripple); }, s);
    }
}

// The mould shapes' dough colours.
constexpr Rgba kPastaLight = Rgba::hex(0xFFF2B8);
constexpr Rgba kPastaFold = Rgba::hex(0xE89E2E);

// Conchiglie: a ribbed shell with its opening towards the viewer.
void shell(Canvas& c, double cx, double cy, double s, double angle)
{
    {
        Canvas::Local frame(c, cx, cy, angle);
        c.moveTo(-s * 0.55, s * 0.1);
        c.curveTo(-s * 0.6, -s * 0.5, s * 0.5, -s * 0.6, s * 0.6, -s * 0.05);
        c.curveTo(s * 0.62, s * 0.35, s * 0.25, s * 0.55, 0, s * 0.5);
        c.curveTo(-s * 0.3, s * 0.48, -s * 0.5, s * 0.4, -s * 0.55, s * 0.1);
        c.closePath();
    }
    c.shape(
        Paint::radial(cx - s * 0.2, cy - s * 0.2, 1, cx, cy, s * 0.7, {{0, kPastaLight}, {1, Palette::kNoodleDeep}}),
        Palette::kNoodleEdge, 3);
    Canvas::Local frame(c, cx, cy, angle);
    // The curled-in lip and the ribs.
    c.newSubPath();
    c.moveTo(-s * 0.3, s * 0.2);
    c.curveTo(-s * 0.1, -s * 0.1, s * 0.25, -s * 0.05, s * 0.35, s * 0.15);
    c.curveTo(s * 0.2, s * 0.32, -s * 0.1, s * 0.35, -s * 0.3, s * 0.2);
    c.closePath();
    c.shape(kPastaFold, Palette::kNoodleEdge, 2.5);
    for (int i = 0; i < 5; ++i) {
        const double a = kPi * (1.1 + i * 0.17);
        c.moveTo(std::cos(a) * s * 0.2, std::sin(a) * s * 0.2);
        c.lineTo(std::cos(a) * s * 0.52, std::sin(a) * s * 0.5);
    }
    c.outline(Palette::kNoodleEdge.withAlpha(0.7), 2);
}

// Farfalle: a bow with crinkled ends and a pinched middle.
void bow(Canvas& c, double cx, double cy, double s, double angle)
{
    {
        Canvas::Local frame(c, cx, cy, angle);
        c.newSubPath();
        c.moveTo(0, -s * 0.1);
        for (double side : {-1.0, 1.0}) {
            // One wing, out along the top and back along the bottom.
            c.curveTo(side * s * 0.2, side * s * 0.35, side * s * 0.5, side * s * 0.45, side * s * 0.6,
                      side * s * 0.35);
            for (int i = 0; i < 4; ++i) {
                const double y = side * s * 0.35 - side * i * s * 0.7 / 4;
                c.lineTo(side * s * 0.68, y - side * s * 0.09);
                c.lineTo(side * s * 0.6, y - side * s * 0.175);
            }
            c.curveTo(side * s * 0.5, -side * s * 0.45, side * s * 0.2, -side * s * 0.35, 0, -side * s * 0.1);
        }
        c.closePath();
    }
    c.shape(Paint::radial(cx, cy, 1, cx, cy, s * 0.7,
                          {{0, Palette::kNoodleDeep}, {0.5, Rgba::hex(0xFFE9A0)}, {1, Palette::kNoodleDeep}}),
            Palette::kNoodleEdge, 3);
    {
        Canvas::Local frame(c, cx, cy, angle);
        c.roundedRect(-s * 0.09, -s * 0.16, s * 0.18, s * 0.32, s * 0.08);
    }
    c.shape(kPastaFold, Palette::kNoodleEdge, 2.5);
    c.gloss(cx - s * 0.3, cy - s * 0.15, s * 0.1, s * 0.06, 0.7);
    c.gloss(cx + s * 0.3, cy - s * 0.15, s * 0.1, s * 0.06, 0.7);
}

const std::uint32_t kChoiceColours[6] = {0xFF8FB1, 0x7FD36A, 0x6EC6FF, 0xFFB347, 0xB58CFF, 0xFF7A6E};

} // namespace

void NoodlePainter::choice(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height();
    const double cx = w / 2, cy = h / 2, r = w / 2 - 6;
    const Rgba base = Rgba::hex(kChoiceColours[(kind - 1) % 6]);
    c.circle(cx, cy, r);
    c.dropShadow(0, 6, 0.2);
    c.shape(Paint::radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r, {{0, base.lighter(0.55)}, {1, base}}),
            base.darker(0.65), 5);
    c.circle(cx, cy, r * 0.8);
    c.shape(Palette::kPaper.vertical(cy - r, cy + r), base.darker(0.5), 3);
    if (kind <= 4) {
        nest(c, kind, cx, cy, r * 0.58, r * 0.5, 100 + kind);
    } else {
        Rng rng(200 + kind);
        const double spots[4][2] = {{-0.3, -0.28}, {0.3, -0.25}, {-0.25, 0.3}, {0.3, 0.28}};
        for (int i = 0; i < 4; ++i) {
            const double x = cx + spots[i][0] * r, y = cy + spots[i][1] * r, a = rng.range(-40, 40);
            if (kind == 5) {
                shell(c, x, y, r * 0.48, a);
            } else {
                bow(c, x, y, r * 0.5, a);
            }
        }
    }
    c.gloss(cx - r * 0.35, cy - r * 0.55, r * 0.3, r * 0.12, 0.55);
}

void NoodlePainter::hanging(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height();
    const Strand& s = strandOf(kind);
    const int count = kind == 1 ? 9 : (kind == 2 ? 4 : (kind == 3 ? 5 : 7));
    // The strands sway up to 3 pixels, wavy ones 5 more; all of it, edge
    // included, stays inside the picture.
    const double sway = 3, wave = s.ripple > 0 ? 5 : 0;
    const double margin = strandPad(s) + sway + wave;
    const double span = w - 2 * margin;
    for (int i = 0; i < count; ++i) {
        const double x = margin + span * (count == 1 ? 0.5 : static_cast<double>(i) / (count - 1));
        const double len = h - strandPad(s) - (i % 3) * 8;
        paintStrand(
            c,
            [&]() {
                const int steps = 30;
                std::vector<Canvas::Point> points;
                for (int k = 0; k <= steps; ++k) {
                    const double t = static_cast<double>(k) / steps;
                    const double dx = std::sin(t * 2.5 + i) * sway * t + wave * std::sin(t * 26);
                    points.emplace_back(x + dx, k == 0 ? -4 : t * len);
                }
                c.polyline(points);
            },
            s);
    }
}

void NoodlePainter::heap(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height();
    const Strand& s = strandOf(kind);
    // Layers of loops from the back to the front, narrowing towards the top.
    // Every loop, its wobble, waves and edge included, stays inside the
    // picture: the widest row is sized from the width left once the
    // strand's own thickness is taken off both sides.
    const double wobble = 0.1, ripple = s.ripple;
    const double reach = loopReach(wobble, ripple);
    const double pad = strandPad(s);
    const int rows = 4;
    const int loops = kind == 1 ? 5 : (kind == 2 ? 2 : 3);
    // A row of half-width `half` spreads its loop centres over ±half / 2 and
    // draws loops of radius 0.55 half, so it reaches half (0.5 + 0.55 reach).
    const double widest = (w / 2 - pad) / (0.5 + 0.55 * reach);
    const double ry = std::min(h * 0.13, (h - 2 * pad) / (2 * reach + rows - 1) * 1.2);
    const double step = std::min(h * 0.14, (h - 2 * pad - 2 * ry * reach) / (rows - 1));
    const double bottomRow = h - pad - ry * reach;
    Rng rng(300 + kind);
    for (int row = 0; row < rows; ++row) {
        const double y = bottomRow - row * step;
        const double half = widest * (1 - row * 0.2);
        for (int i = 0; i < loops; ++i) {
            const double cx = w / 2 - half * 0.5 + half * (loops == 1 ? 0.5 : static_cast<double>(i) / (loops - 1));
            const double start = rng.range(0, 2 * kPi);
            paintStrand(
                c, [&]() { loopPath(c, cx, y, half * 0.55, ry, start, 1.6 * kPi, wobble, ripple); }, s);
        }
    }
}

void NoodlePainter::across(Canvas& c, int kind)
{
    const double w = c.width(), h = c.height();
    const Strand& s = strandOf(kind);
    const int count = kind == 1 ? 20 : (kind == 2 ? 7 : (kind == 3 ? 11 : 14));
    Rng rng(830 + kind);
    for (int i = 0; i < count; ++i) {
        const double y = h * (0.1 + 0.8 * (i + 0.5) / count) + rng.range(-4, 4);
        const double tilt = rng.range(-0.25, 0.25) * h;
        const double bow = rng.range(-0.06, 0.06) * h, phase = rng.range(0, 2 * kPi);
        paintStrand(
            c,
            [&]() {
                const int steps = 40;
                std::vector<Canvas::Point> points;
                for (int k = 0; k <= steps; ++k) {
                    const double t = static_cast<double>(k) / steps;
                    const double ripple = s.ripple > 0 ? std::sin(t * 40 + phase) * 4 : 0;
                    points.emplace_back(-10 + t * (w + 20), y - tilt + 2 * tilt * t + bow * std::sin(t * kPi) + ripple);
                }
                c.polyline(points);
            },
            s);
    }
}

void NoodlePainter::serving(Canvas& c, int kind, double cx, double cy, double rx, double ry)
{
    if (kind <= 4) {
        // Two nests, the upper one smaller, so the heap has a top.
        nest(c, kind, cx, cy + ry * 0.15, rx * 0.92, ry * 0.8, 400 + kind);
        nest(c, kind, cx, cy - ry * 0.2, rx * 0.62, ry * 0.55, 500 + kind);
        return;
    }
    // Rings of pieces from the rim inwards, then one on top.
    Rng rng(600 + kind);
    const double piece = std::min(rx, ry) * 0.55;
    for (int ring = 0; ring < 3; ++ring) {
        const double f = 0.78 - ring * 0.3;
        const int count = ring == 0 ? 9 : (ring == 1 ? 6 : 3);
        for (int i = 0; i < count; ++i) {
            const double a = 2 * kPi * (i + rng.range(-0.2, 0.2)) / count + ring * 0.5;
            const double x = cx + std::cos(a) * rx * f, y = cy + std::sin(a) * ry * f - ring * ry * 0.12;
            const double angle = rng.range(-60, 60);
            if (kind == 5) {
                shell(c, x, y, piece, angle);
            } else {
                bow(c, x, y, piece * 1.1, angle);
            }
        }
    }
}

void NoodlePainter::forkful(Canvas& c, int kind, double cx, double cy, double rx, double ry)
{
    if (kind >= 5) {
        // Two pieces side by side on the prongs and one above them.
        const double piece = std::min(rx * 0.95, ry * 1.9);
        const double spots[3][3] = {{-0.42, 0.3, -25}, {0.42, 0.35, 20}, {0, -0.3, 5}};
        for (const auto& spot : spots) {
            const double x = cx + spot[0] * rx, y = cy + spot[1] * ry;
            if (kind == 5)
                shell(c, x, y, piece, spot[2]);
            else
                bow(c, x, y, piece * 0.9, spot[2]);
        }
        return;
    }
    const Strand& s = strandOf(kind);
    // A fork carries strands no wider than this; the kinds keep their order
    // of width and their colours.
    const double scale = std::min(1.0, 14.0 / s.width);
    const double ripple = s.ripple * 0.75;
    // The two ends hang behind the twirl, down towards the plate.
    for (int end = 0; end < 2; ++end) {
        const double x0 = cx + (end == 0 ? -0.45 : 0.35) * rx;
        const double drop = ry * (end == 0 ? 3.2 : 2.4);
        paintStrand(
            c,
            [&]() {
                std::vector<Canvas::Point> points;
                const int steps = 24;
                for (int k = 0; k <= steps; ++k) {
                    const double t = static_cast<double>(k) / steps;
                    const double wave = s.ripple > 0 ? std::sin(t * 18) * 4 : 0;
                    points.emplace_back(x0 + std::sin(t * 3 + end) * rx * 0.12 + wave, cy + ry * 0.4 + t * drop);
                }
                c.polyline(points);
            },
            s, scale);
    }
    // The twirl: a body in the kind's own shade, then loops wound over it
    // from the back to the front.
    c.ellipse(cx, cy, rx * 0.8, ry * 0.75);
    c.shape(Paint::vertical(cy - ry, cy + ry, s.body, s.deep), s.edge, 3);
    const int loops = kind == 1 ? 7 : (kind == 2 ? 3 : (kind == 3 ? 4 : 5));
    Rng rng(700 + kind);
    for (int i = 0; i < loops; ++i) {
        const double f = 1.0 - 0.35 * i / static_cast<double>(loops);
        const double oy = ry * (0.3 - 0.6 * i / static_cast<double>(loops));
        const double start = rng.range(0, 2 * kPi), sweep = rng.range(1.4, 1.8) * kPi;
        paintStrand(
            c, [&]() { loopPath(c, cx, cy + oy, rx * 0.82 * f, ry * 0.6 * f, start, sweep, 0.05, ripple); }, s, scale);
    }
}

void NoodlePainter::badge(Canvas& c, double cx, double cy, double r, int kind)
{
    const Strand& s = strandOf(kind);
    c.circle(cx, cy, r);
    c.inked(Palette::kPaper.vertical(cy - r, cy + r));
    const int count = kind == 1 ? 5 : (kind == 2 ? 2 : 3);
    const double scale = 0.8;
    for (int i = 0; i < count; ++i) {
        const double x = cx - r * 0.5 + r * (count == 1 ? 0.5 : static_cast<double>(i) / (count - 1));
        paintStrand(
            c,
            [&]() {
                std::vector<Canvas::Point> points;
                for (int k = 0; k <= 20; ++k) {
                    const double t = k / 20.0;
                    const double dx = s.ripple > 0 ? std::sin(t * 14) * 4 : 0;
                    points.emplace_back(x + dx, cy - r * 0.55 + t * r * 1.1);
                }
                c.polyline(points);
            },
            s, scale);
    }
}

} // namespace assetgen
