#pragma once
// The privacy consent dialog: its scene file, panel and button pictures,
// and the sounds of the dialog popping up and going away.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class ConsentScreen : public ContentSet {
public:
    const char* name() const override { return "consent dialog"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
