#pragma once
// The privacy policy's full-screen viewer (backdrop, text page, close bar,
// waiting spinner) and the policy badge of the home screen, with the
// badge's tap sound.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class PolicyViewerScreen : public ContentSet {
public:
    const char* name() const override { return "policy viewer"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
