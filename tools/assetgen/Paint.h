#pragma once
// What a shape is filled with: a flat colour or a linear or radial gradient
// with colour stops. Soft gradients on every filled shape are what make the
// pictures look rounded rather than flat.
#include <utility>
#include <vector>

#include "tools/assetgen/Rgba.h"

typedef struct _cairo cairo_t;

namespace assetgen {

class Paint {
public:
    using Stops = std::vector<std::pair<double, Rgba>>;

    Paint(const Rgba& colour); // NOLINT: a colour is a paint
    static Paint linear(double x0, double y0, double x1, double y1, Stops stops);
    static Paint radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, Stops stops);
    // Top-to-bottom gradient between two heights, the most common fill.
    static Paint vertical(double yTop, double yBottom, const Rgba& top, const Rgba& bottom);

    // Sets the paint as the cairo source.
    void apply(cairo_t* cr) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint() = default;

    Kind kind_ = Kind::Solid;
    Rgba colour_;
    double c_[6] = {0, 0, 0, 0, 0, 0};
    Stops stops_;
};

} // namespace assetgen
