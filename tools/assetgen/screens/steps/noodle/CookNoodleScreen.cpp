#include "tools/assetgen/screens/steps/noodle/CookNoodleScreen.h"

#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CookwarePainter.h"
#include "tools/assetgen/IngredientPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/NoodlePainter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using P = SceneTrack::Property;
using Cw = CookwarePainter;

constexpr int kKinds = 6;
constexpr int kFlavours = 3;

// The layout, in design units with y up. The wall meets the worktop at
// kWallY; the stove stands on the worktop left of the middle with the pot
// on it; the utensils arrive on the worktop to the right of the stove; the
// seasonings come on a shelf on the wall.
constexpr double kWallY = 640;
constexpr double kStoveX = 260, kStoveY = 320;
constexpr int kStoveW = 420, kStoveH = 240;
// The knob on the stove's front, in the stove's space (y up) and in the
// picture's (y down).
constexpr double kKnobX = 330, kKnobY = 84;
constexpr int kKnobSize = 104;
constexpr int kPotW = 380, kPotH = 250, kPotHandle = 30;
constexpr double kPotOpeningFromTop = 50, kPotOpeningRy = 46;
constexpr double kPotBottom = 402;
constexpr double kPotX = kStoveX, kPotY = kPotBottom + kPotH / 2.0;
// What fills the pot: one ellipse a little inside the rim.
constexpr int kFillW = 300, kFillH = 80;
constexpr double kFillY = kPotBottom + kPotH - kPotOpeningFromTop - 6;
constexpr int kFlameW = 330, kFlameH = 64;
constexpr double kFlameY = kPotBottom + 6;
// Where the utensils wait.
constexpr double kToolX = 570;
constexpr int kPlateW = 246, kPlateH = 144;
constexpr int kHeapW = 170, kHeapH = 92;
// The noodles on the plate, in the plate's space; the game puts the same
// picture there on the dragged copy.
constexpr double kHeapOnPlateX = 123.03, kHeapOnPlateY = 72.24;
// The seasoning shelf.
constexpr double kShelfY = 770;
constexpr int kJarW = 120, kJarH = 160;
constexpr double kJarY = kShelfY + 25 + kJarH / 2.0;
const double kJarX[kFlavours] = {170, 340, 510};

std::string num(int n)
{
    return std::to_string(n);
}

template <class Paint>
void picture(AssetWriter& out, const std::string& name, int w, int h, Paint&& paint)
{
    Canvas c(w, h);
    paint(c);
    c.save(out, name);
}

