#pragma once
// Hand-made shaped noodles: the pastry board, the rolling pin, the dough
// rolled flat, the two cutters (a scalloped round one for shells, a
// zigzag-ended one for bows), the pieces they press out and the noodles the
// pieces are pinched into, and the hints that show where to press and what
// to pinch. Every picture fills the canvas it is given, centred, so the
// same call makes pictures of any size.
namespace assetgen {

class Canvas;

class MouldPainter {
public:
    // The full-screen backdrop: a tiled wall with a rack of utensils over a
    // marble worktop whose far edge lies at topOfWorktop from the top.
    static void backdrop(Canvas& c, double topOfWorktop);
    // A wide wooden pastry board with a dusting of flour.
    static void board(Canvas& c);
    // A wooden rolling pin lying across, handles at both ends.
    static void rollingPin(Canvas& c);

    // Where a hole is cut in the rolled sheet: its centre from the sheet's
    // top-left corner, and the shape of the kind (5 or 6).
    struct Hole {
        double x, y;
    };
    // The dough rolled flat. With holes, the leftover after the pieces have
    // been pressed out of it.
    static void sheet(Canvas& c, const Hole* holes = nullptr, int holeCount = 0, int kind = 5, double holeSize = 0);

    // The plastic cutter of a kind (5: scalloped round, red; 6: bow with
    // zigzag ends, blue), seen from above with its grip.
    static void cutter(Canvas& c, int kind);
    // The piece of dough a cutter presses out, still flat.
    static void pressedPiece(Canvas& c, int kind);
    // The noodle a pinched piece becomes: a ribbed shell or a bow.
    static void noodle(Canvas& c, int kind);

    // A white dotted ring: press here.
    static void spotHint(Canvas& c);
    // Two arrows pointing at each other: pinch here.
    static void pinchHint(Canvas& c);

    // The outline of a cutter's shape round (cx, cy), size across, appended
    // to the current path.
    static void cutterPath(Canvas& c, int kind, double cx, double cy, double size);
};

} // namespace assetgen
