#pragma once
// A picture being drawn: a cairo ARGB surface of a fixed pixel size with
// the shape vocabulary of the game's cartoon style. Drawing uses cairo's
// coordinates (origin top-left, y down), in pixels. Path helpers append to
// the current path; the painting calls fill or outline it and clear it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Rgba.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace assetgen {

class AssetWriter;
class FontLibrary;

class Canvas {
public:
    enum class Align { Left, Center, Right };

    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Paths.
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    // A star with rounded-off points when roundness > 0 (0..1).
    void star(double cx, double cy, double outer, double inner, int points, double rotationDegrees,
              double roundness = 0.0);
    // A heart whose bounding box is about size × size, centred on (cx, cy).
    void heart(double cx, double cy, double size);
    // A stadium from (x0, y0) to (x1, y1) with half-width r (fingers, handles).
    void capsule(double x0, double y0, double x1, double y1, double r);
    void polygon(std::initializer_list<std::pair<double, double>> points);
    // Lettering as a path, the baseline's left, centre or right end at (x, y).
    void text(const FontLibrary& fonts, const std::string& text, double size, double x, double y, Align align);
    double textWidth(const FontLibrary& fonts, const std::string& text, double size) const;

    // Painting of the current path.
    void fill(const Paint& paint);
    void fillPreserve(const Paint& paint);
    void outline(const Rgba& colour, double width);
    // Filled and outlined: the cartoon look of every object.
    void shape(const Paint& paint, const Rgba& outlineColour, double width);
    // The same for a path made of overlapping pieces (a cloud of circles):
    // only the outline of the whole is drawn, not the pieces' inner edges.
    void shapeUnion(const Paint& paint, const Rgba& outlineColour, double width);
    // A translucent dark copy of the current path moved by (dx, dy), below
    // whatever is drawn next; the path is kept.
    void dropShadow(double dx, double dy, double alpha);
    // Restricts drawing to the current path until unclip().
    void clipToPath();
    void unclip();
    // A white, top-to-bottom fading highlight ellipse (the "gloss").
    void gloss(double cx, double cy, double rx, double ry, double alpha);

    // Transform stack (pairs must match).
    void save();
    void restore();
    void translate(double x, double y);
    void rotate(double degrees);
    void scale(double sx, double sy);

    // The picture as PNG bytes (straight alpha); empty on failure.
    std::vector<std::uint8_t> png() const;
    // Encodes and writes the picture as name; failures go to out.fail().
    bool save(AssetWriter& out, const std::string& name) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int clips_ = 0;
};

} // namespace assetgen
