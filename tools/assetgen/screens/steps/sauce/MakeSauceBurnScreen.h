#pragma once
// The frying pan of the sauce step: the stove of the stove corner with a
// pan on it, what fries in the pan, the shelf that offers the oil, the cut
// vegetables, salt, soy sauce and the ladle, the four animations over the
// pan and the sizzle of hot oil.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class MakeSauceBurnScreen : public ContentSet {
public:
    const char* name() const override { return "sauce frying"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
