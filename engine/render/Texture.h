#pragma once
// A picture on the GPU, shared by the sprites that show it (ref-counted).
// Either uploaded from an Image or a render target the renderer can draw
// into. Render targets keep premultiplied colour (that is what translucent
// drawing into a transparent target produces); the renderer knows and
// blends them accordingly, and reading one back gives straight alpha again,
// so code outside the renderer never sees the difference.
//
// A texture belongs to the renderer that made it. If that renderer goes
// away first, the texture stays a valid object but draws nothing.
#include "engine/base/Color4B.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class Texture : public Ref {
public:
    enum class Filter { Linear, Nearest };

    // Autoreleased; null with a log line on failure.
    static Texture* create(Renderer& renderer, const Image& image);
    static Texture* createRenderTarget(Renderer& renderer, int width, int height);

    Texture() = default;
    ~Texture() override;

    bool initWithImage(Renderer& renderer, const Image& image);
    // A target of that many pixels, cleared to transparent.
    bool initAsRenderTarget(Renderer& renderer, int width, int height);

    // Replaces the pixels; a different size reallocates (same kind, filter kept).
    bool updateFromImage(const Image& image);
    // Uploads only the rectangle (x, y from the top-left, w by h pixels) of
    // an image of the texture's own size, for pictures edited a little at a
    // time. The rectangle is clipped to the picture; an empty one is a no-op.
    // False (logged) for a render target or an image of another size.
    bool updateRegion(const Image& image, int x, int y, int w, int h);

    // The pixels as an Image (straight alpha); autoreleased, null on failure.
    Image* readToImage(RowOrder order = RowOrder::TopFirst) const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points; one point is one pixel.
    Size getContentSize() const { return {float(width_), float(height_)}; }
    bool isRenderTarget() const { return renderTarget_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Every pixel fully opaque (known for uploaded pictures; render targets
    // never count as opaque). Drawing uses it to skip what such a picture
    // hides.
    bool isOpaque() const { return opaque_; }
    // The rectangle of the picture known to be fully opaque (texture pixels,
    // rows from the top; see Image::getOpaqueBox): the whole picture when
    // isOpaque(), empty for render targets and after region updates.
    const PixelBox& getOpaqueBox() const { return opaqueBox_; }
    // Whether every pixel of the picture is the same colour (known for
    // uploaded pictures; never for render targets or after region updates),
    // and which: a backdrop stretched over the window is one flat colour.
    bool isUniform() const { return uniform_; }
    // An outline around every pixel that shows, with room for filtering
    // (see Image::getVisibleOutline): uploaded pictures only, and empty for
    // render targets and after region updates. Drawing the whole picture
    // can leave out what lies outside it.
    const PixelOutline& getVisibleOutline() const { return outline_; }
    const Color4B& getUniformColour() const { return uniformColour_; }

    void setFilter(Filter filter);
    Filter getFilter() const { return filter_; }

    // Null when the texture has no pixels or its renderer is gone.
    SDL_Texture* getSDLTexture() const { return texture_; }
    Renderer* getRenderer() const { return renderer_; }

private:
    friend class Renderer;

    bool allocate(Renderer& renderer, bool target, int width, int height);
    bool upload(const Image& image);
    // What the upload found out about the pixels (opaque, outline, one
    // colour) is unknown again after anything that may change them.
    void forgetPixelFacts();
    void destroyTexture();
    // Called by a renderer that is being destroyed with us still alive.
    void detachFromRenderer();

    Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    bool premultiplied_ = false;
    bool opaque_ = false;
    PixelBox opaqueBox_;
    PixelOutline outline_;
    bool uniform_ = false;
    Color4B uniformColour_;
    Filter filter_ = Filter::Linear;
};

} // namespace engine
