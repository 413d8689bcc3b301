#include "tools/assetgen/screens/steps/noodle/SelectNoodleScreen.h"

#include <cmath>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/NoodlePainter.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"

namespace assetgen {

namespace {

constexpr int kCard = 200;
// Card centres: strand kinds in the top two rows, the mould shapes below.
// Each drifts up to 20 units round its home, which keeps it clear of its
// neighbours and of the button bar at the top.
const double kHomes[6][2] = {{190, 750}, {490, 750}, {190, 520}, {490, 520}, {190, 290}, {490, 290}};

void againButton(AssetWriter& out)
{
    Canvas c(130, 130);
    const Rgba base = Palette::kOrange;
    c.roundButton(65, 62, 56, base);
    // A round arrow going back: three quarters of a ring and a head.
    const Rgba edge = Canvas::buttonInk(base);
    c.arc(65, 64, 26, -63, 207);
    c.casedStroke(Palette::kWhite, 11, 20, edge);
    const double hx = 65 + 26 * std::cos(-0.35 * kPi), hy = 64 + 26 * std::sin(-0.35 * kPi);
    c.polygon({{hx - 16, hy - 10}, {hx + 14, hy - 14}, {hx + 2, hy + 16}});
    c.shape(Palette::kWhite, edge, 4);
    c.save(out, "2_select/again.png");
}

} // namespace

void SelectNoodleScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    {
        Canvas c(680, 1024);
        KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Choice, 420);
        c.save(out, "2_select/bj.png");
    }
    for (int kind = 1; kind <= 6; ++kind) {
        Canvas c(kCard, kCard);
        NoodlePainter::choice(c, kind);
        c.save(out, "2_select/miantiao" + std::to_string(kind) + ".png");
    }
    againButton(out);

    SceneDocument background;
    background.root().sprite("bj", "2_select/bj.png").at(340, 512);
    background.save(out, "2_select_bj.csb");

    // The group spans the design, so the game's move to (340, 512) in its
    // space is the middle of the screen.
    SceneDocument work;
    SceneNode& group = work.root().node("miantiao", 680, 1024);
    for (int kind = 1; kind <= 6; ++kind) {
        group.sprite("miantiao", "2_select/miantiao" + std::to_string(kind) + ".png")
            .at(kHomes[kind - 1][0], kHomes[kind - 1][1])
            .tag(kind);
    }
    work.root().sprite("again", "2_select/again.png").at(340, 200).hidden();
    work.save(out, "2_select.csb");
    ScenePreview::render(out, fonts, {&background, &work}, "select_noodle", {0});
}

} // namespace assetgen
