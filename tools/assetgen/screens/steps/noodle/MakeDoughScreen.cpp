#include "tools/assetgen/screens/steps/noodle/MakeDoughScreen.h"

#include <algorithm>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DoughPainter.h"
#include "tools/assetgen/IngredientPainter.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using P = SceneTrack::Property;
using Stream = IngredientPainter::Stream;
using Bit = IngredientPainter::Bit;

// The bowl: its picture's size and where it stands (centre, design units).
constexpr int kBowlW = 400, kBowlH = 250;
constexpr double kBowlX = 340, kBowlY = 430;
// The rim's centre in design units, and the content layers' centre inside
// the group (they sit a little below the rim, see DoughPainter).
constexpr double kRimY = kBowlY + kBowlH / 2.0 - kBowlH * 0.3;
constexpr double kSurfaceY = kRimY - 10; // the top of what is in the bowl

// The mixer's drag pictures: the cord's centre sits at this point of the
// mixer's own space (from its bottom-left corner), where the game adds it.
constexpr double kCordX = -88, kCordY = 111.3;
constexpr int kMixerW = 170, kMixerH = 250, kCordW = 190, kCordH = 100;

struct Item {
    const char* name;
    const char* image;
    int width, height;
    double x, y;         // on the worktop
    double scale;        // on the worktop
    double heldX, heldY; // held over the bowl, ready to pour
    double heldRotation;
};

const Item kItems[6] = {
    {"mianfen", "1/mianfen.png", 150, 190, 100, 610, 1.0, 240, 700, 20},
    {"suda", "1/suda.png", 110, 140, 90, 390, 1.0, 260, 690, 20},
    {"jidan", "1/jidan.png", 100, 125, 200, 170, 1.0, 330, 690, 0},
    {"niunai", "1/niunai.png", 120, 200, 590, 610, 1.0, 240, 700, 20},
    {"shui", "1/shui.png", 140, 170, 600, 390, 1.0, 420, 700, -15},
    {"jiaoban", "1/jiaoban.png", kMixerW - static_cast<int>(kCordX) + kCordW / 2 + 2, kMixerH, 480, 170, 0.62, 360, 552,
     0},
};

void draw(AssetWriter& out, const std::string& name, int w, int h, void (*paint)(Canvas&))
{
    Canvas c(w, h);
    paint(c);
    c.save(out, name);
}

