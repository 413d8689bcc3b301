#include "tools/assetgen/screens/framework/ButtonBar.h"

#include <functional>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/IconPainter.h"

namespace assetgen {

namespace {

using Icon = std::function<void(Canvas&, double cx, double cy, double s, const Rgba& outline)>;

void roundButton(AssetWriter& out, const std::string& name, int size, const Rgba& base, const Icon& icon)
{
    Canvas c(size, size);
    const double r = size * 0.44;
    const double cx = size / 2.0, cy = size / 2.0 - size * 0.02;
    c.roundButton(cx, cy, r, base);
    icon(c, cx, cy + size * 0.01, r * 1.15, Canvas::buttonInk(base));
    c.save(out, name);
}

} // namespace

void ButtonBar::build(AssetWriter& out, const FontLibrary&)
{
    // The panel's places are one gear width apart, so all panel buttons
    // share the gear's size.
    const int size = 84;
    roundButton(out, "common/mainbtn_set_on.png", size, Palette::kOrange, IconPainter::gear);
    roundButton(out, "common/mainbtn_set_off.png", size, Palette::kButtonStop, IconPainter::cross);
    roundButton(out, "common/mainbtn_home.png", size, Palette::kBlue, IconPainter::house);
    roundButton(
        out, "common/mainbtn_music_on.png", size, Rgba::hex(0x4CC95A),
        [](Canvas& c, double x, double y, double s, const Rgba& o) { IconPainter::musicNote(c, x, y, s, o, false); });
    roundButton(
        out, "common/mainbtn_music_off.png", size, Rgba::hex(0x9A8CB8),
        [](Canvas& c, double x, double y, double s, const Rgba& o) { IconPainter::musicNote(c, x, y, s, o, true); });
    roundButton(out, "common/mainbtn_save.png", size, Rgba::hex(0x21C2B5), IconPainter::camera);
    roundButton(out, "common/mainbtn_common.png", size, Palette::kPink, IconPainter::speechStar);
    // The next button is the big one the child looks for at the end of a step.
    roundButton(out, "common/mainbtn_next.png", 120, Palette::kButtonGo, IconPainter::arrowRight);
}

} // namespace assetgen
