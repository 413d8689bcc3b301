#include "tools/assetgen/NoodlePainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <functional>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

const Rgba kInk = Rgba::hex(0x4A2318);
const Rgba kNoodle = Rgba::hex(0xFFE08A);
const Rgba kNoodleDeep = Rgba::hex(0xF2B544);
const Rgba kNoodleEdge = Rgba::hex(0x9A5A12);

// How a strand kind looks: its width and how strongly it is shaded.
struct Strand {
    double width;
    double highlight;  // width of the shine as a fraction of the strand
    bool flat;         // ribbons get fold lines instead of a round shine
    Rgba body = kNoodle;
};

Strand strandOf(int kind) {
    switch (kind) {
    case 1: return {5.5, 0.3, false};
    case 2: return {26, 0.25, true};
    case 3: return {15, 0.4, false, Rgba::hex(0xFFF7E0)};
    default: return {8, 0.3, false};
    }
}

// Paints a strand along the path that build() appends, in three passes: a
// dark outline, the body, and a shine (or, for ribbons, a fold line).
void paintStrand(Canvas& c, const std::function<void()>& build, const Strand& s, double scale = 1.0) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    build();
    c.outline(kNoodleEdge, s.width * scale + 4.5);
    build();
    c.outline(s.body, s.width * scale);
    if (s.flat) {
        // Two fold lines along the ribbon.
        for (double side : {-0.25, 0.25}) {
            cairo_save(cr);
            cairo_translate(cr, side * s.width * scale, side * s.width * scale * 0.3);
            build();
            cairo_restore(cr);
            c.outline(kNoodleDeep, 2);
        }
    } else {
        cairo_save(cr);
        cairo_translate(cr, -s.width * scale * 0.18, -s.width * scale * 0.18);
        build();
        cairo_restore(cr);
        c.outline(Rgba{1, 1, 1, 0.75}, std::max(1.5, s.width * scale * s.highlight));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A loop of noodle inside an ellipse (rx, ry) round (cx, cy); wavy strands
// ripple along the way.
void loopPath(cairo_t* cr, double cx, double cy, double rx, double ry, double start, double sweep, double wobble,
              double ripple) {
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double a = start + sweep * t;
        const double r = 1.0 + wobble * std::sin(a * 2.3 + start) + ripple * std::sin(t * sweep * 9);
        const double x = cx + rx * r * std::cos(a), y = cy + ry * r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
}

// A nest of strands: loops of varying size inside the ellipse.
void nest(Canvas& c, int kind, double cx, double cy, double rx, double ry, std::uint64_t seed) {
    Rng rng(seed);
    const Strand s = strandOf(kind);
    const int loops = kind == 1 ? 14 : (kind == 2 ? 6 : (kind == 3 ? 8 : 10));
    const double ripple = kind == 4 ? 0.06 : 0.0;
    for (int i = 0; i < loops; ++i) {
        const double f = 0.35 + 0.65 * (loops - i) / static_cast<double>(loops);
        const double ox = rng.range(-0.15, 0.15) * rx, oy = rng.range(-0.15, 0.15) * ry;
        const double start = rng.range(0, 2 * kPi), sweep = rng.range(1.3, 1.9) * kPi;
        paintStrand(c, [&]() { loopPath(c.cr(), cx + ox, cy + oy, rx * f, ry * f, start, sweep, 0.08, ripple); }, s);
    }
}

// Conchiglie: a ribbed shell with its opening towards the viewer.
void shell(Canvas& c, double cx, double cy, double s, double angle) {
    cairo_t* cr = c.cr();
    c.save();
    c.translate(cx, cy);
    c.rotate(angle);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -s * 0.55, s * 0.1);
    cairo_curve_to(cr, -s * 0.6, -s * 0.5, s * 0.5, -s * 0.6, s * 0.6, -s * 0.05);
    cairo_curve_to(cr, s * 0.62, s * 0.35, s * 0.25, s * 0.55, 0, s * 0.5);
    cairo_curve_to(cr, -s * 0.3, s * 0.48, -s * 0.5, s * 0.4, -s * 0.55, s * 0.1);
    cairo_close_path(cr);
    c.restore();
    c.shape(Paint::radial(cx - s * 0.2, cy - s * 0.2, 1, cx, cy, s * 0.7, {{0, Rgba::hex(0xFFF2B8)}, {1, kNoodleDeep}}),
            kNoodleEdge, 3);
    c.save();
    c.translate(cx, cy);
    c.rotate(angle);
    // The curled-in lip and the ribs.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -s * 0.3, s * 0.2);
    cairo_curve_to(cr, -s * 0.1, -s * 0.1, s * 0.25, -s * 0.05, s * 0.35, s * 0.15);
    cairo_curve_to(cr, s * 0.2, s * 0.32, -s * 0.1, s * 0.35, -s * 0.3, s * 0.2);
    cairo_close_path(cr);
    c.restore();
    c.shape(Rgba::hex(0xE89E2E), kNoodleEdge, 2.5);
    for (int i = 0; i < 5; ++i) {
        c.save();
        c.translate(cx, cy);
        c.rotate(angle);
        const double a = kPi * (1.1 + i * 0.17);
        cairo_move_to(cr, std::cos(a) * s * 0.2, std::sin(a) * s * 0.2);
        cairo_line_to(cr, std::cos(a) * s * 0.52, std::sin(a) * s * 0.5);
        c.restore();
        c.outline(kNoodleEdge.withAlpha(0.7), 2);
    }
}