void pictures(AssetWriter& out)
{
    {
        Canvas c(680, 1024);
        KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Dough, 300);
        c.save(out, "1/bj.png");
    }
    draw(out, "1/mianfen.png", kItems[0].width, kItems[0].height, IngredientPainter::flourBag);
    draw(out, "1/suda.png", kItems[1].width, kItems[1].height, IngredientPainter::sodaJar);
    draw(out, "1/jidan.png", kItems[2].width, kItems[2].height, IngredientPainter::egg);
    draw(out, "1/niunai.png", kItems[3].width, kItems[3].height, IngredientPainter::milkCarton);
    draw(out, "1/shui.png", kItems[4].width, kItems[4].height, IngredientPainter::waterJug);
    draw(out, "1/gongju7.png", kMixerW, kMixerH, [](Canvas& c) { IngredientPainter::mixer(c, true); });
    draw(out, "1/gongju6.png", kCordW, kCordH, IngredientPainter::cord);
    draw(out, "1/jiaobanji.png", kMixerW, kMixerH, [](Canvas& c) { IngredientPainter::mixer(c, false); });
    draw(out, "1/jiaobantou.png", static_cast<int>(kMixerW * 0.36), static_cast<int>(kMixerH * 0.42),
         IngredientPainter::whisk);
    {
        // The mixer on the worktop: the cord and the mixer as the drag shows them.
        const Item& m = kItems[5];
        Canvas c(m.width, m.height);
        const double mixerLeft = m.width - kMixerW;
        Canvas cord(kCordW, kCordH), mixer(kMixerW, kMixerH);
        IngredientPainter::cord(cord);
        IngredientPainter::mixer(mixer, true);
        c.place(mixer, mixerLeft, 0);
        c.place(cord, mixerLeft + kCordX - kCordW / 2.0, kMixerH - kCordY - kCordH / 2.0);
        c.save(out, m.image);
    }
    {
        Canvas c(160, 44);
        c.groundShadow(80, 22, 78, 20, 0.35);
        c.save(out, "1/yingzi.png");
    }
    draw(out, "1/wan.png", kBowlW, kBowlH, DoughPainter::bowl);
    const std::pair<const char*, DoughPainter::Layer> layers[6] = {
        {"1/wan_mianfen.png", DoughPainter::Layer::Flour}, {"1/wan_suda.png", DoughPainter::Layer::Soda},
        {"1/wan_jidan.png", DoughPainter::Layer::Egg},     {"1/wan_niunai.png", DoughPainter::Layer::Milk},
        {"1/wan_shui.png", DoughPainter::Layer::Water},    {"1/wan_mianhu.png", DoughPainter::Layer::Batter}};
    for (const auto& [name, layer] : layers) {
        Canvas c(DoughPainter::kContentW, DoughPainter::kContentH);
        DoughPainter::layer(c, layer);
        c.save(out, name);
    }
    // What the pouring animations show falling into the bowl.
    draw(out, "1/mianfen_liu.png", 56, 150, [](Canvas& c) { IngredientPainter::stream(c, Stream::Flour); });
    draw(out, "1/niunai_liu.png", 40, 150, [](Canvas& c) { IngredientPainter::stream(c, Stream::Milk); });
    draw(out, "1/shui_liu.png", 40, 140, [](Canvas& c) { IngredientPainter::stream(c, Stream::Water); });
    draw(out, "1/fenchen.png", 64, 50, [](Canvas& c) { IngredientPainter::bit(c, Bit::FlourPuff); });
    draw(out, "1/suda_li.png", 22, 22, [](Canvas& c) { IngredientPainter::bit(c, Bit::SodaCrystal); });
    draw(out, "1/niunai_di.png", 24, 32, [](Canvas& c) { IngredientPainter::bit(c, Bit::MilkDrop); });
    draw(out, "1/shui_di.png", 24, 32, [](Canvas& c) { IngredientPainter::bit(c, Bit::WaterDrop); });
    draw(out, "1/jidanke_zuo.png", 62, 70, [](Canvas& c) { IngredientPainter::eggShellHalf(c, true); });
    draw(out, "1/jidanke_you.png", 62, 70, [](Canvas& c) { IngredientPainter::eggShellHalf(c, false); });
    draw(out, "1/danhuang.png", 56, 74, IngredientPainter::fallingYolk);
    {
        // The swirl the mixer stirs up in the batter.
        Canvas c(220, 220);
        for (int i = 0; i < 3; ++i) {
            c.arc(110, 110, 30 + i * 34, i * 120, i * 120 + 206);
            c.outline(Rgba::hex(0xC98A2E, 0.85), 9);
        }
        c.save(out, "1/xuanwo.png");
    }
}

// The mixer with its cord in its own frame: children are placed from the
// mixer picture's bottom-left corner, so the cord goes where the game puts it.
void addCord(SceneNode& mixer)
{
    mixer.sprite("dianxian", "1/gongju6.png").at(kCordX, kCordY);
}

void workScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    for (int i = 0; i < 6; ++i) {
        const Item& it = kItems[i];
        const double bottom = it.y - it.height * it.scale / 2;
        root.sprite("yingzi", "1/yingzi.png")
            .at(it.x + (i == 5 ? 30 : 0), bottom + 4)
            .scale(it.width * it.scale / 140.0, 1.0)
            .tag(i + 1);
    }
    for (int i = 0; i < 6; ++i) {
        const Item& it = kItems[i];
        SceneNode& n = root.sprite(it.name, it.image).at(it.x, it.y).tag(i + 1);
        if (it.scale != 1.0) {
            n.scale(it.scale);
        }
    }

    SceneNode& group = root.node("wan", kBowlW, kBowlH).at(kBowlX - kBowlW / 2.0, kBowlY - kBowlH / 2.0);
    group.sprite("wan", "1/wan.png").at(kBowlW / 2.0, kBowlH / 2.0);
    // The layers' surface lies below the middle of their picture.
    const double layerY =
        kSurfaceY - (kBowlY - kBowlH / 2.0) + (DoughPainter::kSurfaceY - DoughPainter::kContentH / 2.0);
    const char* layers[6][2] = {{"mianfen", "1/wan_mianfen.png"}, {"suda", "1/wan_suda.png"},
                                {"jidan", "1/wan_jidan.png"},     {"niunai", "1/wan_niunai.png"},
                                {"shui", "1/wan_shui.png"},       {"mianhu", "1/wan_mianhu.png"}};
    for (const auto& layer : layers) {
        group.sprite(layer[0], layer[1]).at(kBowlW / 2.0, layerY).opacity(1);
    }

    for (int i = 0; i < 5; ++i) {
        const Item& it = kItems[i];
        root.sprite(std::string(it.name) + "_wan", it.image).at(it.heldX, it.heldY).rotation(it.heldRotation).hidden();
    }
    SceneNode& mixer = root.sprite("jiaoban_wan", "1/gongju7.png").at(kItems[5].heldX, kItems[5].heldY).hidden();
    addCord(mixer);
}

