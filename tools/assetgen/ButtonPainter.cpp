/*
 * Passes each call to the canvas with its arguments unchanged, so a button's shape, line width and
 * ink are decided by Canvas alone.
 */
#include "tools/assetgen/ButtonPainter.h"

#include "tools/assetgen/Canvas.h"

namespace assetgen {

void ButtonPainter::round(Canvas& c, double cx, double cy, double r, const Rgba& base)
{
    c.roundButton(cx, cy, r, base);
}

void ButtonPainter::pill(Canvas& c, double x, double y, double w, double h, const Rgba& base)
{
    c.pillButton(x, y, w, h, base);
}

Rgba ButtonPainter::outlineFor(const Rgba& base)
{
    return Canvas::buttonInk(base);
}

} // namespace assetgen
