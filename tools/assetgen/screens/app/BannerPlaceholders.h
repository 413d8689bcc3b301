#pragma once
// The two pictures of the root scene's banner placeholders: the black
// strip stretched to the banner's size, and the small tag that marks it.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class BannerPlaceholders : public ContentSet {
public:
    const char* name() const override { return "banner placeholders"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
