#pragma once
// Text drawn from a bitmap font (.fnt plus page pictures): one quad per
// character, cut from the font's page texture. Left aligned with no width
// limit; '\n' starts a new line one line height lower. The content size is
// the widest line's advance by the number of lines times the line height.
// Characters the font does not have are skipped.
//
// Score and countdown numbers and the flying "+1" texts use these, so a
// change of text only redoes the layout; nothing is rendered ahead.
#include <array>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

class BitmapLabel : public Node {
public:
    // Null with a log line when the font or one of its pages cannot be loaded.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile);

    using Node::init;
    bool init(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    BitmapFont* getFont() const { return font_.get(); }
    // Characters laid out (those the font has); one quad each when drawn.
    size_t getGlyphCount() const { return quads_.size(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ~BitmapLabel() override = default;

private:
    struct Quad {
        Vec2 min, max; // in the label, y up
        std::array<Vec2, 4> uvs; // bl, br, tr, tl
        size_t page = 0;
    };

    void layout();

    std::string text_;
    RefPtr<BitmapFont> font_;
    std::vector<RefPtr<Texture>> pages_;
    std::vector<Quad> quads_;
    BlendFunc blend_ = BlendFunc::NORMAL;
};

} // namespace engine
