#pragma once
// Renders a bitmap font (a text .fnt description plus one page picture)
// from a TrueType file with FreeType: every glyph gets a gradient fill, a
// dark outline and a small drop shadow, the chunky look of score numbers
// in a children's game.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Rgba.h"

namespace assetgen {

class BitmapFontBuilder {
public:
    struct Style {
        int pixelSize = 44;
        int outline = 3;
        int shadow = 2;
        Rgba top = Rgba::hex(0xFFF27A);
        Rgba bottom = Rgba::hex(0xFFA21F);
        Rgba outlineColour = Rgba::hex(0x5A2A0A);
    };

    struct Result {
        std::string fnt;
        std::vector<std::uint8_t> page;
    };

    // Builds the font for the code points in chars; the page picture will
    // be referred to as pageFile. False (with a message in error) on failure.
    static bool build(const std::string& ttfPath, const std::string& faceName, const std::string& pageFile,
                      const std::vector<char32_t>& chars, const Style& style, Result& result, std::string& error);
};

} // namespace assetgen
