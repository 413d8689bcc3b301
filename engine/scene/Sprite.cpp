#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawCuller.h"

namespace engine {

Sprite* Sprite::create()
{
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file)
{
    Texture* texture = SpriteFrame::loadTexture(file);
    if (!texture) {
        log("sprite: cannot show %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    Texture* texture = SpriteFrame::loadTexture(file);
    if (!texture) {
        log("sprite: cannot show %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    if (!texture) {
        log("sprite: no texture given");
        return nullptr;
    }
    return createAutoreleased<Sprite>(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect)
{
    if (!texture) {
        log("sprite: no texture given");
        return nullptr;
    }
    return createAutoreleased<Sprite>(texture, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("sprite: no sprite frame given");
        return nullptr;
    }
    return createAutoreleased<Sprite>(frame->getTexture(), frame->getRect());
}

bool Sprite::init()
{
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(Texture* texture, const Rect& rect)
{
    init();
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

// --- Picture -------------------------------------------------------------

void Sprite::setTexture(Texture* texture)
{
    texture_ = texture;
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& file)
{
    Texture* texture = SpriteFrame::loadTexture(file);
    if (!texture) {
        log("sprite: cannot show %s, keeping the old picture", file.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect)
{
    Rect clipped = rect;
    if (texture_) {
        Size full = texture_->getContentSize();
        float minX = std::clamp(rect.getMinX(), 0.0f, full.width);
        float minY = std::clamp(rect.getMinY(), 0.0f, full.height);
        float maxX = std::clamp(rect.getMaxX(), minX, full.width);
        float maxY = std::clamp(rect.getMaxY(), minY, full.height);
        clipped = Rect(minX, minY, maxX - minX, maxY - minY);
    }
    rect_ = clipped;
    setContentSize(rect_.size);
    updateUvs();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("sprite: no sprite frame given");
        return;
    }
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (!texture_)
        return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), rect_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setFlippedX(bool flipped)
{
    flippedX_ = flipped;
    updateUvs();
}

void Sprite::setFlippedY(bool flipped)
{
    flippedY_ = flipped;
    updateUvs();
}

void Sprite::updateUvs()
{
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) {
        uvs_ = {};
        return;
    }
    const float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    float left = rect_.getMinX() / w, right = rect_.getMaxX() / w;
    // Texture coordinates count rows from the top, as the rectangle does;
    // the quad's bottom edge shows the rectangle's last row.
    float top = rect_.getMinY() / h, bottom = rect_.getMaxY() / h;
    if (flippedX_)
        std::swap(left, right);
    if (flippedY_)
        std::swap(top, bottom);
    uvs_ = {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top}, Vec2{left, top}};
}

// --- Drawing -------------------------------------------------------------

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0)
        return;
    // A render texture's own picture cannot be drawn into itself.
    if (texture_.get() == renderer.getCurrentTarget())
        return;
    const float w = rect_.size.width, h = rect_.size.height;
    const std::array<Vec2, 4> corners = {nodeToWorld.apply(Vec2{0, 0}), nodeToWorld.apply(Vec2{w, 0}),
                                         nodeToWorld.apply(Vec2{w, h}), nodeToWorld.apply(Vec2{0, h})};
    const Color3B& tint = getDisplayedColor();
    // Showing the whole picture, the quad can leave out the see-through
    // margin around what it shows (the renderer judges when that is safe).
    const PixelOutline& outline = texture_->getVisibleOutline();
    const bool whole = rect_.origin.x == 0 && rect_.origin.y == 0 &&
                       rect_.size.width == float(texture_->getPixelsWide()) &&
                       rect_.size.height == float(texture_->getPixelsHigh());
    renderer.drawQuad(texture_.get(), corners, uvs_, Color4B(tint, getDisplayedOpacity()), blend_,
                      whole && !outline.isEmpty() ? &outline : nullptr);
}

bool Sprite::coversOpaquely(const AffineTransform& nodeToWorld, const Rect& area) const
{
    if (!texture_ || !texture_->isOpaque() || getDisplayedOpacity() != 255 || rect_.size.width <= 0 ||
        rect_.size.height <= 0)
        return false;
    if (blend_ != BlendFunc::NORMAL && blend_ != BlendFunc::DISABLE && blend_ != BlendFunc::PREMULTIPLIED)
        return false;
    return DrawCuller::rectangleHolds(nodeToWorld, rect_.size, area);
}

bool Sprite::darkensUniformly(const AffineTransform& nodeToWorld, const Rect& area, float& keep) const
{
    if (!texture_ || !texture_->getSDLTexture() || !texture_->isUniform() || blend_ != BlendFunc::NORMAL ||
        rect_.size.width <= 0 || rect_.size.height <= 0)
        return false;
    const Color4B& picture = texture_->getUniformColour();
    const Color3B& tint = getDisplayedColor();
    if (picture.r * tint.r != 0 || picture.g * tint.g != 0 || picture.b * tint.b != 0)
        return false;
    // Opaque black is a cover, fully transparent nothing at all.
    const unsigned alpha = unsigned(picture.a) * getDisplayedOpacity();
    if (alpha == 0 || alpha == 255u * 255u)
        return false;
    if (!DrawCuller::rectangleHolds(nodeToWorld, rect_.size, area))
        return false;
    keep = 1.0f - float(alpha) / (255.0f * 255.0f);
    return true;
}

bool Sprite::opaqueWorldRect(const AffineTransform& nodeToWorld, Rect& world) const
{
    if (!texture_ || !texture_->getSDLTexture() || texture_->hasPremultipliedAlpha() ||
        getDisplayedOpacity() != 255 || rect_.size.width <= 0 || rect_.size.height <= 0)
        return false;
    if (blend_ != BlendFunc::NORMAL && blend_ != BlendFunc::DISABLE && blend_ != BlendFunc::PREMULTIPLIED)
        return false;
    // Turned or skewed: its opaque part is no longer a world rectangle.
    if (nodeToWorld.b != 0 || nodeToWorld.c != 0 || nodeToWorld.a == 0 || nodeToWorld.d == 0)
        return false;
    const PixelBox& box = texture_->getOpaqueBox();
    if (box.isEmpty())
        return false;
    // Texture pixels, rows from the top. Linear filtering mixes each texel
    // with its neighbours, so the outermost opaque texels can come out
    // partly see-through: leave them out, except along the texture's own
    // edges, which sampling clamps to.
    const float texW = float(texture_->getPixelsWide()), texH = float(texture_->getPixelsHigh());
    float left = float(box.x0) + (box.x0 > 0 ? 1.0f : 0.0f);
    float top = float(box.y0) + (box.y0 > 0 ? 1.0f : 0.0f);
    float right = float(box.x1) - (float(box.x1) < texW ? 1.0f : 0.0f);
    float bottom = float(box.y1) - (float(box.y1) < texH ? 1.0f : 0.0f);
    // The part of it within the rectangle shown; texels beyond that edge
    // that filtering reaches are opaque too when the box goes past it.
    left = std::max(left, rect_.getMinX());
    top = std::max(top, rect_.getMinY());
    right = std::min(right, rect_.getMaxX());
    bottom = std::min(bottom, rect_.getMaxY());
    if (right <= left || bottom <= top)
        return false;
    // Into the node's own space: x from the rectangle's left, y up from its
    // bottom row; a flip mirrors within the quad.
    const float w = rect_.size.width, h = rect_.size.height;
    float x0 = left - rect_.getMinX(), x1 = right - rect_.getMinX();
    float y0 = rect_.getMaxY() - bottom, y1 = rect_.getMaxY() - top;
    if (flippedX_) {
        x0 = w - x0;
        x1 = w - x1;
    }
    if (flippedY_) {
        y0 = h - y0;
        y1 = h - y1;
    }
    Vec2 a = nodeToWorld.apply(Vec2{x0, y0}), b = nodeToWorld.apply(Vec2{x1, y1});
    world = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    return true;
}

} // namespace engine
