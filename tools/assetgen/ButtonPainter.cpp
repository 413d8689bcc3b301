#include "tools/assetgen/ButtonPainter.h"

#include <algorithm>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

void ButtonPainter::round(Canvas& c, double cx, double cy, double r, const Rgba& base) {
    const Rgba outline = outlineFor(base);
    const double line = std::max(3.0, r * 0.09);
    c.circle(cx, cy, r);
    c.dropShadow(0, r * 0.08, 0.3);
    c.shape(Paint::radial(cx - r * 0.3, cy - r * 0.45, r * 0.1, cx, cy, r * 1.05,
                          {{0, base.lighter(0.45)}, {0.55, base}, {1, base.darker(0.3)}}),
            outline, line);
    // Inner rim: a lighter ring just inside the outline.
    c.circle(cx, cy, r - line * 1.1);
    c.outline(base.lighter(0.35).withAlpha(0.7), line * 0.6);
    c.gloss(cx, cy - r * 0.45, r * 0.62, r * 0.34, 0.6);
}

void ButtonPainter::pill(Canvas& c, double x, double y, double w, double h, const Rgba& base) {
    const Rgba outline = outlineFor(base);
    const double line = std::max(3.0, h * 0.06);
    const double radius = h * 0.5;
    c.roundedRect(x, y, w, h, radius);
    c.dropShadow(0, h * 0.07, 0.3);
    c.shape(Paint::vertical(y, y + h, base.lighter(0.35), base.darker(0.22)), outline, line);
    c.roundedRect(x + line * 1.1, y + line * 1.1, w - line * 2.2, h - line * 2.2, radius - line);
    c.outline(base.lighter(0.35).withAlpha(0.7), line * 0.6);
    c.roundedRect(x + h * 0.22, y + h * 0.1, w - h * 0.44, h * 0.34, h * 0.17);
    c.fill(Paint::vertical(y + h * 0.1, y + h * 0.44, Rgba{1, 1, 1, 0.6}, Rgba{1, 1, 1, 0.08}));
}

} // namespace assetgen
