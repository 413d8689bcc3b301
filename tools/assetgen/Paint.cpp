/*
 * Holds a fill as plain values and turns it into a cairo source only when apply() is called. The
 * factories store the geometry in one shared array, whose layout depends on the kind, so apply()
 * must read it back in the same order.
 */
#include "tools/assetgen/Paint.h"

#include <cairo.h>

namespace assetgen {

Paint::Paint(const Rgba& colour) : colour_(colour) {}

Paint Paint::linear(double x0, double y0, double x1, double y1, Stops stops)
{
    Paint p;
    p.kind_ = Kind::Linear;
    p.c_[0] = x0;
    p.c_[1] = y0;
    p.c_[2] = x1;
    p.c_[3] = y1;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, Stops stops)
{
    Paint p;
    p.kind_ = Kind::Radial;
    p.c_[0] = cx0;
    p.c_[1] = cy0;
    p.c_[2] = r0;
    p.c_[3] = cx1;
    p.c_[4] = cy1;
    p.c_[5] = r1;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::vertical(double yTop, double yBottom, const Rgba& top, const Rgba& bottom)
{
    // Both x values are 0, so the colour changes with height alone; beyond the two heights cairo
    // continues the end colours.
    return linear(0, yTop, 0, yBottom, {{0.0, top}, {1.0, bottom}});
}

void Paint::apply(cairo_t* cr) const
{
    if (kind_ == Kind::Solid) {
        cairo_set_source_rgba(cr, colour_.r, colour_.g, colour_.b, colour_.a);
        return;
    }
    cairo_pattern_t* pattern = kind_ == Kind::Linear
                                   ? cairo_pattern_create_linear(c_[0], c_[1], c_[2], c_[3])
                                   : cairo_pattern_create_radial(c_[0], c_[1], c_[2], c_[3], c_[4], c_[5]);
    for (const auto& [offset, colour] : stops_) {
        cairo_pattern_add_color_stop_rgba(pattern, offset, colour.r, colour.g, colour.b, colour.a);
    }
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(pattern);
}

} // namespace assetgen
