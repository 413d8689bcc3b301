#pragma once
// The shared sound effects and the background music loop.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class SoundEffects : public ContentSet {
public:
    const char* name() const override { return "sounds"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
