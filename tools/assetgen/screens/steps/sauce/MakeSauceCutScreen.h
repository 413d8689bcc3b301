#pragma once
// The chopping board of the sauce step: the board, two tomatoes and two
// onions seen from above (whole, in strips, and as slices), the onions seen
// from the side, the knife, the dotted hint lines with their checkpoints,
// and the sound of a cut.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class MakeSauceCutScreen : public ContentSet {
public:
    const char* name() const override { return "sauce cutting"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
