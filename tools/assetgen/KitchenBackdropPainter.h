#pragma once
// The full-screen backdrops of the cooking steps: a patterned wall and a
// worktop seen from above, in a colour scheme per step, so consecutive
// steps feel like parts of one kitchen without looking the same. Drawn
// opaque at the design size; the scenes put their objects on top.
namespace assetgen {

class Canvas;

class KitchenBackdropPainter {
public:
    enum class Style { Dough, Choice, Machine, Board };
    // topOfWorktop: the worktop's far edge, from the top of the picture.
    static void paint(Canvas& c, Style style, double topOfWorktop);
};

} // namespace assetgen
