/*
 * Turns a UTF-8 string into textured quads in two stages. A change of text, font, size or area
 * runs relayout(), which picks a font from the FontCache chain for the characters of a paragraph,
 * breaks it into lines and stores these as measured runs. draw() then has renderStrips() paint the
 * runs in white into strip textures if the label is stale or the renderer is a new one, and tints
 * the quads. Runs hold an index into the chain, not a font, so both stages must ask for the chain
 * with the same fontFile_ and pixelSize_.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Utf8.h"

namespace engine {

namespace {

// Tallest texture a strip of text gets; well inside every GL backend.
constexpr int kStripRows = 2048;

bool isSpace(char32_t c)
{
    // U+3000 is the ideographic space. The no-break space U+00A0 is left out, so it gives no
    // chance to break a line.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces between words: a line may break between
// any two of their characters.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks that sit on the character before them (Thai vowels and tones,
// Arabic vowel signs, accents): never separated from it.
bool isCombining(char32_t c)
{
    // The list also takes in the zero-width joiners U+200C and U+200D and the variation selectors
    // from U+FE00, which act on a neighbouring character and must stay beside it.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05C7) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           c == 0x200C || c == 0x200D || (c >= 0x20D0 && c <= 0x20FF) || c == 0x3099 || c == 0x309A ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Scripts that need their own shaping: joined letters (Arabic), written
// right to left (Arabic, Hebrew), marks stacked on their letter (Thai).
enum Script : uint8_t { kCommon, kArabic, kHebrew, kThai };

Script scriptOf(char32_t c)
{
    if ((c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return kArabic;
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F))
        return kHebrew;
    if (c >= 0x0E00 && c <= 0x0E7F)
        return kThai;
    return kCommon;
}

// Characters that take the font and direction of their neighbour.
bool isNeutral(char32_t c)
{
    // The range test guards std::isalnum(), which is defined only for unsigned char values and
    // EOF. ASCII digits are not neutral: a number inside Arabic text becomes a left-to-right run
    // of its own.
    return isSpace(c) || (c < 0x80 && !std::isalnum(int(c)));
}

// One decoded character, not yet a shaped glyph. font is an index into the chain and script a
// Script value; a change in either one cuts a run.
struct Glyph {
    char32_t c;
    uint16_t font;
    uint8_t script;
};

// Sets the script and direction a font shapes with for one call and puts
// the defaults back (SDL_ttf does not guess them).
class ShapingScope {
public:
    // For kCommon font_ stays null, which turns both the constructor and the destructor into
    // no-ops: the font already has the defaults.
    ShapingScope(TTF_Font* font, uint8_t script) : font_(script == kCommon ? nullptr : font)
    {
        if (!font_)
            return;
        // Indexed by the Script value, so the order must follow the enum. Thai gets its tag but
        // keeps the left-to-right direction.
        static const char* const kTags[] = {"Zzzz", "Arab", "Hebr", "Thai"};
        TTF_SetFontScriptName(font_, kTags[script]);
        if (script == kArabic || script == kHebrew)
            TTF_SetFontDirection(font_, TTF_DIRECTION_RTL);
    }
    ~ShapingScope()
    {
        if (!font_)
            return;
        // The cache shares its fonts between labels, so a setting left behind would shape the next
        // label's text wrongly.
        TTF_SetFontScriptName(font_, "Zzzz");
        TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
    }
    // A copy would put the defaults back when it dies, while the first scope may still be shaping.
    ShapingScope(const ShapingScope&) = delete;
    ShapingScope& operator=(const ShapingScope&) = delete;

private:
    TTF_Font* font_;
};

float measure(const std::vector<TTF_Font*>& chain, const std::string& text, uint16_t font, uint8_t script)
{
    if (text.empty())
        return 0;
    // Measured under the same shaping that renderStrips() paints with, so that widths and pixels
    // agree.
    ShapingScope shaping(chain[font], script);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(chain[font], text.c_str(), &w, &h) != 0)
        return 0;
    return float(w);
}

// Cuts glyphs [begin, end) into runs of one font and direction.
template <class Visit>
void forEachRun(const std::vector<Glyph>& glyphs, size_t begin, size_t end, Visit visit)
{
    // Calls visit with the text, font and script of one run after another, in text order. Three
    // characters with fonts 0, 0, 1 give two calls: the first two together, then the third. The
    // text buffer is reused between calls, so a visitor that keeps it must copy it.
    size_t start = begin;
    std::string text;
    for (size_t i = begin; i < end; ++i) {
        if (i > start && (glyphs[i].font != glyphs[start].font || glyphs[i].script != glyphs[start].script)) {
            visit(text, glyphs[start].font, glyphs[start].script);
            text.clear();
            start = i;
        }
        Utf8::append(text, glyphs[i].c);
    }
    // The loop visits a run when the next one begins, so the last is still open here. An empty
    // range visits nothing.
    if (end > begin)
        visit(text, glyphs[start].font, glyphs[start].script);
}

// Adds up whole runs rather than characters, because kerning and joined letters make a run's width
// differ from the sum of its characters.
float measureRange(const std::vector<TTF_Font*>& chain, const std::vector<Glyph>& glyphs, size_t begin, size_t end)
{
    float width = 0;
    forEachRun(glyphs, begin, end, [&](const std::string& text, uint16_t font, uint8_t script) {
        width += measure(chain, text, font, script);
    });
    return width;
}

// Chooses the font and direction of every character of a paragraph.
std::vector<Glyph> assignFonts(const std::vector<TTF_Font*>& chain, std::u32string_view text)
{
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    for (char32_t c : text) {
        Glyph g{c, 0, kCommon};
        // A mark or neutral stays in the run before it if that run's font has the glyph. Otherwise
        // it picks its own font below, which cuts the run there.
        bool follows = !glyphs.empty() && (isCombining(c) || isNeutral(c)) &&
                       TTF_GlyphIsProvided32(chain[glyphs.back().font], Uint32(c));
        if (follows) {
            g.font = glyphs.back().font;
            g.script = glyphs.back().script;
        } else {
            g.font = uint16_t(FontCache::pickFont(chain, c));
            g.script = scriptOf(c);
        }
        glyphs.push_back(g);
    }
    // Spaces and punctuation after the last letter of a script run belong
    // to what follows, or a right-to-left run would carry them to its far
    // (left) side.
    uint8_t nextScript = kCommon;
    // Walks backwards so that nextScript is the script of the nearest letter to the right. In
    // Arabic, space, Latin the space was given Arabic above and goes back to kCommon; between two
    // Arabic words it keeps Arabic, so both words are shaped as one run in the right order. At the
    // end of the text nextScript is still kCommon, which releases trailing punctuation too.
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
        if (!isNeutral(it->c))
            nextScript = it->script;
        else if (it->script != nextScript)
            it->script = kCommon;
    }
    return glyphs;
}

// Line breaks of one paragraph within width (0: none), as glyph ranges
// without their trailing spaces.
std::vector<std::pair<size_t, size_t>> breakLines(const std::vector<TTF_Font*>& chain,
                                                  const std::vector<Glyph>& glyphs, float width)
{
    std::vector<std::pair<size_t, size_t>> lines;
    const size_t n = glyphs.size();
    auto trimmedEnd = [&](size_t begin, size_t end) {
        while (end > begin && isSpace(glyphs[end - 1].c))
            --end;
        return end;
    };
    // An empty paragraph still yields one line, (0, 0), so a blank line in the text keeps its
    // height.
    if (width <= 0 || n == 0) {
        lines.emplace_back(0, n);
        return lines;
    }

    // Segments: the pieces between break opportunities, trailing spaces
    // included.
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < n; ++i) {
        char32_t before = glyphs[i - 1].c, here = glyphs[i].c;
        // No segment starts at a mark or a space, so spaces stay at the end of the word before
        // them: "ab cd" gives starts 0 and 3, the segments "ab " and "cd".
        if (isCombining(here) || isSpace(here))
            continue;
        if (isSpace(before) || isWide(before) || isWide(here))
            starts.push_back(i);
    }
    // The end sentinel: segment s runs from starts[s] up to starts[s + 1].
    starts.push_back(n);

    size_t lineStart = 0, lineEnd = 0;
    float lineWidth = 0;
    bool empty = true;
    auto emit = [&]() {
        lines.emplace_back(lineStart, trimmedEnd(lineStart, lineEnd));
        empty = true;
        lineWidth = 0;
    };
    for (size_t s = 0; s + 1 < starts.size(); ++s) {
        const size_t begin = starts[s], end = starts[s + 1];
        const float full = measureRange(chain, glyphs, begin, end);
        // The fit is judged without trailing spaces, but the line grows by the full width. In an
        // area of 100 with 60 used, a word of 38 plus a space of 6 fits (98), and the line then
        // counts as 104, so the next word wraps.
        const float visible = measureRange(chain, glyphs, begin, trimmedEnd(begin, end));
        if (!empty && lineWidth + visible <= width) {
            lineEnd = end;
            lineWidth += full;
            continue;
        }
        if (!empty)
            emit();
        if (visible <= width) {
            lineStart = begin, lineEnd = end, lineWidth = full, empty = false;
            continue;
        }
        // A word wider than the area: break it between characters (a
        // character and its marks stay together).
        size_t i = begin;
        while (i < end) {
            size_t next = i + 1;
            while (next < end && isCombining(glyphs[next].c))
                ++next;
            const float w = measureRange(chain, glyphs, i, next);
            // With an area of 50 and characters 20 wide, the third would reach 60, so the line
            // closes after two. A space never closes a line; it hangs over the edge and is trimmed
            // by emit(). On an empty line the character is taken whatever its width, or one wider
            // than the area would find no place.
            if (!empty && lineWidth + w > width && !isSpace(glyphs[i].c))
                emit();
            if (empty) {
                lineStart = i;
                empty = false;
            }
            lineEnd = next;
            lineWidth += w;
            i = next;
        }
    }
    // The tail of a broken word is left open above so that the next segment can join it; whatever
    // is open at the end is closed here.
    if (!empty)
        emit();
    if (lines.empty())
        lines.emplace_back(0, 0);
    return lines;
}

} // namespace

// --- Creation --------------------------------------------------------------

Label* Label::create()
{
    return createAutoreleased<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    std::string file = FontCache::getInstance().resolveFontFile(fontName);
    // A system font label is made even if its file is missing, in the default font, while
    // createWithTTF() returns null in that case and its callers must check.
    if (file.empty())
        file = FontCache::kDefaultFontFile;
    return createAutoreleased<Label>(text, file, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    std::string file = FontCache::getInstance().resolveFontFile(fontFile);
    if (file.empty()) {
        log("label: font file %s not found, no label", fontFile.c_str());
        return nullptr;
    }
    return createAutoreleased<Label>(text, file, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init()
{
    setAnchorPoint({0.5f, 0.5f});
    // Set before relayout(), which asks for the chain by this file.
    fontFile_ = FontCache::kDefaultFontFile;
    relayout();
    return true;
}

bool Label::init(const std::string& text, const std::string& fontFile, const std::string& fontName, float fontSize,
                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontName_ = fontName;
    fontSize_ = std::max(fontSize, 1.0f);
    // Fonts open at whole pixel sizes: 12.5 is kept in fontSize_ but opens at 13.
    pixelSize_ = int(std::lround(fontSize_));
    // Negative sizes become 0, which means no limit: the label then takes its size from the text.
    dimensions_ = Size(std::max(dimensions.width, 0.0f), std::max(dimensions.height, 0.0f));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

// --- Setters ---------------------------------------------------------------

void Label::setString(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& fontName)
{
    if (fontName == fontName_)
        return;
    // Resolved before any member changes, so a name that is not found leaves the label as it was.
    std::string file = FontCache::getInstance().resolveFontFile(fontName);
    if (file.empty()) {
        log("label: font %s not found, keeping %s", fontName.c_str(), fontFile_.c_str());
        return;
    }
    fontName_ = fontName;
    fontFile_ = file;
    relayout();
}

void Label::setSystemFontSize(float size)
{
    // Clamped before the comparison, so asking for 0 on a label already at 1 does no work.
    size = std::max(size, 1.0f);
    if (size == fontSize_)
        return;
    fontSize_ = size;
    pixelSize_ = int(std::lround(size));
    relayout();
}

void Label::setDimensions(float width, float height)
{
    Size area(std::max(width, 0.0f), std::max(height, 0.0f));
    if (area == dimensions_)
        return;
    dimensions_ = area;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    setAlignment(alignment, vAlignment_);
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    setAlignment(hAlignment_, alignment);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    if (h == hAlignment_ && v == vAlignment_)
        return;
    hAlignment_ = h;
    vAlignment_ = v;
    // Alignment moves lines without changing their breaks or widths. The offsets are worked out in
    // renderStrips(), so a repaint is enough and relayout() is not needed.
    stale_ = true;
}

std::vector<float> Label::getLineWidths() const
{
    std::vector<float> widths;
    for (const Line& line : lines_)
        widths.push_back(line.width);
    return widths;
}

// --- Layout ----------------------------------------------------------------

void Label::relayout()
{
    stale_ = true;
    lines_.clear();
    fontAscents_.clear();
    lineHeight_ = 0;
    ascent_ = 0;
    const std::vector<TTF_Font*>& chain = FontCache::getInstance().getChain(fontFile_, pixelSize_);
    // Everything below indexes chain[0], so an empty chain ends here with no lines and the size
    // that was asked for.
    if (chain.empty()) {
        setContentSize(dimensions_);
        return;
    }
    for (TTF_Font* font : chain)
        fontAscents_.push_back(TTF_FontAscent(font));

    std::u32string text = Utf8::decode(text_);
    std::vector<bool> used(chain.size(), false);
    // The primary font counts even if no character uses it, so the line height never falls below
    // its own.
    used[0] = true;
    size_t paragraphStart = 0;
    // The test is <= so that a final newline gives a last blank line: "a\n" has paragraphs
    // starting at 0 and at 2, its size. An empty string gives no lines at all.
    while (!text.empty() && paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos)
            paragraphEnd = text.size();
        std::u32string paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        // Handles "\r\n" line ends, whose "\r" would otherwise be looked up and drawn as a
        // character.
        std::erase(paragraph, U'\r');
        std::replace(paragraph.begin(), paragraph.end(), U'\t', U' ');
        std::vector<Glyph> glyphs = assignFonts(chain, paragraph);
        for (const auto& [begin, end] : breakLines(chain, glyphs, dimensions_.width)) {
            Line line;
            forEachRun(glyphs, begin, end, [&](const std::string& piece, uint16_t font, uint8_t script) {
                // line.width is still the width of the runs before this one, so it serves as this
                // run's x. Runs go from left to right in text order; right-to-left order applies
                // inside a run.
                Run run{piece, font, script, line.width, measure(chain, piece, font, script)};
                line.width += run.width;
                used[font] = true;
                line.runs.push_back(std::move(run));
            });
            lines_.push_back(std::move(line));
        }
        paragraphStart = paragraphEnd + 1;
    }

    // One line height for every line, tall enough for every font used, so
    // mixed-script text keeps an even rhythm.
    int ascent = 0, descent = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (!used[i])
            continue;
        ascent = std::max(ascent, TTF_FontAscent(chain[i]));
        // Descents are negative, so the lowest is the minimum. Fonts with 15/-4 and 18/-6 give 18
        // and -6, a line at least 24 high.
        descent = std::min(descent, TTF_FontDescent(chain[i]));
    }
    ascent_ = float(ascent);
    lineHeight_ = float(std::max(TTF_FontLineSkip(chain[0]), ascent - descent));

    float widest = 0;
    for (const Line& line : lines_)
        widest = std::max(widest, line.width);
    // A natural width is rounded up to a whole pixel so that the last column of the widest line is
    // not cut.
    Size size(dimensions_.width > 0 ? dimensions_.width : std::ceil(widest),
              dimensions_.height > 0 ? dimensions_.height : lineHeight_ * float(lines_.size()));
    setContentSize(size);
}

float Label::lineOffsetX(const Line& line) const
{
    const float room = getContentSize().width - line.width;
    switch (hAlignment_) {
    case TextHAlignment::Left: return 0;
    // A line wider than the label has negative room; it starts at the left edge and loses its
    // right end, not both.
    case TextHAlignment::Center: return std::max(0.0f, std::floor(room / 2));
    case TextHAlignment::Right: return std::max(0.0f, room);
    }
    return 0;
}

float Label::textOffsetY() const
{
    // Room may be negative here and is not clamped. Three lines of 20 in a height of 40 give -20:
    // Top cuts the last line, Center starts at -10 and cuts both ends, Bottom starts at -20 and
    // cuts the first line.
    const float room = getContentSize().height - lineHeight_ * float(lines_.size());
    switch (vAlignment_) {
    case TextVAlignment::Top: return 0;
    case TextVAlignment::Center: return std::floor(room / 2);
    case TextVAlignment::Bottom: return room;
    }
    return 0;
}

// --- Drawing ---------------------------------------------------------------

void Label::updateTextures(Renderer& renderer)
{
    if (stale_ || renderedFor_ != &renderer)
        renderStrips(renderer);
}

void Label::renderStrips(Renderer& renderer)
{
    // Cleared before the work, so a paint that fails is not tried again each frame: the label
    // stays blank until it changes or meets another renderer.
    stale_ = false;
    renderedFor_ = &renderer;
    strips_.clear();
    stripHeights_.clear();
    ++renderCount_;

    int width = int(std::ceil(getContentSize().width));
    int height = int(std::ceil(getContentSize().height));
    if (width <= 0 || height <= 0 || lines_.empty())
        return;
    const int maxSide = renderer.getMaxTextureSize() > 0 ? renderer.getMaxTextureSize() : Image::kMaxSide;
    if (width > maxSide) {
        log("label: %d pixels wide is more than a texture holds, cut to %d", width, maxSide);
        width = maxSide;
    }
    // Widened to 64 bits because the product of two int sides can overflow int.
    if (int64_t(width) * height > Image::kMaxPixels) {
        log("label: text of %dx%d pixels is too large, cut at the bottom", width, height);
        height = int(Image::kMaxPixels / width);
    }
    // Fetched again rather than kept from relayout(), since destroyInstance() may have closed the
    // old fonts. The new chain can be shorter, hence the check on run.font below.
    const std::vector<TTF_Font*>& chain = FontCache::getInstance().getChain(fontFile_, pixelSize_);
    if (chain.empty())
        return;

    // With 2048 rows a strip, a text 5000 high becomes strips of 2048, 2048 and 904.
    const int rowsPerStrip = std::min(kStripRows, maxSide);
    std::vector<RefPtr<Image>> images;
    for (int top = 0; top < height; top += rowsPerStrip) {
        RefPtr<Image> image(Image::createWithRawData(width, std::min(rowsPerStrip, height - top), nullptr));
        if (!image) {
            log("label: no memory for the text picture");
            return;
        }
        images.push_back(image);
    }

    // Copies a rendered run (white, coverage in alpha) into the strips.
    auto blit = [&](SDL_Surface* surface, int left, int top) {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const int row = top + y;
            if (row < 0 || row >= height)
                continue;
            // Row 2100 falls in strip 1 at its row 52 when strips have 2048 rows, so a line can
            // straddle two strips.
            Image& strip = *images[size_t(row / rowsPerStrip)];
            uint8_t* out = strip.getData() + size_t(row % rowsPerStrip) * size_t(width) * 4;
            // Steps by pitch in bytes, as SDL may pad the rows of a surface.
            const auto* in = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                                             size_t(y) * size_t(surface->pitch));
            for (int x = 0; x < surface->w; ++x) {
                const int column = left + x;
                if (column < 0 || column >= width)
                    continue;
                const uint8_t alpha = uint8_t(in[x] >> 24);
                uint8_t* pixel = out + size_t(column) * 4;
                pixel[0] = pixel[1] = pixel[2] = 255;
                // Taking the larger alpha keeps what a neighbouring run has drawn where their
                // boxes overlap: 200 under an empty 0 stays 200.
                pixel[3] = std::max(pixel[3], alpha);
            }
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    };

    const float firstTop = textOffsetY();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const float lineTop = firstTop + lineHeight_ * float(i);
        if (lineTop >= float(height) || lineTop + lineHeight_ <= 0)
            continue;
        const float left = lineOffsetX(line);
        for (const Run& run : line.runs) {
            if (run.font >= chain.size())
                continue;
            TTF_Font* font = chain[run.font];
            SDL_Surface* rendered = nullptr;
            {
                // The inner block ends the scope right after rendering, so the shared font has its
                // defaults back before anything else uses it.
                ShapingScope shaping(font, run.script);
                rendered = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            }
            if (!rendered)
                continue; // only spaces: nothing to draw
            // blit() reads pixels as 32-bit values with alpha in the top byte, so any other format
            // is converted first.
            SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? rendered
                                    : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                // Lowers fonts with a smaller ascent so that baselines meet: with ascent_ 18 and a
                // font of 15, the run moves down by 3.
                const float baselineShift = ascent_ - float(TTF_FontAscent(font));
                blit(argb, int(std::lround(left + run.x)), int(std::lround(lineTop + baselineShift)));
                // Without a conversion argb is the rendered surface itself, and freeing both would
                // free it twice.
                if (argb != rendered)
                    SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(rendered);
        }
    }

    for (const RefPtr<Image>& image : images) {
        RefPtr<Texture> texture(Texture::create(renderer, *image));
        if (!texture) {
            log("label: cannot upload the text picture");
            // Drops the strips already made, so a failed upload shows no text rather than half of
            // it.
            strips_.clear();
            stripHeights_.clear();
            return;
        }
        strips_.push_back(texture);
        stripHeights_.push_back(float(image->getHeight()));
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    updateTextures(renderer);
    if (strips_.empty())
        return;
    // Matches the corner order below, from the bottom left round to the top left. Image rows run
    // from the top, so the bottom edge has v = 1.
    static constexpr std::array<Vec2, 4> kUvs = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    const Color3B& tint = getDisplayedColor();
    // The strips are white, so a new colour or opacity needs no repaint. Multiplying comes before
    // dividing: 200 * 128 / 255 is 100, while 128 / 255 alone would be 0.
    const Color4B colour(uint8_t(textColour_.r * tint.r / 255), uint8_t(textColour_.g * tint.g / 255),
                         uint8_t(textColour_.b * tint.b / 255),
                         uint8_t(textColour_.a * getDisplayedOpacity() / 255));
    // Taken from the texture, since renderStrips() may have cut it narrower than the label.
    const float width = float(strips_.front()->getPixelsWide());
    // y grows upwards in the node, so strips are stacked down from the top edge: a height of 5000
    // puts the first at 5000 to 2952, the next down to 904 and the last down to 0.
    float top = getContentSize().height;
    for (size_t i = 0; i < strips_.size(); ++i) {
        const float bottom = top - stripHeights_[i];
        const std::array<Vec2, 4> corners = {nodeToWorld.apply(Vec2{0, bottom}), nodeToWorld.apply(Vec2{width, bottom}),
                                             nodeToWorld.apply(Vec2{width, top}), nodeToWorld.apply(Vec2{0, top})};
        renderer.drawQuad(strips_[i].get(), corners, kUvs, colour);
        top = bottom;
    }
}

} // namespace engine
