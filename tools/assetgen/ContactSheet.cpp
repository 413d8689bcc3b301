/*
 * Lays the listed pictures out in a grid, eight to a row, and writes it as one PNG. For each
 * picture in turn it draws a checkerboard, the picture shrunk to fit and a centred caption, all on
 * one Canvas used both through its own calls and through its raw cairo context. The first picture
 * that cannot be read ends the run with a message in error, before any output is written.
 */
#include "tools/assetgen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"

namespace assetgen {

bool ContactSheet::write(const std::string& root, const std::vector<std::string>& pictures, const FontLibrary& fonts,
                         const std::string& output, std::string& error)
{
    const int cell = 230;
    const int label = 30;
    const int columns = 8;
    // Rounds up, so 9 pictures take 2 rows. An empty list still gets one row, which keeps the
    // sheet's height above zero.
    const int rows = std::max(1, static_cast<int>((pictures.size() + columns - 1) / columns));
    Canvas sheet(columns * cell, rows * (cell + label));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_paint(cr);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const double x0 = static_cast<double>(i % columns) * cell;
        const double y0 = static_cast<double>(i / columns) * (cell + label);
        // Checkerboard behind each picture.
        for (int cy = 0; cy < cell - 10; cy += 10) {
            for (int cx = 0; cx < cell - 10; cx += 10) {
                const bool dark = ((cx + cy) / 10) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.75 : 0.9, dark ? 0.75 : 0.9, dark ? 0.75 : 0.9);
                cairo_rectangle(cr, x0 + 5 + cx, y0 + 5 + cy, 10, 10);
                cairo_fill(cr);
            }
        }
        const std::string path = root + "/" + pictures[i];
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            error = "cannot read '" + path + "'";
            return false;
        }
        const double w = cairo_image_surface_get_width(image);
        const double h = cairo_image_surface_get_height(image);
        // The 1.0 keeps small pictures at their own size. A 420x300 one gets min(1, 0.5, 0.7) =
        // 0.5 and is drawn at 210x150, 10 px in and 40 px down in its cell.
        const double fit = std::min({1.0, (cell - 20) / w, (cell - 20) / h});
        cairo_save(cr);
        cairo_translate(cr, x0 + (cell - w * fit) / 2, y0 + (cell - h * fit) / 2);
        cairo_scale(cr, fit, fit);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);

        std::string name =
            pictures[i] + " " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
        double size = 13;
        // A long caption shrinks in half steps until it fits the cell, but not below 7, where it
        // may still be too wide.
        while (size > 7 && sheet.textWidth(fonts, name, size) > cell - 6) {
            size -= 0.5;
        }
        sheet.text(fonts, name, size, x0 + cell / 2.0, y0 + cell + 18, Canvas::Align::Center);
        sheet.fill(Rgba{1, 1, 1, 1});
    }

    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), output.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write '" + output + "'";
        return false;
    }
    return true;
}

} // namespace assetgen
