#pragma once
// The noodle machine: a hopper on top that the dough drops into, a body
// with a window showing which noodles it presses, a nozzle below, and a
// toggle switch. The machine's face is drawn once per noodle kind (its
// colour and nozzle change), the back of the hopper on its own so that the
// dough can sink between the two.
namespace assetgen {

class Canvas;

class NoodleMachinePainter {
public:
    // Face canvas geometry, from its top left: the hopper's front lip, and
    // the mouth of the nozzle at the bottom centre.
    static constexpr int kFaceW = 360, kFaceH = 520;
    static constexpr double kLipY = 34, kMouthY = 514;

    static void face(Canvas& c, int kind);
    // The inside back wall of the hopper, shown above the front lip.
    static void hopperBack(Canvas& c);
    // The switch, its lever down and light off, or up with the light on.
    static void lever(Canvas& c, bool on);
};

} // namespace assetgen
