// Pictures arrive from the promotion server as well as from our own assets,
// so the decoder must refuse any bytes cleanly. What it accepts must be a
// well-formed picture within the size caps, and a small one must survive
// a trip through our PNG encoder unchanged. The outline found on it (what
// drawing keeps of a picture with a see-through margin) must lie on the
// picture and, for a small one, hold every pixel that shows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    engine::Image image;
    if (!image.initWithImageData(data, size))
        return 0;
    int64_t width = image.getWidth(), height = image.getHeight();
    if (!engine::Image::isAcceptableSize(width, height) || image.getDataLength() != size_t(width * height * 4))
        std::abort();
    const engine::PixelOutline& outline = image.getVisibleOutline();
    if (outline.count > engine::PixelOutline::kMaxCorners)
        std::abort();
    for (int i = 0; i < outline.count; ++i) {
        const engine::Vec2& p = outline.corners[size_t(i)];
        if (!(p.x >= 0 && p.y >= 0 && p.x <= float(width) && p.y <= float(height)))
            std::abort();
    }
    if (!outline.isEmpty() && width * height <= 64 * 64)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (image.getPixel(x, y).a != 0 && !outline.holds(x + 0.5, y + 0.5))
                    std::abort();
    if (width * height <= 64 * 64) {
        std::vector<uint8_t> png = image.encodePNG();
        engine::Image again;
        if (png.empty() || !again.initWithImageData(png) || again.getWidth() != width ||
            again.getHeight() != height ||
            std::memcmp(again.getData(), image.getData(), image.getDataLength()) != 0)
            std::abort();
    }
    return 0;
}