// The four pourings: a container tipped from its held pose to pouring and
// back, fading out at the end; its stream shows while it pours and bits of
// what it holds drop into the bowl.
struct Pour {
    int item; // in kItems
    double pourRotation;
    const char* stream;
    double streamX, streamY; // the top of the stream
    const char* bit;
    std::uint64_t seed;
};

const Pour kPours[4] = {
    {0, 120, "1/mianfen_liu.png", 322, 645, "1/fenchen.png", 11},
    {1, 130, "1/mianfen_liu.png", 314, 645, "1/suda_li.png", 12},
    {3, 120, "1/niunai_liu.png", 327, 650, "1/niunai_di.png", 13},
    {4, -95, "1/shui_liu.png", 351, 628, "1/shui_di.png", 14},
};

void pourTimeline(SceneDocument& doc, const Pour& p)
{
    const Item& it = kItems[p.item];
    const double x = it.heldX, y = it.heldY, rotation = it.heldRotation;
    SceneNode& root = doc.root();
    root.sprite("ping", it.image).at(x, y).rotation(rotation);
    root.sprite("liu", p.stream).at(p.streamX, p.streamY).anchor(0.5, 1).scale(1, 0);
    Rng rng(p.seed);
    for (int i = 0; i < 6; ++i) {
        root.sprite("li" + std::to_string(i + 1), p.bit).at(p.streamX, p.streamY).opacity(0);
    }

    SceneTimeline& tl = doc.timeline(60, 90);
    tl.animation("pour", 0, 90);
    tl.track("ping", P::Rotation)
        .key(0, rotation, "sineInOut")
        .key(20, p.pourRotation)
        .key(72, p.pourRotation, "sineIn")
        .key(90, rotation);
    tl.track("ping", P::Position).key(0, x, y).key(72, x, y, "sineIn").key(90, x, y + 40);
    tl.track("ping", P::Opacity).key(0, 255).key(76, 255).key(90, 0);
    tl.track("liu", P::Scale)
        .key(0, 1.0, 0.0)
        .key(18, 1.0, 0.0, "quadOut")
        .key(30, 1.0, 1.0)
        .key(70, 1.0, 1.0)
        .key(80, 1.0, 0.0);
    tl.track("liu", P::Opacity).key(0, 255).key(70, 255).key(80, 0);
    // Bits drop from the stream's top into the bowl and land there.
    for (int i = 0; i < 6; ++i) {
        const std::string t = "li" + std::to_string(i + 1);
        const int s = 22 + i * 8, e = s + 18;
        const double endX = p.streamX + rng.range(-50, 50), endY = kSurfaceY + rng.range(-10, 12);
        tl.track(t, P::Position).key(0, p.streamX, p.streamY).key(s, p.streamX, p.streamY, "quadIn").key(e, endX, endY);
        tl.track(t, P::Opacity).key(0, 0).key(s, 0, "constant").key(s + 1, 255).key(e, 255).key(e + 6, 0);
        tl.track(t, P::Rotation).key(s, 0).key(e, rng.range(-180, 180));
    }
}

