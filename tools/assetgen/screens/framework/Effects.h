#pragma once
// Shared effects: the screen star, the drag trail texture, the particle
// emitters with their textures and the bitmap font of flying labels.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class Effects : public ContentSet {
public:
    const char* name() const override { return "effects"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
