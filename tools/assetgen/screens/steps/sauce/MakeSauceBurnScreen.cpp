#include "tools/assetgen/screens/steps/sauce/MakeSauceBurnScreen.h"

#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/PanPainter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using P = SceneTrack::Property;
using Pan = PanPainter;

// The stove of the stove corner, where it stands there (design units, y
// up); its picture, flame, knob, bottles, ladle and steam are that
// corner's too, so both steps happen in one kitchen.
constexpr double kStoveX = 260, kStoveY = 320;
constexpr double kKnobX = 380, kKnobY = 284;
constexpr double kGrateY = 402;
// The pan stands on the grate, its floor over the flame.
constexpr int kPanW = 520, kPanH = 150;
constexpr double kFloorX = kStoveX;
constexpr double kPanX = kFloorX + kPanW / 2.0 - Pan::kFloorX;
constexpr double kPanY = kGrateY + kPanH / 2.0;
constexpr double kFloorY = kGrateY + kPanH - Pan::kFloorY;
// What lies on the floor: one ellipse picture for each.
constexpr int kFillW = 2 * static_cast<int>(Pan::kFloorRx), kFillH = 2 * static_cast<int>(Pan::kFloorRy);
// Where the shelf's things wait, right of the stove.
constexpr double kToolX = 575;
constexpr int kBowlW = 190, kBowlH = 130;

void pictures(AssetWriter& out)
{
    auto picture = [&out](const std::string& name, int w, int h, void (*paint)(Canvas&)) {
        Canvas c(w, h);
        paint(c);
        c.save(out, name);
    };
    picture("5/guo.png", kPanW, kPanH, Pan::pan);
    picture("5/you.png", kFillW, kFillH, Pan::oil);
    picture("5/yangcong.png", kFillW, kFillH, Pan::onionPieces);
    picture("5/xihongshi.png", kFillW, kFillH, Pan::tomatoPieces);
    picture("5/jiangyou.png", kFillW, kFillH, Pan::soySplashes);
    picture("5/jiaoban1.png", kFillW, kFillH, [](Canvas& c) { Pan::sauce(c, 1); });
    picture("5/jiaoban2.png", kFillW, kFillH, [](Canvas& c) { Pan::sauce(c, 2); });
    picture("5/jiaoban3.png", kFillW, kFillH, [](Canvas& c) { Pan::sauce(c, 3); });
    picture("5/wan_yangcong.png", kBowlW, kBowlH, Pan::bowlOfOnion);
    picture("5/wan_xihongshi.png", kBowlW, kBowlH, Pan::bowlOfTomato);
}

void panScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("zaoju", "4/zaoju.png").at(kStoveX, kStoveY);
    root.sprite("huo", "4/huo.png").at(kFloorX, kGrateY + 6);
    SceneNode& pan = root.sprite("guo", "5/guo.png").at(kPanX, kPanY);
    // The knob sits on the stove's front; it belongs to the pan in the
    // scene, so its place is given in the pan's space.
    pan.sprite("kaiguan", "4/kaiguan.png").at(kKnobX - (kPanX - kPanW / 2.0), kKnobY - (kPanY - kPanH / 2.0));
    for (const char* name : {"you", "yangcong", "xihongshi", "jiangyou", "jiaoban1", "jiaoban2", "jiaoban3"}) {
        root.sprite(name, std::string("5/") + name + ".png").at(kFloorX, kFloorY);
    }
    SceneNode& steam = root.node("reqi").at(kFloorX, kFloorY + 90);
    steam.sprite("qi1", "4/zhengqi.png").at(-80, 0).scale(0.8);
    steam.sprite("qi2", "4/zhengqi.png").at(0, 24);
    steam.sprite("qi3", "4/zhengqi.png").at(80, 0).scale(0.8);
}

void shelfScene(SceneDocument& doc)
{
    SceneNode& group = doc.root().node("tool", 680, 1024).node("tool1", 680, 1024);
    group.sprite("you", "4/you.png").at(kToolX, 450);
    group.sprite("yangcong", "5/wan_yangcong.png").at(kToolX - 10, 380);
    group.sprite("xihongshi", "5/wan_xihongshi.png").at(kToolX - 10, 380);
    group.sprite("yan", "4/yan.png").at(kToolX, 420);
    group.sprite("jiangyou", "3/tiaowei_1.png").at(kToolX, 420);
    group.sprite("shaozi", "4/shaozi.png").at(kToolX, 470);
}

