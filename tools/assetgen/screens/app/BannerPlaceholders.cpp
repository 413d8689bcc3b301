#include "tools/assetgen/screens/app/BannerPlaceholders.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

void BannerPlaceholders::build(AssetWriter& out, const FontLibrary& fonts)
{
    // 10 x 10 so that scale factors of a tenth give the banner's size.
    Canvas black(10, 10);
    black.fillCanvas(Rgba{0, 0, 0, 1});
    black.save(out, "common/hei.png");

    // A tab that hangs from the banner's top edge into the strip: square
    // top, rounded bottom corners, "AD" lettering.
    const int w = 84, h = 32;
    Canvas tag(w, h);
    const double r = 10, line = 3;
    const double left = line / 2, right = w - line / 2, bottom = h - line / 2;
    tag.moveTo(left, 0);
    tag.lineTo(right, 0);
    tag.lineTo(right, bottom - r);
    tag.continueArc(right - r, bottom - r, r, 0, 90);
    tag.lineTo(left + r, bottom);
    tag.continueArc(left + r, bottom - r, r, 90, 180);
    tag.closePath();
    const Rgba outline = Rgba::hex(0x5A3A00);
    tag.shape(Paint::vertical(0, h, Rgba::hex(0xFFE56B), Rgba::hex(0xFFB41F)), outline, line);
    tag.text(fonts, "AD", 19, w / 2.0, h - 9, Canvas::Align::Center);
    tag.fill(outline);
    tag.save(out, "common/ads.png");
}

} // namespace assetgen
