#pragma once
// Reading back what a canvas drew, for the content generator's tests.
#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "tools/assetgen/Canvas.h"

namespace pixelprobe {

using assetgen::Canvas;
using assetgen::Rgba;

struct Pixel {
    int r, g, b, a;  // straight alpha, 0..255
};

inline Pixel pixelAt(const Canvas& c, int x, int y) {
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    const int a = static_cast<int>(argb >> 24);
    auto straight = [a](std::uint32_t v) { return a == 0 ? 0 : static_cast<int>((v & 0xff) * 255 / a); };
    return Pixel{straight(argb >> 16), straight(argb >> 8), straight(argb), a};
}

inline bool near(const Pixel& p, const Rgba& c, int tolerance = 6) {
    return std::abs(p.r - static_cast<int>(std::lround(c.r * 255))) <= tolerance &&
           std::abs(p.g - static_cast<int>(std::lround(c.g * 255))) <= tolerance &&
           std::abs(p.b - static_cast<int>(std::lround(c.b * 255))) <= tolerance && p.a >= 250;
}

// True when some pixel of the one-pixel frame round the canvas is painted:
// the drawing runs into (or past) the edge.
inline bool touchesEdge(const Canvas& c) {
    for (int x = 0; x < c.width(); ++x) {
        if (pixelAt(c, x, 0).a > 0 || pixelAt(c, x, c.height() - 1).a > 0) {
            return true;
        }
    }
    for (int y = 0; y < c.height(); ++y) {
        if (pixelAt(c, 0, y).a > 0 || pixelAt(c, c.width() - 1, y).a > 0) {
            return true;
        }
    }
    return false;
}

// True when a pixel of column x is painted.
inline bool columnPainted(const Canvas& c, int x) {
    for (int y = 0; y < c.height(); ++y) {
        if (pixelAt(c, x, y).a > 0) {
            return true;
        }
    }
    return false;
}

// The same for row y.
inline bool rowPainted(const Canvas& c, int y) {
    for (int x = 0; x < c.width(); ++x) {
        if (pixelAt(c, x, y).a > 0) {
            return true;
        }
    }
    return false;
}

// The average colour of the solid pixels, 0..255 a channel.
struct Mean {
    double r = 0, g = 0, b = 0;
    double distance(const Mean& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

inline Mean meanColour(const Canvas& c) {
    Mean m;
    int n = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const Pixel p = pixelAt(c, x, y);
            if (p.a >= 250) {
                m.r += p.r;
                m.g += p.g;
                m.b += p.b;
                ++n;
            }
        }
    }
    if (n > 0) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

} // namespace pixelprobe
