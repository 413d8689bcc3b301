#pragma once
// The things a child puts into the mixing bowl: a bag of flour, a little
// jar of baking soda, an egg (whole and cracked), a milk carton, a water
// jug and an electric hand mixer with its cord. Each fills the canvas it
// is given (with a few units of margin for the outline), so the same call
// makes the picture on the worktop and the one tipped over the bowl.
namespace assetgen {

class Canvas;

class IngredientPainter {
public:
    // A paper flour bag with a folded top and an ear of wheat on the label.
    static void flourBag(Canvas& c);
    // A short glass jar of white soda with a red lid and a bubbly label.
    static void sodaJar(Canvas& c);
    // A whole brown egg.
    static void egg(Canvas& c);
    // One half of a cracked shell, its jagged edge on top; left or right.
    static void eggShellHalf(Canvas& c, bool left);
    // A falling yolk in its white, round with a trailing drop.
    static void fallingYolk(Canvas& c);
    // A gable-top milk carton with a blue band and cow spots.
    static void milkCarton(Canvas& c);
    // A glass jug half full of water, handle on the right, spout on the left.
    static void waterJug(Canvas& c);

    // The hand mixer, upright with its two whisks hanging down. The housing
    // takes the upper part, the whisks the lower part of the canvas; the
    // cord socket is on the housing's lower left.
    static void mixer(Canvas& c, bool withWhisks);
    // One balloon whisk, its stem at the top centre of the canvas.
    static void whisk(Canvas& c);
    // The mixer's cord: from a plug on the left it curls to its end at the
    // middle of the right edge, where it meets the mixer's socket.
    static void cord(Canvas& c);

    // Streams and drops of what is poured: a soft white flour stream, a
    // milk stream, a water stream, and small pieces (flour puff, soda
    // crystal, milk drop, water drop).
    enum class Stream { Flour, Milk, Water };
    static void stream(Canvas& c, Stream kind);
    enum class Bit { FlourPuff, SodaCrystal, MilkDrop, WaterDrop };
    static void bit(Canvas& c, Bit kind);
};

} // namespace assetgen
