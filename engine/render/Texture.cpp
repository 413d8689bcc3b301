/*
 * Builds and refreshes SDL textures from images or as blank render targets. Both routes go through
 * allocate, which makes the SDL texture and registers the object with its renderer; pictures then
 * pass through upload, which sends the pixels and works out the facts that drawing uses as
 * shortcuts. Those facts describe the last full upload, so whatever else changes the pixels has to
 * forget them. The renderer is told before pixels, scale mode or the SDL texture itself change,
 * because drawing it has queued may still depend on the old state.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Whether every pixel of the image is the same; stops at the first that is
// not, which in a real picture comes within a few pixels.
bool findUniformColour(const Image& image, Color4B& colour)
{
    // Without this, the read of the first pixel below would run past an empty buffer.
    if (image.isEmpty())
        return false;
    const uint8_t* data = image.getData();
    const size_t length = image.getDataLength();
    // Compares with the first pixel, alpha included. A one-pixel image (length 4) skips the loop
    // and counts as uniform.
    for (size_t i = 4; i < length; i += 4)
        if (std::memcmp(data + i, data, 4) != 0)
            return false;
    colour = {data[0], data[1], data[2], data[3]};
    return true;
}

} // namespace

Texture* Texture::create(Renderer& renderer, const Image& image)
{
    auto* texture = new (std::nothrow) Texture();
    // Deleting works at whatever stage init failed: the destructor unregisters only when allocate
    // got as far as setting renderer_. On success the autorelease pool owns the reference, so a
    // caller that keeps the texture must retain it.
    if (texture && texture->initWithImage(renderer, image)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Texture* Texture::createRenderTarget(Renderer& renderer, int width, int height)
{
    auto* texture = new (std::nothrow) Texture();
    if (texture && texture->initAsRenderTarget(renderer, width, height)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Texture::~Texture()
{
    // Comes before unregistering because destroyTexture still talks to the renderer. After
    // detachFromRenderer both pointers are null and neither step touches the renderer that has
    // gone.
    destroyTexture();
    if (renderer_)
        renderer_->unregisterTexture(this);
}

bool Texture::initWithImage(Renderer& renderer, const Image& image)
{
    if (image.isEmpty()) {
        log("texture: cannot make a texture from an empty image");
        return false;
    }
    // The order matters: upload relies on the renderer, SDL texture and size that allocate sets.
    return allocate(renderer, false, image.getWidth(), image.getHeight()) && upload(image);
}

bool Texture::initAsRenderTarget(Renderer& renderer, int width, int height)
{
    if (!allocate(renderer, true, width, height))
        return false;
    // A new target's memory is undefined until something clears it.
    if (!renderer.beginTarget(this, Color4B(0, 0, 0, 0)))
        return false;
    renderer.endTarget();
    return true;
}

bool Texture::allocate(Renderer& renderer, bool target, int width, int height)
{
    int limit = renderer.getMaxTextureSize();
    // A limit of 0 or less counts as unknown and refuses nothing. With a limit of 4096, 4096x10
    // passes and 4097x10 does not.
    if (width <= 0 || height <= 0 || (limit > 0 && (width > limit || height > limit))) {
        log("texture: size %dx%d refused (largest side %d)", width, height, limit);
        return false;
    }
    if (renderer_ && renderer_ != &renderer) {
        log("texture: cannot move a texture to another renderer");
        return false;
    }
    // The new texture is made before the old one goes, so a failed resize leaves the current
    // picture and size as they were. RGBA32 means the bytes lie in memory as R, G, B, A on any
    // processor, the order in which the code here reads image pixels.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer.getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                          target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        log("texture: SDL could not make a %dx%d texture: %s", width, height, SDL_GetError());
        return false;
    }
    destroyTexture();
    // A resize comes through here again with renderer_ already set, and must not register the same
    // object twice.
    if (!renderer_) {
        renderer_ = &renderer;
        renderer.registerTexture(this);
    }
    texture_ = texture;
    width_ = width;
    height_ = height;
    renderTarget_ = target;
    premultiplied_ = target;
    forgetPixelFacts();
    // Blend and scale mode belong to the SDL texture, so a replacement starts without them;
    // filter_ outlives the old one and is applied again.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, filter_ == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return true;
}

// uniformColour_ keeps its old value, so it means something only while uniform_ is true.
void Texture::forgetPixelFacts()
{
    opaque_ = false;
    opaqueBox_ = {};
    outline_ = {};
    uniform_ = false;
}

bool Texture::upload(const Image& image)
{
    renderer_->flushIfUsing(this);
    const uint8_t* pixels = image.getData();
    // Declared outside the branch because pixels may point into it until the SDL upload below is
    // done.
    std::vector<uint8_t> premultiplied;
    if (premultiplied_) {
        premultiplied.assign(image.getData(), image.getData() + image.getDataLength());
        for (size_t i = 0; i < premultiplied.size(); i += 4) {
            unsigned a = premultiplied[i + 3];
            // Adding 127 rounds to the nearest value: 101 at alpha 128 gives (12928 + 127) / 255 =
            // 51, where plain division would give 50. At 255 and 255 the result is 255, so it fits
            // the byte.
            for (size_t c = 0; c < 3; ++c)
                premultiplied[i + c] = uint8_t((premultiplied[i + c] * a + 127) / 255);
        }
        pixels = premultiplied.data();
    }
    renderer_->recordUpload(texture_, pixels, image.getWidth() * 4, 0, 0, image.getWidth(), image.getHeight());
    if (SDL_UpdateTexture(texture_, nullptr, pixels, image.getWidth() * 4) != 0) {
        log("texture: upload failed: %s", SDL_GetError());
        forgetPixelFacts();
        return false;
    }
    // Measured only after the upload succeeded. A render target gets none of these facts, since
    // later drawing into it would make them untrue.
    opaqueBox_ = renderTarget_ ? PixelBox{} : image.getOpaqueBox();
    outline_ = renderTarget_ ? PixelOutline{} : image.getVisibleOutline();
    opaque_ = !renderTarget_ && opaqueBox_ == PixelBox{0, 0, width_, height_};
    uniform_ = !renderTarget_ && findUniformColour(image, uniformColour_);
    return true;
}

bool Texture::updateFromImage(const Image& image)
{
    if (!renderer_ || !texture_) {
        log("texture: nothing to update (no renderer)");
        return false;
    }
    if (image.isEmpty()) {
        log("texture: cannot update from an empty image");
        return false;
    }
    if (image.getWidth() != width_ || image.getHeight() != height_) {
        if (renderer_->isTargetActive(this)) {
            log("texture: cannot resize a render target while drawing into it");
            return false;
        }
        // Queued drawing was set up for the old pixels and size, so it goes out before allocate
        // replaces them.
        renderer_->flushIfUsing(this);
        if (!allocate(*renderer_, renderTarget_, image.getWidth(), image.getHeight()))
            return false;
    }
    return upload(image);
}

bool Texture::updateRegion(const Image& image, int x, int y, int w, int h)
{
    if (!renderer_ || !texture_) {
        log("texture: nothing to update (no renderer)");
        return false;
    }
    if (renderTarget_ || image.getWidth() != width_ || image.getHeight() != height_) {
        log("texture: a region update needs a picture texture and an image of its size");
        return false;
    }
    // Clips by edges, so cutting off the left does not shift the right: x = -5, w = 10 gives x0 =
    // 0 and x1 = 5, a strip 5 wide.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1)
        return true;
    renderer_->flushIfUsing(this);
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // Points at the rectangle's first pixel inside the full image: width 64, x0 = 3, y0 = 2 gives
    // (128 + 3) * 4 = byte 524. The pitch passed on stays that of a whole image row, so each step
    // down lands in the same column.
    const uint8_t* first = image.getData() + (static_cast<size_t>(y0) * width_ + x0) * 4;
    renderer_->recordUpload(texture_, first, width_ * 4, rect.x, rect.y, rect.w, rect.h);
    if (SDL_UpdateTexture(texture_, &rect, first, width_ * 4) != 0) {
        log("texture: region upload failed: %s", SDL_GetError());
        return false;
    }
    // An edit may have made pixels see-through, or shown some outside the
    // outline; neither shortcut holds for certain any more.
    forgetPixelFacts();
    return true;
}

Image* Texture::readToImage(RowOrder order) const
{
    if (!renderer_ || !texture_) {
        log("texture: cannot read back a texture without a renderer");
        return nullptr;
    }
    return renderer_->readTexture(*this, order);
}

void Texture::setFilter(Filter filter)
{
    // Stored even without an SDL texture; allocate applies it when there is one.
    filter_ = filter;
    if (texture_) {
        renderer_->flushIfUsing(this);
        SDL_SetTextureScaleMode(texture_, filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

void Texture::destroyTexture()
{
    // Queued drawing and the renderer's record both refer to this SDL texture, so they are dealt
    // with while it still exists. On a first allocate renderer_ and texture_ are null and nothing
    // happens.
    if (renderer_) {
        renderer_->flushIfUsing(this);
        renderer_->forgetRecordedTexture(texture_);
    }
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void Texture::detachFromRenderer()
{
    // SDL frees every texture with its renderer; ours is gone already.
    texture_ = nullptr;
    // Keeps the destructor from calling a renderer that is gone. The width and height stay, so
    // size queries still answer.
    renderer_ = nullptr;
}

} // namespace engine
