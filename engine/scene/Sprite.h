#pragma once
// A node that shows a picture: a texture, or a rectangle of one, drawn as a
// single quad with the node's transform (the whole of a picture with a
// see-through margin as the part of that quad its outline holds, which
// looks the same). Its content size is the size of
// that rectangle, so its bounding box, hit tests and anchor all follow the
// picture. The quad is tinted with the displayed colour and faded with the
// displayed opacity (both include cascading parents).
//
// Textures are shared: sprites made from the same file show the same
// texture out of the renderer's texture cache. A sprite without a texture
// draws nothing, but can still hold children (an empty holder node with a
// size).
#include <array>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // Without a picture.
    static Sprite* create();
    // A picture file (through the search paths and the texture cache);
    // null with a log line when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // The whole texture, or a rectangle of it (texture pixels, y from the top).
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    using Node::init;
    bool init() override;
    bool init(Texture* texture, const Rect& rect);

    // --- Picture ---------------------------------------------------------
    // Shows the whole of the new texture (its size becomes the content size);
    // null clears the picture.
    void setTexture(Texture* texture);
    // The same with a picture file; a file that cannot be loaded keeps the
    // current picture and logs.
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    // The part of the texture shown, in texture pixels with y from the top;
    // clipped to the texture. Also sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    // What the sprite shows now, as a new frame; null without a texture.
    SpriteFrame* getSpriteFrame() const;
    // Whether it shows exactly that frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Mirror the picture within the quad (the node's geometry stays).
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // An opaque picture, at full opacity and blended normally (or copied),
    // whose quad holds the whole area.
    bool coversOpaquely(const AffineTransform& nodeToWorld, const Rect& area) const override;
    // The opaque part of the picture shown (see Texture::getOpaqueBox), less
    // a texel on each side that filtering could blend with its see-through
    // neighbours, for a sprite that is only moved, scaled or mirrored.
    bool opaqueWorldRect(const AffineTransform& nodeToWorld, Rect& world) const override;
    // A see-through picture of one flat colour that comes out black (the
    // picture's or the tint's), blended normally, whose quad holds the whole
    // area.
    bool darkensUniformly(const AffineTransform& nodeToWorld, const Rect& area, float& keep) const override;
    bool addsLight() const override { return !blend_.mixes(); }

protected:
    ~Sprite() override = default;

private:
    // Recomputes the texture coordinates after the rect, texture or flips change.
    void updateUvs();

    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::NORMAL;
    std::array<Vec2, 4> uvs_{};
};

} // namespace engine
