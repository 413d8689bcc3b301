#pragma once
// One picture a sprite can show: a texture and the rectangle of it to use.
// Frame animations are lists of these, and atlases cut many of them out of
// one texture. The rectangle is in texture pixels measured the way picture
// files are laid out (x from the left, y from the top row down), so numbers
// from an atlas description can be used as they are.
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole texture. Null (with a log line) without a texture.
    static SpriteFrame* createWithTexture(Texture* texture);
    // A part of it; the rectangle is clipped to the texture, and a part
    // that lies wholly outside is refused.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, const Size& originalSize);
    // The whole picture file, through the director's texture cache. Null
    // with a log line when it cannot be loaded.
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    bool init(Texture* texture, const Rect& rect, const Size& originalSize);

    // The texture of a picture file from the texture cache of the
    // director's renderer: what every node that shows a file goes through.
    // Null with a log line when there is no renderer or no such picture.
    static Texture* loadTexture(const std::string& file);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    // The size of the picture before an atlas trimmed it; the rectangle's
    // size unless given.
    const Size& getOriginalSize() const { return originalSize_; }

    // Same texture and rectangle.
    bool showsSameAs(const SpriteFrame& other) const
    {
        return texture_.get() == other.texture_.get() && rect_ == other.rect_;
    }

    SpriteFrame* clone() const;

    SpriteFrame() = default;

protected:
    ~SpriteFrame() override = default;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    Size originalSize_;
};

} // namespace engine
