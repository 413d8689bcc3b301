/*
 * Loads each glyph's outline, rasterises it twice (grown by the stroker for the border, plain for
 * the fill), packs the boxes on a page, composites them in floating point and encodes the page
 * through cairo. The description text comes last because it needs the final positions and page
 * height. The flag ok carries a failure forward: the output stages are then skipped, but control
 * still reaches the release of the FreeType objects at the end. Only a failed library start
 * returns early, when there is nothing to release.
 */
#include "tools/assetgen/BitmapFontBuilder.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace assetgen {

namespace {

// Coverage of one rendered glyph image, with its offset from the pen
// position (x right, y up to the bitmap's top row), as FreeType gives it.
struct Coverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> alpha;
};

// Works on a copy, so the caller can render the same source once with the stroker and once without
// (null), and still owns the source afterwards.
bool render(FT_Glyph source, FT_Stroker stroker, Coverage& out)
{
    FT_Glyph glyph = nullptr;
    if (FT_Glyph_Copy(source, &glyph) != 0) {
        return false;
    }
    // The zero asks for the outside border. Its outline encloses the whole letter, so the result
    // is a grown solid silhouette and not a ring, and the fill is later laid on top. The final 1
    // lets FreeType free the outline it replaces.
    if (stroker && FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    // On success the copy is replaced by a bitmap glyph, which makes the cast below valid; on
    // failure the outline copy is still there to be released.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    out.left = bitmapGlyph->left;
    out.top = bitmapGlyph->top;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.alpha.assign(static_cast<std::size_t>(out.width * out.rows), 0);
    for (int y = 0; y < out.rows; ++y) {
        // Source rows lie pitch bytes apart, which can be more than the width; copying only width
        // bytes leaves alpha tightly packed, as the index y * width + x expects.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        std::memcpy(out.alpha.data() + y * out.width, row, static_cast<std::size_t>(out.width));
    }
    FT_Done_Glyph(glyph);
    return true;
}

struct Glyph {
    char32_t code = 0;
    unsigned index = 0;
    int advance = 0;
    Coverage border;
    Coverage fill;
    int x = 0, y = 0, width = 0, height = 0; // place on the page
};

// Straight-alpha "over" of a colour with coverage a onto a pixel.
void over(float* px, const Rgba& c, float a)
{
    // Example: a = 0.5 over a pixel of alpha 0.5 gives 0.5 + 0.25 = 0.75, and the new colour
    // weighs 0.5 / 0.75, two thirds of the mix.
    const float outA = a + px[3] * (1 - a);
    // Nothing on nothing: leaving here avoids a division by zero.
    if (outA <= 0) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const float src = static_cast<float>(i == 0 ? c.r : i == 1 ? c.g : c.b);
        px[i] = (src * a + px[i] * px[3] * (1 - a)) / outA;
    }
    px[3] = outA;
}

// Quotes a name for the description text. A double quote inside becomes a single one, so it cannot
// end the field early; other bytes pass unchanged.
std::string utf8Name(const std::string& face)
{
    std::string out = "\"";
    for (char c : face) {
        out += c == '"' ? '\'' : c;
    }
    return out + "\"";
}

} // namespace

