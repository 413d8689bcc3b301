#pragma once
// The make-dough step: the worktop backdrop, the bowl with its six content
// layers, the six things around it (each with its shadow and its pose held
// over the bowl), the six pouring animations, the mixer's drag pictures and
// the pouring, cracking and mixing sounds.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class MakeDoughScreen : public ContentSet {
public:
    const char* name() const override { return "make dough"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
