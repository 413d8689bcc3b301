/*
 * Eats holes into a picture by clearing the alpha of its pixels. onClick() turns a touch into
 * picture coordinates and picks a shape, bite() has bitePicture() edit the image and then sends
 * the changed rectangle to the sprite's texture. The two static methods work on any image and need
 * no manager state. Points count y upward from the bottom, while regions count rows downward from
 * the top.
 */
#include "steps/dessert/KeloEatManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

KeloEatManager* KeloEatManager::instance_ = nullptr;

KeloEatManager* KeloEatManager::getInstance()
{
    if (!instance_)
        instance_ = new KeloEatManager();
    return instance_;
}

// Pointers taken from getInstance() before this must not be used afterwards; the next call there
// makes a new manager without image or sprite.
void KeloEatManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

void KeloEatManager::setImage(engine::Image* image)
{
    image_ = image;
}

void KeloEatManager::onClick(engine::Touch* touch, float radius)
{
    engine::Sprite* sprite = sprite_.get();
    if (!touch || !sprite || !image_)
        return;
    // The sprite's own space starts at the corner of the rectangle it shows.
    engine::Vec2 at = sprite->convertToNodeSpace(touch->getLocation());
    const engine::Rect& shown = sprite->getTextureRect();
    at.x += shown.origin.x;
    // The rectangle's origin counts down from the top, the touch up from the rectangle's lower
    // edge. In a picture 1000 high, a rectangle from row 200 with height 300 ends 1000 - 500 = 500
    // above the bottom, so 500 is added.
    at.y += static_cast<float>(image_->getHeight()) - (shown.origin.y + shown.size.height);
    auto shape = static_cast<BITE_SHAPE>(engine::Random::getInstance().randomInt(0, 0x7fffffff) % 4);
    bite(at.x, at.y, radius, shape);
}

BiteRegion KeloEatManager::bite(float px, float py, float radius, BITE_SHAPE shape)
{
    engine::Sprite* sprite = sprite_.get();
    if (!image_ || !sprite)
        return {};
    BiteRegion region = bitePicture(*image_, px, py, radius, shape);
    if (region.empty())
        return region;
    // The image has already changed here, so the region is answered even when the texture could
    // not take it.
    engine::Texture* texture = sprite->getTexture();
    if (!texture || !texture->updateRegion(*image_, region.left, region.top, region.width, region.height))
        engine::log("eat: the bitten picture could not be shown");
    return region;
}

// A square of radius 10 at (50.5, 50.5) in a 100 x 100 picture runs from 40.5, cut to 40, up to 60
// on both axes. That clears columns and rows 40 to 60 and answers {40, 40, 21, 21}.
BiteRegion KeloEatManager::bitePicture(engine::Image& image, float px, float py, float radius, BITE_SHAPE shape)
{
    float halfWidth = radius, halfHeight = radius;
    if (shape == BITE_WIDE)
        halfWidth = 2 * radius;
    else if (shape == BITE_TALL)
        halfHeight = 2 * radius;
    const int width = image.getWidth(), height = image.getHeight();
    // The ranges of the shape, cut toward zero at the start, then clipped
    // to the points that lie on the picture (x from 0, y from 1 to height).
    const float xLow = px - halfWidth, xHigh = px + halfWidth;
    const float yLow = py - halfHeight, yHigh = py + halfHeight;
    const auto firstX = static_cast<long long>(std::trunc(xLow));
    const auto firstY = static_cast<long long>(std::trunc(yLow));
    // A short range below zero can end before its cut start: -0.9 to -0.5 starts at 0 and holds no
    // point.
    if (!(xHigh >= static_cast<float>(firstX)) || !(yHigh >= static_cast<float>(firstY)))
        return {};
    const long long lastX = firstX + static_cast<long long>(std::floor(xHigh - static_cast<float>(firstX)));
    const long long lastY = firstY + static_cast<long long>(std::floor(yHigh - static_cast<float>(firstY)));
    const long long x0 = std::max<long long>(firstX, 0), x1 = std::min<long long>(lastX, width - 1);
    const long long y0 = std::max<long long>(firstY, 1), y1 = std::min<long long>(lastY, height);
    if (x0 > x1 || y0 > y1)
        return {};

    uint8_t* pixels = image.getData();
    const float r2 = radius * radius;
    // These start inside out, so the first cleared pixel sets all four; right stays -1 when none
    // was cleared.
    int left = width, right = -1, top = height, bottom = -1;
    for (long long y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) - py;
        long long from = x0, to = x1;
        if (shape == BITE_DISC) {
            // The points of this row inside the circle, found directly and
            // then checked exactly, so the edge follows (x-px)^2+(y-py)^2 < r^2.
            const float rest = r2 - dy * dy;
            // Here the row at most touches the circle in one point, which the strict comparison
            // leaves out.
            if (rest <= 0)
                continue;
            const float reach = std::sqrt(rest);
            // One column more on each side makes up for rounding in the root; the exact test below
            // drops what does not belong.
            from = std::max(x0, static_cast<long long>(std::floor(px - reach)) - 1);
            to = std::min(x1, static_cast<long long>(std::ceil(px + reach)) + 1);
        }
        // y = height is row 0 at the top and y = 1 the last row, hence the clipping of y to that
        // range.
        const int row = height - static_cast<int>(y);
        uint8_t* line = pixels + static_cast<size_t>(row) * width * 4;
        bool any = false;
        for (long long x = from; x <= to; ++x) {
            if (shape == BITE_DISC) {
                const float dx = static_cast<float>(x) - px;
                if (!(dx * dx + dy * dy < r2))
                    continue;
            }
            // The fourth byte of a pixel is its alpha. A pixel that was see-through already still
            // counts towards the region.
            line[x * 4 + 3] = 0;
            left = std::min(left, static_cast<int>(x));
            right = std::max(right, static_cast<int>(x));
            any = true;
        }
        if (any) {
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    // A small disc can fall between the points: radius 0.3 at (10.5, 10.5) reaches none.
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Finds the first and last visible pixel of each row and widens the rectangle by them. Visible
// pixels at column 2, row 3 and column 7, row 5 alone give {2, 3, 6, 3}.
BiteRegion KeloEatManager::visibleArea(const engine::Image& image)
{
    const int width = image.getWidth(), height = image.getHeight();
    const uint8_t* pixels = image.getData();
    int left = width, right = -1, top = height, bottom = -1;
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = pixels + static_cast<size_t>(row) * width * 4;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (line[x * 4 + 3] != 0) {
                first = x;
                break;
            }
        if (first < 0)
            continue;
        // This scan ends at first at the latest, so last is always set.
        for (int x = width - 1; x >= first; --x)
            if (line[x * 4 + 3] != 0) {
                last = x;
                break;
            }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    if (right < 0)
        return {0, 0, width, height};
    return {left, top, right - left + 1, bottom - top + 1};
}
