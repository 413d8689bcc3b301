#pragma once
// Text drawn with TrueType fonts: a system font name ("Arial" and the like
// map to DejaVu Sans) or a font file. Characters the font lacks come from
// the fallback fonts (FontCache), so Chinese, Japanese, Korean, Thai and
// Arabic text shows whatever font was named.
//
// Lines break at '\n' and, when the text area has a width, between words
// (and between CJK characters, which need no spaces); a word wider than the
// area is broken where it overflows. A text area height of 0 means "as tall
// as the text". The content size is the laid-out size: the area's width
// when it has one, else the widest line; the area's height when it has
// one, else the lines' height. It is known as soon as the text or layout
// changes, before anything is drawn, so callers can read the height the
// text needs and size the area from it.
//
// The picture of the text is rendered once per change of text, font, size,
// area or alignment, at the next draw; colour and opacity changes only
// retint it. Tall text is kept in several textures (strips), so a long
// document stays within the renderer's texture size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // Empty, in the default font at 12 points.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    // A font file through the search paths; null with a log line when it
    // cannot be found.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    using Node::init;
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, const std::string& fontName, float fontSize,
              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    // --- Text and font -----------------------------------------------------
    // UTF-8; invalid bytes show as U+FFFD.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return fontName_; }
    // In pixels (points) per em; at least 1.
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // The font file the label draws with (before fallbacks).
    const std::string& getFontFile() const { return fontFile_; }

    // --- Layout ------------------------------------------------------------
    // The text area; 0 for no limit in that direction.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // Lines after breaking; 0 for an empty text.
    int getStringNumLines() const { return int(lines_.size()); }
    float getLineHeight() const { return lineHeight_; }
    // Width in points of each laid-out line, top first.
    std::vector<float> getLineWidths() const;

    // --- Look --------------------------------------------------------------
    // Multiplies the node's colour; its alpha multiplies the opacity.
    void setTextColor(const Color4B& colour) { textColour_ = colour; }
    const Color4B& getTextColor() const { return textColour_; }

    // --- Drawing -----------------------------------------------------------
    // The textures of the rendered text, top strip first; empty until the
    // first draw after a change (or updateTextures()).
    const std::vector<RefPtr<Texture>>& getTextures() const { return strips_; }
    // How many times the picture has been rendered.
    unsigned getRenderCount() const { return renderCount_; }
    // Renders the picture now if it is out of date.
    void updateTextures(Renderer& renderer);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ~Label() override = default;

private:
    // A piece of one line drawn with one font, in one script.
    struct Run {
        std::string text;
        uint16_t font = 0;
        uint8_t script = 0;
        float x = 0;
        float width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
    };

    void relayout();
    void renderStrips(Renderer& renderer);
    // Offset of line i's left edge within the content width.
    float lineOffsetX(const Line& line) const;
    // Distance from the top of the content to the top of the first line.
    float textOffsetY() const;

    std::string text_;
    std::string fontName_;
    std::string fontFile_;
    float fontSize_ = 12;
    int pixelSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColour_;

    std::vector<Line> lines_;
    float lineHeight_ = 0;
    float ascent_ = 0;
    std::vector<int> fontAscents_; // per font of the chain

    std::vector<RefPtr<Texture>> strips_;
    std::vector<float> stripHeights_;
    bool stale_ = true;
    const Renderer* renderedFor_ = nullptr;
    unsigned renderCount_ = 0;
};

} // namespace engine
