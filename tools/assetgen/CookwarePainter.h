#pragma once
// The stove corner of the kitchen where the noodles are boiled: the gas
// stove with its knob and flame, the cooking pot and what fills it (water,
// boiling water with bubbles and steam, a swirl, the noodles of every kind,
// the seasoned soup), and the things brought to it: a ladle, a bottle of
// oil, a salt shaker, the seasoning bottles and a plate of noodles. Each
// fills the canvas it is given, so the layout decides the sizes.
namespace assetgen {

class Canvas;

class CookwarePainter {
public:
    // The wall with its tiles and the worktop below it, at the design size;
    // wallBottom is where the worktop starts, from the top of the picture.
    static void backdrop(Canvas& c, double wallBottom);
    // A tabletop gas stove seen from the front and a little above: a grate
    // on top and an enamel front with a plate for the knob (knobX, knobY,
    // from the canvas's top left).
    static void stove(Canvas& c, double knobX, double knobY);
    // The big round gas knob with its pointer upright (off).
    static void knob(Canvas& c);
    // A ring of blue flame tongues, seen from the side.
    static void flame(Canvas& c);
    // The cooking pot, with two handles; its opening is the ellipse whose
    // centre is openingY from the top, as wide as the canvas less the
    // handles (handleWidth each side).
    static void pot(Canvas& c, double openingY, double openingRy, double handleWidth);

    // What fills the opening; each is an ellipse filling the canvas.
    static void water(Canvas& c);
    static void boilingWater(Canvas& c);
    static void swirl(Canvas& c);
    // Noodles of a kind (1 to 6) floating in the water.
    static void potNoodles(Canvas& c, int kind);
    // Seasoned soup of a flavour (1 soy sauce, 2 tomato, 3 curry).
    static void soup(Canvas& c, int flavour);
    // One bubble and one puff of steam.
    static void bubble(Canvas& c);
    static void steam(Canvas& c);

    // The things the child brings to the pot.
    static void ladle(Canvas& c);
    static void oilBottle(Canvas& c);
    static void saltShaker(Canvas& c);
    // A bottle or jar of seasoning: 1 soy sauce, 2 tomato sauce, 3 curry.
    static void seasoning(Canvas& c, int flavour);
    // A white plate seen from a little above.
    static void plate(Canvas& c);
    // A heap of mould-shaped noodles (5 shells, 6 bows) for the plate.
    static void shapedHeap(Canvas& c, int kind);
    // A wall shelf board for the seasonings.
    static void shelfBoard(Canvas& c);

    // What is poured: a stream of a colour falling from the top edge, and a
    // sprinkle of grains.
    enum class Stream { Water, Oil, Soy, Tomato, Curry };
    static void stream(Canvas& c, Stream kind);
    static void grains(Canvas& c);
};

} // namespace assetgen
