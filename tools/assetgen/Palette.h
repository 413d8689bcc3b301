#pragma once
// The colours of the game's cartoon style, named once so every picture
// shares them: the brown-black outline ink, the bright toy colours, the
// materials (wood, steel, glass, paper, dough) as light-to-deep ramps, and
// the standard line widths. Pictures pick from here rather than inventing
// a new hex value; a colour that is truly one picture's own may stay local.
#include <cstdint>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Rgba.h"

namespace assetgen {

// Half a turn, and the conversion the painters use for angles in degrees.
inline constexpr double kPi = 3.14159265358979323846;
constexpr double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// A material's two ends: the lit top (or left) and the shaded bottom.
struct Ramp {
    Rgba light;
    Rgba deep;
    // Top-to-bottom gradient between two heights.
    Paint vertical(double yTop, double yBottom) const { return Paint::vertical(yTop, yBottom, light, deep); }
    // Left-to-right gradient between two x positions.
    Paint horizontal(double xLeft, double xRight) const
    {
        return Paint::linear(xLeft, 0, xRight, 0, {{0.0, light}, {1.0, deep}});
    }
    // A round body seen from the front (bowl, pot, jar, nozzle): lit a
    // little left of the middle, deep at the right edge.
    Paint cylinder(double xLeft, double xRight) const
    {
        return Paint::linear(xLeft, 0, xRight, 0, {{0.0, light.mix(deep, 0.55)}, {0.38, light}, {1.0, deep}});
    }
    // A ball lit from the upper left: light at (cx, cy) offset, deep at radius r.
    Paint ball(double cx, double cy, double r) const
    {
        return Paint::radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r, {{0.0, light}, {1.0, deep}});
    }
};

struct Palette {
    // The outline ink of every object: a deep warm brown, softer than black.
    static constexpr Rgba kInk = Rgba::hex(0x4A2318);
    // The colour drop shadows are drawn in (at an alpha of their own).
    static constexpr Rgba kShadow = Rgba{0.1, 0.03, 0.06, 1};
    static constexpr Rgba kWhite = Rgba::hex(0xFFFFFF);

    // Standard outline widths in pixels: fine detail, ordinary, big shapes.
    static constexpr double kLineThin = 2.5;
    static constexpr double kLine = 4;
    static constexpr double kLineBold = 5;

    // Toy colours, the rainbow the lettering, bunting and sprinkles use.
    static constexpr Rgba kRed = Rgba::hex(0xFF5A4E);
    static constexpr Rgba kOrange = Rgba::hex(0xFF9F1C);
    static constexpr Rgba kYellow = Rgba::hex(0xFFD23F);
    static constexpr Rgba kGreen = Rgba::hex(0x5BD96A);
    static constexpr Rgba kBlue = Rgba::hex(0x3FA9F5);
    static constexpr Rgba kPurple = Rgba::hex(0xA66CFF);
    static constexpr Rgba kPink = Rgba::hex(0xFF6FB5);
    static constexpr Rgba kRainbow[7] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple, kPink};

    // Button bodies by what they do.
    static constexpr Rgba kButtonGo = Rgba::hex(0x45C24F);    // start, next, agree
    static constexpr Rgba kButtonStop = Rgba::hex(0xF2545B);  // close
    static constexpr Rgba kButtonMuted = Rgba::hex(0x9AA6BC); // disagree, off

    // The golden star and sparkle colours.
    static constexpr Rgba kStarLight = Rgba::hex(0xFFFBD6);
    static constexpr Rgba kStar = Rgba::hex(0xFFD93B);
    static constexpr Rgba kStarDeep = Rgba::hex(0xFF9A1A);
    static constexpr Rgba kStarInk = Rgba::hex(0x8A3F00);
    static constexpr Rgba kSparkle = Rgba::hex(0xFFE45C);

    // Materials.
    static constexpr Ramp kPaper{Rgba::hex(0xFFFFFF), Rgba::hex(0xE4ECF4)};     // white plastic, icons
    static constexpr Ramp kPorcelain{Rgba::hex(0xFFFFFF), Rgba::hex(0xCFE6F5)}; // plates, bowls
    static constexpr Ramp kChrome{Rgba::hex(0xE6ECF2), Rgba::hex(0xA9B6C4)};    // rails, whisks
    static constexpr Ramp kSteel{Rgba::hex(0xC9D2DE), Rgba::hex(0x6A7482)};     // hopper walls
    static constexpr Ramp kIron{Rgba::hex(0x7A8494), Rgba::hex(0x3E4654)};      // switch plates, feet
    static constexpr Ramp kWood{Rgba::hex(0xF2C08A), Rgba::hex(0xC98B55)};      // worktops, boards
    static constexpr Ramp kDarkWood{Rgba::hex(0xE0A36A), Rgba::hex(0xB06C3A)};  // shelves, rods
    static constexpr Ramp kGlass{Rgba::hex(0xE6F7FF, 0.9), Rgba::hex(0xC7E9F8, 0.9)};
    static constexpr Ramp kWater{Rgba::hex(0xB6E8FF), Rgba::hex(0x3FA9F5)};
    static constexpr Ramp kSkyBand{Rgba::hex(0x6EC6FF), Rgba::hex(0x2F8FE0)}; // labels and bands
    static constexpr Ramp kCream{Rgba::hex(0xFFFDF6), Rgba::hex(0xFFEBCB)};   // cards and panels
    static constexpr Ramp kLeaf{Rgba::hex(0x8AE07A), Rgba::hex(0x3FAE4A)};    // plants, greens
    static constexpr Ramp kTomato{Rgba::hex(0xFF7A6B), Rgba::hex(0xE0312A)};

    // Food.
    static constexpr Rgba kNoodle = Rgba::hex(0xFFE08A);
    static constexpr Rgba kNoodleDeep = Rgba::hex(0xF2B544);
    static constexpr Rgba kNoodleEdge = Rgba::hex(0x9A5A12);
    static constexpr Rgba kYolkLight = Rgba::hex(0xFFE36B);
    static constexpr Rgba kYolk = Rgba::hex(0xFFB11F);
    static constexpr Rgba kYolkDeep = Rgba::hex(0xF08C00);
    static constexpr Rgba kYolkInk = Rgba::hex(0xB25A00);
    static constexpr Rgba kEggWhiteInk = Rgba::hex(0xB8A98F);
    static constexpr Rgba kSkin = Rgba::hex(0xFFCBA8);
    static constexpr Rgba kCheek = Rgba::hex(0xFF7A9A, 0.45);

    // The yolk of an egg as a lit ball of radius r round (cx, cy).
    static Paint yolk(double cx, double cy, double r)
    {
        return Paint::radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r,
                             {{0.0, kYolkLight}, {0.7, kYolk}, {1.0, kYolkDeep}});
    }
};

} // namespace assetgen
