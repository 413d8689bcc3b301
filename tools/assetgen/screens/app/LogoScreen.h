#pragma once
// The maker's logo shown for half a second when the game starts.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class LogoScreen : public ContentSet {
public:
    const char* name() const override { return "logo"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
