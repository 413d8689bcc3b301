#pragma once
// A picture being drawn: a cairo ARGB surface of a fixed pixel size with
// the shape vocabulary of the game's cartoon style. Drawing uses cairo's
// coordinates (origin top-left, y down), in pixels. Path helpers append to
// the current path; the painting calls fill or outline it and clear it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rgba.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace assetgen {

class AssetWriter;
class FontLibrary;

class Canvas {
public:
    enum class Align { Left, Center, Right };
    using Point = std::pair<double, double>;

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
    // Lettering painted at once: a drop shadow, a wide outline and the fill on top.
    void lettering(const FontLibrary& fonts, const std::string& text, double size, double x, double y, Align align,
                   const Paint& paint, const Rgba& outlineColour, double width, double shadowAlpha = 0.2);

    // Painting of the current path.
    void fill(const Paint& paint);
    void fillPreserve(const Paint& paint);
    void outline(const Rgba& colour, double width);
    // Strokes the current path and keeps it, for strokes laid one on another.
    void outlinePreserve(const Rgba& colour, double width);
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

    // ---- The drawing kit: the pieces the pictures are built from. ----

    // Free-hand path pieces, in the canvas's current frame.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x, double y);
    void closePath();
    // Starts a new piece of path without a line from the last point.
    void newSubPath();
    // An open arc as a piece of its own; angles in degrees, clockwise from 3 o'clock.
    void arc(double cx, double cy, double r, double fromDegrees, double toDegrees);
    // An arc joined to the path so far by a straight line (for arches).
    void continueArc(double cx, double cy, double r, double fromDegrees, double toDegrees);
    // An open line through the points (the stroke calls draw it).
    void polyline(const std::vector<Point>& points);
    // A smooth open curve through every point (Catmull-Rom, as Bezier pieces).
    void smoothLine(const std::vector<Point>& points);
    // A smooth closed shape through every point: leaves, vegetables, puddles.
    void smoothShape(const std::vector<Point>& points);

    // Ready-made outlines.
    // An ellipse turned by rotationDegrees round its centre.
    void ellipse(double cx, double cy, double rx, double ry, double rotationDegrees);
    // A soft, lumpy round shape (dough, egg white, cloud, potato): an ellipse
    // whose radius swells and dips `lobes` times by up to `wobble` (0..0.4).
    void blob(double cx, double cy, double rx, double ry, double wobble, int lobes, double phaseDegrees = 0);
    // A dome: the upper half of a disc, flat side down before the rotation.
    void halfDisc(double cx, double cy, double r, double rotationDegrees = 0);
    // An egg standing upright, rounder at the bottom.
    void egg(double cx, double cy, double rx, double ry);
    // A tear drop pointing up, its round end of radius r centred on (cx, cy).
    void drop(double cx, double cy, double r, double tail);
    // A leaf from its stalk end (x0, y0) to its tip (x1, y1), `width` across.
    void leaf(double x0, double y0, double x1, double y1, double width);
    // A flat ring (outer minus inner circle); paint it with the even-odd calls.
    void ring(double cx, double cy, double outer, double inner);

    // Painting in the house style.
    // Filled and outlined in the shared ink: the look of every object.
    void inked(const Paint& paint, double width = Palette::kLine);
    // Fills with holes where pieces of the path overlap an odd number of times.
    void fillEvenOdd(const Paint& paint);
    // The same with an outline round every edge.
    void shapeEvenOdd(const Paint& paint, const Rgba& outlineColour, double width);
    // A blob filled with paint and outlined in ink, on a soft drop shadow.
    void outlinedBlob(double cx, double cy, double rx, double ry, const Paint& paint, double wobble = 0.08,
                      int lobes = 7, double phaseDegrees = 0, double width = Palette::kLine);
    // Strokes the current path as a tube: a wide casing under a narrower
    // colour (wires, cords, strands, window bars, arrows).
    void casedStroke(const Rgba& colour, double width, double casingWidth, const Rgba& casing = Palette::kInk);
    // Strokes the current path in dashes (stitching, perforation).
    void dashedStroke(const Rgba& colour, double width, double dash, double gap);
    // Round dots spaced about `spacing` apart along the current path; an
    // open piece gets a dot at both ends. The path is cleared.
    void dotsAlongPath(const Rgba& colour, double radius, double spacing);
    // A dotted straight line from (x0, y0) to (x1, y1), a dot on both ends.
    void dottedLine(double x0, double y0, double x1, double y1, const Rgba& colour, double radius, double spacing);

    // Light and shade.
    // A white shine bar across the top of a shape, fading downwards.
    void shineBand(double x, double y, double w, double h, double alpha = 0.6);
    // A small bright dot of reflected light.
    void glint(double cx, double cy, double r, double alpha = 0.9);
    // A halo round (cx, cy) fading from colour to clear at radius r.
    void glow(double cx, double cy, double r, const Rgba& colour);
    // A soft elliptical shadow on the ground under an object.
    void groundShadow(double cx, double cy, double rx, double ry, double alpha = 0.3);

    // Furniture of the screens.
    // A rounded card or board: drop shadow, top-to-bottom body, ink outline.
    void panel(double x, double y, double w, double h, double radius, const Ramp& body, double width = Palette::kLine,
               double shadow = 6, double shadowAlpha = 0.2);
    // The same with any paint for the body.
    void panel(double x, double y, double w, double h, double radius, const Paint& body, double width = Palette::kLine,
               double shadow = 6, double shadowAlpha = 0.2);
    // A glossy round button of radius r on (cx, cy); icons go on top in
    // buttonInk(base).
    void roundButton(double cx, double cy, double r, const Rgba& base);
    // A glossy pill button filling the box.
    void pillButton(double x, double y, double w, double h, const Rgba& base);
    // The outline shade of a button of this colour (icons use it too).
    static Rgba buttonInk(const Rgba& base) { return base.darker(0.72); }

    // Whole pictures.
    // Covers the whole canvas with paint (backdrops, flat fills).
    void fillCanvas(const Paint& paint);
    // Draws another picture with its top-left corner at (x, y).
    void place(const Canvas& picture, double x, double y);
    // Calls draw(x, y, row, column) for the points of a grid covering the
    // box, every other row shifted by half a step when staggered
    // (wallpaper dots, tiles, sprinkles).
    void tiled(double left, double top, double right, double bottom, double stepX, double stepY, bool staggered,
               const std::function<void(double x, double y, int row, int column)>& draw);

    // Draws in a frame moved to (x, y), turned and scaled, until the guard
    // goes out of scope.
    class Local {
    public:
        Local(Canvas& c, double x, double y, double rotationDegrees = 0, double scale = 1);
        ~Local();
        Local(const Local&) = delete;
        Local& operator=(const Local&) = delete;

    private:
        Canvas& c_;
    };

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
