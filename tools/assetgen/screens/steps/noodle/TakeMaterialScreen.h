#pragma once
// Fetching the ingredients: the pantry backdrop, the shelf with oil, salt,
// onion, tomato and water and their shadows, and the wicker tray with a
// faded picture of each where it belongs.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class TakeMaterialScreen : public ContentSet {
public:
    const char* name() const override { return "take material"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
