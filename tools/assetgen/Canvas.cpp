#include "tools/assetgen/Canvas.h"

#include <cairo.h>

#include <cmath>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/FontLibrary.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void setFont(cairo_t* cr, const FontLibrary& fonts, double size) {
    cairo_set_font_face(cr, fonts.bold());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, double rotationDegrees,
                  double roundness) {
    const int n = points * 2;
    const double start = -kPi / 2 + rotationDegrees * kPi / 180;
    auto vertex = [&](int i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double angle = start + i * kPi / points;
        return std::pair<double, double>{cx + r * std::cos(angle), cy + r * std::sin(angle)};
    };
    cairo_new_sub_path(cr_);
    if (roundness <= 0) {
        for (int i = 0; i < n; ++i) {
            auto [x, y] = vertex(i);
            if (i == 0) {
                cairo_move_to(cr_, x, y);
            } else {
                cairo_line_to(cr_, x, y);
            }
        }
        cairo_close_path(cr_);
        return;
    }
    // Rounded corners: each corner is cut back along its two edges and the
    // cut is bridged with a curve through the corner.
    const double t = std::min(roundness, 1.0) * 0.5;
    for (int i = 0; i < n; ++i) {
        auto [px, py] = vertex((i + n - 1) % n);
        auto [x, y] = vertex(i);
        auto [nx, ny] = vertex((i + 1) % n);
        const double ax = x + (px - x) * t, ay = y + (py - y) * t;
        const double bx = x + (nx - x) * t, by = y + (ny - y) * t;
        if (i == 0) {
            cairo_move_to(cr_, ax, ay);
        } else {
            cairo_line_to(cr_, ax, ay);
        }
        cairo_curve_to(cr_, x, y, x, y, bx, by);
    }
    cairo_close_path(cr_);
}

void Canvas::heart(double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, cy + s * 0.95);
    cairo_curve_to(cr_, cx - s * 1.25, cy + s * 0.05, cx - s * 1.05, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 1.05, cy - s * 1.05, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr_);
}

void Canvas::capsule(double x0, double y0, double x1, double y1, double r) {
    const double angle = std::atan2(y1 - y0, x1 - x0);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1, y1, r, angle - kPi / 2, angle + kPi / 2);
    cairo_arc(cr_, x0, y0, r, angle + kPi / 2, angle + 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::polygon(std::initializer_list<std::pair<double, double>> points) {
    cairo_new_sub_path(cr_);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) {
            cairo_move_to(cr_, x, y);
            first = false;
        } else {
            cairo_line_to(cr_, x, y);
        }
    }
    cairo_close_path(cr_);
}

double Canvas::textWidth(const FontLibrary& fonts, const std::string& text, double size) const {
    cairo_save(cr_);
    setFont(cr_, fonts, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_restore(cr_);
    return extents.x_advance;
}

void Canvas::text(const FontLibrary& fonts, const std::string& text, double size, double x, double y,
                  Align align) {
    const double w = textWidth(fonts, text, size);
    double left = x;
    if (align == Align::Center) {
        left = x - w / 2;
    } else if (align == Align::Right) {
        left = x - w;
    }
    cairo_save(cr_);
    setFont(cr_, fonts, size);
    cairo_move_to(cr_, left, y);
    cairo_text_path(cr_, text.c_str());
    cairo_restore(cr_);
}

void Canvas::fill(const Paint& paint) {
    paint.apply(cr_);
    cairo_fill(cr_);
}

void Canvas::fillPreserve(const Paint& paint) {
    paint.apply(cr_);
    cairo_fill_preserve(cr_);
}

void Canvas::outline(const Rgba& colour, double width) {
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::shape(const Paint& paint, const Rgba& outlineColour, double width) {
    fillPreserve(paint);
    outline(outlineColour, width);
}

void Canvas::shapeUnion(const Paint& paint, const Rgba& outlineColour, double width) {
    cairo_set_source_rgba(cr_, outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a);
    cairo_set_line_width(cr_, width * 2);
    cairo_stroke_preserve(cr_);
    fill(paint);
}

void Canvas::dropShadow(double dx, double dy, double alpha) {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, dx, dy);
    cairo_append_path(cr_, path);
    cairo_set_source_rgba(cr_, 0.1, 0.03, 0.06, alpha);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

void Canvas::clipToPath() {
    cairo_save(cr_);
    cairo_clip(cr_);
    ++clips_;
}

void Canvas::unclip() {
    if (clips_ > 0) {
        cairo_restore(cr_);
        --clips_;
    }
}

void Canvas::gloss(double cx, double cy, double rx, double ry, double alpha) {
    ellipse(cx, cy, rx, ry);
    fill(Paint::vertical(cy - ry, cy + ry, Rgba{1, 1, 1, alpha}, Rgba{1, 1, 1, 0}));
}

void Canvas::save() { cairo_save(cr_); }
void Canvas::restore() { cairo_restore(cr_); }
void Canvas::translate(double x, double y) { cairo_translate(cr_, x, y); }
void Canvas::rotate(double degrees) { cairo_rotate(cr_, degrees * kPi / 180); }
void Canvas::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

std::vector<std::uint8_t> Canvas::png() const {
    cairo_surface_flush(surface_);
    std::vector<std::uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        bytes.clear();
    }
    return bytes;
}

bool Canvas::save(AssetWriter& out, const std::string& name) const {
    const std::vector<std::uint8_t> bytes = png();
    if (bytes.empty()) {
        out.fail("cannot encode picture '" + name + "'");
        return false;
    }
    return out.write(name, bytes);
}

} // namespace assetgen
