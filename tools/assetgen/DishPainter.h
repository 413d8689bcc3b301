#pragma once
// Food pictures shared by several screens: the bowl of noodles that is the
// game's emblem, a glass of juice and a puff of steam.
namespace assetgen {

class Canvas;

class DishPainter {
public:
    // A bowl of noodles with toppings and chopsticks; the bowl is w wide,
    // its rim centred on (cx, rimY). The noodles heap about 0.3 w above the
    // rim, the bowl reaches 0.42 w below it.
    static void noodleBowl(Canvas& c, double cx, double rimY, double w);
    // A glass of orange juice with a striped straw, standing on (cx, bottomY).
    static void juiceGlass(Canvas& c, double cx, double bottomY, double h);
    // A soft white steam puff filling a w × h box at (x, y).
    static void steam(Canvas& c, double x, double y, double w, double h);
};

} // namespace assetgen
