#pragma once
// One group of content, usually everything one screen of the game loads
// (its pictures, scene files and sounds). Each lives in its own source file
// under screens/, mirroring the game's folders, and main() runs them all.
#include <string>

namespace assetgen {

class AssetWriter;
class FontLibrary;

class ContentSet {
public:
    virtual ~ContentSet() = default;
    virtual const char* name() const = 0;
    // Writes the set's files; a problem goes to out.fail().
    virtual void build(AssetWriter& out, const FontLibrary& fonts) = 0;
};

} // namespace assetgen
