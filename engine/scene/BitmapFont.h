#pragma once
// A bitmap font described in the text form of the common ".fnt" format:
// lines of "tag key=value ..." with the tags info, common (lineHeight,
// base, scaleW, scaleH, pages), page (id, file), chars (count), char (id,
// x, y, width, height, xoffset, yoffset, xadvance, page) and, optionally,
// kernings / kerning (first, second, amount). Page files are named relative
// to the .fnt file.
//
// Font files are content, so parsing trusts nothing: a missing common
// line, a page or char that is missing a field, a number that does not
// parse or lies outside the page, or fewer char lines than the count
// announces (a truncated file) fails with one log line.
//
// Fonts are parsed once and kept in a cache by full path; the page
// textures are loaded by the labels that draw with the font.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class BitmapFont : public Ref {
public:
    struct Glyph {
        Rect rect; // on its page, in pixels with y from the top
        float xOffset = 0;
        float yOffset = 0; // from the top of the line down to the glyph's top
        float xAdvance = 0;
        int page = 0;
    };

    // Limits past which a file is taken as damaged.
    static constexpr int kMaxPages = 64;
    static constexpr int kMaxGlyphs = 65536;
    static constexpr int kMaxKernings = 1 << 20;
    static constexpr int kMaxSize = 16384;

    // The font of a .fnt file found through the search paths, parsed on
    // first use. Null with a log line when the file is missing or malformed.
    static BitmapFont* getOrLoad(const std::string& fntFile);
    // Parses text; page files are taken relative to folder ("" for none).
    // Null with a log line (naming name) when the text is malformed.
    static BitmapFont* createWithText(std::string_view text, const std::string& folder, const std::string& name);
    // Forgets every cached font.
    static void purgeCache();

    BitmapFont() = default;
    bool init(std::string_view text, const std::string& folder, const std::string& name);

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    int getScaleW() const { return scaleW_; }
    int getScaleH() const { return scaleH_; }
    // Full paths (or names relative to the folder) of the page pictures, by page id.
    const std::vector<std::string>& getPageFiles() const { return pages_; }
    // Null for a character the font does not have.
    const Glyph* getGlyph(char32_t character) const;
    size_t getGlyphCount() const { return glyphs_.size(); }
    // Extra advance between a pair of characters (usually negative).
    float getKerning(char32_t first, char32_t second) const;

protected:
    ~BitmapFont() override = default;

private:
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
    std::vector<std::string> pages_;
    float lineHeight_ = 0;
    float base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
};

} // namespace engine