// Farfalle: a bow with crinkled ends and a pinched middle.
void bow(Canvas& c, double cx, double cy, double s, double angle) {
    cairo_t* cr = c.cr();
    c.save();
    c.translate(cx, cy);
    c.rotate(angle);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -s * 0.1);
    cairo_curve_to(cr, -s * 0.2, -s * 0.35, -s * 0.5, -s * 0.45, -s * 0.6, -s * 0.35);
    for (int i = 0; i < 4; ++i) {
        const double y = -s * 0.35 + i * s * 0.7 / 4;
        cairo_line_to(cr, -s * 0.68, y + s * 0.09);
        cairo_line_to(cr, -s * 0.6, y + s * 0.175);
    }
    cairo_curve_to(cr, -s * 0.5, s * 0.45, -s * 0.2, s * 0.35, 0, s * 0.1);
    cairo_curve_to(cr, s * 0.2, s * 0.35, s * 0.5, s * 0.45, s * 0.6, s * 0.35);
    for (int i = 0; i < 4; ++i) {
        const double y = s * 0.35 - i * s * 0.7 / 4;
        cairo_line_to(cr, s * 0.68, y - s * 0.09);
        cairo_line_to(cr, s * 0.6, y - s * 0.175);
    }
    cairo_curve_to(cr, s * 0.5, -s * 0.45, s * 0.2, -s * 0.35, 0, -s * 0.1);
    cairo_close_path(cr);
    c.restore();
    c.shape(Paint::radial(cx, cy, 1, cx, cy, s * 0.7, {{0, Rgba::hex(0xF2B544)}, {0.5, Rgba::hex(0xFFE9A0)}, {1, kNoodleDeep}}),
            kNoodleEdge, 3);
    c.save();
    c.translate(cx, cy);
    c.rotate(angle);
    c.roundedRect(-s * 0.09, -s * 0.16, s * 0.18, s * 0.32, s * 0.08);
    c.restore();
    c.shape(Rgba::hex(0xE89E2E), kNoodleEdge, 2.5);
    c.gloss(cx - s * 0.3, cy - s * 0.15, s * 0.1, s * 0.06, 0.7);
    c.gloss(cx + s * 0.3, cy - s * 0.15, s * 0.1, s * 0.06, 0.7);
}

const std::uint32_t kChoiceColours[6] = {0xFF8FB1, 0x7FD36A, 0x6EC6FF, 0xFFB347, 0xB58CFF, 0xFF7A6E};

} // namespace

