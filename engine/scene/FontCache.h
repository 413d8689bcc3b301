#pragma once
// The TrueType fonts that labels draw with, opened once per file and pixel
// size and kept until destroyInstance().
//
// A label names one font; the characters that font lacks are drawn with the
// first of a fixed list of installed fonts that has them, chosen character
// by character: DejaVu Sans (Latin, Greek, Cyrillic, Arabic...), then
// WenQuanYi Micro Hei (Chinese, Japanese kana, Korean), then Loma (Thai).
// So the language files of every language the game ships render, whatever
// font the scene file asked for.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// SDL_ttf's font handle, opaque here; FontCache.cpp and Label.cpp see the
// library itself.
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    static FontCache& getInstance();
    // Closes every font; labels open them again when they next lay out.
    static void destroyInstance();

    // The file a font name stands for. A name ending in .ttf, .ttc or .otf
    // is a file, absolute or found through the search paths; any other name
    // ("Arial", "", a family a designer picked) is a system font name and
    // maps to DejaVu Sans (its bold face when the name says bold). "" when
    // a named file cannot be found (logged).
    std::string resolveFontFile(const std::string& name) const;

    // The fonts a label with that primary file draws with, primary first,
    // then the fallbacks that are installed; empty (logged once) when not
    // even the primary or the default can be opened. Valid until
    // destroyInstance().
    const std::vector<TTF_Font*>& getChain(const std::string& primaryFile, int pixelSize);

    // Index in the chain of the font that draws the character: the first
    // that has a glyph for it, else 0 (the primary shows its "missing"
    // glyph).
    static size_t pickFont(const std::vector<TTF_Font*>& chain, char32_t character);

    // The file a chain's font was opened from ("" for a font not from here).
    std::string getFontFile(const TTF_Font* font) const;

    // The fallback files, in the order they are tried.
    static const std::vector<std::string>& getFallbackFiles();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

private:
    FontCache();
    TTF_Font* open(const std::string& file, int pixelSize);

    static std::unique_ptr<FontCache>& instance();

    bool started_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, std::vector<TTF_Font*>> chains_;
    std::map<const TTF_Font*, std::string> files_;
    std::set<std::string> reported_; // files that failed to open, logged once
};

} // namespace engine
