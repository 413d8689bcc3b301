/*
 * Draws the dessert-making and table-laying steps and assembles their scenes. The shapes are
 * painted in one 300 by 420 dessert frame with y down; part() cuts a Box out of that frame as a
 * picture, and the scene code places an empty container on the same Box with y flipped, so picture
 * and container have to use one Box. The preview uses the frame at full size and the table at two
 * thirds. build() writes the pictures first, then the trail particles, then saves the scenes and
 * renders previews from them. Item numbers start at 1 throughout and tie file names, tags and
 * colour tables together.
 */
#include "tools/assetgen/screens/steps/dessert/DessertScreen.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DishLayerPainter.h"
#include "tools/assetgen/DishPainter.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/ParticleEmitter.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"

namespace assetgen {

namespace {

using P = SceneTrack::Property;
using D = DishLayerPainter;

std::string num(int n)
{
    return std::to_string(n);
}

// Makes one picture file: the canvas lives just for this call, the callback paints it, and it is
// saved under the given name.
template <class Draw>
void picture(AssetWriter& out, const std::string& name, int w, int h, Draw&& draw)
{
    Canvas c(w, h);
    draw(c);
    c.save(out, name);
}

// These counts also index kShelfRows, which has four heights. More flavours or juices need more
// rows there as well as more colours.
constexpr int kIceCreams = 4;
constexpr int kJuices = 4;
// One count serves all five kinds of item, so the colour tables sized by it need a full set of
// entries. fruit() and tableCloth() draw the eighth item in their default branch.
constexpr int kChoices = 8; // fruit, straws, cloths, plates, cutlery
constexpr int kIcon = 96;   // strip icons; the strip boxes them 1.28 x larger

// --- The dessert, in the preview's frame ----------------------------------------------------------
// Every dessert picture of one size shares a canvas and a middle, so the
// containers that stack them stand on one point. The rim of both cups is
// at kRimY; ice-cream heaps above it, juice fills below it.
constexpr int kDW = 300, kDH = 420;
// Cups, scoops, juice and the rim fruit take their heights from this line or are drawn to meet it.
// Some of those heights are plain numbers, so moving the rim means checking them too.
constexpr double kRimY = 190;
// The table's pictures are the preview's at this scale.
constexpr double kTable = 2.0 / 3.0;
// These are kDW and kDH times kTable, 300 x 2/3 and 420 x 2/3, written out by hand. They have to
// change with the frame or the scale.
constexpr int kTW = 200, kTH = 280;

// Where one part lies in the dessert's frame (y down). Its picture holds
// only that box, and its container stands on the box, so the parts still
// meet as drawn while little empty picture is blended over the scene.
struct Box {
    double x, y, w, h;
};
// Builds a box from its middle, which suits fruit because fruit() is also given a middle.
// around(222, 172, 102, 102) starts at (171, 121).
constexpr Box around(double cx, double cy, double w, double h)
{
    return {cx - w / 2, cy - h / 2, w, h};
}
// Used where cup and filling are baked into one picture, as on the table.
constexpr Box kWhole{0, 0, kDW, kDH};
// The preview's parts.
constexpr Box kCupBox{30, 165, 240, 255};
// The box has to hold the drips as well as the scoops: they hang down to y 221, and the box ends
// at 231.
constexpr Box kScoopBox{33, 27, 234, 204};
constexpr Box kJuiceBox{69, 204, 162, 183};
// The fruit is drawn 78 across in this 102 box, so 12 is left on each side for outlines and for
// leaves that stick out.
constexpr Box kFruitBox = around(222, kRimY - 18, 102, 102);
constexpr Box kStrawBox{30, 0, 156, 345};
// The table's parts (in the same frame; their pictures are two thirds).
constexpr Box kFrontFruitBox = around(226, 150, 105, 105);
// The sizes of the table's boxes divide by three, so two thirds of them are whole pixels: 78
// becomes 52 and 105 becomes 70. Other sizes would be rounded in the picture but not in its
// container.
constexpr Box kBackFruitBox = around(112, 44, 78, 78);
constexpr Box kRimFruitBox = around(222, kRimY - 14, 105, 105);
constexpr Box kFloatingFruitBox{90, 261, 117, 99};
constexpr Box kJuiceStrawBox{30, 0, 165, 375};
constexpr Box kIceCreamStrawBox{21, 0, 141, 141};

// A picture of one box of the dessert's frame, at scale.
template <class Draw>
void part(AssetWriter& out, const std::string& name, const Box& box, double scale, Draw&& draw)
{
    // The size is rounded to whole pixels, while the frame inside keeps the exact scale.
    picture(out, name, static_cast<int>(std::lround(box.w * scale)), static_cast<int>(std::lround(box.h * scale)),
            [&](Canvas& c) {
                // Shifting by the box's corner lets callers keep using dessert coordinates. For
                // the front fruit the box starts at (173.5, 97.5), so a fruit at (226, 150) lands
                // at (52.5 x 2/3, 52.5 x 2/3) = (35, 35), the middle of its 70-pixel picture.
                Canvas::Local frame(c, -box.x * scale, -box.y * scale, 0, scale);
                draw(c);
            });
}

struct Flavour {
    Rgba light, deep;
};
// The order is the file numbering, and scoops() tests for numbers 1, 3 and 4 to add its details.
// Reordering the rows would put the chips on the wrong flavour.
const Flavour kIceCream[kIceCreams] = {
    {Rgba::hex(0xFFC2DA), Rgba::hex(0xF0689E)}, // strawberry
    {Rgba::hex(0xC8885A), Rgba::hex(0x7A4526)}, // chocolate
    {Rgba::hex(0xFFFBEA), Rgba::hex(0xF2D48E)}, // vanilla
    {Rgba::hex(0xC9F7E2), Rgba::hex(0x5FCB9C)}, // mint
};
// The order is the file numbering and also the order of the fruit table in shelfBottle().
const Flavour kJuice[kJuices] = {
    {Rgba::hex(0xFFC14D), Rgba::hex(0xFF8A00)}, // orange
    {Rgba::hex(0xFF8A8A), Rgba::hex(0xE8344A)}, // watermelon
    {Rgba::hex(0xC48BF0), Rgba::hex(0x7B3FC4)}, // grape
    {Rgba::hex(0xCFF07A), Rgba::hex(0x79C23A)}, // kiwi
};
const Rgba kStrawColour[kChoices] = {
    Palette::kRed,    Palette::kBlue,   Palette::kGreen,     Palette::kPink,
    Palette::kOrange, Palette::kPurple, Rgba::hex(0x21C2B5), Rgba::hex(0xFFC21F),
};

// The sundae glass: a wide bowl on a stem.
void sundaeCup(Canvas& c)
{
    // The glass is painted from the foot up. The stem starts at y 300 and the bowl reaches down to
    // 308, so the bowl hides the top of the stem, and the rim then covers the bowl's open edge.
    c.groundShadow(150, 402, 86, 10, 0.25);
    c.ellipse(150, 392, 74, 13);
    c.inked(Palette::kGlass.vertical(380, 405));
    c.roundedRect(137, 300, 26, 94, 8);
    c.inked(Palette::kGlass.horizontal(137, 163));
    c.moveTo(38, kRimY);
    c.curveTo(38, 280, 100, 308, 150, 308);
    c.curveTo(200, 308, 262, 280, 262, kRimY);
    c.closePath();
    // The glass colours are partly clear, so what lies behind the cup shows faintly through it.
    c.inked(Paint::linear(
        38, 0, 262, 0,
        {{0.0, Rgba::hex(0xD8F1FF, 0.85)}, {0.4, Rgba::hex(0xFFFFFF, 0.9)}, {1.0, Rgba::hex(0xB5DDF5, 0.9)}}));
    c.ellipse(150, kRimY, 112, 16);
    c.inked(Rgba::hex(0xEAF8FF, 0.95), Palette::kLineThin);
    c.gloss(80, 240, 12, 34, 0.7);
}

// The juice glass: a tall tumbler, a little narrower at the foot.
void tumbler(Canvas& c)
{
    c.groundShadow(150, 402, 80, 10, 0.25);
    // The wall leans in by 16 from the rim to y 396. juice() repeats this slope with its own
    // numbers, so a change of shape here has to be made there too.
    c.polygon({{68, kRimY}, {232, kRimY}, {216, 396}, {84, 396}});
    c.inked(Paint::linear(
        68, 0, 232, 0,
        {{0.0, Rgba::hex(0xD8F1FF, 0.8)}, {0.4, Rgba::hex(0xFFFFFF, 0.85)}, {1.0, Rgba::hex(0xB5DDF5, 0.85)}}));
    c.ellipse(150, 388, 64, 9);
    c.fill(Rgba::hex(0xCFE9F8, 0.9));
    c.ellipse(150, kRimY, 82, 12);
    c.inked(Rgba::hex(0xEAF8FF, 0.95), Palette::kLineThin);
    c.gloss(94, 280, 9, 60, 0.6);
}

// Two scoops heaped on the sundae glass, the lower one melting over the rim.
void scoops(Canvas& c, int n)
{
    // The number wraps round, so 5 would draw flavour 1 again; shelfTub() reads the same table
    // without wrapping.
    const Flavour& f = kIceCream[(n - 1) % kIceCreams];
    const Ramp ramp{f.light, f.deep};
    const Rgba ink = f.deep.darker(0.5);
    c.outlinedBlob(150, 160, 104, 52, ramp.ball(150, 150, 110), 0.05, 9, 10, Palette::kLine);
    // The drips hang from y 191 to 221, across the rim at 190, and are painted between the two
    // scoops so that they belong to the lower one.
    for (double x : {78.0, 126.0, 190.0, 226.0}) {
        c.ellipse(x, 206, 9, 15);
        c.shape(ramp.deep.mix(ramp.light, 0.4), ink, Palette::kLineThin);
    }
    c.outlinedBlob(150, 96, 78, 56, ramp.ball(150, 90, 90), 0.06, 8, 30, Palette::kLine);
    c.gloss(122, 72, 26, 14, 0.5);
    // One list of spots serves both flavours: large ovals of 6 by 4 for number 4 and small round
    // dots of 2.5 for number 3.
    if (n == 4 || n == 3) {
        // Chocolate chips in the mint, vanilla seeds in the vanilla.
        const Rgba bit = n == 4 ? Rgba::hex(0x5A3420) : Rgba::hex(0x3A2A20, 0.6);
        const double chips[][2] = {{110, 110}, {176, 84}, {150, 130}, {92, 168}, {206, 160}, {160, 184}, {130, 60}};
        for (const auto& p : chips) {
            c.ellipse(p[0], p[1], n == 4 ? 6 : 2.5, n == 4 ? 4 : 2.5, 20);
            c.fill(bit);
        }
    }
    if (n == 1) {
        c.glint(180, 96, 6);
    }
}

// Juice filling the tumbler up to just under the rim.
void juice(Canvas& c, int n)
{
    const Flavour& f = kJuice[(n - 1) % kJuices];
    // The juice stays about 6 inside the glass at both ends. At y 220 the wall is near x 70 and
    // the juice starts at 76; at y 382 the wall is near 83 and the juice starts at 89.
    c.polygon({{76, kRimY + 30}, {224, kRimY + 30}, {211, 382}, {89, 382}});
    c.fill(Paint::vertical(kRimY + 30, 382, f.light.withAlpha(0.95), f.deep.withAlpha(0.95)));
    // The paler oval is the surface seen from above. It is as wide as the top of the juice, 74
    // each way from the middle, and is painted after the body to cover its straight edge.
    c.ellipse(150, kRimY + 30, 74, 9);
    c.fill(f.light.lighter(0.35));
    for (const auto& b :
         std::initializer_list<std::pair<double, double>>{{120, 300}, {170, 260}, {140, 350}, {190, 330}, {110, 250}}) {
        c.circle(b.first, b.second, 5);
        c.outline(Palette::kWhite.withAlpha(0.7), 2);
    }
}

// Fruit n, about s across, on (cx, cy).
void fruit(Canvas& c, int n, double cx, double cy, double s)
{
    // Shapes are measured in r, so one routine serves the small bottle label and the large table
    // pieces. A few line widths are fixed numbers and look heavier on small fruit.
    const double r = s / 2;
    // The number is wrapped into 1 to 8, so 9 draws a strawberry again. The wheel cases work out
    // the same wrapped number once more to choose their colours.
    switch ((n - 1) % kChoices + 1) {
    case 1: { // strawberry
        c.moveTo(cx, cy + r);
        c.curveTo(cx - r * 1.1, cy + r * 0.1, cx - r * 0.9, cy - r * 0.8, cx, cy - r * 0.6);
        c.curveTo(cx + r * 0.9, cy - r * 0.8, cx + r * 1.1, cy + r * 0.1, cx, cy + r);
        c.closePath();
        c.inked(Palette::kTomato.ball(cx, cy, r));
        for (const auto& p : std::initializer_list<std::pair<double, double>>{
                 {-0.35, -0.2}, {0.3, -0.25}, {0.0, 0.1}, {-0.3, 0.3}, {0.3, 0.3}, {0.0, 0.6}}) {
            c.ellipse(cx + p.first * r, cy + p.second * r, r * 0.06, r * 0.1);
            c.fill(Rgba::hex(0xFFE36B));
        }
        for (int k = 0; k < 4; ++k) {
            // The four leaves fan out at -160, -114, -68 and -22 degrees. With y pointing down,
            // negative angles point up, so they form a crown over the berry.
            const double a = radians(-160 + k * 46.0);
            c.leaf(cx, cy - r * 0.62, cx + std::cos(a) * r * 0.75, cy - r * 0.62 + std::sin(a) * r * 0.45, r * 0.3);
            c.inked(Palette::kLeaf.vertical(cy - r, cy - r * 0.4), Palette::kLineThin);
        }
        break;
    }
    case 2: { // two cherries on their stalks
        // Both stalks end at the same point, where the leaf also starts. The cherries are painted
        // afterwards to hide the lower ends of the stalks.
        c.smoothLine({{cx - r * 0.45, cy + r * 0.25}, {cx - r * 0.2, cy - r * 0.5}, {cx + r * 0.15, cy - r * 0.95}});
        c.smoothLine({{cx + r * 0.45, cy + r * 0.35}, {cx + r * 0.35, cy - r * 0.4}, {cx + r * 0.15, cy - r * 0.95}});
        c.casedStroke(Rgba::hex(0x6FBF3F), 4, 7);
        c.leaf(cx + r * 0.15, cy - r * 0.95, cx + r * 0.8, cy - r * 0.9, r * 0.3);
        c.inked(Palette::kLeaf.vertical(cy - r, cy - r * 0.7), Palette::kLineThin);
        for (const auto& p : std::initializer_list<std::pair<double, double>>{{-0.45, 0.45}, {0.45, 0.55}}) {
            c.circle(cx + p.first * r, cy + p.second * r, r * 0.42);
            c.inked(Ramp{Rgba::hex(0xFF4D5E), Rgba::hex(0xB0102A)}.ball(cx + p.first * r, cy + p.second * r, r * 0.42));
            c.glint(cx + (p.first - 0.15) * r, cy + (p.second - 0.15) * r, r * 0.08);
        }
        break;
    }
    case 3:   // orange wheel
    case 4:   // lemon wheel
    case 5: { // kiwi slice
        const int kind = (n - 1) % kChoices + 1;
        const Rgba peel = kind == 3 ? Rgba::hex(0xFF9A1A) : kind == 4 ? Rgba::hex(0xFFD800) : Rgba::hex(0x8A6A3A);
        const Rgba flesh = kind == 3 ? Rgba::hex(0xFFC04D) : kind == 4 ? Rgba::hex(0xFFF07A) : Rgba::hex(0x8FD14A);
        // Three discs are laid one over another: peel at the full radius, pale pith at 0.84 and
        // flesh at 0.76. What is left showing of the first two forms the rind.
        c.circle(cx, cy, r);
        c.inked(peel);
        c.circle(cx, cy, r * 0.84);
        c.fill(Palette::kWhite.withAlpha(0.85));
        c.circle(cx, cy, r * 0.76);
        c.fill(flesh);
        if (kind == 5) {
            c.circle(cx, cy, r * 0.26);
            c.fill(Rgba::hex(0xF4FBD8));
            for (int k = 0; k < 12; ++k) {
                const double a = radians(k * 30.0);
                // The seed is longer in y than in x, so it is turned by its own angle plus 90 to
                // point away from the middle: at k = 0 it sits to the right and lies flat.
                c.ellipse(cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.05, r * 0.09, k * 30.0 + 90);
                c.fill(Rgba::hex(0x2A1A10));
            }
        } else {
            for (int k = 0; k < 8; ++k) {
                // The spokes start half a step round, at 22.5 degrees, and stop at 0.74 r, just
                // inside the flesh at 0.76 r.
                const double a = radians(k * 45.0 + 22.5);
                c.moveTo(cx, cy);
                c.lineTo(cx + std::cos(a) * r * 0.74, cy + std::sin(a) * r * 0.74);
                c.outline(Palette::kWhite.withAlpha(0.8), 2.5);
            }
        }
        c.gloss(cx - r * 0.3, cy - r * 0.4, r * 0.3, r * 0.15, 0.5);
        break;
    }
    case 6: { // blueberries
        // The upper berry comes last in the list so that it lies over the two lower ones.
        for (const auto& p : std::initializer_list<std::pair<double, double>>{{-0.4, 0.3}, {0.4, 0.3}, {0.0, -0.3}}) {
            const double x = cx + p.first * r, y = cy + p.second * r;
            c.circle(x, y, r * 0.45);
            c.inked(Ramp{Rgba::hex(0x7F8CFF), Rgba::hex(0x3A3FA8)}.ball(x, y, r * 0.45));
            c.star(x, y - r * 0.2, r * 0.14, r * 0.06, 5, 0);
            c.fill(Rgba::hex(0x252A70));
        }
        break;
    }
    case 7: { // banana slices
        for (const auto& p : std::initializer_list<std::pair<double, double>>{{-0.3, 0.25}, {0.35, -0.2}}) {
            const double x = cx + p.first * r, y = cy + p.second * r;
            c.ellipse(x, y, r * 0.55, r * 0.5);
            c.inked(Rgba::hex(0xFFF3B8));
            c.ellipse(x, y, r * 0.4, r * 0.36);
            c.fill(Rgba::hex(0xFFE58A));
            for (int k = 0; k < 3; ++k) {
                c.circle(x + std::cos(radians(k * 120.0)) * r * 0.12, y + std::sin(radians(k * 120.0)) * r * 0.12,
                         r * 0.04);
                c.fill(Rgba::hex(0x8A6A3A));
            }
        }
        break;
    }
    default: { // raspberry with a mint leaf
        // The leaves go down first so that the berry's beads cover the point where they join.
        c.leaf(cx, cy - r * 0.2, cx - r * 0.95, cy - r * 0.75, r * 0.5);
        c.inked(Palette::kLeaf.vertical(cy - r, cy), Palette::kLineThin);
        c.leaf(cx, cy - r * 0.2, cx + r * 0.9, cy - r * 0.85, r * 0.5);
        c.inked(Palette::kLeaf.vertical(cy - r, cy), Palette::kLineThin);
        // Rows of 4, 3 and 2 beads are stacked from the bottom up, nine in all. Subtracting half
        // of (3 - row) centres a row: the first has offsets -1.5, -0.5, 0.5 and 1.5.
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k <= 3 - row; ++k) {
                const double x = cx + (k - (3 - row) / 2.0) * r * 0.32, y = cy + r * 0.55 - row * r * 0.3;
                c.circle(x, y, r * 0.2);
                c.inked(Ramp{Rgba::hex(0xFF7FA8), Rgba::hex(0xD81B60)}.ball(x, y, r * 0.2), Palette::kLineThin);
            }
        break;
    }
    }
}

// Straw n from its foot to its top; the even ones bend near the top. Below
// `clearBelow` (a picture y) it shows faintly, as through glass.
void straw(Canvas& c, int n, double x0, double y0, double x1, double y1, double width, double clearBelow)
{
    const Rgba colour = kStrawColour[(n - 1) % kChoices];
    // Number and look are linked: even straws bend and multiples of three carry dots instead of
    // stripes, so straw 6 has both.
    const bool bendy = n % 2 == 0;
    auto path = [&] {
        if (bendy) {
            // The bend sits 78 percent of the way up, and the short arm goes left by a fixed
            // multiple of the width. In the preview the bend is near (102, 79) and the arm ends
            // near (63, 63), so a bent straw does not reach the given top.
            const double bx = x0 + (x1 - x0) * 0.78, by = y0 + (y1 - y0) * 0.78;
            c.polyline({{x0, y0}, {bx, by}, {bx - width * 2.2, by - width * 0.9}});
        } else {
            c.polyline({{x0, y0}, {x1, y1}});
        }
    };
    auto draw = [&](double alpha) {
        // The path is laid afresh before each of the two strokes, first the coloured body and then
        // the pattern on it.
        path();
        c.casedStroke(colour.withAlpha(alpha), width, width + 7, Palette::kInk.withAlpha(alpha));
        path();
        if (n % 3 == 0)
            c.dotsAlongPath(Palette::kWhite.withAlpha(alpha), width * 0.22, width * 0.9);
        else
            c.dashedStroke(Palette::kWhite.withAlpha(alpha * 0.9), width * 0.95, width * 0.5, width * 0.7);
    };
    // The whole straw is drawn faintly first, then drawn again at full strength inside a clip that
    // ends at clearBelow. Passing the height of the picture's frame, as the icons and the table
    // do, makes the whole straw solid.
    draw(0.45);
    // The clip is four canvas widths wide because the drawing frame may be shifted and shrunk. A
    // table picture 94 pixels wide covers dessert x 21 to 162, and a clip of just 94 would cut the
    // straw off.
    c.roundedRect(0, 0, c.width() * 4.0, clearBelow, 0);
    c.clipToPath();
    draw(1.0);
    // The clip has to be lifted again, or later drawing on this canvas would still be confined to
    // the upper part.
    c.unclip();
}

// The preview's straw: from deep in the cup up past the rim to the left.
void previewStraw(Canvas& c, int n)
{
    // In the preview the straw's container lies in front of the cup, so the picture itself has to
    // fake the glass: below y 180 the straw stays faint.
    straw(c, n, 160, 330, 86, 8, 18, kRimY - 10);
}

// The shelf: the pictures the child taps, smaller than the preview's.
void shelfCup(Canvas& c, int cup)
{
    // The dessert frame is halved, with its middle x 150 on the canvas middle and its y 410 set 4
    // pixels above the bottom. On the 124-pixel canvas the rim at 190 lands at y 95 - 85 = 10.
    Canvas::Local frame(c, c.width() / 2.0 - 150 * 0.5, c.height() - 410 * 0.5 - 4, 0, 0.5);
    if (cup == 1)
        sundaeCup(c);
    else
        tumbler(c);
}

// A tub of ice-cream with a scoop on top, its label in the flavour's colour.
void shelfTub(Canvas& c, int n)
{
    // The table is read directly, so n has to be 1 to 4.
    const Flavour& f = kIceCream[n - 1];
    const double w = c.width(), h = c.height();
    c.groundShadow(w / 2, h - 8, w * 0.4, 6);
    c.polygon({{w * 0.16, h * 0.45}, {w * 0.84, h * 0.45}, {w * 0.76, h - 10}, {w * 0.24, h - 10}});
    c.inked(Palette::kPaper.cylinder(w * 0.16, w * 0.84));
    c.polygon({{w * 0.19, h * 0.58}, {w * 0.81, h * 0.58}, {w * 0.79, h * 0.76}, {w * 0.21, h * 0.76}});
    c.fill(f.deep);
    c.outlinedBlob(w / 2, h * 0.38, w * 0.36, h * 0.22, Ramp{f.light, f.deep}.ball(w / 2, h * 0.34, w * 0.36), 0.07, 8);
    c.gloss(w * 0.4, h * 0.28, w * 0.1, h * 0.05, 0.5);
    // The tub's rim is painted after the scoop, so it crosses in front of it and makes the scoop
    // seem to rise out of the tub.
    c.ellipse(w / 2, h * 0.45, w * 0.34, h * 0.04);
    c.inked(Palette::kPaper.vertical(h * 0.41, h * 0.49), Palette::kLineThin);
}

// A bottle of juice with a picture of its fruit on the label.
void shelfBottle(Canvas& c, int n)
{
    const Flavour& f = kJuice[n - 1];
    const double w = c.width(), h = c.height();
    c.groundShadow(w / 2, h - 8, w * 0.38, 6);
    c.roundedRect(w * 0.38, 8, w * 0.24, 18, 5);
    c.inked(Palette::kWhite);
    // One closed outline runs from the neck down the right side and back up the left, with
    // mirrored numbers around the middle. A change on one side needs its mirror on the other.
    c.moveTo(w * 0.4, 24);
    c.lineTo(w * 0.6, 24);
    c.curveTo(w * 0.6, 44, w * 0.82, 44, w * 0.82, 64);
    c.lineTo(w * 0.82, h - 16);
    c.curveTo(w * 0.82, h - 10, w * 0.78, h - 8, w * 0.72, h - 8);
    c.lineTo(w * 0.28, h - 8);
    c.curveTo(w * 0.22, h - 8, w * 0.18, h - 10, w * 0.18, h - 16);
    c.lineTo(w * 0.18, 64);
    c.curveTo(w * 0.18, 44, w * 0.4, 44, w * 0.4, 24);
    c.closePath();
    c.inked(Ramp{f.light, f.deep}.cylinder(w * 0.18, w * 0.82));
    c.roundedRect(w * 0.22, h * 0.5, w * 0.56, h * 0.32, 8);
    c.inked(Palette::kCream.vertical(h * 0.5, h * 0.82), Palette::kLineThin);
    // Juices and fruits are numbered differently, so the label goes through this table: juice 4
    // shows fruit 5.
    const int fruitOf[kJuices] = {3, 1, 6, 5}; // orange, (red) strawberry, grapes as berries, kiwi
    fruit(c, fruitOf[n - 1], w / 2, h * 0.66, h * 0.24);
    c.gloss(w * 0.3, h * 0.4, w * 0.05, h * 0.12, 0.6);
}

// --- The table ----------------------------------------------------------------------------------------

constexpr int kClothW = 680, kClothH = 780;
// Plates and cutlery borrow from this table with shifted indexes, so a new colour here changes all
// three kinds.
const Rgba kClothColour[kChoices] = {
    Rgba::hex(0xF2545B), Rgba::hex(0x3FA9F5), Rgba::hex(0xFFD23F), Rgba::hex(0x5BD96A),
    Rgba::hex(0xFF8FB8), Rgba::hex(0xA66CFF), Rgba::hex(0xFF9F1C), Rgba::hex(0xC98B55),
};

// Paints edge to edge, because the cloth picture has no outline. n has to be 1 to 8, since the
// colour is read without wrapping.
void tableCloth(Canvas& c, int n)
{
    const double w = c.width(), h = c.height();
    const Rgba base = kClothColour[n - 1];
    switch (n) {
    case 1:
    case 2: // gingham
        c.fillCanvas(Palette::kWhite);
        // Bands of half the step each way; where they cross the colour doubles.
        c.tiled(0, 0, w, h, 60, 60, false, [&](double x, double y, int row, int column) {
            // A band is as long as the whole cloth, so it is drawn just once: upright bands from
            // row 0 and level bands from column 0. Drawing them from every cell would pile up
            // layers until the pattern turned solid. Where two layers of 0.4 cross, the cover is 1
            // - 0.6 x 0.6 = 0.64.
            if (row == 0) {
                c.roundedRect(x, 0, 30, h, 0);
                c.fill(base.withAlpha(0.4));
            }
            if (column == 0) {
                c.roundedRect(0, y, w, 30, 0);
                c.fill(base.withAlpha(0.4));
            }
        });
        break;
    case 3: // polka dots
        c.fillCanvas(base.lighter(0.55));
        // The tiled area is made larger than the cloth so that marks also fall across the right
        // and bottom edges, and the pattern does not stop short.
        c.tiled(20, 20, w + 30, h + 30, 70, 60, true, [&](double x, double y, int, int) {
            c.circle(x, y, 13);
            c.fill(Palette::kWhite);
        });
        break;
    case 4: // stripes
        c.fillCanvas(base.lighter(0.6));
        // The step down is the full height, which gives one row of bars, 36 wide in steps of 80.
        c.tiled(0, 0, w + 40, h, 80, h, false, [&](double x, double, int, int) {
            c.roundedRect(x, 0, 36, h, 0);
            c.fill(base.withAlpha(0.7));
        });
        break;
    case 5: // hearts
        c.fillCanvas(base.lighter(0.6));
        c.tiled(20, 20, w + 30, h + 30, 76, 66, true, [&](double x, double y, int, int) {
            c.heart(x, y, 26);
            c.fill(Palette::kWhite.withAlpha(0.85));
        });
        break;
    case 6: // stars
        c.fillCanvas(base.lighter(0.45));
        c.tiled(20, 20, w + 30, h + 30, 80, 70, true, [&](double x, double y, int row, int) {
            // The star's turn grows by 10 degrees with the row, so the rows do not look stamped.
            c.star(x, y, 16, 7, 5, row * 10.0, 0.3);
            c.fill(Rgba::hex(0xFFE45C));
        });
        break;
    case 7: // flowers
        c.fillCanvas(Rgba::hex(0xFFF3DA));
        c.tiled(20, 20, w + 40, h + 40, 90, 80, true, [&](double x, double y, int, int) {
            for (int k = 0; k < 5; ++k) {
                c.circle(x + std::cos(radians(k * 72.0)) * 11, y + std::sin(radians(k * 72.0)) * 11, 9);
                c.fill(base);
            }
            // The yellow middle is painted after the five petals to cover the place where they
            // overlap.
            c.circle(x, y, 7);
            c.fill(Rgba::hex(0xFFE45C));
        });
        break;
    default: // bare wood
        c.fillCanvas(Palette::kWood.vertical(0, h));
        // A board seam every 110 gives lines at 0, 110 and so on to 770 on the 780-high cloth,
        // each with one wavy grain line under it.
        for (double y = 0; y < h; y += 110) {
            c.roundedRect(0, y, w, 3, 0);
            c.fill(Palette::kDarkWood.deep.withAlpha(0.5));
            c.smoothLine({{40, y + 40}, {200, y + 50}, {380, y + 36}, {640, y + 48}});
            c.outline(Palette::kDarkWood.deep.withAlpha(0.25), 3);
        }
        break;
    }
    // The cloth's hem along the wall and a soft shade under the wall.
    c.roundedRect(0, 0, w, 14, 0);
    c.fill(Paint::vertical(0, 14, Palette::kShadow.withAlpha(0.25), Palette::kShadow.withAlpha(0)));
}

constexpr int kPlateW = 360, kPlateH = 240;
// Measurements follow rx and ry, so the same code draws the flat oval on the table and the nearly
// round strip icon.
void plate(Canvas& c, int n, double cx, double cy, double rx, double ry)
{
    // The shift keeps the numbers from matching in colour: cloth n uses index n - 1, plate n uses
    // n + 2 and cutlery n uses n + 4, wrapped at 8. For n = 1 those are 0, 3 and 5.
    const Rgba rim = kClothColour[(n + 2) % kChoices];
    // The shadow is slightly larger than the plate and sits lower. On the table picture it reaches
    // 116 + 13 + 110 = 239 of 240, so a larger plate would need a taller picture.
    c.groundShadow(cx, cy + ry * 0.12, rx * 1.02, ry * 1.02, 0.25);
    c.ellipse(cx, cy, rx, ry);
    c.inked(Palette::kPorcelain.vertical(cy - ry, cy + ry));
    c.ellipse(cx, cy, rx * 0.9, ry * 0.88);
    c.outline(rim, rx * 0.06);
    // The remainder by three picks the border: dots on plates 1, 4 and 7, dashes on 2, 5 and 8,
    // and hearts on 3 and 6.
    if (n % 3 == 1) {
        for (int k = 0; k < 16; ++k) {
            const double a = radians(k * 22.5);
            c.circle(cx + std::cos(a) * rx * 0.8, cy + std::sin(a) * ry * 0.78, rx * 0.028);
            c.fill(rim);
        }
    } else if (n % 3 == 2) {
        c.ellipse(cx, cy, rx * 0.8, ry * 0.78);
        c.dashedStroke(rim.withAlpha(0.8), rx * 0.025, rx * 0.06, rx * 0.05);
    } else {
        for (int k = 0; k < 8; ++k) {
            const double a = radians(k * 45.0);
            c.heart(cx + std::cos(a) * rx * 0.8, cy + std::sin(a) * ry * 0.78, rx * 0.08);
            c.fill(rim);
        }
    }
    // The well is painted over the rim decoration and set slightly low, which gives the plate its
    // depth.
    c.ellipse(cx, cy + ry * 0.05, rx * 0.62, ry * 0.58);
    c.fill(Palette::kPorcelain.deep.withAlpha(0.45));
    c.ellipse(cx, cy + ry * 0.05, rx * 0.62, ry * 0.58);
    c.outline(Palette::kInk.withAlpha(0.25), 2);
    c.gloss(cx - rx * 0.45, cy - ry * 0.55, rx * 0.2, ry * 0.1, 0.6);
}

// A fork on the left and a knife on the right, heads up, handles in colour n.
void cutlery(Canvas& c, int n, double cx, double top, double h)
{
    const Rgba handle = kClothColour[(n + 4) % kChoices];
    // The drawing below is made in units of 260 to the full height, with x 0 between fork and
    // knife. The strip icon at height 82 has a scale of about 0.32, so its set is about 33 pixels
    // wide.
    const double s = h / 260.0;
    const Ramp steel = Palette::kChrome;
    Canvas::Local frame(c, cx, top, 0, s);
    // Fork.
    c.roundedRect(-52, 0, 8, 50, 4);
    c.roundedRect(-40, 0, 8, 50, 4);
    c.roundedRect(-28, 0, 8, 50, 4);
    c.roundedRect(-16, 0, 8, 50, 4);
    // The four tines are gathered into one path and inked together, so they share a single
    // shading.
    c.inked(steel.vertical(0, 50), Palette::kLineThin);
    // The pieces overlap on purpose: the fork's base starts at 44 under tines that end at 50, the
    // neck at 64 inside the base, and the handle at 136 over a neck that ends at 144. No gap opens
    // at the joints.
    c.roundedRect(-54, 44, 48, 26, 12);
    c.inked(steel.vertical(44, 70), Palette::kLineThin);
    c.roundedRect(-36, 64, 12, 80, 6);
    c.inked(steel.horizontal(-36, -24), Palette::kLineThin);
    c.roundedRect(-42, 136, 24, 118, 12);
    c.inked(Ramp{handle.lighter(0.3), handle.darker(0.2)}.horizontal(-42, -18));
    // Knife.
    c.moveTo(22, 14);
    c.curveTo(40, 0, 52, 10, 52, 40);
    c.lineTo(52, 130);
    c.lineTo(22, 130);
    c.closePath();
    c.inked(steel.horizontal(22, 52), Palette::kLineThin);
    // The handle is painted over the lower end of the blade, which stops at 130, so the join is
    // hidden.
    c.roundedRect(24, 126, 26, 128, 12);
    c.inked(Ramp{handle.lighter(0.3), handle.darker(0.2)}.horizontal(24, 50));
    for (double y : {160.0, 200.0}) {
        c.circle(37, y, 4);
        c.fill(Palette::kWhite.withAlpha(0.8));
    }
}

// --- Buttons, panels, halo ------------------------------------------------------------------------

void roundButton(Canvas& c, const Rgba& base, int icon)
{
    const double size = c.width();
    const double r = size * 0.44, cx = size / 2.0, cy = size / 2.0 - size * 0.02;
    c.roundButton(cx, cy, r, base);
    const Rgba ink = Canvas::buttonInk(base);
    if (icon == 0) {
        IconPainter::check(c, cx, cy + size * 0.01, r * 1.15, ink);
    } else {
        // The frame is moved to the button's middle and the arrow drawn at 0, 0, so that flipping
        // x turns the arrow round in place. Flipped about the canvas corner, it would leave the
        // picture.
        Canvas::Local frame(c, cx, cy + size * 0.01, 0, 1);
        if (icon < 0)
            c.scale(-1, 1);
        IconPainter::arrowRight(c, 0, 0, r * 1.15, ink);
    }
}

void stripPanel(Canvas& c)
{
    // Sizes follow the canvas, with 6 pixels free above the panel and 10 below it.
    c.panel(6, 6, c.width() - 12, c.height() - 16, 30, Palette::kCream, Palette::kLine, 6, 0.22);
    c.roundedRect(18, 16, c.width() - 36, c.height() - 36, 22);
    c.dashedStroke(Rgba::hex(0xF2B544, 0.8), 3, 12, 9);
}

void halo(Canvas& c)
{
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0;
    for (int k = 0; k < 16; ++k) {
        // A ray spans 6 degrees to either side of its direction, so 12 degrees of light alternate
        // with 10.5 degrees of gap.
        const double a0 = radians(k * 22.5 - 6), a1 = radians(k * 22.5 + 6);
        c.polygon(
            {{cx, cy}, {cx + std::cos(a0) * r, cy + std::sin(a0) * r}, {cx + std::cos(a1) * r, cy + std::sin(a1) * r}});
        // The colour fades to nothing exactly at the rays' ends, so the halo shows no edge even
        // though the rays reach the picture's border.
        c.fill(Paint::radial(cx, cy, 0, cx, cy, r, {{0.0, Rgba::hex(0xFFF6B0, 0.9)}, {1.0, Rgba::hex(0xFFD23F, 0)}}));
    }
    // The glow goes on last and softens the point where the sixteen rays meet.
    c.glow(cx, cy, r * 0.7, Rgba::hex(0xFFFBD6, 0.8));
}

// A lace doily the preview stands on.
void doily(Canvas& c)
{
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double rx = c.width() / 2.0 - 6, ry = c.height() / 2.0 - 6;
    c.groundShadow(cx, cy + 6, rx, ry, 0.2);
    // The slightly uneven outline with 24 points gives the lace its wavy edge; the dashes and the
    // pale middle are plain ovals inside it.
    c.blob(cx, cy, rx, ry, 0.04, 24);
    c.inked(Palette::kWhite, Palette::kLineThin);
    c.ellipse(cx, cy, rx * 0.8, ry * 0.78);
    c.dashedStroke(Rgba::hex(0xF7B7CC), 4, 8, 8);
    c.ellipse(cx, cy, rx * 0.6, ry * 0.56);
    c.fill(Rgba::hex(0xFFF0F5));
}

// --- The pictures -----------------------------------------------------------------------------------

void dessertPictures(AssetWriter& out)
{
    // The preview: the cups, the flavours, the fruit and the straws.
    part(out, "6/2/beizi_1.png", kCupBox, 1, [](Canvas& c) { sundaeCup(c); });
    part(out, "6/2/beizi_2.png", kCupBox, 1, [](Canvas& c) { tumbler(c); });
    // Cup and filling are separate pictures in the preview, since they go into separate containers
    // there. The table's versions further down bake both into one.
    for (int n = 1; n <= kIceCreams; ++n)
        part(out, "6/2/bingjiling_" + num(n) + ".png", kScoopBox, 1, [n](Canvas& c) { scoops(c, n); });
    for (int n = 1; n <= kJuices; ++n)
        part(out, "6/2/guozhi_" + num(n) + ".png", kJuiceBox, 1, [n](Canvas& c) { juice(c, n); });
    for (int n = 1; n <= kChoices; ++n) {
        // The fruit's middle repeats the middle of kFruitBox. If one moves without the other, the
        // fruit slides out of its picture.
        part(out, "6/2/zhuangshi_" + num(n) + ".png", kFruitBox, 1,
             [n](Canvas& c) { fruit(c, n, 222, kRimY - 18, 78); });
        part(out, "6/2/xiguan_" + num(n) + ".png", kStrawBox, 1, [n](Canvas& c) { previewStraw(c, n); });
        picture(out, "6/2/zhuangshi_ui" + num(n) + ".png", kIcon, kIcon, [n](Canvas& c) { fruit(c, n, 48, 50, 76); });
        picture(out, "6/2/xiguan_ui" + num(n) + ".png", kIcon, kIcon,
                [n](Canvas& c) { straw(c, n, 30, 88, 70, 8, 13, kIcon); });
    }
    // The shelf.
    picture(out, "6/2/tool_beizi1.png", 130, 124, [](Canvas& c) { shelfCup(c, 1); });
    picture(out, "6/2/tool_beizi2.png", 104, 124, [](Canvas& c) { shelfCup(c, 2); });
    for (int n = 1; n <= kIceCreams; ++n)
        picture(out, "6/2/tool_bingjiling" + num(n) + ".png", 110, 112, [n](Canvas& c) { shelfTub(c, n); });
    for (int n = 1; n <= kJuices; ++n)
        picture(out, "6/2/tool_guozhi" + num(n) + ".png", 96, 128, [n](Canvas& c) { shelfBottle(c, n); });

    // The table's dessert: the same shapes at two thirds.
    auto table = [&out](const std::string& name, const Box& box, auto draw) { part(out, name, box, kTable, draw); };
    // The glass is painted first and the scoops over it, the same order in which the preview
    // stacks its containers.
    for (int n = 1; n <= kIceCreams; ++n)
        table("6/1/bingjiling" + num(n) + ".png", kWhole, [n](Canvas& c) {
            sundaeCup(c);
            scoops(c, n);
        });
    // The juice is painted over the tumbler's front, so both end up in one picture and the table
    // needs a single container for them.
    for (int n = 1; n <= kJuices; ++n)
        table("6/1/yinliao" + num(n) + ".png", kWhole, [n](Canvas& c) {
            tumbler(c);
            juice(c, n);
        });
    for (int n = 1; n <= kChoices; ++n) {
        // On the ice-cream: a piece in front on the right, one behind on top.
        table("6/1/zhuangshi1_qian" + num(n) + ".png", kFrontFruitBox, [n](Canvas& c) { fruit(c, n, 226, 150, 84); });
        table("6/1/zhuangshi1_hou" + num(n) + ".png", kBackFruitBox, [n](Canvas& c) { fruit(c, n, 112, 44, 60); });
        // On the juice: a piece on the rim, and little pieces in the juice.
        table("6/1/zhuangshi2_" + num(n) + ".png", kRimFruitBox, [n](Canvas& c) { fruit(c, n, 222, kRimY - 14, 84); });
        // Two pieces of different size share one picture, so one container is enough to show or
        // remove them together.
        table("6/1/zhuangshi2_xia" + num(n) + ".png", kFloatingFruitBox, [n](Canvas& c) {
            fruit(c, n, 118, 330, 40);
            fruit(c, n, 178, 290, 36);
        });
        // The juice's straw stands in the glass behind its front; the
        // ice-cream's pokes out of the scoops towards the child.
        table("6/1/xiguan1_" + num(n) + ".png", kJuiceStrawBox,
              [n](Canvas& c) { straw(c, n, 160, 360, 96, 8, 18, kDH); });
        table("6/1/xiguan2_" + num(n) + ".png", kIceCreamStrawBox,
              [n](Canvas& c) { straw(c, n, 138, 120, 70, 6, 18, kDH); });
    }

    // The two buttons have the same green tick and differ in size: the small one stands beside the
    // preview and the large one closes the confirmation scene.
    picture(out, "6/2/sure.png", 104, 104, [](Canvas& c) { roundButton(c, Palette::kButtonGo, 0); });
    picture(out, "6/2/close.png", 140, 140, [](Canvas& c) { roundButton(c, Palette::kButtonGo, 0); });
    picture(out, "6/2/guang.png", 620, 620, [](Canvas& c) { halo(c); });
    picture(out, "6/2/taizi.png", 420, 120, [](Canvas& c) { doily(c); });
    picture(out, "6/2/list_bj.png", 664, 146, [](Canvas& c) { stripPanel(c); });
    picture(out, "6/2/bj.png", 680, 1024,
            [](Canvas& c) { KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Choice, 1024 - 470); });
}

