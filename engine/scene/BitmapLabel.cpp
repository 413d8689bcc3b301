/*
 * Lays a string out as textured quads in the label's own space, y up, and draws them through the
 * node's transform. The font is loaded first, then its page textures, and layout runs last because
 * it reads both. Quads are kept between frames and rebuilt when the text changes. Each names its
 * texture by index, so the page list must keep the order of the font's page files.
 */
#include "engine/scene/BitmapLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Utf8.h"

namespace engine {

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile)
{
    return createAutoreleased<BitmapLabel>(text, fntFile);
}

bool BitmapLabel::init(const std::string& text, const std::string& fntFile)
{
    setAnchorPoint({0.5f, 0.5f});
    font_ = BitmapFont::getOrLoad(fntFile);
    if (!font_) {
        log("bitmap label: no font %s", fntFile.c_str());
        return false;
    }
    for (const std::string& page : font_->getPageFiles()) {
        Texture* texture = SpriteFrame::loadTexture(page);
        if (!texture) {
            log("bitmap label: page %s of %s cannot be loaded", page.c_str(), fntFile.c_str());
            return false;
        }
        pages_.emplace_back(texture);
    }
    text_ = text;
    layout();
    return true;
}

void BitmapLabel::setString(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    layout();
}

// Lines stack down from the content height. With a line height of 20, "ab\nc" gives a height of 40
// and line tops at 40 and 20; a trailing '\n' still adds a line.
void BitmapLabel::layout()
{
    quads_.clear();
    const std::u32string text = Utf8::decode(text_);
    const float lineHeight = font_->getLineHeight();
    int lines = text.empty() ? 0 : 1;
    for (char32_t c : text)
        if (c == U'\n')
            ++lines;
    const float height = lineHeight * float(lines);

    float widest = 0, penX = 0, lineTop = height;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, penX);
            penX = 0;
            lineTop -= lineHeight;
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* glyph = font_->getGlyph(c);
        if (!glyph)
            continue;
        // Zero marks a line start, where there is no pair to kern. A character the font lacks
        // leaves previous alone, so its neighbours kern together.
        if (previous)
            penX += font_->getKerning(previous, c);
        previous = c;
        // An empty rectangle adds no quad, but the pen still advances below.
        if (glyph->rect.size.width > 0 && glyph->rect.size.height > 0 && size_t(glyph->page) < pages_.size()) {
            const Texture& page = *pages_[size_t(glyph->page)];
            const float tw = float(page.getPixelsWide()), th = float(page.getPixelsHigh());
            Quad q;
            q.page = size_t(glyph->page);
            q.min = Vec2{penX + glyph->xOffset, lineTop - glyph->yOffset - glyph->rect.size.height};
            q.max = Vec2{q.min.x + glyph->rect.size.width, lineTop - glyph->yOffset};
            const float left = glyph->rect.getMinX() / tw, right = glyph->rect.getMaxX() / tw;
            const float top = glyph->rect.getMinY() / th, bottom = glyph->rect.getMaxY() / th;
            // Rect y runs down the page, so the lower edge has the larger v: y 32 and height 16 on
            // a page 128 high give top 0.25 and bottom 0.375.
            q.uvs = {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top}, Vec2{left, top}};
            quads_.push_back(q);
        }
        penX += glyph->xAdvance;
    }
    // The last line has no '\n' to close it, so it is measured here.
    widest = std::max(widest, penX);
    setContentSize(Size(std::max(0.0f, widest), height));
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Color4B colour(getDisplayedColor(), getDisplayedOpacity());
    for (const Quad& q : quads_) {
        const std::array<Vec2, 4> corners = {nodeToWorld.apply(q.min), nodeToWorld.apply(Vec2{q.max.x, q.min.y}),
                                             nodeToWorld.apply(q.max), nodeToWorld.apply(Vec2{q.min.x, q.max.y})};
        renderer.drawQuad(pages_[q.page].get(), corners, q.uvs, colour, blend_);
    }
}

} // namespace engine
