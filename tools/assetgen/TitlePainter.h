#pragma once
// The game's name in bouncy lettering: every letter its own bright colour,
// tilted a little, on one thick shared outline, with a white shine. Used
// by the home title and the loading curtain.
#include <string>

namespace assetgen {

class Canvas;
class FontLibrary;

class TitlePainter {
public:
    // Draws text centred on cx with its baseline at y, letters size high.
    static void draw(Canvas& c, const FontLibrary& fonts, const std::string& text, double cx, double y, double size);
};

} // namespace assetgen
