#pragma once
// The glossy button bodies under their older names, for code written
// before the canvas had roundButton, pillButton and buttonInk; new code
// calls the canvas. Icons go on top (IconPainter).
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
    static Rgba outlineFor(const Rgba& base);
};

} // namespace assetgen
