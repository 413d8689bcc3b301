#pragma once
// The layers the finished dish is composed of: the bowl and its broth, the
// noodles of every kind in every cooking flavour, the toppings and the
// seasonings laid on them, and the things the child brings them with (the
// ladle, a saucer of each topping, a shaker of each seasoning). The scenes
// stack them in one bowl or on one plate, so each picture is drawn for the
// same middle: a layer's centre sits on the heap's.
namespace assetgen {

class Canvas;

class DishLayerPainter {
public:
    static constexpr int kKinds = 6;
    // Soy, tomato and curry, as the cooking step adds them.
    static constexpr int kFlavours = 3;
    // Boiled egg, greens, shrimps.
    static constexpr int kToppings = 3;
    // Sesame, spring onion, chilli.
    static constexpr int kSeasonings = 3;

    // Picture sizes, in pixels (one per design unit).
    static constexpr int kBowlW = 480, kBowlH = 300;
    // The rim's ellipse in the bowl picture (y down from the top).
    static constexpr double kRimY = 72, kRimRx = 226, kRimRy = 62;
    static constexpr int kSoupW = 440, kSoupH = 124;
    static constexpr int kNoodlesW = 380, kNoodlesH = 190;
    // The heap's bottom follows this half ellipse (centre at kHeapRimY from
    // the top), the rim of the bowl it sits in.
    static constexpr double kHeapRimY = 134, kHeapRimRy = 50;
    static constexpr int kToppingW = 300, kToppingH = 170;
    static constexpr int kSeasoningW = 330, kSeasoningH = 170;
    static constexpr int kSaucerW = 150, kSaucerH = 120;
    static constexpr int kLadleW = 200, kLadleH = 150;
    static constexpr int kShakerW = 110, kShakerH = 150;

    // The big serving bowl seen from a little above, empty.
    static void bowl(Canvas& c);
    // Clear golden broth filling the bowl's rim.
    static void soup(Canvas& c);
    // A serving of noodles of kind 1 to 6, glazed with flavour 1 to 3; its
    // bottom follows the bowl's rim, its top heaps above it.
    static void noodles(Canvas& c, int kind, int flavour);
    // Topping 1 to 3 as it lies on the noodles.
    static void topping(Canvas& c, int topping);
    // Seasoning 1 to 3 scattered over the noodles.
    static void seasoning(Canvas& c, int seasoning);
    // A saucer holding topping 1 to 3, as the child picks it up.
    static void saucer(Canvas& c, int topping);
    // A ladle full of broth.
    static void ladle(Canvas& c);
    // A shaker of seasoning 1 to 3, cap up.
    static void shaker(Canvas& c, int seasoning);
    // A stream of broth falling from the ladle (hangs from the top edge).
    static void brothStream(Canvas& c);
    // A puff of seasoning 1 to 3 falling from a shaker.
    static void sprinkle(Canvas& c, int seasoning);
};

} // namespace assetgen
