#pragma once
// Boiling the noodles: the stove corner with the pot and everything that
// goes into it, the utensil shelf and the seasoning shelf, the pictures of
// the noodles of every kind in the pot and on the plate, one animation per
// thing poured or stirred in, and the stove's sounds.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class CookNoodleScreen : public ContentSet {
public:
    const char* name() const override { return "cook noodle"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