void tablePictures(AssetWriter& out)
{
    // An item is drawn twice from the same number, once in table size and once as a strip icon, so
    // the icon matches what is laid on the table. The cloths have no icon, since arrows page
    // through them.
    for (int n = 1; n <= kChoices; ++n) {
        picture(out, "7/1/zhuozi" + num(n) + ".png", kClothW, kClothH, [n](Canvas& c) { tableCloth(c, n); });
        // The plate's middle is raised 4 pixels and its height trimmed more than its width, to
        // leave room for the shadow underneath.
        picture(out, "7/1/pangzi" + num(n) + ".png", kPlateW, kPlateH, [n](Canvas& c) {
            plate(c, n, kPlateW / 2.0, kPlateH / 2.0 - 4, kPlateW / 2.0 - 8, kPlateH / 2.0 - 12);
        });
        picture(out, "7/1/daocha" + num(n) + ".png", 130, 270, [n](Canvas& c) { cutlery(c, n, 65, 6, 258); });
        picture(out, "7/2/pangzi_ui" + num(n) + ".png", kIcon, kIcon, [n](Canvas& c) { plate(c, n, 48, 46, 42, 40); });
        picture(out, "7/2/daocha_ui" + num(n) + ".png", kIcon, kIcon, [n](Canvas& c) { cutlery(c, n, 48, 8, 82); });
    }
    // Both arrows come from one drawing, mirrored by the sign of the last argument.
    picture(out, "7/2/last.png", 110, 110, [](Canvas& c) { roundButton(c, Palette::kOrange, -1); });
    picture(out, "7/2/next.png", 110, 110, [](Canvas& c) { roundButton(c, Palette::kOrange, 1); });
    picture(out, "7/2/re.png", 140, 150, [](Canvas& c) { DishPainter::steam(c, 10, 10, 120, 130); });
    picture(out, "7/bj.png", 680, 1024,
            [](Canvas& c) { KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Machine, 40); });
}

