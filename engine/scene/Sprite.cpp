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
    renderer.drawQuad(texture_.get(), corners, uvs_, Color4B(tint, getDisplayedOpacity()), blend_);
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

} // namespace engine
