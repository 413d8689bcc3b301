#pragma once
// Finds what a child would do next in the running scene, so that the monkey
// gets through the cooking steps instead of tapping at random for ever: it
// reads the scene graph, never a script of the scene.
//
// - The guide hands: a tapping hand is tapped where it points; a gliding
//   hand is followed from where its glide starts to where it ends (both are
//   learnt by watching the hand frame by frame, see observe(); the tool
//   under its start is known at once), sometimes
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
//   scene started from. Without such a hand, no rubs. The point of the
//   tool that does the work is not the finger: a knife cuts with a corner
//   of the picture the finger drags. Until a checkpoint has been seen
//   passed, a stroke holds the finger so that the dragged picture's centre
//   or one of its corners goes over the checkpoints; once some have, the
//   finder knows which (the one nearest most of the passes, see observe())
//   and mostly strokes with that one.
// - While an overlay is up (the exit dialog, the app wall, the
//   recommendation panel) its close button is the only gesture, once it
//   stands still, and a pause while it moves: the scene under it takes no
//   touches.
//
// The home button, the grown-up gate and the exit dialog's quit button are
// never among the gestures: leaving the game stays a matter of the
// monkey's random taps.
#include <array>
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
        enum class Kind { Tap, Drag, Rub, Scrub, Wait };
        Kind kind = Kind::Tap;
        // Window points: a tap's one point; a drag's start and end; a rub's
        // start (the tool) and then its checkpoints in order; a scrub's
        // start and the point it scrubs round; a wait's one point is where
        // it waits for (no touch is made).
        std::vector<engine::Vec2> path;
        // For a rub: where the finger is held from the point that must pass
        // the checkpoints, one of these chosen for each stroke (none: the
        // finger itself).
        std::vector<engine::Vec2> fingerOffsets;
        // How much more often this gesture is chosen than a weight-1 one.
        int weight = 1;
        // What it is, for the monkey's event lines: "next", "hint tap", ...
        std::string what;
    };

    // How long a gliding hand must be watched before its end is trusted:
    // 2 s of its 3 s glide (it eases out, so it has covered 99% by then).
    static constexpr int kGlideFramesToTrust = 120;
    // After an overlay's close was offered, how long it is given to go
    // before it is offered again: the app wall lingers 0.3 s, then slides
    // away in 0.5 s.
    static constexpr int kOverlayCloseFrames = 60;

    // Called once a frame: watches the guide hands, and the picture a
    // finger drags for the checkpoints it passes. A new scene number
    // forgets what was learnt in the one before.
    void observe(engine::Node* root, int scene);

    // The gestures the running scene offers now; empty when there are none.
    // Remembers the checkpoints of the lines it offers to rub, for
    // observe() to watch.
    std::vector<Gesture> find(engine::Node* root, const engine::Size& window);

    // Where the finger is held from the checkpoint a dragged tool passes,
    // once one has been seen passed in this scene.
    bool knowsWorkingPoint() const { return haveWorkingPoint_; }
    engine::Vec2 workingPointOffset() const;

private:
    // Learns the dragged picture's size and working point.
    void watchDragged(engine::Node* root);

    struct Glide {
        engine::WeakPtr<engine::Node> hand;
        engine::Vec2 from;
        engine::Vec2 to;
        int frames = 0;
        bool seen = false;
    };

    Glide glide_;
    // The latest glide (the tool it showed and, once watched long enough,
    // where it goes), kept after the hand has gone, until the scene changes.
    bool haveTool_ = false;
    bool haveToolEnd_ = false;
    engine::Vec2 toolAt_;
    engine::Vec2 toolTo_;
    // The picture under the glide's start: the tool.
    engine::WeakPtr<engine::Node> tool_;
    int scene_ = -1000;
    // The overlay whose close was offered last, and the frames since.
    engine::WeakPtr<engine::Node> closedOverlay_;
    int framesSinceClose_ = 0;

    // The picture a finger drags (the drop view's copy), as last seen: its
    // half size in window points.
    bool haveDragged_ = false;
    engine::Vec2 draggedHalf_;
    // Checkpoints of the lines offered to rub, and whether each was passed
    // when last looked at.
    struct Watched {
        engine::WeakPtr<engine::Node> checkpoint;
        bool passed = false;
    };
    std::vector<Watched> watched_;
    // Which point of the dragged picture passed a checkpoint, as the way
    // from it to the finger in half sizes: (0, 0) its centre, (1, -1) its
    // upper left corner (the finger is right of and below it), and so on.
    bool haveWorkingPoint_ = false;
    engine::Vec2 workingCorner_;
    // The passes seen for each of the five points, in the order of
    // workingPointOffsets (the centre, then the corners); the most wins.
    std::array<int, 5> votes_{};
};

} // namespace desktop
