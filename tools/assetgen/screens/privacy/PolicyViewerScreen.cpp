#include "tools/assetgen/screens/privacy/PolicyViewerScreen.h"

#include <cmath>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

constexpr int kBarH = 120;
constexpr int kCloseSize = 100;
constexpr int kBadgeW = 250, kBadgeH = 96;
const Rgba kBarColour = Rgba::hex(0xFF9A5C);

// A sheet of cream paper with a red margin line: the page the policy is
// printed on.
void backdrop(AssetWriter& out)
{
    Canvas c(680, 1024);
    c.fillCanvas(Paint::vertical(0, 1024, Rgba::hex(0xFFFCF2), Rgba::hex(0xFFF1D6)));
    c.moveTo(10, 0);
    c.lineTo(10, 1024);
    c.outline(Rgba::hex(0xFF9AA8, 0.6), 3);
    c.save(out, "yinsizhengcekuang/bj.png");
}

void closeBar(AssetWriter& out)
{
    Canvas bar(680, kBarH);
    bar.roundedRect(-20, -20, 720, kBarH + 10, 30);
    bar.dropShadow(0, 6, 0.2);
    bar.shape(Paint::vertical(0, kBarH, kBarColour, Rgba::hex(0xE8612C)), kBarColour.darker(0.5), 5);
    bar.shineBand(30, 8, 620, 34, 0.4);
    IconPainter::shield(bar, 70, kBarH / 2.0 - 4, 70, Palette::kInk);
    bar.save(out, "yinsizhengcekuang/tiao.png");

    Canvas close(kCloseSize, kCloseSize);
    close.roundButton(kCloseSize / 2.0, kCloseSize / 2.0, kCloseSize / 2.0 - 6, Palette::kButtonStop);
    IconPainter::cross(close, kCloseSize / 2.0, kCloseSize / 2.0, 44, Canvas::buttonInk(Palette::kButtonStop));
    close.save(out, "yinsizhengcekuang/close.png");
}

// A ring of dots fading round the circle: turned, it reads as "loading".
void spinner(AssetWriter& out)
{
    Canvas c(160, 160);
    for (int i = 0; i < 10; ++i) {
        const double a = radians(i * 36.0);
        const double alpha = 0.25 + 0.75 * i / 9.0;
        c.circle(80 + 56 * std::cos(a), 80 + 56 * std::sin(a), 9 + i * 0.7);
        c.shape(Palette::kOrange.withAlpha(alpha), Palette::kInk.withAlpha(alpha), 2.5);
    }
    c.save(out, "yinsizhengcekuang/video_loading.png");
}

void badge(AssetWriter& out, const std::string& name, const Rgba& base)
{
    Canvas c(kBadgeW, kBadgeH);
    c.pillButton(4, 4, kBadgeW - 8, kBadgeH - 14, base);
    IconPainter::shield(c, 46, (kBadgeH - 10) / 2.0, 50, Canvas::buttonInk(base));
    c.save(out, name);
}

// A soft two-note "doo-doo" for the badge.
void sound(AssetWriter& out)
{
    Synth s(0.4);
    s.note(0.0, 0.12, 660, 620, Synth::Wave::Sine, 0.6, Synth::Envelope{0.005, 0.04, 0.6, 0.08});
    s.note(0.13, 0.16, 880, 840, Synth::Wave::Sine, 0.6, Synth::Envelope{0.005, 0.05, 0.6, 0.1});
    s.normalize(0.7);
    Mp3Encoder::save(out, "doudou.mp3", s);
}

void scenes(AssetWriter& out, const FontLibrary& fonts)
{
    SceneDocument background;
    background.root().sprite("bj", "yinsizhengcekuang/bj.png").at(340, 512);
    background.save(out, "yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb");

    // The page: the game fills "info" with the policy and sizes it; it
    // hangs from its top-left corner at the top of the scrolled page, which
    // begins below the close bar.
    SceneDocument page;
    page.root()
        .text("info", "Privacy Policy", 26)
        .anchor(0, 1)
        .at(20, 1024 - 16)
        .wrap(640)
        .align("left")
        .color(84, 46, 30);
    page.save(out, "yinsizhengcekuang/yinsizhengcekuang_shu.csb");

    SceneDocument bar;
    SceneNode& tiao = bar.root().sprite("tiao", "yinsizhengcekuang/tiao.png").anchor(0.5, 1).at(340, 1024);
    tiao.text("biaoti", "Privacy Policy", 40).at(340, kBarH / 2.0 - 4);
    bar.root().sprite("close", "yinsizhengcekuang/close.png").at(680 - 14 - kCloseSize / 2.0, 1024 - kBarH / 2.0);
    bar.save(out, "yinsizhengcekuang/yinsizhengcekuang_shu_close.csb");

    // The badge: tag 1 is the one the home screen shows; tag 2 is a spare
    // colour that stays hidden.
    SceneDocument shuping;
    SceneNode& group = shuping.root().node("yinsizhengce").at(340, 74);
    SceneNode& shown = group.sprite("badge", "yinsizhengce/badge.png").tag(1);
    shown.text("wenzi", "Privacy", 30).at(kBadgeW / 2.0 + 24, (kBadgeH - 10) / 2.0);
    SceneNode& spare = group.sprite("badge_blue", "yinsizhengce/badge_blue.png").tag(2).hidden();
    spare.text("wenzi", "Privacy", 30).at(kBadgeW / 2.0 + 24, (kBadgeH - 10) / 2.0);
    shuping.save(out, "yinsizhengce/yinsizhengce_shuping.csb");

    ScenePreview::render(out, fonts, {&background, &page, &bar, &shuping}, "policy_viewer", {0});
}

} // namespace

void PolicyViewerScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    backdrop(out);
    closeBar(out);
    spinner(out);
    badge(out, "yinsizhengce/badge.png", Palette::kButtonGo);
    badge(out, "yinsizhengce/badge_blue.png", Palette::kBlue);
    sound(out);
    scenes(out, fonts);
}

} // namespace assetgen