void pictures(AssetWriter& out)
{
    picture(out, "4/bj.png", 680, 1024, [](Canvas& c) { Cw::backdrop(c, 1024 - kWallY); });
    picture(out, "4/zaoju.png", kStoveW, kStoveH, [](Canvas& c) { Cw::stove(c, kKnobX, kStoveH - kKnobY); });
    picture(out, "4/kaiguan.png", kKnobSize, kKnobSize, [](Canvas& c) { Cw::knob(c); });
    picture(out, "4/huo.png", kFlameW, kFlameH, [](Canvas& c) { Cw::flame(c); });
    picture(out, "4/guo.png", kPotW, kPotH,
            [](Canvas& c) { Cw::pot(c, kPotOpeningFromTop, kPotOpeningRy, kPotHandle); });
    picture(out, "4/shui.png", kFillW, kFillH, [](Canvas& c) { Cw::water(c); });
    picture(out, "4/reshui.png", kFillW, kFillH, [](Canvas& c) { Cw::boilingWater(c); });
    picture(out, "4/jiaobanshui.png", kFillW, kFillH, [](Canvas& c) { Cw::swirl(c); });
    picture(out, "4/qipao.png", 30, 30, [](Canvas& c) { Cw::bubble(c); });
    picture(out, "4/zhengqi.png", 60, 120, [](Canvas& c) { Cw::steam(c); });
    for (int kind = 1; kind <= kKinds; ++kind) {
        picture(out, "3/mian_guo" + num(kind) + ".png", kFillW, kFillH, [kind](Canvas& c) { Cw::potNoodles(c, kind); });
        picture(out, "3/mian_pan" + num(kind) + ".png", kHeapW, kHeapH, [kind](Canvas& c) {
            if (kind <= 4) {
                NoodlePainter::heap(c, kind);
            } else {
                Cw::shapedHeap(c, kind);
            }
        });
    }
    for (int k = 1; k <= kFlavours; ++k) {
        picture(out, "3/tiaowei_" + num(k) + ".png", kJarW, kJarH, [k](Canvas& c) { Cw::seasoning(c, k); });
        picture(out, "3/tiaowei" + num(k) + ".png", kFillW, kFillH, [k](Canvas& c) { Cw::soup(c, k); });
        const Cw::Stream streams[kFlavours] = {Cw::Stream::Soy, Cw::Stream::Tomato, Cw::Stream::Curry};
        picture(out, "4/tiaoliao_liu" + num(k) + ".png", 28, 150, [&](Canvas& c) { Cw::stream(c, streams[k - 1]); });
    }
    // The jug faces right on the worktop; the game turns its dragged copy
    // round so that it pours towards the pot.
    picture(out, "4/shuihu.png", 150, 180, [](Canvas& c) {
        c.save();
        c.translate(c.width(), 0);
        c.scale(-1, 1);
        IngredientPainter::waterJug(c);
        c.restore();
    });
    picture(out, "4/panzi.png", kPlateW, kPlateH, [](Canvas& c) { Cw::plate(c); });
    picture(out, "4/shaozi.png", 130, 250, [](Canvas& c) { Cw::ladle(c); });
    picture(out, "4/you.png", 110, 220, [](Canvas& c) { Cw::oilBottle(c); });
    picture(out, "4/yan.png", 110, 160, [](Canvas& c) { Cw::saltShaker(c); });
    picture(out, "4/jiazi.png", 560, 70, [](Canvas& c) { Cw::shelfBoard(c); });
    picture(out, "4/shui_liu.png", 40, 180, [](Canvas& c) { Cw::stream(c, Cw::Stream::Water); });
    picture(out, "4/you_liu.png", 24, 150, [](Canvas& c) { Cw::stream(c, Cw::Stream::Oil); });
    picture(out, "4/yan_li.png", 80, 100, [](Canvas& c) { Cw::grains(c); });
}

// The stove, the pot and what goes into it.
void stoveScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    SceneNode& stove = root.sprite("zaoju", "4/zaoju.png").at(kStoveX, kStoveY);
    stove.sprite("kaiguan", "4/kaiguan.png").at(kKnobX, kKnobY);
    root.sprite("huo", "4/huo.png").at(kPotX, kFlameY).hidden();
    root.sprite("guo", "4/guo.png").at(kPotX, kPotY);
    root.sprite("shui", "4/shui.png").at(kPotX, kFillY).opacity(1);
    SceneNode& boiling = root.sprite("reshui", "4/reshui.png").at(kPotX, kFillY).hidden();
    const double bubbles[5][2] = {{62, 38}, {120, 22}, {176, 50}, {232, 30}, {150, 58}};
    for (const auto& b : bubbles) {
        boiling.sprite("qipao", "4/qipao.png").at(b[0], b[1]);
    }
    boiling.sprite("zhengqi", "4/zhengqi.png").at(90, 150);
    boiling.sprite("zhengqi", "4/zhengqi.png").at(210, 170).scale(0.8);
    root.sprite("mian_hou", "3/mian_guo1.png").at(kPotX, kFillY).opacity(1);
    root.sprite("mian_qian", "3/mian_guo1.png").at(kPotX, kFillY).opacity(1);
    // The seasoning tints the soup over the noodles.
    root.sprite("tiaoliao", "3/tiaowei1.png").at(kPotX, kFillY).opacity(1);
    root.sprite("jiaobanshui", "4/jiaobanshui.png").at(kPotX, kFillY).opacity(1);
}

