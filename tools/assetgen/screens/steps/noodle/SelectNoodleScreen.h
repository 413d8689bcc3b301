#pragma once
// The noodle choice: a backdrop with a tablecloth, the six noodle cards
// floating in two columns (the tag of each is its noodle kind) and the
// "again" button that undoes a choice.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class SelectNoodleScreen : public ContentSet {
public:
    const char* name() const override { return "select noodle"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
