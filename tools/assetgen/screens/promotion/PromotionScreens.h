#pragma once
// The cross-promotion screens: the app wall (background, page, close bar,
// one row of hot apps), the exit dialog, the recommendation panel, the app
// bubbles with their come-out animation, the more-games buttons with their
// seven icons and edge sparkle, the "new" badge and the waiting spinner.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class PromotionScreens : public ContentSet {
public:
    const char* name() const override { return "promotion screens"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
