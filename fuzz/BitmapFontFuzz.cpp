// Bitmap font descriptions are content files: the parser must refuse any
// bytes cleanly, and whatever it accepts must be safe to lay out: every
// glyph inside its page and on a page that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RefPtr<engine::BitmapFont> font = engine::BitmapFont::createWithText(text, "fonts", "fuzz.fnt");
    engine::AutoreleasePool::getInstance().clear();
    if (!font)
        return 0;
    if (font->getLineHeight() <= 0 || font->getPageFiles().empty())
        std::abort();
    // Lay the input itself out as text, as a label would.
    float pen = 0;
    char32_t previous = 0;
    for (char32_t c : engine::Utf8::decode(text)) {
        const engine::BitmapFont::Glyph* glyph = font->getGlyph(c);
        if (!glyph)
            continue;
        if (glyph->rect.getMinX() < 0 || glyph->rect.getMinY() < 0 ||
            glyph->rect.getMaxX() > float(font->getScaleW()) || glyph->rect.getMaxY() > float(font->getScaleH()) ||
            glyph->page < 0 || size_t(glyph->page) >= font->getPageFiles().size())
            std::abort();
        pen += glyph->xAdvance + (previous ? font->getKerning(previous, c) : 0);
        previous = c;
    }
    volatile float sink = pen;
    (void)sink;
    return 0;
}