// Writes the endless star trail. Its texture is not drawn here and has to be in the output
// already, so whatever makes it must run earlier.
void trail(AssetWriter& out)
{
    ParticleEmitter emitter{"gensui", {}};
    engine::EmitterSettings& s = emitter.settings;
    s.maxParticles = 60;
    s.duration = engine::EmitterSettings::kEndless;
    s.life = 0.5f;
    s.lifeVar = 0.15f;
    s.angle = 90;
    // A half turn either way from 90 covers all directions, and the stars start within 18 units of
    // the source, so the trail spreads as a loose cloud.
    s.angleVar = 180;
    s.sourcePositionVar = {18, 18};
    s.startSize = 30;
    s.startSizeVar = 10;
    s.endSize = 6;
    s.startColor = {1, 0.95, 0.5, 1};
    s.startColorVar = {0, 0.05, 0.4, 0};
    s.endColor = {1, 1, 1, 0};
    s.startSpinVar = 90;
    s.endSpin = 180;
    s.speed = 40;
    s.speedVar = 20;
    s.blendFunc = engine::BlendFunc::ADDITIVE;
    s.textureFileName = "xiaoxing.png";
    // Without the texture the plist is not written: the failure is reported and the function
    // returns, while the rest of build() carries on.
    if (out.resolve("particle/xiaoxing.png").empty()) {
        out.fail("particle/gensui.plist: texture 'xiaoxing.png' was not generated");
        return;
    }
    out.write("particle/gensui.plist", emitter.toPlist());
}