// A bottle held over the pan and tipped: it comes in, tips, pours its
// stream from frame pourFrom to pourTo and goes, in two seconds.
void pourTimeline(SceneDocument& doc, const std::string& image, const std::string& stream)
{
    constexpr double x = kFloorX + 160, y = kFloorY + 190;
    constexpr int pourFrom = 26, pourTo = 96, length = 120;
    SceneNode& root = doc.root();
    root.sprite("liu", stream).at(kFloorX + 62, kFloorY + 160).anchor(0.5, 1).scale(1, 0);
    root.sprite("ping", image).at(x + 60, y + 40).opacity(0);
    SceneTimeline& tl = doc.timeline(60, length);
    tl.animation("pour", 0, length);
    tl.track("ping", P::Opacity).key(0, 0).key(12, 255).key(length - 15, 255).key(length, 0);
    tl.track("ping", P::Position).key(0, x + 60, y + 40, "sineOut").key(18, x, y);
    tl.track("ping", P::Rotation)
        .key(0, 0)
        .key(18, 0, "sineInOut")
        .key(pourFrom, -112)
        .key(pourTo, -112, "sineInOut")
        .key(length - 10, 0);
    tl.track("liu", P::Scale).key(0, 1.0, 0.0).key(pourFrom, 1.0, 0.0, "quadOut").key(pourFrom + 10, 1.0, 1.0);
    tl.track("liu", P::Opacity).key(0, 255).key(pourTo, 255).key(pourTo + 8, 0);
}

// The salt shaker upside down over the pan, shaken; the game loops it.
void saltTimeline(SceneDocument& doc)
{
    constexpr double x = kFloorX + 30, y = kFloorY + 170;
    SceneNode& root = doc.root();
    root.sprite("li", "4/yan_li.png").at(x, y - 50).anchor(0.5, 1);
    root.sprite("yan", "4/yan.png").at(x, y).rotation(180);
    SceneTimeline& tl = doc.timeline(60, 30);
    tl.animation("shake", 0, 30);
    tl.track("yan", P::Position).key(0, x, y, "sineInOut").key(15, x + 20, y + 20, "sineInOut").key(30, x, y);
    tl.track("yan", P::Rotation).key(0, 180).key(15, 195).key(30, 180);
    tl.track("li", P::Opacity).key(0, 255).key(12, 120).key(24, 255).key(30, 255);
}

// The ladle goes round the pan; the game loops it while the sauce forms.
void ladleTimeline(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("shaozi", "4/shaozi.png").at(kFloorX - 70, kFloorY + 4).anchor(0.4, 0.2);
    SceneTimeline& tl = doc.timeline(60, 60);
    tl.animation("stir", 0, 60);
    tl.track("shaozi", P::Position)
        .key(0, kFloorX - 70, kFloorY + 2, "sineInOut")
        .key(15, kFloorX, kFloorY - 14, "sineInOut")
        .key(30, kFloorX + 70, kFloorY + 2, "sineInOut")
        .key(45, kFloorX, kFloorY + 18, "sineInOut")
        .key(60, kFloorX - 70, kFloorY + 2);
    tl.track("shaozi", P::Rotation).key(0, -12).key(15, 0).key(30, 12).key(45, 0).key(60, -12);
}

void sounds(AssetWriter& out)
{
    using Envelope = Synth::Envelope;
    // Hot oil: a bed of hiss with crackles scattered over it; whole, so it
    // loops without a seam.
    Synth s(1.4);
    Rng rng(97);
    s.noise(0, 1.4, 0.22, 7000, 7000, Envelope{0.0, 0.0, 1.0, 0.0}, rng);
    for (int i = 0; i < 28; ++i) {
        s.noise(rng.range(0, 1.2), 0.012, rng.range(0.4, 0.9), 9000, 3000, Envelope{0.0005, 0.006, 0.2, 0.008}, rng);
    }
    s.foldTail(1.2);
    s.normalize(0.6);
    Mp3Encoder::save(out, "sound/youkaiguo.mp3", s);
}

} // namespace

void MakeSauceBurnScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    sounds(out);
    SceneDocument background;
    background.root().sprite("bj", "4/bj.png").at(340, 512);
    background.save(out, "5_shao_bj.csb");
    SceneDocument pan;
    panScene(pan);
    pan.save(out, "5_shao.csb");
    SceneDocument shelf;
    shelfScene(shelf);
    shelf.save(out, "5_shao_ui.csb");
    SceneDocument oil;
    pourTimeline(oil, "4/you.png", "4/you_liu.png");
    oil.save(out, "5_shao_you_animate.csb");
    SceneDocument salt;
    saltTimeline(salt);
    salt.save(out, "5_shao_yan_animate.csb");
    SceneDocument soy;
    pourTimeline(soy, "3/tiaowei_1.png", "4/tiaoliao_liu1.png");
    soy.save(out, "5_shao_jiangyou_animate.csb");
    SceneDocument ladle;
    ladleTimeline(ladle);
    ladle.save(out, "5_shao_shaozi_animate.csb");
    ScenePreview::render(out, fonts, {&background, &pan, &shelf}, "sauce_pan", {0});
    ScenePreview::render(out, fonts, {&background, &pan, &oil}, "sauce_pan_oil", {50});
}

} // namespace assetgen
