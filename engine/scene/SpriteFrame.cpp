/*
 * Makes sprite frames out of textures or picture files. The factories pass texture, rectangle and
 * original size to createAutoreleased in the order init() takes them, and init() does the
 * checking: it refuses a null texture, clips the rectangle and sets the members together only once
 * they pass. The file-based factories first go through loadTexture(), which needs the director to
 * have a renderer.
 */
#include "engine/scene/SpriteFrame.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

Texture* SpriteFrame::loadTexture(const std::string& file)
{
    if (file.empty()) {
        log("texture: no file name given");
        return nullptr;
    }
    Renderer* renderer = Director::getInstance().getRenderer();
    if (!renderer) {
        log("texture: no renderer to load %s", file.c_str());
        return nullptr;
    }
    return renderer->getTextureCache().addImage(file);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture)
{
    if (!texture) {
        log("sprite frame: no texture");
        return nullptr;
    }
    Rect whole(Vec2(), texture->getContentSize());
    return createAutoreleased<SpriteFrame>(texture, whole, whole.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect)
{
    return createAutoreleased<SpriteFrame>(texture, rect, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, const Size& originalSize)
{
    return createAutoreleased<SpriteFrame>(texture, rect, originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& file)
{
    Texture* texture = loadTexture(file);
    return texture ? createWithTexture(texture) : nullptr;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect)
{
    Texture* texture = loadTexture(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, const Size& originalSize)
{
    if (!texture) {
        log("sprite frame: no texture");
        return false;
    }
    Size full = texture->getContentSize();
    float minX = std::max(rect.getMinX(), 0.0f), minY = std::max(rect.getMinY(), 0.0f);
    float maxX = std::min(rect.getMaxX(), full.width), maxY = std::min(rect.getMaxY(), full.height);
    // Negated so that a NaN edge, which makes the comparisons false, is refused as well. An
    // overlap of no width fails too: a rectangle starting at x 64 on a texture 64 wide.
    if (!(maxX > minX && maxY > minY)) {
        log("sprite frame: rectangle (%g,%g %gx%g) lies outside the %gx%g texture", rect.origin.x, rect.origin.y,
            rect.size.width, rect.size.height, full.width, full.height);
        return false;
    }
    texture_ = texture;
    rect_ = Rect(minX, minY, maxX - minX, maxY - minY);
    // The caller's original size holds only for an unclipped rectangle. On a texture 100 wide, x
    // 90 with width 20 is cut to width 10, and the original size becomes the cut size.
    originalSize_ = rect_ == rect ? originalSize : rect_.size;
    return true;
}

SpriteFrame* SpriteFrame::clone() const
{
    return createWithTexture(texture_.get(), rect_, originalSize_);
}

} // namespace engine