// The utensils, one place on the worktop for all of them: only the one of
// the current step is ever shown.
void utensilShelf(SceneDocument& doc)
{
    SceneNode& group = doc.root().node("tool", 680, 1024).node("tool1", 680, 1024);
    group.sprite("shui", "4/shuihu.png").at(kToolX, 480);
    SceneNode& plate = group.sprite("mian", "4/panzi.png").at(kToolX - 20, 450);
    plate.sprite("mian", "3/mian_pan1.png").at(kHeapOnPlateX, kHeapOnPlateY);
    group.sprite("shaozi", "4/shaozi.png").at(kToolX, 490);
    group.sprite("you", "4/you.png").at(kToolX, 480);
    group.sprite("yan", "4/yan.png").at(kToolX, 460);
}

void seasoningShelf(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("jiazi", "4/jiazi.png").at(340, kShelfY);
    SceneNode& group = root.node("tool", 680, 1024).node("tool1", 680, 1024);
    for (int k = 1; k <= kFlavours; ++k) {
        group.sprite("tiaoliao", "3/tiaowei_" + num(k) + ".png").at(kJarX[k - 1], kJarY).tag(k);
    }
}

// --- Animations -------------------------------------------------------------------

// Something held over the pot and tipped: it comes in, tips to angle,
// pours its stream from frame pourFrom to pourTo, and leaves.
void pourTimeline(SceneDocument& doc, const std::string& image, double scaleX, double x, double y, double angle,
                  const std::string& streamImage, double spoutX, double spoutY, int pourFrom, int pourTo, int length)
{
    SceneNode& root = doc.root();
    root.sprite("liu", streamImage).at(spoutX, spoutY).anchor(0.5, 1).scale(1, 0);
    root.sprite("ping", image).at(x + 60, y + 40).scale(scaleX, 1).opacity(0);
    SceneTimeline& tl = doc.timeline(60, length);
    tl.animation("pour", 0, length);
    tl.track("ping", P::Opacity).key(0, 0).key(12, 255).key(length - 15, 255).key(length, 0);
    tl.track("ping", P::Position).key(0, x + 60, y + 40, "sineOut").key(18, x, y);
    tl.track("ping", P::Rotation)
        .key(0, 0)
        .key(18, 0, "sineInOut")
        .key(pourFrom, angle)
        .key(pourTo, angle, "sineInOut")
        .key(length - 10, 0);
    tl.track("liu", P::Scale).key(0, 1.0, 0.0).key(pourFrom, 1.0, 0.0, "quadOut").key(pourFrom + 10, 1.0, 1.0);
    tl.track("liu", P::Opacity).key(0, 255).key(pourTo, 255).key(pourTo + 8, 0);
}

void waterTimeline(SceneDocument& doc)
{
    pourTimeline(doc, "4/shuihu.png", -1, 450, 790, -45, "4/shui_liu.png", 352, 795, 24, 96, 120);
}

// The plate tips over the pot and the noodles slide in; "mian"/"mian" is
// the plate's noodles, which the game sets to the chosen kind.
void noodleTimeline(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    SceneNode& plate = root.sprite("mian", "4/panzi.png").at(470, 760).opacity(0);
    plate.sprite("mian", "3/mian_pan1.png").at(kHeapOnPlateX, kHeapOnPlateY);
    SceneTimeline& tl = doc.timeline(60, 90);
    tl.animation("slide", 0, 90);
    tl.track("mian", P::Opacity).key(0, 0).key(10, 255).key(60, 255).key(80, 0);
    tl.track("mian", P::Position).key(0, 470, 760, "sineOut").key(20, 330, 730).key(60, 300, 700);
    tl.track("mian", P::Rotation).key(0, 0).key(20, 0, "sineInOut").key(45, -40);
}

