#pragma once
// A colour with straight alpha, 0..1 per channel. Pictures are described in
// these; the painters derive outline and highlight shades from one base hue
// so every object keeps the same cartoon look (dark outline, light gloss).
#include <algorithm>
#include <cstdint>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    // 0xRRGGBB with an optional alpha.
    static constexpr Rgba hex(std::uint32_t rgb, double alpha = 1.0)
    {
        return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // Mixes towards white (f = 1 gives white).
    Rgba lighter(double f) const { return mix(Rgba{1, 1, 1, a}, f); }
    // Mixes towards a deep brown-black, which reads better than pure black
    // as an outline on bright colours.
    Rgba darker(double f) const { return mix(Rgba{0.12, 0.06, 0.08, a}, f); }
    Rgba withAlpha(double alpha) const { return Rgba{r, g, b, alpha}; }
    Rgba mix(const Rgba& o, double f) const
    {
        f = std::clamp(f, 0.0, 1.0);
        return Rgba{r + (o.r - r) * f, g + (o.g - g) * f, b + (o.b - b) * f, a + (o.a - a) * f};
    }
};

} // namespace assetgen