bool BitmapFontBuilder::build(const std::string& ttfPath, const std::string& faceName, const std::string& pageFile,
                              const std::vector<char32_t>& chars, const Style& style, Result& result,
                              std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    bool ok = FT_New_Face(library, ttfPath.c_str(), 0, &face) == 0;
    if (!ok) {
        error = "cannot open font '" + ttfPath + "'";
    }
    ok = ok && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)) == 0;
    ok = ok && FT_Stroker_New(library, &stroker) == 0;
    if (ok) {
        // The stroker takes its radius in 64ths of a pixel: an outline of 3 becomes 192. This
        // radius is how far the border reaches beyond the letter on each side.
        FT_Stroker_Set(stroker, style.outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    std::vector<Glyph> glyphs;
    for (char32_t code : chars) {
        if (!ok) {
            break;
        }
        Glyph g;
        g.code = code;
        g.index = FT_Get_Char_Index(face, code);
        // Index 0 is the font's "missing" glyph, so it counts as an error instead of being drawn.
        // Embedded bitmaps are refused because the stroker needs an outline.
        if (g.index == 0 || FT_Load_Glyph(face, g.index, FT_LOAD_NO_BITMAP) != 0) {
            error = "the font has no glyph for U+" + std::to_string(static_cast<unsigned>(code));
            ok = false;
            break;
        }
        // Advances come in 64ths of a pixel and the shift drops the fraction: 1500 becomes 23.
        g.advance = static_cast<int>(face->glyph->advance.x >> 6);
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
            error = "cannot read a glyph";
            ok = false;
            break;
        }
        // A space has no outline points. Its width stays 0, so packing and drawing pass over it,
        // yet it still gets a char line with its advance.
        if (face->glyph->outline.n_points > 0) {
            ok = render(glyph, stroker, g.border) && render(glyph, nullptr, g.fill);
            // The shadow falls to the right and down, so the box grows only on those sides: a
            // border 30 wide with a shadow of 2 takes 32.
            g.width = g.border.width + style.shadow;
            g.height = g.border.rows + style.shadow;
        }
        FT_Done_Glyph(glyph);
        if (!ok) {
            error = "cannot render a glyph";
            break;
        }
        glyphs.push_back(std::move(g));
    }

    // After a failure face may be null, so its metrics are read only when ok holds.
    const int ascender = ok ? static_cast<int>(face->size->metrics.ascender >> 6) : 0;
    const int lineHeight = ok ? static_cast<int>(face->size->metrics.height >> 6) + style.outline * 2 : 0;
    // Distance from the top of the line to the baseline, with room for the outline above the
    // ascender.
    const int base = ascender + style.outline;

    // Shelf packing in code-point order onto a page 512 wide.
    const int pageWidth = 512;
    const int gap = 2;
    int penX = gap, penY = gap, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0) {
            continue;
        }
        // Example: at penX 480 a glyph 32 wide needs 480 + 32 + 2 = 514, more than 512, so it
        // opens a new shelf below the tallest glyph of the current one.
        if (penX + g.width + gap > pageWidth) {
            penX = gap;
            penY += shelf + gap;
            shelf = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + gap;
        shelf = std::max(shelf, g.height);
    }
    int pageHeight = 64;
    // Doubling from 64 keeps the height a power of two: a need of 300 gives 512.
    while (pageHeight < penY + shelf + gap) {
        pageHeight *= 2;
    }

    // Four floats a pixel: red, green, blue and alpha from 0 to 1, colour not multiplied by alpha,
    // as over expects.
    std::vector<float> page(static_cast<std::size_t>(pageWidth * pageHeight * 4), 0.0f);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) {
            continue;
        }
        auto pixel = [&](int x, int y) { return page.data() + ((g.y + y) * pageWidth + (g.x + x)) * 4; };
        const Coverage& b = g.border;
        // The shadow is drawn first and the outline second, both from the border's coverage, so
        // the outline covers the shadow where they overlap.
        for (int pass = 0; pass < 2; ++pass) {
            const int shift = pass == 0 ? style.shadow : 0;
            const Rgba colour = pass == 0 ? style.outlineColour.withAlpha(1) : style.outlineColour;
            // over ignores the colour's own alpha, so the shadow's faintness comes from this
            // factor alone.
            const float strength = pass == 0 ? 0.45f : 1.0f;
            for (int y = 0; y < b.rows; ++y) {
                for (int x = 0; x < b.width; ++x) {
                    const float a = b.alpha[static_cast<std::size_t>(y * b.width + x)] / 255.0f * strength;
                    if (a > 0) {
                        over(pixel(x + shift, y + shift), colour, a);
                    }
                }
            }
        }
        const Coverage& f = g.fill;
        // Both images are placed relative to the same pen position, so the difference of their
        // offsets lines the fill up inside the border: lefts of 2 and -1 give dx 3, tops of 33 and
        // 30 give dy 3.
        const int dx = f.left - b.left;
        const int dy = b.top - f.top;
        for (int y = 0; y < f.rows; ++y) {
            // The fill's colour follows the line: light at the top, warm at the baseline.
            const double lineY = base - (f.top - y);
            // Example with base 40: a row 30 above the baseline has lineY 10 and t 0.25. Rows
            // below the baseline clamp to 1, so descenders keep the bottom colour.
            const double t = std::clamp(lineY / std::max(1, base), 0.0, 1.0);
            const Rgba colour = style.top.mix(style.bottom, t);
            for (int x = 0; x < f.width; ++x) {
                const float a = f.alpha[static_cast<std::size_t>(y * f.width + x)] / 255.0f;
                if (a > 0) {
                    over(pixel(x + dx, y + dy), colour, a);
                }
            }
        }
    }

    if (ok) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
        // Cairo asks for a flush before its pixels are touched directly, and for the mark_dirty
        // call after.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < pageHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < pageWidth; ++x) {
                const float* p = page.data() + (y * pageWidth + x) * 4;
                // Cairo's ARGB32 holds colour already multiplied by alpha, while the page does
                // not, so the product is taken here: 1.0 at alpha 0.5 is stored as 128.
                const auto channel = [&](float v) {
                    return static_cast<std::uint32_t>(std::lround(std::clamp(v * p[3], 0.0f, 1.0f) * 255));
                };
                const std::uint32_t a = static_cast<std::uint32_t>(std::lround(std::clamp(p[3], 0.0f, 1.0f) * 255));
                // One native 32-bit word a pixel with alpha in the top byte, so the shifts hold on
                // either byte order.
                row[x] = (a << 24) | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]);
            }
        }
        cairo_surface_mark_dirty(surface);
        // The callback only appends, so bytes left from an earlier build must go first.
        result.page.clear();
        const auto append = [](void* closure, const unsigned char* bytes, unsigned int length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), bytes, bytes + length);
            return CAIRO_STATUS_SUCCESS;
        };
        if (cairo_surface_write_to_png_stream(surface, append, &result.page) != CAIRO_STATUS_SUCCESS) {
            error = "cannot encode the font page";
            ok = false;
        }
        cairo_surface_destroy(surface);
    }

    if (ok) {
        char line[256];
        std::string fnt;
        std::snprintf(line, sizeof line,
                      "info face=%s size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                      "padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                      utf8Name(faceName).c_str(), style.pixelSize, gap, gap, style.outline);
        fnt += line;
        std::snprintf(line, sizeof line,
                      "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                      "greenChnl=0 blueChnl=0\n",
                      lineHeight, base, pageWidth, pageHeight);
        fnt += line;
        fnt += "page id=0 file=\"" + pageFile + "\"\n";
        fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
        for (const Glyph& g : glyphs) {
            // Offsets run from the pen and the top of the line to the glyph's box: base 40 and a
            // border top of 33 give yoffset 7. A glyph without a picture gets zeros.
            const int xoffset = g.width ? g.border.left : 0;
            const int yoffset = g.width ? base - g.border.top : 0;
            std::snprintf(line, sizeof line,
                          "char id=%-5u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                          "xadvance=%-5d page=0  chnl=15\n",
                          static_cast<unsigned>(g.code), g.x, g.y, g.width, g.height, xoffset, yoffset,
                          g.advance + style.outline);
            fnt += line;
        }
        // Gathered apart from fnt because the line with their count has to come before them.
        std::string kernings;
        int kerningCount = 0;
        if (FT_HAS_KERNING(face)) {
            for (const Glyph& a : glyphs) {
                for (const Glyph& b : glyphs) {
                    // Tries each ordered pair, since A before V and V before A can differ; a pair
                    // whose whole-pixel amount is 0 gets no line.
                    FT_Vector delta{0, 0};
                    if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &delta) == 0 &&
                        (delta.x >> 6) != 0) {
                        std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%ld\n",
                                      static_cast<unsigned>(a.code), static_cast<unsigned>(b.code),
                                      static_cast<long>(delta.x >> 6));
                        kernings += line;
                        ++kerningCount;
                    }
                }
            }
        }
        if (kerningCount > 0) {
            fnt += "kernings count=" + std::to_string(kerningCount) + "\n" + kernings;
        }
        result.fnt = fnt;
    }

    // The stroker and the face were made from the library, so they are released before it.
    if (stroker) {
        FT_Stroker_Done(stroker);
    }
    if (face) {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

} // namespace assetgen
