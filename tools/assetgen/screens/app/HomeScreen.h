#pragma once
// The home screen: the kitchen background scene, and the content scene
// with the title, the start button and the girl who blinks (separate
// eye and eyelid pictures), animated by a looping timeline.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class HomeScreen : public ContentSet {
public:
    const char* name() const override { return "home"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
