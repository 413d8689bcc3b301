/*
 * Draws with cairo on an ARGB32 image and hands the result on as PNG bytes. The shape methods only
 * add to the context's current path; nothing shows until a painting method such as fill or outline
 * uses that path up. The Preserve variants and dropShadow leave the path in place, so one outline
 * can take a shadow, a fill and a stroke in turn. A path left unpainted joins whatever is painted
 * next. Transforms, clips and fonts are context state too, and are undone by pairs of save and
 * restore.
 */
#include "tools/assetgen/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/FontLibrary.h"

namespace assetgen {

namespace {

// Cairo delivers the PNG in pieces; each is added to the vector passed as closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void setFont(cairo_t* cr, const FontLibrary& fonts, double size)
{
    cairo_set_font_face(cr, fonts.bold());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances scale evenly with the size, so a width measured
    // by textWidth fits the outlines that text adds.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    // The context took its own copy of the options, so they can be released here.
    cairo_font_options_destroy(options);
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_))
{
    // These settings last for the canvas's life and shape the strokes below: round caps also make
    // dashes longer than their nominal length.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The radius is cut to half the shorter side: a 100 by 40 box with radius 30 gets 20, which makes
// fully round ends. Only the corner arcs are given; cairo joins them with the straight sides.
void Canvas::roundedRect(double x, double y, double w, double h, double radius)
{
    const double r = std::min(radius, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the previous current point to the first
    // arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r)
{
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

// A unit circle under a temporary scale. Restoring before painting keeps the path but drops the
// scale, so a later outline has the same width all round. Both radii must be nonzero, since cairo
// rejects a scale of zero.
void Canvas::ellipse(double cx, double cy, double rx, double ry)
{
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, double rotationDegrees,
                  double roundness)
{
    // Outer and inner corners alternate: 5 points make 10 corners, 36 degrees apart, with the even
    // ones outside.
    const int n = points * 2;
    // With y pointing down, minus 90 degrees puts the first point at the top.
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
    // At most half of an edge is cut from either end, so at roundness 1 neighbouring cuts meet in
    // the middle and no straight part is left. Adding n - 1 instead of subtracting 1 keeps the
    // index from going negative.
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

// Runs from the bottom tip up the left side to the notch and back down the right. At size 100 the
// tip lies 47.5 below the centre and the notch 22.5 above it.
void Canvas::heart(double cx, double cy, double size)
{
    const double s = size / 2;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, cy + s * 0.95);
    cairo_curve_to(cr_, cx - s * 1.25, cy + s * 0.05, cx - s * 1.05, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 1.05, cy - s * 1.05, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr_);
}

// Two half circles facing away from each other; cairo's joining lines form the long sides. With
// equal end points the angle is 0 and the halves make a full circle.
void Canvas::capsule(double x0, double y0, double x1, double y1, double r)
{
    const double angle = std::atan2(y1 - y0, x1 - x0);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1, y1, r, angle - kPi / 2, angle + kPi / 2);
    cairo_arc(cr_, x0, y0, r, angle + kPi / 2, angle + 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::polygon(std::initializer_list<std::pair<double, double>> points)
{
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

// Measures the advance, not the inked extent, so spaces at the ends count. The save and restore
// keep the caller's font settings.
double Canvas::textWidth(const FontLibrary& fonts, const std::string& text, double size) const
{
    cairo_save(cr_);
    setFont(cr_, fonts, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_restore(cr_);
    return extents.x_advance;
}

// Adds the letters' outlines to the path without painting them; y is the baseline. Text 80 wide
// centred on x = 200 starts at 160.
void Canvas::text(const FontLibrary& fonts, const std::string& text, double size, double x, double y, Align align)
{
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

void Canvas::lettering(const FontLibrary& fonts, const std::string& text, double size, double x, double y, Align align,
                       const Paint& paint, const Rgba& outlineColour, double width, double shadowAlpha)
{
    // The parameter named text hides the method, hence the explicit this.
    this->text(fonts, text, size, x, y, align);
    if (shadowAlpha > 0) {
        dropShadow(0, size * 0.07, shadowAlpha);
    }
    cairo_set_source_rgba(cr_, outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a);
    cairo_set_line_width(cr_, width);
    // The stroke is centred on the letters' edges and goes under the fill, so with an opaque paint
    // a width of 6 shows as 3 outside the letters.
    cairo_stroke_preserve(cr_);
    fill(paint);
}

void Canvas::fill(const Paint& paint)
{
    paint.apply(cr_);
    cairo_fill(cr_);
}

void Canvas::fillPreserve(const Paint& paint)
{
    paint.apply(cr_);
    cairo_fill_preserve(cr_);
}

void Canvas::outline(const Rgba& colour, double width)
{
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::outlinePreserve(const Rgba& colour, double width)
{
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
}

// The outline comes second and straddles the edge, so its inner half lies over the fill.
void Canvas::shape(const Paint& paint, const Rgba& outlineColour, double width)
{
    fillPreserve(paint);
    outline(outlineColour, width);
}

// For a path of several overlapping pieces. The stroke goes first at double width and the fill
// then covers its inner half, so an opaque paint hides the lines where pieces cross and leaves the
// wanted width outside.
void Canvas::shapeUnion(const Paint& paint, const Rgba& outlineColour, double width)
{
    cairo_set_source_rgba(cr_, outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a);
    cairo_set_line_width(cr_, width * 2);
    cairo_stroke_preserve(cr_);
    fill(paint);
}

// Call it between building a shape and painting it: the shadow has to lie underneath. The path is
// the same afterwards.
void Canvas::dropShadow(double dx, double dy, double alpha)
{
    const Rgba& s = Palette::kShadow;
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, dx, dy);
    cairo_append_path(cr_, path);
    cairo_set_source_rgba(cr_, s.r, s.g, s.b, alpha);
    cairo_fill(cr_);
    cairo_restore(cr_);
    // Put back only after the restore, because the copied coordinates belong to the transform
    // without the shadow's offset.
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

// A cairo clip can only shrink, so the state is saved first and unclip restores it. The path is
// used up by the clip.
void Canvas::clipToPath()
{
    cairo_save(cr_);
    cairo_clip(cr_);
    ++clips_;
}

void Canvas::unclip()
{
    // An unclip without an open clip does nothing, so it cannot pop a state saved for another
    // purpose. The restore also undoes transforms made since the clip, so save and clip pairs must
    // nest.
    if (clips_ > 0) {
        cairo_restore(cr_);
        --clips_;
    }
}

void Canvas::gloss(double cx, double cy, double rx, double ry, double alpha)
{
    ellipse(cx, cy, rx, ry);
    // White that fades from alpha at the top edge of the ellipse to nothing at the bottom edge.
    fill(Paint::vertical(cy - ry, cy + ry, Rgba{1, 1, 1, alpha}, Rgba{1, 1, 1, 0}));
}

void Canvas::save()
{
    cairo_save(cr_);
}
void Canvas::restore()
{
    cairo_restore(cr_);
}
void Canvas::translate(double x, double y)
{
    cairo_translate(cr_, x, y);
}
void Canvas::rotate(double degrees)
{
    cairo_rotate(cr_, degrees * kPi / 180);
}
void Canvas::scale(double sx, double sy)
{
    cairo_scale(cr_, sx, sy);
}

// ---- The drawing kit. ----

void Canvas::moveTo(double x, double y)
{
    cairo_move_to(cr_, x, y);
}
void Canvas::lineTo(double x, double y)
{
    cairo_line_to(cr_, x, y);
}
void Canvas::curveTo(double x1, double y1, double x2, double y2, double x, double y)
{
    cairo_curve_to(cr_, x1, y1, x2, y2, x, y);
}
void Canvas::closePath()
{
    cairo_close_path(cr_);
}
void Canvas::newSubPath()
{
    cairo_new_sub_path(cr_);
}

// Starts a separate piece, whereas continueArc is joined by a line to the current point if there
// is one.
void Canvas::arc(double cx, double cy, double r, double fromDegrees, double toDegrees)
{
    cairo_new_sub_path(cr_);
    continueArc(cx, cy, r, fromDegrees, toDegrees);
}

void Canvas::continueArc(double cx, double cy, double r, double fromDegrees, double toDegrees)
{
    // The order of the angles sets the direction: 0 to 90 runs clockwise on screen, 90 to 0 runs
    // back the other way.
    if (toDegrees >= fromDegrees) {
        cairo_arc(cr_, cx, cy, r, radians(fromDegrees), radians(toDegrees));
    } else {
        cairo_arc_negative(cr_, cx, cy, r, radians(fromDegrees), radians(toDegrees));
    }
}

void Canvas::polyline(const std::vector<Point>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr_, points[i].first, points[i].second);
        } else {
            cairo_line_to(cr_, points[i].first, points[i].second);
        }
    }
}

namespace {

// One Catmull-Rom piece from b to c (a before, d after) as a Bezier curve.
void catmullRom(cairo_t* cr, const Canvas::Point& a, const Canvas::Point& b, const Canvas::Point& c,
                const Canvas::Point& d)
{
    // Each control point lies a sixth of the distance between the two neighbours away from its
    // end: with a.x = 0 and c.x = 60 the first is 10 past b. Pieces that meet in a point therefore
    // share its tangent and join without a kink.
    cairo_curve_to(cr, b.first + (c.first - a.first) / 6, b.second + (c.second - a.second) / 6,
                   c.first - (d.first - b.first) / 6, c.second - (d.second - b.second) / 6, c.first, c.second);
}

} // namespace

void Canvas::smoothLine(const std::vector<Point>& points)
{
    const std::size_t n = points.size();
    // One or two points have nothing to smooth.
    if (n < 3) {
        polyline(points);
        return;
    }
    cairo_move_to(cr_, points[0].first, points[0].second);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it.
        const Point& a = points[i == 0 ? 0 : i - 1];
        const Point& d = points[std::min(i + 2, n - 1)];
        catmullRom(cr_, a, points[i], points[i + 1], d);
    }
}

void Canvas::smoothShape(const std::vector<Point>& points)
{
    const std::size_t n = points.size();
    if (n < 3) {
        return;
    }
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, points[0].first, points[0].second);
    for (std::size_t i = 0; i < n; ++i) {
        // The indices wrap round, so the curve passes its starting point as smoothly as the
        // others.
        catmullRom(cr_, points[(i + n - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]);
    }
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, double rotationDegrees)
{
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // Turned before the inner call scales, so the ellipse keeps its axes and is only tilted.
    cairo_rotate(cr_, radians(rotationDegrees));
    ellipse(0, 0, rx, ry);
    cairo_restore(cr_);
}

void Canvas::blob(double cx, double cy, double rx, double ry, double wobble, int lobes, double phaseDegrees)
{
    lobes = std::max(2, lobes);
    // Four points a lobe give each swell and each dip points of their own: 3 lobes make 12.
    const int n = lobes * 4;
    const double phase = radians(phaseDegrees);
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = phase + i * 2 * kPi / n;
        // Swells and dips, each lobe a little different so it looks hand-made.
        const double f = 1 + wobble * std::sin(lobes * a + phase) * (0.75 + 0.25 * std::sin(3 * a + 1.7));
        // The second sine only varies the strength between 0.5 and 1, so a wobble of 0.1 keeps f
        // between 0.9 and 1.1.
        points.emplace_back(cx + rx * f * std::cos(a), cy + ry * f * std::sin(a));
    }
    smoothShape(points);
}

void Canvas::halfDisc(double cx, double cy, double r, double rotationDegrees)
{
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, radians(rotationDegrees));
    cairo_new_sub_path(cr_);
    // With y pointing down, 180 to 360 degrees is the upper half; the flat side passes through the
    // centre and the rotation turns both.
    cairo_arc(cr_, 0, 0, r, kPi, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

// The sides are widest at 0.3 ry below the centre, which makes the top the narrower end.
void Canvas::egg(double cx, double cy, double rx, double ry)
{
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, cy - ry);
    cairo_curve_to(cr_, cx + rx * 0.75, cy - ry, cx + rx, cy - ry * 0.05, cx + rx, cy + ry * 0.3);
    cairo_curve_to(cr_, cx + rx, cy + ry * 0.8, cx + rx * 0.55, cy + ry, cx, cy + ry);
    cairo_curve_to(cr_, cx - rx * 0.55, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.3);
    cairo_curve_to(cr_, cx - rx, cy - ry * 0.05, cx - rx * 0.75, cy - ry, cx, cy - ry);
    cairo_close_path(cr_);
}

// The tip is r + tail above the centre of the round part: r 10 and tail 8 put it 18 up. The lower
// half is a true half circle.
void Canvas::drop(double cx, double cy, double r, double tail)
{
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, cy - r - tail);
    cairo_curve_to(cr_, cx + r * 0.4, cy - r - tail * 0.4, cx + r, cy - r * 0.5, cx + r, cy);
    cairo_arc(cr_, cx, cy, r, 0, kPi);
    cairo_curve_to(cr_, cx - r, cy - r * 0.5, cx - r * 0.4, cy - r - tail * 0.4, cx, cy - r - tail);
    cairo_close_path(cr_);
}

void Canvas::leaf(double x0, double y0, double x1, double y1, double width)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // Equal ends have no direction and would divide by zero below, so no path is added.
    if (len <= 0) {
        return;
    }
    // The normal, scaled to half the width; the widest point is a little
    // nearer the stalk than the tip.
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    // The curves do not reach their control points: halfway along, a side stands 3/8 * (1.3 + 1),
    // about 0.86, of the half width from the middle line.
    const double ax = x0 + dx * 0.3, ay = y0 + dy * 0.3;
    const double bx = x0 + dx * 0.7, by = y0 + dy * 0.7;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_curve_to(cr_, ax + nx * 1.3, ay + ny * 1.3, bx + nx, by + ny, x1, y1);
    cairo_curve_to(cr_, bx - nx, by - ny, ax - nx * 1.3, ay - ny * 1.3, x0, y0);
    cairo_close_path(cr_);
}

// Both circles run the same way, so the usual winding rule would fill the hole as well; paint with
// fillEvenOdd or shapeEvenOdd.
void Canvas::ring(double cx, double cy, double outer, double inner)
{
    circle(cx, cy, outer);
    circle(cx, cy, inner);
}

void Canvas::inked(const Paint& paint, double width)
{
    shape(paint, Palette::kInk, width);
}

void Canvas::fillEvenOdd(const Paint& paint)
{
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    fill(paint);
    // The fill rule is context state, so it is set back for the fills that follow.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Canvas::shapeEvenOdd(const Paint& paint, const Rgba& outlineColour, double width)
{
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    shape(paint, outlineColour, width);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Canvas::outlinedBlob(double cx, double cy, double rx, double ry, const Paint& paint, double wobble, int lobes,
                          double phaseDegrees, double width)
{
    blob(cx, cy, rx, ry, wobble, lobes, phaseDegrees);
    dropShadow(width * 0.6, width, 0.18);
    inked(paint, width);
}

// The wider casing goes first and shows as a rim of half the difference: a casing of 10 under a
// width of 6 leaves 2 on each side.
void Canvas::casedStroke(const Rgba& colour, double width, double casingWidth, const Rgba& casing)
{
    cairo_set_source_rgba(cr_, casing.r, casing.g, casing.b, casing.a);
    cairo_set_line_width(cr_, casingWidth);
    cairo_stroke_preserve(cr_);
    outline(colour, width);
}

// Round caps add half the width to both ends of a dash: dash 10 and gap 8 at width 4 look like 14
// and 4. The pattern is cleared afterwards so later strokes are solid.
void Canvas::dashedStroke(const Rgba& colour, double width, double dash, double gap)
{
    const double pattern[2] = {dash, gap};
    cairo_set_dash(cr_, pattern, 2, 0);
    outline(colour, width);
    cairo_set_dash(cr_, nullptr, 0, 0);
}

void Canvas::dotsAlongPath(const Rgba& colour, double radius, double spacing)
{
    // Flattened, so curves arrive as short lines whose lengths can be added up. The path is then
    // cleared because the dots are collected in it.
    cairo_path_t* path = cairo_copy_path_flat(cr_);
    cairo_new_path(cr_);
    // Each piece of the flattened path as a polyline, and whether it closes.
    std::vector<std::pair<std::vector<Point>, bool>> pieces;
    // A header's length counts itself and its points, so adding it leads to the next element.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type == CAIRO_PATH_MOVE_TO) {
            pieces.push_back({{{path->data[i + 1].point.x, path->data[i + 1].point.y}}, false});
        } else if (d.header.type == CAIRO_PATH_LINE_TO && !pieces.empty()) {
            pieces.back().first.emplace_back(path->data[i + 1].point.x, path->data[i + 1].point.y);
        } else if (d.header.type == CAIRO_PATH_CLOSE_PATH && !pieces.empty()) {
            pieces.back().second = true;
        }
    }
    cairo_path_destroy(path);
    for (auto& [points, closed] : pieces) {
        // Repeating the first point turns the closing edge into an ordinary segment, measured and
        // walked like the others.
        if (closed && points.size() > 1) {
            points.push_back(points.front());
        }
        double length = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            length += std::hypot(points[i].first - points[i - 1].first, points[i].second - points[i - 1].second);
        }
        // A whole number of steps, so the dots end where the piece ends.
        const int steps = std::max(1, static_cast<int>(std::lround(length / std::max(spacing, 1e-6))));
        // Example: length 100 at spacing 30 gives 3 steps of 33.3. An open piece gets 4 dots, a
        // closed one 3, since its fourth would fall on the first.
        const double step = length / steps;
        const int dots = closed ? steps : steps + 1;
        // Both values carry over from dot to dot: distances only grow, so the piece is walked
        // once.
        std::size_t segment = 1;
        double walked = 0; // length up to the start of the current segment
        for (int k = 0; k < dots && !points.empty(); ++k) {
            const double at = k * step;
            double x = points.front().first, y = points.front().second;
            while (segment < points.size()) {
                const Point& a = points[segment - 1];
                const Point& b = points[segment];
                const double l = std::hypot(b.first - a.first, b.second - a.second);
                // The small tolerance absorbs rounding at a joint, and the last segment takes
                // whatever is left, so the final dot is not lost.
                if (walked + l >= at - 1e-9 || segment + 1 == points.size()) {
                    // Repeated points give a segment of length zero, which must not be divided by.
                    const double t = l > 0 ? std::clamp((at - walked) / l, 0.0, 1.0) : 0.0;
                    x = a.first + (b.first - a.first) * t;
                    y = a.second + (b.second - a.second) * t;
                    break;
                }
                walked += l;
                ++segment;
            }
            circle(x, y, radius);
        }
    }
    // One fill for all dots, so a translucent colour does not darken where they overlap.
    fill(colour);
}

void Canvas::dottedLine(double x0, double y0, double x1, double y1, const Rgba& colour, double radius, double spacing)
{
    // Drops any pending path, which would otherwise get dots as well.
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    dotsAlongPath(colour, radius, spacing);
}

void Canvas::shineBand(double x, double y, double w, double h, double alpha)
{
    roundedRect(x, y, w, h, h / 2);
    // Alpha falls to 13 percent of its value at the bottom: 0.5 ends at 0.065.
    fill(Paint::vertical(y, y + h, Rgba{1, 1, 1, alpha}, Rgba{1, 1, 1, alpha * 0.13}));
}

void Canvas::glint(double cx, double cy, double r, double alpha)
{
    circle(cx, cy, r);
    fill(Rgba{1, 1, 1, alpha});
}

void Canvas::glow(double cx, double cy, double r, const Rgba& colour)
{
    circle(cx, cy, r);
    fill(Paint::radial(cx, cy, 0, cx, cy, r, {{0.0, colour}, {1.0, colour.withAlpha(0)}}));
}

void Canvas::groundShadow(double cx, double cy, double rx, double ry, double alpha)
{
    const Rgba& s = Palette::kShadow;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // Squashes a round gradient into an oval: rx 40 and ry 10 give 0.25. The fill happens before
    // the restore, because the gradient has to be squashed along with the circle.
    cairo_scale(cr_, 1, ry / std::max(rx, 1e-6));
    circle(0, 0, rx);
    fill(Paint::radial(0, 0, 0, 0, 0, rx,
                       {{0.0, s.withAlpha(alpha)}, {0.7, s.withAlpha(alpha * 0.6)}, {1.0, s.withAlpha(0)}}));
    cairo_restore(cr_);
}

void Canvas::panel(double x, double y, double w, double h, double radius, const Ramp& body, double width, double shadow,
                   double shadowAlpha)
{
    // The ramp is stretched over the panel's own height.
    panel(x, y, w, h, radius, body.vertical(y, y + h), width, shadow, shadowAlpha);
}

void Canvas::panel(double x, double y, double w, double h, double radius, const Paint& body, double width,
                   double shadow, double shadowAlpha)
{
    roundedRect(x, y, w, h, radius);
    if (shadow > 0 && shadowAlpha > 0) {
        dropShadow(0, shadow, shadowAlpha);
    }
    inked(body, width);
}

void Canvas::roundButton(double cx, double cy, double r, const Rgba& base)
{
    const Rgba ink = buttonInk(base);
    // The line grows with the button but stays at least 3: r 50 gives 4.5, while r 20 would give
    // 1.8 and gets 3.
    const double line = std::max(3.0, r * 0.09);
    circle(cx, cy, r);
    dropShadow(0, r * 0.08, 0.3);
    // The light circle sits up and to the left of the centre, so the button looks lit from there.
    shape(Paint::radial(cx - r * 0.3, cy - r * 0.45, r * 0.1, cx, cy, r * 1.05,
                        {{0, base.lighter(0.45)}, {0.55, base}, {1, base.darker(0.3)}}),
          ink, line);
    // Inner rim: a lighter ring just inside the outline.
    circle(cx, cy, r - line * 1.1);
    outline(base.lighter(0.35).withAlpha(0.7), line * 0.6);
    gloss(cx, cy - r * 0.45, r * 0.62, r * 0.34, 0.6);
}

void Canvas::pillButton(double x, double y, double w, double h, const Rgba& base)
{
    const Rgba ink = buttonInk(base);
    // At least 3, as for the round button; the height decides from 50 upwards.
    const double line = std::max(3.0, h * 0.06);
    const double radius = h * 0.5;
    roundedRect(x, y, w, h, radius);
    dropShadow(0, h * 0.07, 0.3);
    shape(Paint::vertical(y, y + h, base.lighter(0.35), base.darker(0.22)), ink, line);
    // Moved in by 1.1 lines on each side, hence 2.2 off the width and height; the smaller radius
    // keeps the rim about parallel to the edge.
    roundedRect(x + line * 1.1, y + line * 1.1, w - line * 2.2, h - line * 2.2, radius - line);
    outline(base.lighter(0.35).withAlpha(0.7), line * 0.6);
    // The shine covers the band from 10 to 44 percent of the height.
    roundedRect(x + h * 0.22, y + h * 0.1, w - h * 0.44, h * 0.34, h * 0.17);
    fill(Paint::vertical(y + h * 0.1, y + h * 0.44, Rgba{1, 1, 1, 0.6}, Rgba{1, 1, 1, 0.08}));
}

void Canvas::fillCanvas(const Paint& paint)
{
    cairo_save(cr_);
    // Painting ignores the path, but a pending one is dropped here and the restore does not bring
    // it back. An open clip still limits the paint.
    cairo_new_path(cr_);
    paint.apply(cr_);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::place(const Canvas& picture, double x, double y)
{
    // Makes sure the other picture's drawing has reached its pixels. Its top left corner lands on
    // (x, y) under the current transform.
    cairo_surface_flush(picture.surface_);
    cairo_save(cr_);
    cairo_set_source_surface(cr_, picture.surface_, x, y);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::tiled(double left, double top, double right, double bottom, double stepX, double stepY, bool staggered,
                   const std::function<void(double x, double y, int row, int column)>& draw)
{
    // A step of zero or less would never reach the far edge.
    if (stepX <= 0 || stepY <= 0) {
        return;
    }
    int row = 0;
    for (double y = top; y < bottom; y += stepY, ++row) {
        int column = 0;
        // When staggered, odd rows start half a step in: with left 0 and stepX 40, row 1 begins at
        // 20. The right and bottom limits are exclusive for the start of a tile, which may itself
        // reach beyond them.
        for (double x = left + (staggered && row % 2 ? stepX / 2 : 0); x < right; x += stepX, ++column) {
            draw(x, y, row, column);
        }
    }
}

Canvas::Local::Local(Canvas& c, double x, double y, double rotationDegrees, double scale) : c_(c)
{
    c_.save();
    // This order makes the local origin land on (x, y), with rotation and scale acting around it.
    c_.translate(x, y);
    c_.rotate(rotationDegrees);
    c_.scale(scale, scale);
}

// Undoes the constructor's save, so other saves made within this object's life must be restored
// before it ends.
Canvas::Local::~Local()
{
    c_.restore();
}

std::vector<std::uint8_t> Canvas::png() const
{
    cairo_surface_flush(surface_);
    std::vector<std::uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        // A partial picture is thrown away: an empty result is how save recognises a failure.
        bytes.clear();
    }
    return bytes;
}

bool Canvas::save(AssetWriter& out, const std::string& name) const
{
    const std::vector<std::uint8_t> bytes = png();
    if (bytes.empty()) {
        out.fail("cannot encode picture '" + name + "'");
        return false;
    }
    return out.write(name, bytes);
}

} // namespace assetgen
