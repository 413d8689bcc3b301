#pragma once
// The loading curtain: a full-screen backdrop (stretched to any window)
// and the game's title shown over it while a scene is being built.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class LoadingScreen : public ContentSet {
public:
    const char* name() const override { return "loading curtain"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
