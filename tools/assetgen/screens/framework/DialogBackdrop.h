#pragma once
// The translucent dark picture that dialogs stretch over the screen.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class DialogBackdrop : public ContentSet {
public:
    const char* name() const override { return "dialog backdrop"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
