#pragma once
// The celebration at the end of a cooking step: five balloons in different
// colours that rise from the bottom of the screen.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class StepEndScreen : public ContentSet {
public:
    const char* name() const override { return "step end"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
