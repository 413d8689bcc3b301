#pragma once
// The glossy button bodies: a drop shadow, a body shaded from a light top
// to a deeper bottom, a thick dark outline, a light inner rim and a white
// gloss on the upper half. Icons go on top (IconPainter).
#include "tools/assetgen/Rgba.h"

namespace assetgen {

class Canvas;

class ButtonPainter {
public:
    // A round button of radius r centred on (cx, cy).
    static void round(Canvas& c, double cx, double cy, double r, const Rgba& base);
    // A pill (rounded rectangle) button.
    static void pill(Canvas& c, double x, double y, double w, double h, const Rgba& base);
    // The outline shade used for a button of this base colour.
    static Rgba outlineFor(const Rgba& base) { return base.darker(0.72); }
};

} // namespace assetgen
