#pragma once
// The extras round the game: the rating dialog and the home screen's
// rating badge, the customer-service button and panel, and the screenshot
// panel with its backdrop and camera-shutter sound.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class ExtrasScreens : public ContentSet {
public:
    const char* name() const override { return "rating, customer service and screenshot"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