// One second: the egg knocks on the rim twice, splits into two shell halves
// that swing apart, and the yolk drops into the bowl.
void eggTimeline(SceneDocument& doc)
{
    const Item& it = kItems[2];
    SceneNode& root = doc.root();
    root.sprite("jidan", it.image).at(it.heldX, it.heldY);
    root.sprite("danhuang", "1/danhuang.png").at(it.heldX, it.heldY - 10).hidden();
    root.sprite("ke_zuo", "1/jidanke_zuo.png").at(it.heldX - 25, it.heldY).hidden();
    root.sprite("ke_you", "1/jidanke_you.png").at(it.heldX + 25, it.heldY).hidden();
    SceneTimeline& tl = doc.timeline(60, 60);
    tl.animation("crack", 0, 60);
    tl.track("jidan", P::Position)
        .key(0, it.heldX, it.heldY, "quadIn")
        .key(6, it.heldX, it.heldY - 24, "quadOut")
        .key(10, it.heldX, it.heldY, "quadIn")
        .key(15, it.heldX, it.heldY - 26);
    tl.track("jidan", P::Rotation).key(0, 0).key(6, -8).key(10, 6).key(15, 0);
    tl.track("jidan", P::Visible).key(0, true).key(16, false);
    for (const auto& [name, dir] : {std::pair{"ke_zuo", -1.0}, std::pair{"ke_you", 1.0}}) {
        const double x0 = it.heldX + dir * 22;
        tl.track(name, P::Visible).key(0, false).key(16, true);
        tl.track(name, P::Position).key(16, x0, it.heldY - 20, "backOut").key(34, x0 + dir * 48, it.heldY - 4);
        tl.track(name, P::Rotation).key(16, 0, "backOut").key(34, dir * 40);
        tl.track(name, P::Opacity).key(0, 255).key(44, 255).key(58, 0);
    }
    tl.track("danhuang", P::Visible).key(0, false).key(17, true);
    tl.track("danhuang", P::Position).key(17, it.heldX, it.heldY - 30, "quadIn").key(50, it.heldX - 4, kSurfaceY + 34);
    tl.track("danhuang", P::Scale).key(17, 0.8, 0.8).key(48, 1.0, 1.15, "quadOut").key(56, 1.3, 0.6);
    tl.track("danhuang", P::Opacity).key(0, 255).key(52, 255).key(60, 0);
}

// The mixer whirring in the bowl, one second to a loop: its two whisks spin
// (their width flips through zero), it jiggles, and a swirl turns in the
// batter. The first and last frames match so the loop is seamless.
void mixerTimeline(SceneDocument& doc)
{
    const Item& it = kItems[5];
    SceneNode& root = doc.root();
    // The swirl turns flat in the batter: a round swirl spinning inside a
    // squashed holder.
    root.node("xuanwo", 0, 0).at(kBowlX, kSurfaceY + 8).scale(1, 0.3).sprite("xuanwo", "1/xuanwo.png");
    const double left = it.heldX - kMixerW / 2.0, bottom = it.heldY - kMixerH / 2.0;
    SceneNode& mixer = root.node("jiaobanji", kMixerW, kMixerH).at(left, bottom);
    const double whiskY = kMixerH - (kMixerH * 0.6 - 14 + kMixerH * 0.42 / 2);
    mixer.sprite("tou1", "1/jiaobantou.png").at(kMixerW * 0.38, whiskY);
    mixer.sprite("tou2", "1/jiaobantou.png").at(kMixerW * 0.66, whiskY);
    mixer.sprite("shen", "1/jiaobanji.png").at(kMixerW / 2.0, kMixerH / 2.0);
    addCord(mixer);

    SceneTimeline& tl = doc.timeline(60, 60);
    tl.animation("mix", 0, 60);
    // The whisks turn in opposite phase, a half turn every five frames.
    for (const auto& [name, first] : {std::pair{"jiaobanji/tou1", 1.0}, std::pair{"jiaobanji/tou2", -1.0}}) {
        SceneTrack& spin = tl.track(name, P::Scale);
        for (int f = 0; f <= 60; f += 5) {
            spin.key(f, (f / 5) % 2 ? -first : first, 1.0);
        }
    }
    SceneTrack& shake = tl.track("jiaobanji", P::Position);
    for (int f = 0; f < 60; f += 4) {
        shake.key(f, left + ((f / 4) % 2 ? 2.5 : -2.5), bottom + ((f / 4) % 3 == 1 ? 2 : 0));
    }
    shake.key(60, left - 2.5, bottom);
    tl.track("xuanwo/xuanwo", P::Rotation).key(0, 0).key(60, 360);
}

