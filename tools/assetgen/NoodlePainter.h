#pragma once
// Noodles of the six kinds the child chooses from: 1 thin, 2 wide ribbons,
// 3 thick round, 4 wavy, 5 shells and 6 bows (the two mould shapes). The
// strand kinds are drawn as nests, as bundles hanging from the machine and
// as heaps on a plate; each kind keeps its own width, outline and curl so
// the kinds never look alike.
namespace assetgen {

class Canvas;

class NoodlePainter {
public:
    // The choice card of one kind (1 to 6): a coloured disc with the noodles.
    static void choice(Canvas& c, int kind);
    // Strands of a strand kind (1 to 4) hanging from the top edge.
    static void hanging(Canvas& c, int kind);
    // A heap of a strand kind (1 to 4) filling the canvas, seen from the side.
    static void heap(Canvas& c, int kind);
    // A serving of any kind (1 to 6) seen from above, heaped inside the
    // ellipse (rx, ry) round (cx, cy): a nest of strands or a pile of the
    // mould shapes, the top layers smaller so the heap looks round.
    static void serving(Canvas& c, int kind, double cx, double cy, double rx, double ry);
    // Strands of a strand kind (1 to 4) lying across the picture from edge to
    // edge, slightly askew, as they float in the pot; the caller clips them.
    static void across(Canvas& c, int kind);
    // A forkful of any kind (1 to 6) wound round prongs that stand at (cx, cy),
    // inside the ellipse (rx, ry): loops of strands with two ends hanging
    // below, or mould shapes speared on the prongs. Strands are drawn no
    // wider than a fork can carry, keeping their kind's colour and look.
    static void forkful(Canvas& c, int kind, double cx, double cy, double rx, double ry);
    // The small picture of a kind on the machine's nozzle plate.
    static void badge(Canvas& c, double cx, double cy, double r, int kind);
};

} // namespace assetgen
