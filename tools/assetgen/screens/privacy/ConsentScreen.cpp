/*
 * Produces the consent dialog: its pictures, two sounds and the scene that arranges them. The
 * pictures are saved first, because the scene refers to them by path and is rendered as a preview
 * at the end. The panel and button sizes are shared constants, so drawing and layout work from the
 * same measures. The backdrop picture is not made here but by DialogBackdrop.
 */
#include "tools/assetgen/screens/privacy/ConsentScreen.h"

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

// The scene's positions are partly derived from these sizes and partly plain numbers, so a new
// size means checking the positions in scene() too.
constexpr int kPanelW = 580, kPanelH = 720;
constexpr int kButtonW = 240, kButtonH = 100;
constexpr double kLinkSize = 28;
const char* const kLinkText = "Read the Privacy Policy";

// The panel: a cream card with a stitched border, an orange header band
// for the title and a shield badge.
void panel(AssetWriter& out)
{
    Canvas c(kPanelW, kPanelH);
    // The card spans x from 8 to 572 and y from 40 to 708, leaving room below for its shadow. The
    // stitching that follows is inset by 18 pixels on all four sides.
    c.panel(8, 40, kPanelW - 16, kPanelH - 52, 44, Palette::kCream, 6, 10, 0.3);
    c.roundedRect(26, 58, kPanelW - 52, kPanelH - 88, 30);
    c.dashedStroke(Rgba::hex(0xF7A85A), 3, 12, 9);

    // The band covers y from 6 to 110, so its middle is at 58; the scene places the title at that
    // same distance from the top.
    c.panel(80, 6, kPanelW - 160, 104, 40, Ramp{Rgba::hex(0xFF9A5C), Rgba::hex(0xE8612C)}, 5, 6, 0.25);
    c.shineBand(104, 16, kPanelW - 208, 30, 0.45);

    IconPainter::shield(c, kPanelW / 2.0, 178, 104, Palette::kInk);
    c.save(out, "yinsizhengce_res/di.png");
}

// Draws the pill and its pictogram only. The label is a text node in the scene, so the space to
// the right of the pictogram must stay free.
void button(AssetWriter& out, const std::string& name, const Rgba& base, bool agree)
{
    Canvas c(kButtonW, kButtonH);
    c.pillButton(6, 6, kButtonW - 12, kButtonH - 18, base);
    // The middle of the pill, 6 + 82 / 2 = 47, not of the canvas, which has more room below than
    // above.
    const double cy = 6 + (kButtonH - 18) / 2.0;
    if (agree) {
        IconPainter::check(c, 48, cy, 48, Canvas::buttonInk(base));
    } else {
        IconPainter::cross(c, 48, cy, 52, Canvas::buttonInk(base));
    }
    c.save(out, name);
}

// A short pop-up whoosh, and a softer one going the other way.
void sounds(AssetWriter& out)
{
    // One generator with a fixed seed serves both sounds in turn.
    Rng rng(71);
    {
        Synth s(0.6);
        s.noise(0, 0.22, 0.5, 400, 3200, Synth::Envelope{0.08, 0.1, 0.6, 0.12}, rng);
        // The tone starts at 0.18 s, before the 0.22 s of noise are over, so the pop grows out of
        // the whoosh.
        s.note(0.18, 0.08, 520, 1040, Synth::Wave::Sine, 0.5, Synth::Envelope{0.005, 0.04, 0.5, 0.12});
        s.normalize(0.75);
        Mp3Encoder::save(out, "yinsizhengce_res/tanchukuang.mp3", s);
    }
    {
        Synth s(0.6);
        s.noise(0, 0.2, 0.5, 3000, 350, Synth::Envelope{0.03, 0.1, 0.6, 0.14}, rng);
        s.note(0.0, 0.1, 880, 660, Synth::Wave::Triangle, 0.45, Synth::Envelope{0.005, 0.05, 0.5, 0.15});
        s.note(0.1, 0.12, 990, 990, Synth::Wave::Sine, 0.35, Synth::Envelope{0.005, 0.05, 0.5, 0.2});
        s.normalize(0.75);
        Mp3Encoder::save(out, "yinsizhengce_res/tanjinkuang.mp3", s);
    }
}

void scene(AssetWriter& out, const FontLibrary& fonts)
{
    SceneDocument doc;
    SceneNode& root = doc.root();
    // A dim backdrop three design sizes wide, so that it covers any window
    // round the fitted dialog.
    root.sprite("hui", "common/hui.png").at(340, 512).scale(680.0 * 3 / 16, 1024.0 * 3 / 16);

    // Scene heights count from the bottom, unlike those on a canvas, hence kPanelH - 58 for the
    // title.
    SceneNode& di = root.sprite("di", "yinsizhengce_res/di.png").at(340, 512);
    di.text("biaoti", "Privacy Policy", 38).at(kPanelW / 2.0, kPanelH - 58);
    di.text("neirong",
            "Welcome to Pan Feast! Before we start cooking, please ask a grown-up to read our Privacy Policy "
            "with you. Tap Agree to accept it and play.",
            25)
        .at(kPanelW / 2.0, 405)
        .wrap(480)
        .color(90, 50, 30);

    // The link, underlined with a stretched bar as wide as its text.
    Canvas measure(1, 1);
    // Measured with the same text and size constants as the link node, so the underline follows
    // when either changes. The 1 by 1 canvas serves only for measuring.
    const double linkWidth = measure.textWidth(fonts, kLinkText, kLinkSize);
    SceneNode& link = di.text("yinsi_lianjie", kLinkText, kLinkSize).at(kPanelW / 2.0, 275).color(30, 120, 230);
    // The bar picture is 16 pixels wide, so a link 320 wide would need a scale of 20. It is placed
    // by its centre, hence half the width.
    link.sprite("xian", "yinsizhengce_res/xian.png").at(linkWidth / 2, 4).scale(linkWidth / 16, 1);

    // The buttons stand 135 to either side of the panel's middle at 290, which leaves 30 between
    // their 240 wide pictures.
    SceneNode& disagree = di.sprite("disagree", "yinsizhengce_res/disagree.png").at(155, 150);
    disagree.text("wenzi", "Disagree", 27).at(148, 56);
    SceneNode& agree = di.sprite("agree", "yinsizhengce_res/agree.png").at(425, 150);
    agree.text("wenzi", "Agree", 34).at(148, 56);
    doc.save(out, "yinsizhengce_res/yinsi_view_shu.csb");
    ScenePreview::render(out, fonts, {&doc}, "consent", {0});
}

} // namespace

void ConsentScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    panel(out);
    button(out, "yinsizhengce_res/agree.png", Palette::kButtonGo, true);
    button(out, "yinsizhengce_res/disagree.png", Palette::kButtonMuted, false);
    {
        // The link's underline, in the link's blue: a plain bar, so that
        // stretching it keeps square, crisp ends.
        Canvas bar(16, 4);
        bar.roundedRect(0, 0, 16, 4, 0);
        bar.fill(Rgba::hex(0x1E78E6));
        bar.save(out, "yinsizhengce_res/xian.png");
    }
    sounds(out);
    scene(out, fonts);
}

} // namespace assetgen