// --- The scene files --------------------------------------------------------------------------------

// Design y of the two strips' middles, bottom up.
constexpr double kStripLow = 82, kStripHigh = 228;
constexpr double kStripW = 664, kStripH = 146;
// The area that takes the icons is 24 narrower than the strip on each side, which keeps icons off
// the dashed border.
constexpr double kAreaW = 616, kAreaH = 124;

// The strip's picture is placed by its middle and the area by its lower left corner, hence the
// halves taken off. For the low strip the area runs from (32, 18) to (648, 142). The strips'
// middles are 146 apart, one strip height, so the two touch without overlapping.
void strip(SceneDocument& doc, double y)
{
    doc.root().sprite("bg", "6/2/list_bj.png").at(340, y);
    doc.root().node("quyu", kAreaW, kAreaH).at(340 - kAreaW / 2, y - kAreaH / 2 - 2);
}

// The preview: one container per part, all on the same middle.
constexpr double kPreviewX = 340, kPreviewY = 650;
// The top row stays clear of the button bar's more-games button below the gear.
const double kShelfRows[4] = {790, 665, 540, 415};

void dessertScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    // The cup's foot stands on the middle of the doily.
    root.sprite("taizi", "6/2/taizi.png").at(kPreviewX, kPreviewY + kDH / 2.0 - 402);
    // Items of one kind share a node name and are told apart by their tags, which equal the number
    // in the file name.
    SceneNode& tool = root.node("tool", 680, 1024);
    tool.sprite("beizi", "6/2/tool_beizi1.png").at(255, 958).tag(1);
    tool.sprite("beizi", "6/2/tool_beizi2.png").at(425, 958).tag(2);
    for (int n = 1; n <= kIceCreams; ++n)
        tool.sprite("bingjiling", "6/2/tool_bingjiling" + num(n) + ".png").at(78, kShelfRows[n - 1]).tag(n);
    for (int n = 1; n <= kJuices; ++n)
        tool.sprite("guozhi", "6/2/tool_guozhi" + num(n) + ".png").at(602, kShelfRows[n - 1]).tag(n);
    // The frame is centred on (340, 650), so it covers x 190 to 490 and y 440 to 860. Positions of
    // its children count from its lower left corner.
    SceneNode& preview = root.node("confim", kDW, kDH).anchor(0.5, 0.5).at(kPreviewX, kPreviewY);
    // The order of this list is the drawing order: the fillings lie over the cup, then the fruit,
    // and the straw is in front.
    const std::pair<const char*, Box> parts[] = {{"beizi", kCupBox},
                                                 {"bingjiling", kScoopBox},
                                                 {"guozhi", kJuiceBox},
                                                 {"shuiguo", kFruitBox},
                                                 {"xiguan", kStrawBox}};
    // The containers hold no picture and just take the box's size and middle. Boxes count y from
    // the top and scenes from the bottom, so y is subtracted from the frame's height: the scoop
    // box has its middle at 129 down, which becomes 420 - 129 = 291 up.
    for (const auto& [name, box] : parts)
        preview.node(name, box.w, box.h).anchor(0.5, 0.5).at(box.x + box.w / 2, kDH - (box.y + box.h / 2));
    // Beside the cup's foot, clear of the juices.
    preview.sprite("sure", "6/2/sure.png").at(kDW / 2.0 + 132, 480 - (kPreviewY - kDH / 2.0));
}