void NoodlePainter::choice(Canvas& c, int kind) {
    const double w = c.width(), h = c.height();
    const double cx = w / 2, cy = h / 2, r = w / 2 - 6;
    const Rgba base = Rgba::hex(kChoiceColours[(kind - 1) % 6]);
    c.circle(cx, cy, r);
    c.dropShadow(0, 6, 0.2);
    c.shape(Paint::radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r, {{0, base.lighter(0.55)}, {1, base}}), base.darker(0.65),
            5);
    c.circle(cx, cy, r * 0.8);
    c.shape(Paint::vertical(cy - r, cy + r, Rgba::hex(0xFFFFFF), Rgba::hex(0xE9EEF4)), base.darker(0.5), 3);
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

void NoodlePainter::hanging(Canvas& c, int kind) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Strand s = strandOf(kind);
    const int count = kind == 1 ? 9 : (kind == 2 ? 4 : (kind == 3 ? 5 : 7));
    const double span = w - s.width - 16;
    for (int i = 0; i < count; ++i) {
        const double x = 8 + s.width / 2 + span * (count == 1 ? 0.5 : static_cast<double>(i) / (count - 1));
        const double len = h - s.width - 6 - (i % 3) * 8;
        paintStrand(
            c,
            [&]() {
                const int steps = 30;
                for (int k = 0; k <= steps; ++k) {
                    const double t = static_cast<double>(k) / steps;
                    double dx = std::sin(t * 2.5 + i) * 3 * t;
                    if (kind == 4) {
                        dx += std::sin(t * 26) * 5;
                    }
                    const double y = t * len;
                    if (k == 0) {
                        cairo_move_to(cr, x + dx, -4);
                    } else {
                        cairo_line_to(cr, x + dx, y);
                    }
                }
            },
            s);
    }
}

void NoodlePainter::heap(Canvas& c, int kind) {
    const double w = c.width(), h = c.height();
    const Strand s = strandOf(kind);
    // Layers of loops from the back to the front, narrowing towards the top.
    Rng rng(300 + kind);
    for (int row = 0; row < 4; ++row) {
        const double y = h * (0.72 - row * 0.14);
        const double half = w * (0.46 - row * 0.09);
        const int loops = kind == 1 ? 5 : (kind == 2 ? 2 : 3);
        for (int i = 0; i < loops; ++i) {
            const double cx = w / 2 - half * 0.5 + half * (loops == 1 ? 0.5 : static_cast<double>(i) / (loops - 1));
            const double start = rng.range(0, 2 * kPi);
            paintStrand(
                c, [&]() { loopPath(c.cr(), cx, y, half * 0.55, h * 0.13, start, 1.6 * kPi, 0.1, kind == 4 ? 0.08 : 0.0); },
                s);
        }
    }
}

void NoodlePainter::badge(Canvas& c, double cx, double cy, double r, int kind) {
    const Strand s = strandOf(kind);
    cairo_t* cr = c.cr();
    c.circle(cx, cy, r);
    c.shape(Paint::vertical(cy - r, cy + r, Rgba::hex(0xFFFFFF), Rgba::hex(0xDCE4EE)), kInk, 4);
    const int count = kind == 1 ? 5 : (kind == 2 ? 2 : 3);
    const double scale = 0.8;
    for (int i = 0; i < count; ++i) {
        const double x = cx - r * 0.5 + r * (count == 1 ? 0.5 : static_cast<double>(i) / (count - 1));
        paintStrand(
            c,
            [&]() {
                for (int k = 0; k <= 20; ++k) {
                    const double t = k / 20.0;
                    const double y = cy - r * 0.55 + t * r * 1.1;
                    const double dx = kind == 4 ? std::sin(t * 14) * 4 : 0;
                    if (k == 0) {
                        cairo_move_to(cr, x + dx, y);
                    } else {
                        cairo_line_to(cr, x + dx, y);
                    }
                }
            },
            s, scale);
    }
}

} // namespace assetgen