// The ladle goes round the pot; the game loops it while the water swirls.
void ladleTimeline(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("shaozi", "4/shaozi.png").at(200, kFillY + 4).anchor(0.4, 0.2);
    SceneTimeline& tl = doc.timeline(60, 60);
    tl.animation("stir", 0, 60);
    tl.track("shaozi", P::Position)
        .key(0, 190, kFillY + 2, "sineInOut")
        .key(15, kPotX, kFillY - 16, "sineInOut")
        .key(30, 330, kFillY + 2, "sineInOut")
        .key(45, kPotX, kFillY + 20, "sineInOut")
        .key(60, 190, kFillY + 2);
    tl.track("shaozi", P::Rotation).key(0, -12).key(15, 0).key(30, 12).key(45, 0).key(60, -12);
}

void oilTimeline(SceneDocument& doc)
{
    pourTimeline(doc, "4/you.png", 1, 440, 800, -110, "4/you_liu.png", 342, 766, 28, 96, 120);
}

// The salt shaker upside down over the pot, shaken; the game loops it.
void saltTimeline(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("li", "4/yan_li.png").at(kPotX + 30, 716).anchor(0.5, 1);
    root.sprite("yan", "4/yan.png").at(kPotX + 30, 770).rotation(180);
    SceneTimeline& tl = doc.timeline(60, 30);
    tl.animation("shake", 0, 30);
    tl.track("yan", P::Position)
        .key(0, kPotX + 30, 770, "sineInOut")
        .key(15, kPotX + 50, 790, "sineInOut")
        .key(30, kPotX + 30, 770);
    tl.track("yan", P::Rotation).key(0, 180).key(15, 195).key(30, 180);
    tl.track("li", P::Opacity).key(0, 255).key(12, 120).key(24, 255).key(30, 255);
}

void seasoningTimeline(SceneDocument& doc, int flavour)
{
    pourTimeline(doc, "3/tiaowei_" + num(flavour) + ".png", 1, 440, 800, -120, "4/tiaoliao_liu" + num(flavour) + ".png",
                 376, 765, 26, 96, 120);
}

// --- Sounds -------------------------------------------------------------------------

