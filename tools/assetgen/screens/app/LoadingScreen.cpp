#include "tools/assetgen/screens/app/LoadingScreen.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DishPainter.h"
#include "tools/assetgen/TitlePainter.h"

namespace assetgen {

namespace {

// The curtain is stretched to any window shape, so it is a pattern with
// no round shapes that would show the stretch badly: broad diagonal
// candy stripes, small sprinkles and a soft vignette.
void backdrop(AssetWriter& out)
{
    const int w = 680, h = 1024;
    Canvas c(w, h);
    c.fillCanvas(Paint::vertical(0, h, Rgba::hex(0xFFB8C9), Rgba::hex(0xFF9AB0)));
    for (int i = -20; i < 30; ++i) {
        const double x = i * 80.0;
        c.polygon({{x, 0}, {x + 40, 0}, {x + 40 + h * 0.6, double(h)}, {x + h * 0.6, double(h)}});
    }
    c.fill(Palette::kWhite.withAlpha(0.18));
    static const std::uint32_t sprinkles[] = {0xFFF27A, 0x7FD3FF, 0xFFFFFF, 0xA8F08A, 0xFF6F91};
    int k = 0;
    c.tiled(-15, 30, w, h, 70, 70, true, [&](double x, double y, int, int) {
        if (x < 0) {
            return;
        }
        {
            Canvas::Local frame(c, x, y, (k * 47) % 180);
            c.capsule(-7, 0, 7, 0, 3.2);
        }
        c.fill(Rgba::hex(sprinkles[k % 5], 0.9));
        ++k;
    });
    c.fillCanvas(Paint::radial(w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, h * 0.75,
                               {{0, Rgba::hex(0x000000, 0)}, {1, Rgba::hex(0x7A1E3A, 0.35)}}));
    c.save(out, "common/logo_bj.png");
}

// The title over the curtain: the bowl of noodles and the game's name.
void title(AssetWriter& out, const FontLibrary& fonts)
{
    const int w = 600, h = 400;
    Canvas c(w, h);
    c.circle(w / 2.0, 150, 130);
    c.fill(Paint::radial(w / 2.0, 150, 10, w / 2.0, 150, 130,
                         {{0, Palette::kWhite.withAlpha(0.8)}, {1, Palette::kWhite.withAlpha(0)}}));
    DishPainter::steam(c, 230, 10, 34, 70);
    DishPainter::steam(c, 285, 0, 34, 70);
    DishPainter::steam(c, 340, 12, 34, 70);
    DishPainter::noodleBowl(c, w / 2.0, 150, 230);
    TitlePainter::draw(c, fonts, "Pan Feast", w / 2.0, 350, 92);
    c.save(out, "common/logo_cn.png");
}

} // namespace

void LoadingScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    backdrop(out);
    title(out, fonts);
}

} // namespace assetgen
