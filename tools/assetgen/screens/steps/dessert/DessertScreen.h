#pragma once
// The dessert and the laid table: the dessert kitchen with its shelf of
// cups, ice-creams and juices and the preview the choices fly onto; the
// straw and fruit strips; the confirmation with the finished dessert on a
// halo; the table with its eight cloths, the plate and cutlery strips, the
// noodles in their bowl and the dessert beside them; and the sparkle trail
// of a flying choice. The dessert pictures come in two sizes: the preview's
// (6/2) and the table's (6/1), drawn from the same shapes so they match.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class DessertScreen : public ContentSet {
public:
    const char* name() const override { return "dessert and table"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
