#pragma once
// The twelve language files: property lists whose root is an array of
// dictionaries, each with the text's key ("id") and its text ("info").
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class LanguageFiles : public ContentSet {
public:
    const char* name() const override { return "languages"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
