// The sample apps' icons: a glossy rounded tile in a colour of its own with
// one big cartoon object on it, so each app is known at a glance on the app
// wall and no two tiles look alike.
#include <cairo.h>

#include <cmath>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/promotion/PromotionContent.h"

namespace assetgen {

namespace {

const Rgba kInk = Palette::kInk;
const Rgba kDark = Rgba::hex(0x2B2B3A);
const Rgba kWhite = Palette::kWhite;

// Hue in degrees, saturation and value 0..1.
Rgba hsv(double hue, double s, double v)
{
    // Dividing by 60 leaves 0 up to 6: the whole part is the sector of the colour wheel, the
    // fraction the way through it. Hue 190 gives 3.17, so sector 3 and f = 0.17. Hues must not be
    // negative, as fmod keeps the sign.
    hue = std::fmod(hue, 360.0) / 60.0;
    const int sector = static_cast<int>(hue);
    const double f = hue - sector;
    // p is the lowest channel, q falls and t rises across the sector. Hue 190 with s 0.38 and v 1
    // gives p = 0.62 and q = 0.94, so the colour is {0.62, 0.94, 1}, a light blue.
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

void blob(Canvas& c, double x, double y, double rx, double ry, const Rgba& colour)
{
    c.ellipse(x, y, rx, ry);
    c.inked(colour);
}

void dot(Canvas& c, double x, double y, double r, const Rgba& colour)
{
    c.circle(x, y, r);
    c.fill(colour);
}

// Two friendly eyes with a shine.
void eyes(Canvas& c, double y, double spread, double r)
{
    // The eyes sit evenly about x = 96, the middle of the 192 pixel icon.
    for (double x : {96 - spread, 96 + spread}) {
        dot(c, x, y, r, kDark);
        // The shine moves up and left by 0.35 r and has that same radius, so its far edge is about
        // 0.85 r from the centre and stays inside the eye.
        dot(c, x - r * 0.35, y - r * 0.35, r * 0.35, kWhite);
    }
}

void cake(Canvas& c)
{
    // Painted from back to front. The plate's centre line is at 150, exactly where the cake body
    // ends (92 + 58), so the cake stands in the plate and not on its rim.
    blob(c, 96, 150, 62, 12, Palette::kPorcelain.light);
    c.roundedRect(44, 92, 104, 58, 10);
    c.inked(Paint::vertical(92, 150, Rgba::hex(0xFFB0D0), Rgba::hex(0xF26FA0)));
    c.roundedRect(40, 80, 112, 24, 12);
    c.inked(kWhite);
    for (int i = 0; i < 4; ++i)
        dot(c, 58 + i * 25, 121, 5, Palette::kYellow);
    // The candle ends at 44 + 36 = 80, the top edge of the icing.
    c.roundedRect(90, 44, 12, 36, 4);
    c.inked(Palette::kBlue);
    c.drop(96, 38, 7, 10);
    c.fill(Palette::kOrange);
}

void panda(Canvas& c)
{
    // The ears come first so that the head covers their lower parts.
    blob(c, 56, 58, 20, 20, kDark);
    blob(c, 136, 58, 20, 20, kDark);
    blob(c, 96, 104, 58, 52, kWhite);
    c.ellipse(72, 98, 14, 19, -30);
    c.fill(kDark);
    c.ellipse(120, 98, 14, 19, 30);
    c.fill(kDark);
    // The white pupils lie 2 pixels further in than the centres of the dark patches, so eyes()
    // with its dark discs is not used here.
    dot(c, 74, 96, 6, kWhite);
    dot(c, 118, 96, 6, kWhite);
    blob(c, 96, 124, 10, 7, kDark);
}

void rocket(Canvas& c)
{
    // Flame and fins are drawn before the hull, which then hides their inner edges.
    c.drop(96, 150, 14, -26);
    c.fill(Palette::kOrange);
    c.polygon({{70, 118}, {46, 150}, {74, 142}});
    c.inked(Palette::kRed);
    c.polygon({{122, 118}, {146, 150}, {118, 142}});
    c.inked(Palette::kRed);
    // The two sides are mirror images about x = 96: each pair of control points adds up to 192, as
    // 134 and 58 do. Keep that sum when changing the shape.
    c.moveTo(96, 28);
    c.curveTo(134, 60, 128, 120, 116, 144);
    c.lineTo(76, 144);
    c.curveTo(64, 120, 58, 60, 96, 28);
    c.closePath();
    c.inked(Paint::vertical(28, 144, kWhite, Palette::kChrome.deep));
    blob(c, 96, 82, 15, 15, Palette::kBlue);
    c.glint(91, 77, 5);
}

void fish(Canvas& c)
{
    // The tail starts at x = 128 while the body reaches 88 + 56 = 144, so the body painted next
    // covers the joint.
    c.polygon({{128, 96}, {166, 64}, {160, 96}, {166, 128}});
    c.inked(Palette::kOrange);
    blob(c, 88, 96, 56, 38, Palette::kOrange);
    c.moveTo(96, 62);
    // The gill line stays an open path and is only stroked.
    c.curveTo(110, 80, 110, 112, 96, 130);
    c.outline(kInk, Palette::kLineThin);
    dot(c, 64, 88, 8, kWhite);
    dot(c, 66, 88, 4.5, kDark);
}

void star(Canvas& c)
{
    c.star(96, 100, 70, 32, 5, -90, 0.3);
    c.inked(Paint::vertical(30, 160, Palette::kStarLight, Palette::kStarDeep));
    eyes(c, 96, 16, 6);
    // Angles grow clockwise because y points down, so 20 to 160 degrees is the lower part of the
    // circle and makes a smile.
    c.arc(96, 110, 12, 20, 160);
    c.outline(kDark, 4);
}

void car(Canvas& c)
{
    c.roundedRect(62, 58, 68, 40, 14);
    c.inked(Palette::kRed);
    c.roundedRect(72, 66, 22, 24, 5);
    c.inked(Palette::kGlass.light);
    c.roundedRect(100, 66, 22, 24, 5);
    c.inked(Palette::kGlass.light);
    // The car body starts at 88 and the cabin ends at 98; painting the body later hides the
    // overlap and the bottom edge of the windows.
    c.roundedRect(30, 88, 132, 42, 16);
    c.inked(Paint::vertical(88, 130, Palette::kTomato.light, Palette::kTomato.deep));
    for (double x : {64.0, 128.0}) {
        blob(c, x, 132, 18, 18, kDark);
        dot(c, x, 132, 7, Palette::kChrome.light);
    }
    dot(c, 152, 104, 6, Palette::kYellow);
}

void flower(Canvas& c)
{
    c.capsule(96, 110, 96, 170, 5);
    c.inked(Palette::kGreen);
    c.leaf(98, 150, 140, 130, 20);
    c.inked(Palette::kGreen);
    for (int i = 0; i < 6; ++i) {
        // Six petals, 60 degrees apart and 32 from the centre, have their own centres 32 apart.
        // That is less than two radii (44), so neighbours overlap and leave no gap.
        const double a = radians(i * 60.0);
        blob(c, 96 + 32 * std::cos(a), 82 + 32 * std::sin(a), 22, 22, Palette::kPink);
    }
    // Painted last, since the petals reach to within 10 pixels of the centre and this disc has to
    // cover their inner edges.
    blob(c, 96, 82, 22, 22, Palette::kYellow);
}

void iceCream(Canvas& c)
{
    c.polygon({{64, 98}, {128, 98}, {96, 172}});
    c.inked(Paint::vertical(98, 172, Palette::kWood.light, Palette::kWood.deep));
    // Both waffle lines are collected in one path and stroked together. They start at 110, under
    // the lower scoop, which reaches down to 116 and hides their ends.
    c.moveTo(74, 110);
    c.lineTo(110, 150);
    c.moveTo(118, 110);
    c.lineTo(84, 146);
    c.outline(Palette::kWood.deep.darker(0.3), 2.5);
    // From the bottom up, so each scoop overlaps the one below it and the cherry ends on top.
    blob(c, 96, 90, 38, 26, Rgba::hex(0xFF9EC7));
    blob(c, 96, 60, 28, 24, Rgba::hex(0x9EF0C8));
    blob(c, 96, 32, 9, 9, Palette::kRed);
}

void house(Canvas& c)
{
    c.roundedRect(50, 88, 92, 74, 6);
    c.inked(Palette::kCream.deep);
    // The eaves are at 96 and the wall begins at 88, so the roof hides the top edge of the wall.
    c.polygon({{36, 96}, {96, 38}, {156, 96}});
    c.inked(Palette::kRed);
    c.roundedRect(82, 120, 28, 42, 6);
    c.inked(Palette::kDarkWood.deep);
    c.roundedRect(116, 104, 20, 20, 3);
    c.inked(Palette::kGlass.light);
    c.roundedRect(56, 104, 20, 20, 3);
    c.inked(Palette::kGlass.light);
}

void apple(Canvas& c)
{
    // The stalk reaches down to 52 and the dip of the fruit is at 60; the fruit is painted
    // afterwards, in front of stalk and leaf.
    c.capsule(96, 52, 102, 30, 4);
    c.inked(Palette::kDarkWood.deep);
    c.leaf(102, 44, 136, 30, 16);
    c.inked(Palette::kGreen);
    c.moveTo(96, 60);
    c.curveTo(130, 40, 160, 80, 146, 118);
    c.curveTo(136, 150, 112, 166, 96, 156);
    c.curveTo(80, 166, 56, 150, 46, 118);
    c.curveTo(32, 80, 62, 40, 96, 60);
    c.closePath();
    c.inked(Paint::vertical(50, 160, Palette::kTomato.light, Palette::kTomato.deep));
    c.glint(68, 88, 9);
}

void pizza(Canvas& c)
{
    c.polygon({{96, 170}, {40, 58}, {152, 58}});
    c.inked(Paint::vertical(58, 170, Palette::kYellow, Palette::kOrange));
    // The crust goes over the straight top edge of the slice.
    c.capsule(38, 56, 154, 56, 12);
    c.inked(Palette::kWood.deep);
    // Naming std::pair in the first entry lets the compiler deduce the type of the list; the other
    // entries convert to it.
    for (auto [x, y] : {std::pair{78.0, 86.0}, {114.0, 90.0}, {96.0, 126.0}})
        blob(c, x, y, 11, 11, Palette::kRed);
    dot(c, 98, 100, 4, Palette::kGreen);
}

void boat(Canvas& c)
{
    c.capsule(98, 40, 98, 120, 3.5);
    c.inked(Palette::kDarkWood.deep);
    c.polygon({{104, 44}, {104, 112}, {150, 112}});
    c.inked(kWhite);
    c.polygon({{92, 58}, {92, 112}, {56, 112}});
    c.inked(Palette::kYellow);
    // The hull begins at 118 and the mast ends at 120, so the hull has to come after the mast to
    // cover its foot.
    c.polygon({{30, 118}, {162, 118}, {140, 152}, {52, 152}});
    c.inked(Paint::vertical(118, 152, Palette::kRed, Palette::kTomato.deep));
    // One open wave line: each piece ends at 48 + i * 24, where the next one starts, so six pieces
    // run from 24 to 168.
    c.moveTo(24, 166);
    for (int i = 0; i < 6; ++i)
        c.curveTo(32 + i * 24, 158, 40 + i * 24, 174, 48 + i * 24, 166);
    c.outline(kWhite, 5);
}

void balloon(Canvas& c)
{
    c.moveTo(96, 132);
    c.curveTo(80, 148, 112, 156, 94, 176);
    c.outline(kInk, 3);
    // The knot starts at 128 and the balloon ends at 130, so the balloon covers the knot's tip and
    // the string's upper end.
    c.polygon({{96, 128}, {88, 138}, {104, 138}});
    c.inked(Palette::kPurple);
    c.ellipse(96, 80, 42, 50);
    c.inked(Paint::vertical(30, 130, Rgba::hex(0xC9A2FF), Palette::kPurple));
    c.gloss(80, 60, 12, 18, 0.7);
}

void musicNote(Canvas& c)
{
    // The beam climbs 20 pixels from left to right. The right stem and the right note head are 20
    // higher as well, so the three have to move together.
    c.polygon({{72, 60}, {148, 40}, {148, 62}, {72, 82}});
    c.inked(kDark);
    c.roundedRect(68, 64, 10, 78, 3);
    c.inked(kDark);
    c.roundedRect(140, 44, 10, 78, 3);
    c.inked(kDark);
    c.ellipse(60, 142, 22, 16, -20);
    c.inked(kDark);
    c.ellipse(132, 122, 22, 16, -20);
    c.inked(kDark);
    c.glint(54, 136, 4);
    c.glint(126, 116, 4);
}

void moon(Canvas& c)
{
    cairo_t* cr = c.cr();
    // The crescent is made in a group of its own. Without it, the clearing below would cut a hole
    // through the tile and not just through the moon.
    cairo_push_group(cr);
    c.circle(92, 98, 58);
    c.shape(Paint::vertical(40, 156, Palette::kStarLight, Palette::kStar), kInk, Palette::kLine * 2);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    c.circle(124, 80, 50);
    cairo_fill(cr);
    // The operator stays in force until it is changed, so it has to be back at OVER before the
    // bite is outlined, or the stroke would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    c.circle(92, 98, 58);
    // The clip keeps the outline of the bite inside the moon's disc; the rest of that circle would
    // otherwise show on the tile.
    c.clipToPath();
    c.circle(124, 80, 50);
    c.outline(kInk, Palette::kLine * 2);
    c.unclip();
    // Ends the group and lays the finished crescent over the tile, with the tile showing through
    // the bite.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    c.star(140, 132, 14, 6, 5, -90, 0.2);
    c.inked(Palette::kStar);
    c.star(150, 50, 9, 4, 5, -90, 0.2);
    c.inked(Palette::kStar);
}

void tree(Canvas& c)
{
    c.roundedRect(86, 140, 20, 30, 4);
    c.inked(Palette::kDarkWood.deep);
    const double tops[] = {38, 66, 94};
    for (int i = 0; i < 3; ++i) {
        // The tiers widen downwards and overlap: the first spans 38 to 90 with half width 34, the
        // second 66 to 118 with 46, the third 94 to 146 with 58. The third also covers the top of
        // the trunk.
        const double top = tops[i], half = 34 + i * 12;
        c.polygon({{96, top}, {96 - half, top + 52}, {96 + half, top + 52}});
        c.inked(Paint::vertical(top, top + 52, Palette::kLeaf.light, Palette::kLeaf.deep));
    }
    c.star(96, 36, 16, 7, 5, -90, 0.2);
    c.inked(Palette::kStar);
    dot(c, 78, 120, 6, Palette::kRed);
    dot(c, 116, 104, 6, Palette::kBlue);
    dot(c, 104, 136, 6, Palette::kYellow);
}

void cat(Canvas& c)
{
    const Rgba fur = Rgba::hex(0xFFA940);
    c.polygon({{44, 92}, {52, 30}, {92, 60}});
    c.inked(fur);
    c.polygon({{148, 92}, {140, 30}, {100, 60}});
    c.inked(fur);
    blob(c, 96, 106, 58, 50, fur);
    eyes(c, 96, 22, 8);
    c.polygon({{88, 114}, {104, 114}, {96, 123}});
    c.fill(Palette::kPink);
    // This loop only adds lines to the path; the single outline() after it strokes all four
    // whiskers.
    for (double dy : {-6.0, 6.0}) {
        c.moveTo(30, 118 + dy * 1.5);
        c.lineTo(70, 120 + dy);
        c.moveTo(162, 118 + dy * 1.5);
        c.lineTo(122, 120 + dy);
    }
    c.outline(kInk, 2.5);
}

void butterfly(Canvas& c)
{
    // The side factor mirrors both the offset from the middle and the tilt. The lower wings tilt
    // the opposite way to the upper ones and are painted over them.
    for (double side : {-1.0, 1.0}) {
        c.ellipse(96 + side * 38, 72, 34, 40, side * 25);
        c.inked(Paint::vertical(30, 110, Palette::kPink, Palette::kPurple));
        c.ellipse(96 + side * 32, 130, 24, 28, -side * 25);
        c.inked(Paint::vertical(100, 160, Palette::kYellow, Palette::kOrange));
        dot(c, 96 + side * 40, 70, 10, kWhite);
    }
    // The body comes after the wings and hides the place where they nearly meet.
    c.capsule(96, 58, 96, 150, 9);
    c.inked(kDark);
    c.moveTo(92, 58);
    c.curveTo(86, 40, 76, 34, 70, 30);
    c.moveTo(100, 58);
    c.curveTo(106, 40, 116, 34, 122, 30);
    c.outline(kDark, 3);
}

void bear(Canvas& c)
{
    const Rgba fur = Rgba::hex(0xB9774A);
    for (double x : {54.0, 138.0}) {
        blob(c, x, 56, 22, 22, fur);
        dot(c, x, 56, 10, Rgba::hex(0xE8B48C));
    }
    blob(c, 96, 104, 60, 54, fur);
    blob(c, 96, 126, 26, 20, Rgba::hex(0xF2CFA8));
    blob(c, 96, 116, 10, 7, kDark);
    eyes(c, 94, 24, 7);
}

void rainbow(Canvas& c)
{
    const Rgba bands[] = {Palette::kRed,   Palette::kOrange, Palette::kYellow,
                          Palette::kGreen, Palette::kBlue,   Palette::kPurple};
    // The radii go from 76 down to 26 in steps of 10, but the strokes are 10.5 wide, so
    // neighbouring bands overlap by half a pixel and the tile cannot shine through.
    for (int i = 0; i < 6; ++i) {
        c.arc(96, 134, 76 - i * 10, 180, 360);
        c.outline(bands[i], 10.5);
    }
    // The clouds stand in front of the outer ends of the bands. Their circles are joined into one
    // shape, so no outline runs through the inside of a cloud.
    for (double x : {34.0, 158.0}) {
        c.circle(x - 14, 138, 14);
        c.circle(x + 12, 138, 14);
        c.circle(x, 126, 16);
        c.shapeUnion(kWhite, kInk, Palette::kLineThin);
    }
}

void sushi(Canvas& c)
{
    c.roundedRect(38, 96, 116, 50, 24);
    c.inked(Paint::vertical(96, 146, kWhite, Palette::kPorcelain.deep));
    c.moveTo(40, 104);
    c.curveTo(70, 60, 130, 60, 156, 96);
    c.curveTo(150, 112, 60, 118, 40, 104);
    c.closePath();
    c.inked(Paint::vertical(62, 114, Rgba::hex(0xFFA77A), Rgba::hex(0xFF6A3D)));
    for (int i = 0; i < 3; ++i) {
        c.moveTo(72 + i * 22, 82);
        c.curveTo(78 + i * 22, 92, 80 + i * 22, 100, 78 + i * 22, 108);
    }
    c.outline(Rgba::hex(0xFFE0CC), 4);
    // The dark band goes last because it wraps round both rice and topping.
    c.roundedRect(86, 76, 22, 72, 4);
    c.inked(Rgba::hex(0x24402E));
}

void donut(Canvas& c)
{
    // A ring is two circles, and the even-odd rule leaves the inner one empty, so the tile shows
    // through the hole.
    c.ring(96, 100, 62, 20);
    c.shapeEvenOdd(Paint::vertical(38, 162, Palette::kWood.light, Palette::kWood.deep), kInk, Palette::kLine);
    // The icing is smaller and its centre is 6 higher, so 4 pixels of dough show at the top (38 to
    // 42) and 16 at the bottom (146 to 162).
    c.ring(96, 94, 52, 24);
    c.shapeEvenOdd(Paint::vertical(42, 146, Rgba::hex(0xFFB5D8), Rgba::hex(0xFF6FB5)), kInk, Palette::kLineThin);
    const Rgba sprinkles[] = {Palette::kYellow, Palette::kBlue, kWhite, Palette::kGreen};
    for (int i = 0; i < 10; ++i) {
        // Radius 38 is the middle of the icing, halfway between 24 and 52. Ten steps of 36 degrees
        // close the circle.
        const double a = radians(i * 36.0 + 10), r = 38;
        const double x = 96 + r * std::cos(a), y = 94 + r * std::sin(a);
        // Each sprinkle is turned one radian from the line to the centre, so they all lie at a
        // slant to the ring.
        c.capsule(x - 4 * std::cos(a + 1), y - 4 * std::sin(a + 1), x + 4 * std::cos(a + 1), y + 4 * std::sin(a + 1),
                  2.5);
        c.fill(sprinkles[i % 4]);
    }
}

void ball(Canvas& c)
{
    c.circle(96, 98, 62);
    c.fill(kWhite);
    c.circle(96, 98, 62);
    // The wedges are cut to the ball by this clip. Their outer edge is a straight line that comes
    // as near as 90 * cos(0.5) = 79 to the centre, still outside the radius of 62, so it never
    // shows.
    c.clipToPath();
    const Rgba wedges[] = {Palette::kRed, Palette::kYellow, Palette::kBlue};
    for (int i = 0; i < 3; ++i) {
        const double a = radians(i * 120.0 - 90);
        c.moveTo(96, 98);
        c.lineTo(96 + 90 * std::cos(a - 0.5), 98 + 90 * std::sin(a - 0.5));
        c.lineTo(96 + 90 * std::cos(a + 0.5), 98 + 90 * std::sin(a + 0.5));
        c.closePath();
        c.fill(wedges[i]);
    }
    // The clip has to end before the rim is stroked, or the outer half of the line would be cut
    // off.
    c.unclip();
    c.circle(96, 98, 62);
    c.outline(kInk, Palette::kLine);
    c.gloss(74, 70, 20, 12, 0.6);
    dot(c, 96, 98, 8, kWhite);
}

void crown(Canvas& c)
{
    c.polygon({{34, 140}, {30, 60}, {64, 96}, {96, 44}, {128, 96}, {162, 60}, {158, 140}});
    c.inked(Paint::vertical(44, 140, Palette::kStarLight, Palette::kStarDeep));
    // The band covers the lower edge of the points, and the jewels then go on top of it.
    c.roundedRect(32, 132, 128, 24, 6);
    c.inked(Palette::kStarDeep);
    blob(c, 96, 144, 8, 8, Palette::kRed);
    blob(c, 62, 144, 6, 6, Palette::kBlue);
    blob(c, 130, 144, 6, 6, Palette::kGreen);
    for (auto [x, y] : {std::pair{30.0, 56.0}, {96.0, 40.0}, {162.0, 56.0}})
        blob(c, x, y, 8, 8, Palette::kPink);
}

using Motif = void (*)(Canvas&);
// The order is that of apps(): entry i is the picture for row i. A change in one table needs the
// same change in the other.
const Motif kMotifs[] = {cake,  panda,     rocket, fish,    star,    car,       flower, iceCream,
                         house, apple,     pizza,  boat,    balloon, musicNote, moon,   tree,
                         cat,   butterfly, bear,   rainbow, sushi,   donut,     ball,   crown};

} // namespace

void PromotionContent::paintIcon(Canvas& c, int index)
{
    const int count = static_cast<int>(sizeof kMotifs / sizeof kMotifs[0]);
    // Wraps any index into the table, negative ones too: -1 % 24 is -1, adding 24 gives 23. The
    // index 24 comes back to 0.
    index = ((index % count) + count) % count;
    // Neighbours in the lists get hues far apart: steps of 7/24 of the wheel.
    const double hue = std::fmod(index * 105.0 + 190.0, 360.0);
    // The hue starts at 190 and gives 295 for index 1 and 40 for index 2. As 105 and 360 share the
    // divisor 15, the 24 indices land on 24 different hues. Both shades use the same hue and
    // differ in saturation and brightness.
    const Rgba light = hsv(hue, 0.38, 1.0), deep = hsv(hue, 0.78, 0.92);
    c.roundedRect(6, 6, kIconSize - 12, kIconSize - 12, 40);
    c.dropShadow(0, 4, 0.25);
    c.shape(Paint::vertical(6, kIconSize - 6, light, deep), deep.darker(0.45), 4);
    c.gloss(96, 34, 70, 22, 0.35);
    // The motif comes after the gloss, so the shine lies on the tile and not over the object.
    kMotifs[index](c);
}

} // namespace assetgen
