#include "tools/assetgen/screens/framework/GuideHands.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"

namespace assetgen {

namespace {

const Rgba kSkinLight = Rgba::hex(0xFFE2C6);
const Rgba kSkinDeep = Rgba::hex(0xF2AE85);
const Rgba kOutline = Rgba::hex(0x6B3422);
const Rgba kSleeve = Palette::kBlue;

// A pointing hand drawn in its own frame: the fingertip at the origin, the
// index finger pointing up (towards −y), the wrist about 114 units below.
// The other fingers are curled over the palm and the thumb rests on the left.
void pointingHand(Canvas& c)
{
    const double line = 3.5;
    const Paint skin = Paint::linear(-30, 0, 50, 110, {{0, kSkinLight}, {1, kSkinDeep}});

    c.roundedRect(-17, 94, 64, 22, 7);
    c.dropShadow(3, 4, 0.22);
    c.shape(Paint::vertical(94, 116, kSleeve.lighter(0.35), kSleeve.darker(0.15)), kSleeve.darker(0.7), line);
    c.roundedRect(-11, 99, 52, 4, 2);
    c.fill(Rgba{1, 1, 1, 0.45});

    c.roundedRect(-15, 38, 60, 60, 21);
    c.dropShadow(3, 4, 0.22);
    c.shape(skin, kOutline, line);

    c.capsule(0, 12, 0, 56, 12);
    c.dropShadow(3, 3, 0.22);
    c.shape(skin, kOutline, line);
    // Fingernail.
    c.roundedRect(-6.5, 4, 13, 14, 6);
    c.shape(Rgba::hex(0xFFF1E6), kOutline.withAlpha(0.55), 1.5);

    // Curled fingers: three knuckles over the palm.
    for (int i = 0; i < 3; ++i) {
        const double y = 50 + i * 15.5;
        c.capsule(12, y, 40 - i * 2, y, 8.5);
        c.shape(skin, kOutline, 3);
    }
    // Thumb.
    c.capsule(-6, 86, -22, 62, 10);
    c.shape(skin, kOutline, line);
    // A shine along the finger.
    c.gloss(-2, 30, 4, 9, 0.5);
}

// The hands are drawn at this scale of the hand's own frame.
constexpr double kHandScale = 0.85;

void tapFrame(AssetWriter& out, const std::string& name, bool pressed)
{
    // Fingertip at (0.25 w, 0.7 h from the bottom) = (30, 46.2) from the top left.
    const int w = 120, h = 154;
    const double tipX = w * 0.25, tipY = h * 0.3;
    Canvas c(w, h);
    if (pressed) {
        // Rings and sparks round the fingertip: the tap.
        for (double r : {17.0, 26.5}) {
            c.circle(tipX, tipY, r);
            c.outline(kOutline.withAlpha(0.55), 6.5);
            c.circle(tipX, tipY, r);
            c.outline(Palette::kSparkle, 3.5);
        }
    } else {
        c.glint(tipX, tipY, 8, 0.55);
    }
    c.save();
    c.translate(tipX, tipY);
    c.rotate(-18);
    c.scale(kHandScale, kHandScale);
    if (pressed) {
        c.scale(0.94, 0.94);
    }
    pointingHand(c);
    c.restore();
    c.save(out, name);
}

} // namespace

void GuideHands::build(AssetWriter& out, const FontLibrary& fonts)
{
    tapFrame(out, "common/head_click1.png", false);
    tapFrame(out, "common/head_click2.png", true);

    // The gliding hand: pointing up and to the left with the hand trailing
    // behind. The round fingertip (and its outline) touches both the top and
    // the left edge, so the tip sits as close to the corner as a round
    // finger can (about 6 pixels along the diagonal).
    Canvas c(120, 128);
    c.save();
    c.translate(5.25 * kHandScale, 5.25 * kHandScale);
    c.rotate(-45);
    c.scale(kHandScale, kHandScale);
    pointingHand(c);
    c.restore();
    c.save(out, "common/head_move.png");

    // Proof: each hand placed with the game's anchor on a small black dot,
    // which must sit under the fingertip.
    SceneDocument proof(480, 260);
    const struct {
        const char* image;
        double ax, ay, x;
    } hands[] = {{"common/head_click1.png", 0.25, 0.7, 60},
                 {"common/head_click2.png", 0.25, 0.7, 220},
                 {"common/head_move.png", 0, 1, 350}};
    for (const auto& hand : hands) {
        proof.root().sprite("", hand.image).at(hand.x, 200).anchor(hand.ax, hand.ay);
        proof.root().sprite("", "common/hei.png").at(hand.x, 200).scale(0.5);
    }
    ScenePreview::render(out, fonts, {&proof}, "hands", {0});
}

} // namespace assetgen