// One dessert group as the table lays it: containers stacked on one middle,
// drawn in the order given.
void dessertGroup(SceneNode& parent, const char* name, std::initializer_list<std::pair<const char*, Box>> parts,
                  double x, double y, double scale)
{
    // Scaling the group scales its containers with it, so the positions below stay in the unscaled
    // 200 by 280 frame.
    SceneNode& group = parent.node(name, kTW, kTH).anchor(0.5, 0.5).at(x, y).scale(scale);
    // The box is shrunk first and flipped afterwards. The front fruit's middle (226, 150) becomes
    // about (150.7, 100), and 280 - 100 puts it 180 above the group's foot.
    for (const auto& [part, box] : parts)
        group.node(part, box.w * kTable, box.h * kTable)
            .anchor(0.5, 0.5)
            .at((box.x + box.w / 2) * kTable, kTH - (box.y + box.h / 2) * kTable);
}

void dessertGroups(SceneNode& parent, double x, double y, double scale)
{
    // Both desserts are placed on the same point, one group per kind. The back fruit comes first
    // and is partly hidden by the scoops; the straw and the front fruit lie over them.
    dessertGroup(parent, "bingjiling",
                 {{"shuiguo2", kBackFruitBox},
                  {"bingjiling", kWhole},
                  {"xiguan", kIceCreamStrawBox},
                  {"shuiguo1", kFrontFruitBox}},
                 x, y, scale);
    // The straw goes behind the glass here and shows through its partly clear paint, so its
    // picture is drawn solid, unlike the straw in the preview.
    dessertGroup(
        parent, "guozhi",
        {{"xiguan", kJuiceStrawBox}, {"guozhi", kWhole}, {"shuiguo2", kFloatingFruitBox}, {"shuiguo1", kRimFruitBox}},
        x, y, scale);
}

