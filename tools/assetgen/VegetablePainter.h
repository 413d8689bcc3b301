#pragma once
// The chopping board and what is cut on it: a tomato and a peeled onion
// seen from above, whole and as slices, the onion seen from the side, the
// tomato's leaves, the knife, and the dotted lines that show where to cut.
//
// A vegetable seen from above is drawn whole and then cut into vertical
// strips of equal width; the strips side by side make the whole again, so
// the game can swap a strip for its slice one cut at a time. The side view
// is cut the same way into three bands (tip, middle, root end).
namespace assetgen {

class Canvas;

class VegetablePainter {
public:
    // Radius of a vegetable seen from above, and the strips it falls into.
    static constexpr double kRadius = 140;
    static constexpr int kStrips = 5;
    static constexpr double kStripWidth = 2 * kRadius / kStrips;
    // The whole picture of a top view: the disc with a margin for the ink.
    static constexpr int kTopSize = 2 * static_cast<int>(kRadius) + 28;
    // Strips overlap their neighbours by this much so no seam shows.
    static constexpr int kStripOverlap = 2;
    static constexpr int kStripCanvasWidth = static_cast<int>(kStripWidth) + 2 * kStripOverlap;

    // The onion from the side: its size and where the two cuts go, from the
    // top of the picture.
    static constexpr int kSideWidth = 240;
    static constexpr int kSideHeight = 300;
    static constexpr int kSideCutTop = 80;
    static constexpr int kSideCutBottom = 250;

    enum class Kind { Tomato, Onion };

    // Strip n (1..5, left to right) of the whole vegetable, or of its slice
    // (the cut face: the tomato's flesh and seeds, the onion's rings), on a
    // canvas kStripCanvasWidth x kTopSize.
    static void topStrip(Canvas& c, Kind kind, int n, bool slice);
    // The soft shadow of strip n, for a slice lying on the board.
    static void stripShadow(Canvas& c, int n);
    // The shadow of a whole vegetable on the board (kTopSize square).
    static void roundShadow(Canvas& c);
    // The tomato's green leaves and stalk, filling the canvas.
    static void leaves(Canvas& c);
    // Band n (1 tip, 2 middle, 3 root end) of the onion seen from the side,
    // on a canvas kSideWidth wide and as tall as the band.
    static void sideBand(Canvas& c, int n);
    static int sideBandTop(int n);
    static int sideBandHeight(int n);

    // The knife lying corner to corner: the point of the blade in the upper
    // left corner of the canvas (where it cuts), the handle to the lower
    // right, the middle of the canvas where the blade meets the handle.
    static void knife(Canvas& c);
    // A wooden chopping board filling the canvas.
    static void board(Canvas& c);

    // A dotted hint line across the canvas, from a ring where the cut starts
    // to an arrow head where it ends: top to bottom when vertical, right to
    // left otherwise. inset: distance of both ends from the canvas's edge.
    static void hintLine(Canvas& c, bool vertical, double inset);
    // A checkpoint as it lights up when the blade has passed it.
    static void spark(Canvas& c);
};

} // namespace assetgen
