#pragma once
// The pictograms on the game's buttons, drawn white with a dark outline so
// they read on any button colour. Each icon fits a square of side s
// centred on (cx, cy); outline is the button's own dark shade.
#include "tools/assetgen/Rgba.h"

namespace assetgen {

class Canvas;

class IconPainter {
public:
    static void gear(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void cross(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void house(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void musicNote(Canvas& c, double cx, double cy, double s, const Rgba& outline, bool muted);
    static void camera(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void speechStar(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void arrowRight(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void play(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void check(Canvas& c, double cx, double cy, double s, const Rgba& outline);
    static void shield(Canvas& c, double cx, double cy, double s, const Rgba& outline);

    // The white, faintly shaded fill every icon uses.
    static void paintWhite(Canvas& c, double top, double bottom, const Rgba& outline, double width);
};

} // namespace assetgen
