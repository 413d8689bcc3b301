#pragma once
// The picture of the noodles on the serving table, as something the girl
// can eat. The serving scene hands it the photograph of the dish as an
// editable image together with the sprite that shows it; every bite makes
// the pixels under one bite shape see-through, in place, and sends just
// the bitten rectangle to the sprite's texture again, so a bite costs the
// same on a phone-sized picture as on a small one.
//
// The manager lives for the whole process; it keeps one reference to the
// image and only remembers the sprite (which belongs to the scene).
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"

namespace engine {
class Image;
class Sprite;
class Touch;
} // namespace engine

// The shapes a bite can take; which one is chosen at random.
enum BITE_SHAPE : int {
    BITE_DISC = 0,
    BITE_SQUARE = 1,
    BITE_WIDE = 2,
    BITE_TALL = 3,
};

// What a bite changed: columns from the left, rows from the top of the
// image. Empty when the bite missed the picture.
struct BiteRegion {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class KeloEatManager {
public:
    static KeloEatManager* getInstance();
    static void destroyInstance();

    KeloEatManager(const KeloEatManager&) = delete;
    KeloEatManager& operator=(const KeloEatManager&) = delete;

    // Keeps image (a reference of its own; the one held before is let go).
    void setImage(engine::Image* image);
    engine::Image* getImage() const { return image_.get(); }
    // The sprite showing the image; its texture must be its own, made from
    // the image, since bites update it in place. It may show only a
    // rectangle of the picture (its texture rect): bites are placed by it.
    void setSprite(engine::Sprite* sprite) { sprite_ = sprite; }
    engine::Sprite* getSprite() const { return sprite_.get(); }

    // A bite of a random shape and size radius (picture pixels) where the
    // touch is; nothing without an image and a sprite.
    void onClick(engine::Touch* touch, float radius);
    // The same at (px, py) in picture pixels, y up from the bottom of the
    // whole picture, with a given shape; answers what changed.
    BiteRegion bite(float px, float py, float radius, BITE_SHAPE shape);

    // The edit alone: clears the alpha of every pixel of the picture that
    // the shape covers (column x, row height - y for a point (x, y) with
    // 0 <= x < width and 1 <= y <= height). Every range starts at its lower
    // bound cut toward zero and steps by 1 up to its upper bound.
    static BiteRegion bitePicture(engine::Image& image, float px, float py, float radius, BITE_SHAPE shape);

    // The smallest rectangle (columns from the left, rows from the top)
    // that holds every pixel of the picture that is not fully see-through;
    // the whole picture when none is. A sprite that shows only this much of
    // a photograph with see-through margins draws only what shows.
    static BiteRegion visibleArea(const engine::Image& image);

private:
    KeloEatManager() = default;
    ~KeloEatManager() = default;

    engine::RefPtr<engine::Image> image_;
    engine::WeakPtr<engine::Sprite> sprite_;

    static KeloEatManager* instance_;
};