// At scale 1.6 the group is 320 by 448, so around y 600 it reaches down to 376, well above the
// button, whose top is at 285.
void confirmScene(SceneDocument& doc)
{
    SceneNode& ui = doc.root().node("ui", 680, 1024);
    ui.sprite("guang", "6/2/guang.png").at(340, 600);
    dessertGroups(ui, 340, 600, 1.6);
    ui.sprite("close", "6/2/close.png").at(340, 215);
}

// The table: cloth, cutlery, plate, the bowl of noodles on the plate, the
// dessert beside it, steam over the noodles, and the arrows for the cloth.
constexpr double kPlateX = 330, kPlateY = 570;
// The bowl's picture belongs to the noodle step and is reused here at this size to fit on the
// plate.
constexpr double kBowlScale = 0.56;
constexpr double kMianW = 300, kMianH = 250;

void tableScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    // The cloth hangs from 984, 40 below the top of the screen, down to 204. The upper strip
    // reaches up to 301, so it covers the cloth's lower part.
    root.node("zhuozi", kClothW, kClothH).anchor(0.5, 0).at(340, 1024 - 40 - kClothH);
    // Like the cloth and the plate, this is an empty container with the size of its picture, so a
    // picture put in by its middle needs no further shifting.
    root.node("daocha", 130, 270).anchor(0.5, 0.5).at(104, 600);
    root.node("panzi", kPlateW, kPlateH).anchor(0.5, 0.5).at(kPlateX, kPlateY);
    SceneNode& mian = root.node("mian", kMianW, kMianH).anchor(0.5, 0.5).at(kPlateX, kPlateY + 72);
    // The bowl's middle is half its shrunken height plus 4, which puts its foot 4 above the bottom
    // of the noodle container.
    SceneNode& bowl = mian.sprite("mian", "5/wan.png").at(kMianW / 2, D::kBowlH * kBowlScale / 2 + 4).scale(kBowlScale);
    // DishLayerPainter has a rim height of its own, apart from the dessert's kRimY. It counts from
    // the top of the bowl picture, so it is turned round here for the scene.
    const double rimX = D::kBowlW / 2.0, rimY = D::kBowlH - D::kRimY;
    // Lines up the heap's rim with the bowl's. The part of the noodle picture below its own rim
    // line is taken off to find the picture's lower edge, then half the height is added to get the
    // middle. The noodles are the bowl's child, so these numbers are in bowl pixels and shrink
    // along with it.
    bowl.sprite("mian", "5/mian1_1.png").at(rimX, rimY - (D::kNoodlesH - D::kHeapRimY) + D::kNoodlesH / 2.0);
    dessertGroups(root, 562, 640, 1.0);
    // The steam starts fully clear, so it stays unseen unless the animation below is playing.
    root.sprite("re", "7/2/re.png").at(kPlateX, kPlateY + 250).opacity(0);
    // Below the button bar's Next in the top corner.
    // Low on the cloth, between the laid table and the strips: the top
    // corners belong to the button bar and its more-games button.
    root.sprite("last", "7/2/last.png").at(62, 355);
    root.sprite("next", "7/2/next.png").at(618, 355);

    // Steam rises from the noodles now and then.
    SceneTimeline& tl = doc.timeline(60, 180);
    tl.animation("steam", 0, 180);
    // The steam is gone from frame 110 to 180. In that time the other two tracks bring it back
    // down and shrink it, so the loop can start again without a visible jump.
    tl.track("re", P::Opacity).key(0, 0).key(40, 200).key(110, 0).key(180, 0);
    tl.track("re", P::Position)
        .key(0, kPlateX, kPlateY + 220)
        .key(110, kPlateX, kPlateY + 290)
        .key(180, kPlateX, kPlateY + 220);
    tl.track("re", P::Scale).key(0, 0.8, 0.8).key(110, 1.15, 1.15).key(180, 0.8, 0.8);
}

} // namespace

