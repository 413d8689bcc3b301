#include "tools/assetgen/screens/app/BannerPlaceholders.h"

#include <cairo.h>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

void BannerPlaceholders::build(AssetWriter& out, const FontLibrary& fonts) {
    // 10 x 10 so that scale factors of a tenth give the banner's size.
    Canvas black(10, 10);
    cairo_set_source_rgba(black.cr(), 0, 0, 0, 1);
    cairo_paint(black.cr());
    black.save(out, "common/hei.png");

    // A tab that hangs from the banner's top edge into the strip: square
    // top, rounded bottom corners, "AD" lettering.
    const int w = 84, h = 32;
    Canvas tag(w, h);
    cairo_t* cr = tag.cr();
    const double r = 10, line = 3;
    const double left = line / 2, right = w - line / 2, bottom = h - line / 2;
    cairo_move_to(cr, left, 0);
    cairo_line_to(cr, right, 0);
    cairo_line_to(cr, right, bottom - r);
    cairo_arc(cr, right - r, bottom - r, r, 0, 3.14159265358979 / 2);
    cairo_line_to(cr, left + r, bottom);
    cairo_arc(cr, left + r, bottom - r, r, 3.14159265358979 / 2, 3.14159265358979);
    cairo_close_path(cr);
    const Rgba outline = Rgba::hex(0x5A3A00);
    tag.shape(Paint::vertical(0, h, Rgba::hex(0xFFE56B), Rgba::hex(0xFFB41F)), outline, line);
    tag.text(fonts, "AD", 19, w / 2.0, h - 9, Canvas::Align::Center);
    tag.fill(outline);
    tag.save(out, "common/ads.png");
}

} // namespace assetgen
