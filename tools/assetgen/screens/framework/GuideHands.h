#pragma once
// The hint hands: the tapping hand (two frames, fingertip a quarter of the
// width from the left and 70 % of the height from the bottom) and the
// gliding hand (fingertip in the top-left corner).
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class GuideHands : public ContentSet {
public:
    const char* name() const override { return "guide hands"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
