#pragma once
// What the child fetches for the cooking: a bottle of golden oil, a salt
// shaker, an onion, a tomato and a bottle of water, plus the pantry they
// come from (its wall, the shelf they stand on and the wicker tray they go
// to). Each ingredient is drawn standing with its foot at (cx, bottom),
// scaled by s from its natural size (kWidth x kHeight of the kind), so one
// call makes the shelf picture and the outline on the tray.
namespace assetgen {

class Canvas;

class PantryPainter {
public:
    enum class Item { Oil, Salt, Onion, Tomato, Water };
    // The natural size of an item's picture, outline included.
    static double width(Item item);
    static double height(Item item);

    static void item(Canvas& c, Item item, double cx, double bottom, double s);

    // The pantry wall with painted shelves of jars, over a counter whose
    // far edge lies at topOfCounter from the top.
    static void backdrop(Canvas& c, double topOfCounter);
    // The plank the ingredients stand on, the full width of the canvas.
    static void shelf(Canvas& c);
    // A wide wicker tray seen from a little above.
    static void tray(Canvas& c);
    // A soft round shadow filling the canvas.
    static void shadow(Canvas& c);
};

} // namespace assetgen
