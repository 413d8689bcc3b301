#pragma once
// Shaped noodles by hand: the backdrop, the pastry board with the dough
// ball, the rolling pin, the two cutters, the spots to press with their
// hints, the pieces and the noodles they become, the leftover dough, the
// skeletal animation of the dough being rolled flat, and the sounds of a
// cutter sliding in and pressing.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class ShapedNoodleScreen : public ContentSet {
public:
    const char* name() const override { return "shaped noodles"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
