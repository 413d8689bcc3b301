#pragma once
// The buttons of the settings panel and the next button: round, glossy,
// each with its pictogram.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class ButtonBar : public ContentSet {
public:
    const char* name() const override { return "button bar"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
