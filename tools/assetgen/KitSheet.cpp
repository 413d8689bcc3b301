/*
 * Draws a sample sheet of the canvas's drawing operations and the palette's colours, and saves it
 * as a PNG. A table pairs each label with a small drawing function; draw lays these out in a grid,
 * adds a lettering cell and then the colour swatches. write creates the canvas, calls draw and
 * stores the result, but does so only when a preview folder is set.
 */
#include "tools/assetgen/KitSheet.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/Palette.h"

namespace assetgen {

namespace {

struct Sample {
    const char* label;
    std::function<void(Canvas&)> draw; // into a 120 x 120 cell at the origin
};

// List order is grid order. The 21 entries plus the lettering cell take 22 of the 24 places in
// three rows, so two more fit before the grid runs into the swatches.
std::vector<Sample> samples()
{
    using P = Palette;
    return {
        {"blob", [](Canvas& c) { c.outlinedBlob(60, 60, 44, 36, P::kYellow, 0.12, 5, 10); }},
        {"egg",
         [](Canvas& c) {
             c.egg(60, 60, 34, 44);
             c.inked(Paint::radial(50, 45, 2, 60, 60, 50, {{0, Rgba::hex(0xFFF3E2)}, {1, Rgba::hex(0xD99A62)}}));
             c.gloss(48, 40, 9, 11, 0.8);
         }},
        {"drop",
         [](Canvas& c) {
             c.drop(60, 76, 28, 34);
             c.inked(P::kWater.vertical(14, 104), P::kLineThin);
             c.glint(50, 72, 6);
         }},
        {"leaf",
         [](Canvas& c) {
             c.leaf(20, 100, 100, 20, 40);
             c.inked(P::kLeaf.vertical(20, 100));
             // The vein follows the line between the leaf's tips, where x + y is 120, and stops
             // short of both ends. It is drawn after the fill so that it stays visible.
             c.moveTo(24, 96);
             c.lineTo(90, 30);
             c.outline(P::kLeaf.deep.darker(0.3), 2);
         }},
        {"halfDisc",
         [](Canvas& c) {
             c.halfDisc(60, 84, 46, -10);
             c.inked(P::kTomato.vertical(40, 90));
         }},
        {"smoothShape",
         [](Canvas& c) {
             c.smoothShape({{60, 14}, {100, 50}, {84, 104}, {30, 96}, {20, 44}});
             c.inked(Palette::kPurple);
         }},
        {"ring",
         [](Canvas& c) {
             c.ring(60, 60, 46, 22);
             // The gradient's ends are the ring's top and bottom, 60 - 46 and 60 + 46. Under the
             // even-odd rule the area inside both circles counts as outside, which leaves the hole
             // open.
             c.shapeEvenOdd(P::kPorcelain.vertical(14, 106), P::kInk, P::kLine);
         }},
        {"ellipse turned",
         [](Canvas& c) {
             c.ellipse(60, 60, 48, 20, -30);
             c.inked(P::kPink);
         }},
        {"casedStroke",
         [](Canvas& c) {
             c.smoothLine({{14, 90}, {40, 30}, {70, 90}, {106, 30}});
             c.casedStroke(P::kChrome.light, 6, 13);
         }},
        {"dashedStroke",
         [](Canvas& c) {
             c.roundedRect(14, 14, 92, 92, 20);
             c.dashedStroke(P::kOrange, 3, 10, 7);
         }},
        {"dottedLine",
         [](Canvas& c) {
             c.dottedLine(14, 40, 106, 40, P::kRed, 4, 18);
             c.arc(60, 60, 40, 30, 150);
             // The dots follow the arc just added to the path, whereas dottedLine above takes its
             // own end points.
             c.dotsAlongPath(P::kBlue, 3.5, 14);
         }},
        {"gloss + glint",
         [](Canvas& c) {
             c.circle(60, 60, 46);
             c.inked(P::kBlue);
             c.gloss(50, 36, 26, 14, 0.7);
             c.glint(84, 80, 5);
         }},
        {"dropShadow",
         [](Canvas& c) {
             c.roundedRect(16, 16, 80, 80, 18);
             c.dropShadow(6, 8, 0.3);
             c.inked(P::kGreen);
         }},
        {"groundShadow",
         [](Canvas& c) {
             c.groundShadow(60, 100, 46, 12);
             c.circle(60, 58, 38);
             c.inked(P::kOrange);
         }},
        {"glow",
         [](Canvas& c) {
             // The glow goes down before the star, or it would wash over it.
             c.glow(60, 60, 56, P::kSparkle);
             c.star(60, 62, 34, 16, 5, 0, 0.3);
             c.shape(Paint::radial(55, 52, 2, 60, 62, 36, {{0, P::kStarLight}, {0.45, P::kStar}, {1, P::kStarDeep}}),
                     P::kStarInk, 3);
         }},
        {"shineBand",
         [](Canvas& c) {
             c.panel(10, 30, 100, 60, 18, P::kSkyBand);
             c.shineBand(22, 36, 76, 18);
         }},
        {"panel", [](Canvas& c) { c.panel(10, 14, 100, 92, 24, P::kCream, P::kLineBold, 8, 0.3); }},
        {"roundButton", [](Canvas& c) { c.roundButton(60, 58, 50, P::kButtonGo); }},
        {"pillButton", [](Canvas& c) { c.pillButton(6, 24, 108, 70, P::kOrange); }},
        {"cylinder",
         [](Canvas& c) {
             c.roundedRect(18, 16, 84, 88, 14);
             c.inked(P::kSteel.cylinder(18, 102));
         }},
        {"tiled",
         [](Canvas& c) {
             // The callback runs for each tile and must both build and fill its dot. The last two
             // arguments are not needed here.
             c.tiled(10, 10, 110, 110, 22, 22, true, [&](double x, double y, int, int) {
                 c.circle(x, y, 5);
                 c.fill(P::kPink);
             });
         }},
    };
}

} // namespace

void KitSheet::draw(Canvas& c, const FontLibrary& fonts)
{
    c.fillCanvas(Rgba::hex(0xF4F1EA));
    const int columns = 8, cell = 130, label = 24;
    const std::vector<Sample> all = samples();
    // Cells are 130 wide and, with the label strip, 154 high. Entry 9 is in column 1 of row 1, so
    // its corner is at (140, 164).
    for (std::size_t i = 0; i < all.size(); ++i) {
        const double x = 10 + static_cast<double>(i % columns) * cell;
        const double y = 10 + static_cast<double>(i / columns) * (cell + label);
        {
            // The frame moves the origin to the cell's corner for the sample alone. The inner
            // braces end it before the label is placed, since that uses sheet coordinates.
            Canvas::Local frame(c, x, y);
            all[i].draw(c);
        }
        c.text(fonts, all[i].label, 14, x + 60, y + cell + 8, Canvas::Align::Center);
        c.fill(Palette::kInk);
    }
    // Lettering needs the font, so it has its own cell after the others.
    const double lx = 10 + static_cast<double>(all.size() % columns) * cell;
    // The index one past the last sample gives the next free cell: with 21 samples that is column
    // 5 of row 2, at (660, 318).
    const double ly = 10 + static_cast<double>(all.size() / columns) * (cell + label);
    c.lettering(fonts, "Abc", 44, lx + 60, ly + 76, Canvas::Align::Center, Palette::kOrange, Palette::kWhite, 8);
    c.text(fonts, "lettering", 14, lx + 60, ly + cell + 8, Canvas::Align::Center);
    c.fill(Palette::kInk);
    // The palette's named colours as swatches.
    const struct {
        const char* name;
        Rgba colour;
    } swatches[] = {{"kInk", Palette::kInk},
                    {"kRed", Palette::kRed},
                    {"kOrange", Palette::kOrange},
                    {"kYellow", Palette::kYellow},
                    {"kGreen", Palette::kGreen},
                    {"kBlue", Palette::kBlue},
                    {"kPurple", Palette::kPurple},
                    {"kPink", Palette::kPink},
                    {"kButtonGo", Palette::kButtonGo},
                    {"kButtonStop", Palette::kButtonStop},
                    {"kButtonMuted", Palette::kButtonMuted},
                    {"kNoodle", Palette::kNoodle},
                    {"kNoodleDeep", Palette::kNoodleDeep},
                    {"kYolk", Palette::kYolk},
                    {"kSkin", Palette::kSkin},
                    {"kSparkle", Palette::kSparkle}};
    // The swatches start at 482, below a fixed three rows of cells. This does not follow the
    // number of samples, so a fourth row needs a change here and in the sheet's height.
    const double top = 10 + 3 * (cell + label) + 10;
    for (std::size_t i = 0; i < std::size(swatches); ++i) {
        // The 16 swatches form two rows of eight on the same 130-unit columns as the samples, with
        // 60 units from row to row.
        const double x = 10 + static_cast<double>(i % 8) * 130, y = top + static_cast<double>(i / 8) * 60;
        c.roundedRect(x, y, 40, 40, 8);
        c.inked(swatches[i].colour, 2.5);
        c.text(fonts, swatches[i].name, 10.5, x + 45, y + 24, Canvas::Align::Left);
        c.fill(Palette::kInk);
    }
}

void KitSheet::write(AssetWriter& out, const FontLibrary& fonts)
{
    // An empty folder name means that no preview is wanted, so this returns without reporting an
    // error.
    if (out.previewFolder().empty()) {
        return;
    }
    Canvas c(kWidth, kHeight);
    draw(c, fonts);
    const std::string path = out.previewFolder() + "/kit.png";
    // Cairo may hold back drawing, so pending work is finished before the pixels are read.
    cairo_surface_flush(c.surface());
    // Cairo does not create folders, so a missing preview folder ends up here as a failure passed
    // to the asset writer.
    if (cairo_surface_write_to_png(c.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        out.fail("cannot write '" + path + "'");
    }
}

} // namespace assetgen
