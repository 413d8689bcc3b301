#pragma once
// Finds what a child would do next in the running scene, so that the monkey
// gets through the cooking steps instead of tapping at random for ever: it
// reads the scene graph, never a script of the scene.
//
// - The guide hands: a tapping hand is tapped where it points; a gliding
//   hand is followed from where its glide starts to where it ends (both are
//   learnt by watching the hand frame by frame, see observe()), sometimes
//   scrubbing to and fro there (a rolling pin over the dough), and the tool
//   it shows is also taken to every spot still to do. The tool is kept in
//   mind after the hand has gone, while it is still there to press (not
//   used up) and no new hand is being watched.
// - Spots still to do: the game keeps a spot that waits for the child as a
//   shown picture at opacity 1 (the dough's place in the machine, a mould's
//   marks on the sheet, the layers of the bowl); they are drop targets.
// - The next button of the button bar, when it is shown, and the bar's
//   close button when its panel is open (the panel holds the home button,
//   which would send the monkey back to the start).
// - Namesakes: a node dragged onto another of its own name elsewhere in
//   the scene, the brighter onto the dimmer (the oil onto its dimmed
//   outline on the tray, the flour onto the bowl's flour layer).
// - Every item of a tool shelf (KeloToolView) without a namesake is dragged
//   to another pressable node or spot outside the shelf; it can also be
//   tapped.
// - Every icon of a strip (KeloListView) shown in the strip is tapped or
//   pulled out across the strip.
// - A line of hidden checkpoints (a shown node whose children, three or
//   more, are all pictures at opacity 1, still to pass, or 255, passed,
//   and one at least still to pass, each a small dot of the line's box) is
//   rubbed along in order with the tool the latest gliding hand of the
//   scene started from, the finger held at the tool's centre or one of its
//   corners (the tool's business end). Without such a hand, no rubs.
//
// The home button, the grown-up gate and the exit dialog are never among
// the gestures: leaving the game stays a matter of the monkey's random
// taps, as rare as before.
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakPtr.h"

namespace engine {
class Node;
} // namespace engine

namespace desktop {

class MonkeyGestureFinder {
public:
    struct Gesture {
        enum class Kind { Tap, Drag, Rub, Scrub };
        Kind kind = Kind::Tap;
        // Window points: a tap's one point; a drag's start and end; a rub's
        // start (the tool) and then its checkpoints in order; a scrub's
        // start and the point it scrubs round.
        std::vector<engine::Vec2> path;
        // For a rub: the half size of the tool, for the finger's offsets.
        engine::Vec2 toolHalf;
        // How much more often this gesture is chosen than a weight-1 one.
        int weight = 1;
        // What it is, for the monkey's event lines: "next", "hint tap", ...
        std::string what;
    };

    // How long a gliding hand must be watched before its end is trusted:
    // 2 s of its 3 s glide (it eases out, so it has covered 99% by then).
    static constexpr int kGlideFramesToTrust = 120;

    // Called once a frame: watches the guide hands. A new scene number
    // forgets what was learnt in the one before.
    void observe(engine::Node* root, int scene);

    // The gestures the running scene offers now; empty when there are none.
    std::vector<Gesture> find(engine::Node* root, const engine::Size& window) const;

private:
    struct Glide {
        engine::WeakPtr<engine::Node> hand;
        engine::Vec2 from;
        engine::Vec2 to;
        int frames = 0;
        bool seen = false;
    };

    Glide glide_;
    // The latest trusted glide (the tool it showed and where it goes), kept
    // after the hand has gone, until the scene changes.
    bool haveTool_ = false;
    engine::Vec2 toolAt_;
    engine::Vec2 toolTo_;
    // The picture under the glide's start when it was trusted: the tool.
    engine::WeakPtr<engine::Node> tool_;
    int scene_ = -1000;
};

} // namespace desktop
