#pragma once
// The frying pan of the sauce step and what fries in it: the oil, the cut
// onion and tomato, splashes of soy sauce and the sauce in three stages of
// stirring; and the two bowls of cut vegetables the shelf offers. Each
// fills the canvas it is given; what lies in the pan is drawn in an
// ellipse filling its canvas, so all of it lines up on the pan's floor.
namespace assetgen {

class Canvas;

class PanPainter {
public:
    // The pan's floor in the pan picture, from the top left: centre and
    // half-axes. The handle points right.
    static constexpr double kFloorX = 180, kFloorY = 66, kFloorRx = 150, kFloorRy = 40;

    // A black frying pan with a long wooden handle, seen from the front and
    // a little above.
    static void pan(Canvas& c);

    static void oil(Canvas& c);
    static void onionPieces(Canvas& c);
    static void tomatoPieces(Canvas& c);
    static void soySplashes(Canvas& c);
    // Stage 1 to 3: the pieces sink into an ever thicker red sauce.
    static void sauce(Canvas& c, int stage);

    // A small bowl heaped with onion rings or tomato slices.
    static void bowlOfOnion(Canvas& c);
    static void bowlOfTomato(Canvas& c);
};

} // namespace assetgen
