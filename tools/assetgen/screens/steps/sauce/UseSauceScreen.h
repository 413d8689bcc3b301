#pragma once
// Saucing the noodles: the kitchen, the bowl of cooked noodles of every kind
// and flavour with its broth, toppings and seasonings, the shelf with the
// ladle, the saucers of toppings and the seasoning shakers (tags are their
// numbers), and the pouring and shaking animations over the bowl.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class UseSauceScreen : public ContentSet {
public:
    const char* name() const override { return "use sauce"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
