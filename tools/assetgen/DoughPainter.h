#pragma once
// The mixing bowl and what builds up in it, layer by layer: flour, soda,
// egg, milk, water and finally the smooth batter; and the ball of dough
// that goes into the noodle machine. The content layers all share one
// canvas size and one surface ellipse (kContent*), so the scene stacks
// them at a single point over the bowl's opening.
namespace assetgen {

class Canvas;

class DoughPainter {
public:
    // The content canvases: the surface ellipse is centred at
    // (kContentW / 2, kSurfaceY) from the top left, kSurfaceRx by kSurfaceRy.
    static constexpr int kContentW = 300, kContentH = 150;
    static constexpr double kSurfaceY = 108, kSurfaceRx = 140, kSurfaceRy = 34;

    // A big ceramic mixing bowl seen from slightly above. Its opening is an
    // ellipse centred at (width / 2, rimCentreY(height)) from the top left.
    static void bowl(Canvas& c);
    static double rimCentreY(double height) { return height * 0.3; }

    enum class Layer { Flour, Soda, Egg, Milk, Water, Batter };
    static void layer(Canvas& c, Layer which);

    // A soft round ball of dough.
    static void doughBall(Canvas& c);
};

} // namespace assetgen