void sounds(AssetWriter& out)
{
    using Wave = Synth::Wave;
    using Envelope = Synth::Envelope;
    // "daojuchuxian.mp3", a utensil arriving, is shared with the mould scene, which writes it.
    {
        // Gas: a steady soft hiss, one second, loops cleanly.
        Synth s(1.3);
        Rng rng(907);
        s.noise(0, 1.3, 0.4, 3500, 3500, Envelope{0.0, 0.0, 1.0, 0.0}, rng);
        s.foldTail(1.0);
        s.normalize(0.35);
        Mp3Encoder::save(out, "sound/meiqi.mp3", s);
    }
    {
        // Boiling: low rumble and many small bubble blips.
        Synth s(1.8);
        Rng rng(911);
        s.noise(0, 1.8, 0.2, 300, 300, Envelope{0.0, 0.0, 1.0, 0.0}, rng);
        for (int i = 0; i < 40; ++i) {
            const double f = rng.range(250, 600);
            s.note(rng.range(0, 1.7), 0.05, f, f * 2.2, Wave::Sine, 0.3, Envelope{0.003, 0.02, 0.5, 0.02});
        }
        s.foldTail(1.5);
        s.normalize(0.5);
        Mp3Encoder::save(out, "sound/kaishui.mp3", s);
    }
    {
        // Stirring: the ladle scraping round the pot, twice a second.
        Synth s(1.2);
        Rng rng(913);
        for (int i = 0; i < 2; ++i) {
            s.noise(i * 0.5, 0.4, 0.5, 1800, 3200, Envelope{0.05, 0.1, 0.7, 0.1}, rng);
            s.note(i * 0.5 + 0.1, 0.25, 1200, 1500, Wave::Triangle, 0.08, Envelope{0.05, 0.05, 0.6, 0.1});
        }
        s.foldTail(1.0);
        s.normalize(0.5);
        Mp3Encoder::save(out, "sound/guochan.mp3", s);
    }
    {
        // Oil pouring: thick, slow glugs.
        Synth s(1.4);
        Rng rng(917);
        s.noise(0, 1.4, 0.15, 600, 600, Envelope{0.0, 0.0, 1.0, 0.0}, rng);
        for (int i = 0; i < 6; ++i) {
            s.note(i * 0.2, 0.12, 220, 420, Wave::Sine, 0.6, Envelope{0.01, 0.05, 0.5, 0.05});
        }
        s.foldTail(1.2);
        s.normalize(0.55);
        Mp3Encoder::save(out, "sound/daoyeti.mp3", s);
    }
    {
        // Ignition: a click, then the whoomp of the gas catching.
        Synth s(0.9);
        Rng rng(919);
        s.noise(0, 0.015, 0.8, 8000, 4000, Envelope{0.0005, 0.006, 0.3, 0.008}, rng);
        s.noise(0.08, 0.6, 0.8, 400, 2500, Envelope{0.02, 0.2, 0.4, 0.3}, rng);
        s.note(0.08, 0.3, 90, 60, Wave::Sine, 0.7, Envelope{0.01, 0.1, 0.3, 0.15});
        s.normalize(0.85);
        Mp3Encoder::save(out, "sound/dahuo.mp3", s);
    }
    {
        // Salt: a rattle of quick shakes.
        Synth s(0.8);
        Rng rng(923);
        for (int i = 0; i < 4; ++i) {
            s.noise(i * 0.18, 0.1, 0.6, 6000, 3000, Envelope{0.005, 0.04, 0.3, 0.04}, rng);
        }
        s.normalize(0.7);
        Mp3Encoder::save(out, "sound/sayan.mp3", s);
    }
    {
        // Gas off: a click and the flame dying away.
        Synth s(0.8);
        Rng rng(929);
        s.noise(0, 0.015, 0.8, 8000, 4000, Envelope{0.0005, 0.006, 0.3, 0.008}, rng);
        s.note(0.02, 0.04, 1500, 800, Wave::Triangle, 0.5, Envelope{0.001, 0.02, 0.2, 0.02});
        s.noise(0.05, 0.6, 0.4, 2500, 300, Envelope{0.01, 0.1, 0.5, 0.4}, rng);
        s.normalize(0.8);
        Mp3Encoder::save(out, "sound/guanhuo.mp3", s);
    }
}

} // namespace

void CookNoodleScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    sounds(out);
    SceneDocument background;
    background.root().sprite("bj", "4/bj.png").at(340, 512);
    background.save(out, "4_bj.csb");
    SceneDocument stove;
    stoveScene(stove);
    stove.save(out, "4.csb");
    SceneDocument utensils;
    utensilShelf(utensils);
    utensils.save(out, "4_ui.csb");
    SceneDocument seasonings;
    seasoningShelf(seasonings);
    seasonings.save(out, "4_ui2.csb");

    struct Named {
        const char* file;
        void (*build)(SceneDocument&);
    };
    const Named animations[] = {{"4_shui_animate.csb", waterTimeline},
                                {"4_mian_animate.csb", noodleTimeline},
                                {"4_shaozi_animate.csb", ladleTimeline},
                                {"4_you_animate.csb", oilTimeline},
                                {"4_yan_animate.csb", saltTimeline}};
    for (const Named& a : animations) {
        SceneDocument anim;
        a.build(anim);
        anim.save(out, a.file);
        ScenePreview::render(out, fonts, {&background, &stove, &anim}, std::string("cook_") + a.file, {0, 30, 60});
    }
    for (int k = 1; k <= kFlavours; ++k) {
        SceneDocument anim;
        seasoningTimeline(anim, k);
        anim.save(out, "4_tiaoliao_animate" + num(k) + ".csb");
    }
    ScenePreview::render(out, fonts, {&background, &stove, &utensils, &seasonings}, "cook_shelves", {0});
}

} // namespace assetgen