void sounds(AssetWriter& out)
{
    using Wave = Synth::Wave;
    using Envelope = Synth::Envelope;
    {
        // Flour and soda pouring: a sandy rustle of many small grains.
        Synth s(1.6);
        Rng rng(41);
        s.noise(0, 1.6, 0.25, 2600, 1800, Envelope{0.01, 0.1, 0.9, 0.05}, rng);
        for (int i = 0; i < 36; ++i) {
            s.noise(i * 0.035 + rng.range(0, 0.02), 0.06, rng.range(0.2, 0.45), 5000, 2500,
                    Envelope{0.003, 0.03, 0.3, 0.03}, rng);
        }
        s.foldTail(1.2);
        s.normalize(0.6);
        Mp3Encoder::save(out, "sound/daodongxi.mp3", s);
    }
    {
        // Liquids pouring: a soft splashing hiss with bubbling blips.
        Synth s(1.6);
        Rng rng(43);
        s.noise(0, 1.6, 0.3, 900, 1200, Envelope{0.01, 0.1, 0.9, 0.05}, rng);
        for (int i = 0; i < 18; ++i) {
            const double f = rng.range(380, 700);
            s.note(i * 0.07 + rng.range(0, 0.03), 0.045, f, f * 1.9, Wave::Sine, 0.35,
                   Envelope{0.004, 0.02, 0.5, 0.02});
        }
        s.foldTail(1.2);
        s.normalize(0.6);
        Mp3Encoder::save(out, "sound/daoshui.mp3", s);
    }
    {
        // The egg: two knocks, a crack and a soft plop.
        Synth s(0.7);
        Rng rng(47);
        for (double t : {0.0, 0.1}) {
            s.note(t, 0.03, 900, 500, Wave::Triangle, 0.6, Envelope{0.001, 0.02, 0.2, 0.02});
        }
        s.noise(0.2, 0.05, 0.9, 7000, 3000, Envelope{0.001, 0.02, 0.4, 0.03}, rng);
        s.noise(0.23, 0.04, 0.6, 5000, 2000, Envelope{0.001, 0.02, 0.3, 0.03}, rng);
        s.note(0.45, 0.08, 520, 160, Wave::Sine, 0.7, Envelope{0.003, 0.05, 0.3, 0.06});
        s.normalize(0.85);
        Mp3Encoder::save(out, "sound/jidanpo.mp3", s);
    }
    {
        // The hand mixer's motor: a buzzing hum with a whine on top, a whole
        // number of cycles in the loop so it joins without a click.
        Synth s(1.0);
        Rng rng(53);
        const Envelope steady{0.0, 0.0, 1.0, 0.0};
        s.note(0, 1.0, 120, 120, Wave::Saw, 0.35, steady);
        s.note(0, 1.0, 240, 240, Wave::Square, 0.12, steady);
        s.note(0, 1.0, 1440, 1440, Wave::Sine, 0.05, steady);
        s.noise(0, 1.0, 0.12, 3000, 3000, steady, rng);
        s.normalize(0.55);
        Mp3Encoder::save(out, "sound/jiaobanji.mp3", s);
    }
}

} // namespace

void MakeDoughScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    sounds(out);

    SceneDocument background;
    background.root().sprite("bj", "1/bj.png").at(340, 512);
    background.save(out, "1_bj.csb");
    SceneDocument work;
    workScene(work);
    work.save(out, "1.csb");

    // One animation file per item: "1_" + its name + "_animate.csb".
    SceneDocument docs[6];
    for (const Pour& p : kPours) {
        pourTimeline(docs[p.item], p);
    }
    eggTimeline(docs[2]);
    mixerTimeline(docs[5]);
    for (int i = 0; i < 6; ++i) {
        docs[i].save(out, std::string("1_") + kItems[i].name + "_animate.csb");
    }
    ScenePreview::render(out, fonts, {&background, &work}, "make_dough", {0});
    if (!out.previewFolder().empty()) {
        // A proof of the bowl after each step (the game fades the layers in).
        SceneDocument stages;
        const char* layers[6] = {"1/wan_mianfen.png", "1/wan_suda.png", "1/wan_jidan.png",
                                 "1/wan_niunai.png",  "1/wan_shui.png", "1/wan_mianhu.png"};
        for (int i = 0; i < 6; ++i) {
            SceneNode& bowl =
                stages.root().node("wan" + std::to_string(i), 0, 0).at(170 + (i % 2) * 340, 850 - (i / 2) * 330);
            bowl.scale(0.8);
            bowl.sprite("wan", "1/wan.png");
            const double dy = kSurfaceY - kBowlY + (DoughPainter::kSurfaceY - DoughPainter::kContentH / 2.0);
            for (int k = 0; k <= i; ++k) {
                bowl.sprite("layer", layers[k]).at(0, dy);
            }
        }
        ScenePreview::render(out, fonts, {&stages}, "make_dough_bowl", {0});
    }
    for (int i = 0; i < 6; ++i) {
        ScenePreview::render(out, fonts, {&background, &work, &docs[i]}, std::string("make_dough_") + kItems[i].name,
                             {0, 15, 30, 50});
    }
}

} // namespace assetgen
