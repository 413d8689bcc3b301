#include "tools/assetgen/screens/steps/sauce/MakeSauceCutScreen.h"

#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"
#include "tools/assetgen/VegetablePainter.h"

namespace assetgen {

namespace {

using V = VegetablePainter;

// Where the board, the vegetables and the knife lie (design units, y up).
constexpr double kBoardX = 340, kBoardY = 330;
constexpr int kBoardW = 620, kBoardH = 430;
constexpr double kVegX = 290, kVegY = 345;
constexpr double kKnifeX = 565, kKnifeY = 300;
constexpr int kKnifeSize = 150;

// The hint lines. A line is a row of checkpoints that the blade point must
// touch in order, one per move of the finger; the square round the blade is
// 50 units across, so a checkpoint of side kCheckSize is reached within
// (50 + kCheckSize) / 2 of its centre, along the line and across it.
// Checkpoints kCheckSpacing apart leave a gap between those reaches: a
// blade swept backwards passes the first checkpoint only. Any stroke whose
// finger moves less than that reach (70 units) between two moves passes
// every checkpoint in turn, which a swipe across the vegetable in 0.3 s at
// 60 moves a second does by a wide margin; a stroke that stops short of
// the end or leaves the line by more than 35 units does not cut.
constexpr int kCheckSize = 20;
constexpr double kCheckSpacing = 80;
// Top views: five checkpoints down a line 320 long, a little past the
// vegetable at both ends. Side views: four, right to left, 240 long.
constexpr int kTopChecks = 5;
constexpr int kSideChecks = 4;
constexpr double kLineInset = 20;
constexpr int kTopLineW = 40;
constexpr int kTopLineH = static_cast<int>((kTopChecks - 1) * kCheckSpacing + 2 * kLineInset);
constexpr int kSideLineW = static_cast<int>((kSideChecks - 1) * kCheckSpacing + 2 * kLineInset);
constexpr int kSideLineH = 40;
// The four cuts of a top view fall between its five strips.
constexpr double stripCentre(int n)
{
    return -V::kRadius + (n - 0.5) * V::kStripWidth;
}
constexpr double cutX(int n)
{
    return -V::kRadius + n * V::kStripWidth;
}
// Slices lie a little apart once cut.
constexpr double kSliceSpread = 10;

const char* kindWord(V::Kind kind)
{
    return kind == V::Kind::Tomato ? "xihongshi" : "yangcong";
}

void pictures(AssetWriter& out)
{
    {
        Canvas c(680, 1024);
        KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Board, 400);
        c.save(out, "4/qie_bj.png");
    }
    {
        Canvas c(kBoardW, kBoardH);
        V::board(c);
        c.save(out, "4/anban.png");
    }
    {
        Canvas c(kKnifeSize, kKnifeSize);
        V::knife(c);
        c.save(out, "4/dao2.png");
    }
    for (const V::Kind kind : {V::Kind::Tomato, V::Kind::Onion}) {
        for (int n = 1; n <= V::kStrips; ++n) {
            for (const bool slice : {false, true}) {
                Canvas c(V::kStripCanvasWidth, V::kTopSize);
                V::topStrip(c, kind, n, slice);
                c.save(out,
                       std::string("4/") + kindWord(kind) + (slice ? "_pian" : "_icon") + std::to_string(n) + ".png");
            }
        }
    }
    for (int n = 1; n <= V::kStrips; ++n) {
        Canvas c(V::kStripCanvasWidth, V::kTopSize);
        V::stripShadow(c, n);
        c.save(out, "4/pianying" + std::to_string(n) + ".png");
    }
    {
        Canvas c(V::kTopSize, V::kTopSize);
        V::roundShadow(c);
        c.save(out, "4/ying_yuan.png");
    }
    {
        Canvas c(250, 50);
        c.groundShadow(125, 25, 115, 18, 0.3);
        c.save(out, "4/ying_ce.png");
    }
    {
        Canvas c(124, 124);
        V::leaves(c);
        c.save(out, "4/yezi.png");
    }
    for (int n = 1; n <= 3; ++n) {
        Canvas c(V::kSideWidth, V::sideBandHeight(n));
        V::sideBand(c, n);
        c.save(out, "4/yangcongce_icon" + std::to_string(n) + ".png");
    }
    {
        Canvas c(kTopLineW, kTopLineH);
        V::hintLine(c, true, kLineInset);
        c.save(out, "4/tishi_shu.png");
    }
    {
        Canvas c(kSideLineW, kSideLineH);
        V::hintLine(c, false, kLineInset);
        c.save(out, "4/tishi_heng.png");
    }
    {
        Canvas c(kCheckSize, kCheckSize);
        V::spark(c);
        c.save(out, "4/dian.png");
    }
}

// A hint line with its checkpoints in the order the blade passes them.
void hintLine(SceneNode& vegetable, int n, double x, double y, bool vertical)
{
    SceneNode& line =
        vegetable.sprite("tishi" + std::to_string(n), vertical ? "4/tishi_shu.png" : "4/tishi_heng.png").at(x, y);
    const int checks = vertical ? kTopChecks : kSideChecks;
    for (int k = 0; k < checks; ++k) {
        const double along = kLineInset + k * kCheckSpacing;
        // Top to bottom down a vertical line, right to left along the others
        // (y and x grow up and right in the line's own space).
        const double cx = vertical ? kTopLineW / 2.0 : kSideLineW - along;
        const double cy = vertical ? kTopLineH - along : kSideLineH / 2.0;
        line.sprite("dian" + std::to_string(k + 1), "4/dian.png").at(cx, cy);
    }
}

void topView(SceneNode& root, const std::string& name, V::Kind kind)
{
    SceneNode& veg = root.node(name).at(kVegX, kVegY);
    const std::string word = kindWord(kind);
    veg.sprite("diying", "4/ying_yuan.png").at(8, -10);
    for (int n = 1; n <= V::kStrips; ++n) {
        const double spread = (n - 3) * kSliceSpread;
        veg.sprite("pianying" + std::to_string(n), "4/pianying" + std::to_string(n) + ".png")
            .at(stripCentre(n) + spread + 6, -9);
    }
    for (int n = 1; n <= V::kStrips; ++n) {
        veg.sprite("icon" + std::to_string(n), "4/" + word + "_icon" + std::to_string(n) + ".png")
            .at(stripCentre(n), 0);
    }
    for (int n = 1; n <= V::kStrips; ++n) {
        const double spread = (n - 3) * kSliceSpread;
        veg.sprite("pian" + std::to_string(n), "4/" + word + "_pian" + std::to_string(n) + ".png")
            .at(stripCentre(n) + spread, 0);
    }
    if (kind == V::Kind::Tomato) {
        veg.sprite("yezi", "4/yezi.png").at(0, 0);
    }
    for (int n = 1; n <= 4; ++n) {
        hintLine(veg, n, cutX(n), 0, true);
    }
}

void sideView(SceneNode& root, const std::string& name)
{
    SceneNode& veg = root.node(name).at(kVegX, kVegY);
    const double half = V::kSideHeight / 2.0;
    veg.sprite("ying", "4/ying_ce.png").at(4, -half + 6);
    // The middle first, so the ends lie over its cut edges.
    for (const int n : {2, 1, 3}) {
        const double centre = half - (V::sideBandTop(n) + V::sideBandHeight(n) / 2.0);
        veg.sprite("icon" + std::to_string(n), "4/yangcongce_icon" + std::to_string(n) + ".png").at(0, centre);
    }
    hintLine(veg, 1, 0, half - V::kSideCutTop, false);
    hintLine(veg, 2, 0, half - V::kSideCutBottom, false);
}

void workScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("anban", "4/anban.png").at(kBoardX, kBoardY);
    topView(root, "xihongshi", V::Kind::Tomato);
    topView(root, "xihongshi1", V::Kind::Tomato);
    sideView(root, "yangcongce");
    topView(root, "yangcong", V::Kind::Onion);
    sideView(root, "yangcongce1");
    topView(root, "yangcong1", V::Kind::Onion);
    root.sprite("dao", "4/dao2.png").at(kKnifeX, kKnifeY);
}

void sounds(AssetWriter& out)
{
    using Wave = Synth::Wave;
    using Envelope = Synth::Envelope;
    // A cut: the crisp swish of the blade through the vegetable and the
    // soft knock of the knife on the board.
    Synth s(0.35);
    Rng rng(91);
    s.noise(0, 0.09, 0.6, 9000, 2500, Envelope{0.004, 0.05, 0.4, 0.04}, rng);
    s.noise(0.07, 0.03, 0.5, 2500, 900, Envelope{0.001, 0.02, 0.3, 0.03}, rng);
    s.note(0.07, 0.05, 240, 140, Wave::Sine, 0.8, Envelope{0.001, 0.04, 0.2, 0.06});
    s.normalize(0.85);
    Mp3Encoder::save(out, "sound/qie.mp3", s);
}

} // namespace

void MakeSauceCutScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    sounds(out);
    SceneDocument background;
    background.root().sprite("bj", "4/qie_bj.png").at(340, 512);
    background.save(out, "5_qie_bj.csb");
    SceneDocument work;
    workScene(work);
    work.save(out, "5_qie.csb");
    ScenePreview::render(out, fonts, {&background, &work}, "sauce_cut", {0});
}

} // namespace assetgen