// Scenes are kept as separate documents because the previews take pointers to several at once,
// listed from back to front. They have to stay alive until render() has been called.
void DessertScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    dessertPictures(out);
    tablePictures(out);
    trail(out);

    SceneDocument dessertBackground;
    dessertBackground.root().sprite("bj", "6/2/bj.png").at(340, 512);
    dessertBackground.save(out, "7_bj.csb");
    SceneDocument dessert;
    dessertScene(dessert);
    dessert.save(out, "7.csb");
    SceneDocument straws;
    // The number in a list's file name does not tell its height: list1 is the low strip in this
    // step but the high one in the table step, and list2 is the other way round.
    strip(straws, kStripLow);
    straws.save(out, "7_list1.csb");
    SceneDocument fruits;
    strip(fruits, kStripHigh);
    fruits.save(out, "7_list2.csb");
    // The confirmation has a preview of its own without the dessert scene behind it, so that
    // picture shows the halo and both desserts alone.
    SceneDocument confirm;
    confirmScene(confirm);
    confirm.save(out, "7_confim.csb");
    ScenePreview::render(out, fonts, {&dessertBackground, &dessert, &straws, &fruits}, "make_dessert", {0});
    ScenePreview::render(out, fonts, {&confirm}, "dessert_confirm", {0});

    SceneDocument tableBackground;
    tableBackground.root().sprite("bj", "7/bj.png").at(340, 512);
    tableBackground.save(out, "8_bj.csb");
    SceneDocument table;
    tableScene(table);
    table.save(out, "8.csb");
    SceneDocument cutleryStrip;
    strip(cutleryStrip, kStripHigh);
    cutleryStrip.save(out, "8_list1.csb");
    SceneDocument plateStrip;
    strip(plateStrip, kStripLow);
    plateStrip.save(out, "8_list2.csb");
    // The table is rendered at frame 60 as well as frame 0, because the steam is invisible at 0
    // and partly faded in at 60.
    ScenePreview::render(out, fonts, {&tableBackground, &table, &cutleryStrip, &plateStrip}, "dress_up", {0, 60});
}

} // namespace assetgen
