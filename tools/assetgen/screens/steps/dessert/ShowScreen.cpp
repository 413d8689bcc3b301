#include "tools/assetgen/screens/steps/dessert/ShowScreen.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/BitmapFontBuilder.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/GirlPainter.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/NoodlePainter.h"
#include "tools/assetgen/ParticleEmitter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using G = GirlPainter;
using P = SceneTrack::Property;
using Wave = Synth::Wave;
using Envelope = Synth::Envelope;

// The girl is drawn a little larger than at the home screen's window: she
// sits close behind the table.
constexpr double kGirlScale = 1.3;
constexpr int kGirlW = static_cast<int>(G::kW * kGirlScale);
// Room above the figure so the top of her hat is whole.
constexpr int kHatRoom = 24;
constexpr int kGirlH = static_cast<int>(G::kH * kGirlScale) + kHatRoom;
constexpr int kEyesW = static_cast<int>(G::kEyesW * kGirlScale);
constexpr int kEyesH = static_cast<int>(G::kEyesH * kGirlScale);
constexpr int kMouthW = 110, kMouthH = 76;

// The layout in design units, y up. The girl's picture stands on kGirlY
// behind the table, whose far edge is at kTableTop.
constexpr double kTableTop = 400;
constexpr double kGirlX = 340, kGirlY = 320;
// Points of her face in the picture's own space (y up from its bottom).
constexpr double kEyesX = G::kEyesCx * kGirlScale, kEyesY = kGirlH - kHatRoom - G::kEyesCy * kGirlScale;
constexpr double kMouthX = G::kMouthX * kGirlScale, kMouthY = kGirlH - kHatRoom - G::kMouthY * kGirlScale;
// The same in the design.
constexpr double kMouthDesignX = kGirlX - kGirlW / 2.0 + kMouthX, kMouthDesignY = kGirlY + kMouthY;
// The plate, the noodles on it (the size of the noodles' picture) and the
// bite targets over them.
// The containers have the sizes of the dress-up scene's, so the
// photograph of the bowl taken there fits without being squeezed.
constexpr double kPlateX = 300, kPlateY = 200, kPlateW = 360, kPlateH = 240;
constexpr double kMianW = 300, kMianH = 250;
constexpr double kMianX = kPlateX, kMianY = kPlateY + 72;
// The bite targets cover the bowl and the heap of noodles on it (the
// bowl stands 4 units above the bottom of "mian", 269 x 168 with the heap
// rising 35 above it), each at least 90 x 90.
constexpr int kFlagCols = 3, kFlagRows = 2;
constexpr double kFlagW = 276, kFlagH = 206;
constexpr double kFlagX = kMianX, kFlagY = kMianY - kMianH / 2 + 4 + kFlagH / 2;
// The dessert to the right of the plate, the cutlery in front of it.
// The dessert's pictures are 200 x 280; they stand a little smaller here.
constexpr double kDessertX = 585, kDessertY = 270, kDessertW = 200, kDessertH = 280, kDessertScale = 0.85;
// The cutlery (130 x 270) left of the plate, smaller too.
constexpr double kCutleryW = 130, kCutleryH = 270, kCutleryScale = 0.7;
// The resting hands on the table's edge, either side of the plate.
constexpr double kHandY = kTableTop + 6;
const double kHandX[2] = {175, 505};

const Rgba kLip = Rgba::hex(0xC2303F);
const Rgba kTongue = Rgba::hex(0xFF7A8A);
const Rgba kTear = Rgba::hex(0x7FD0FF);

std::string num(int n)
{
    return std::to_string(n);
}

template <class Draw>
void picture(AssetWriter& out, const std::string& name, int w, int h, Draw&& draw)
{
    Canvas c(w, h);
    draw(c);
    c.save(out, name);
}

// ---------------------------------------------------------------------------
// The girl's pictures: the figure without a mouth, her eyes and mouths.

void girlPictures(AssetWriter& out)
{
    picture(out, "9/ren.png", kGirlW, kGirlH, [](Canvas& c) {
        c.translate(0, kHatRoom);
        c.scale(kGirlScale, kGirlScale);
        G::figure(c, false);
    });
    picture(out, "9/yan_kai.png", kEyesW, kEyesH, [](Canvas& c) {
        c.scale(kGirlScale, kGirlScale);
        G::openEyes(c);
    });
    picture(out, "9/yan_bi.png", kEyesW, kEyesH, [](Canvas& c) {
        c.scale(kGirlScale, kGirlScale);
        G::closedEyes(c);
    });
    // Crying: eyes squeezed shut into two chevrons, wet underneath.
    picture(out, "9/yan_ku.png", kEyesW, kEyesH, [](Canvas& c) {
        c.scale(kGirlScale, kGirlScale);
        for (int side : {-1, 1}) {
            const double ex = G::kEyesW / 2.0 + side * G::kEyeGap, ey = G::kEyesH / 2.0;
            c.ellipse(ex, ey + 12, 18, 7);
            c.fill(kTear.withAlpha(0.7));
            c.moveTo(ex - side * 16, ey - 12);
            c.lineTo(ex + side * 12, ey);
            c.lineTo(ex - side * 16, ey + 10);
            c.outline(Palette::kInk, 5);
        }
    });

    const double mx = kMouthW / 2.0, my = kMouthH / 2.0;
    // Waiting: a closed smile licking her lips.
    picture(out, "9/zui_chan.png", kMouthW, kMouthH, [&](Canvas& c) {
        c.ellipse(mx + 16, my + 6, 13, 11);
        c.inked(kTongue, 3);
        c.moveTo(mx - 34, my - 6);
        c.curveTo(mx - 14, my + 16, mx + 14, my + 16, mx + 34, my - 6);
        c.outline(Palette::kInk, 5);
    });
    // Chewing: the mouth open round a bite, then closed with full cheeks.
    picture(out, "9/zui_chi1.png", kMouthW, kMouthH, [&](Canvas& c) {
        c.ellipse(mx, my + 2, 24, 22);
        c.inked(Paint::vertical(my - 20, my + 24, kLip.darker(0.2), kLip), 4);
        c.ellipse(mx, my + 14, 14, 7);
        c.fill(kTongue);
        c.ellipse(mx - 6, my - 8, 10, 6);
        c.fill(Palette::kNoodle);
    });
    picture(out, "9/zui_chi2.png", kMouthW, kMouthH, [&](Canvas& c) {
        for (int side : {-1, 1}) {
            c.circle(mx + side * 38, my, 14);
            c.fill(Palette::kCheek);
        }
        c.moveTo(mx - 22, my);
        c.curveTo(mx - 14, my + 10, mx - 6, my + 10, mx, my + 2);
        c.curveTo(mx + 6, my + 10, mx + 14, my + 10, mx + 22, my);
        c.outline(Palette::kInk, 5);
    });
    // Happy: a wide open smile.
    picture(out, "9/zui_xiao.png", kMouthW, kMouthH, [&](Canvas& c) {
        c.newSubPath();
        c.moveTo(mx - 42, my - 16);
        c.curveTo(mx - 30, my + 40, mx + 30, my + 40, mx + 42, my - 16);
        c.curveTo(mx + 14, my - 6, mx - 14, my - 6, mx - 42, my - 16);
        c.closePath();
        c.inked(kLip, 4);
        c.ellipse(mx, my + 18, 18, 8);
        c.fill(kTongue);
    });
    // Crying: a wailing mouth, turned down.
    picture(out, "9/zui_ku.png", kMouthW, kMouthH, [&](Canvas& c) {
        c.newSubPath();
        c.moveTo(mx - 32, my + 22);
        c.curveTo(mx - 26, my - 26, mx + 26, my - 26, mx + 32, my + 22);
        c.curveTo(mx + 10, my + 12, mx - 10, my + 12, mx - 32, my + 22);
        c.closePath();
        c.inked(kLip.darker(0.15), 4);
        c.ellipse(mx, my - 10, 12, 5);
        c.fill(Palette::kWhite);
    });
    picture(out, "9/lei.png", 26, 38, [](Canvas& c) {
        c.drop(13, 24, 11, 14);
        c.inked(Paint::vertical(2, 36, kTear.lighter(0.4), kTear), 2.5);
        c.glint(10, 24, 3);
    });
    // A resting hand (a little fist on the table's edge) and the fork with
    // a twirl of noodles that she eats with.
    picture(out, "9/shou.png", 84, 70, [](Canvas& c) {
        c.ellipse(42, 34, 36, 28);
        c.inked(Paint::radial(34, 24, 4, 42, 34, 38, {{0, Rgba::hex(0xFFEBDC)}, {1, Palette::kSkin}}), 3.5);
        for (int f = 0; f < 3; ++f) {
            c.moveTo(24 + f * 16, 50);
            c.lineTo(26 + f * 16, 58);
            c.outline(Palette::kInk.withAlpha(0.6), 2.5);
        }
    });
    // One fork per kind of noodle, so what she lifts is what is in the bowl.
    for (int kind = 1; kind <= 6; ++kind) {
        picture(out, "9/chazi" + num(kind) + ".png", 100, 250, [kind](Canvas& c) {
            // The handle runs down to the hand; the prongs point up at her mouth.
            c.roundedRect(44, 70, 12, 170, 6);
            c.inked(Palette::kChrome.vertical(70, 240), 3);
            for (int p = 0; p < 4; ++p) {
                c.roundedRect(30 + p * 11, 6, 7, 54, 3.5);
                c.inked(Palette::kChrome.vertical(6, 60), 2.5);
            }
            c.roundedRect(28, 50, 44, 26, 10);
            c.inked(Palette::kChrome.vertical(50, 76), 3);
            NoodlePainter::forkful(c, kind, 50, 40, 36, 22);
            c.ellipse(50, 240, 26, 20);
            c.inked(Paint::radial(44, 232, 4, 50, 240, 28, {{0, Rgba::hex(0xFFEBDC)}, {1, Palette::kSkin}}), 3.5);
        });
    }
}

// ---------------------------------------------------------------------------
// The room, the table and the controls.

void roomPictures(AssetWriter& out)
{
    picture(out, "9/bj.png", 680, 1024, [](Canvas& c) {
        KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Choice, 1024 - kTableTop - 40);
    });
    // The table seen from the front: a wide wooden top with a rounded edge.
    picture(out, "9/zhuo.png", 680, 440, [](Canvas& c) {
        c.roundedRect(-20, 8, 720, 400, 30);
        c.dropShadow(0, 6, 0.2);
        c.inked(Palette::kWood.vertical(8, 408), 5);
        for (int i = 0; i < 5; ++i) {
            const double y = 70 + i * 70;
            c.moveTo(10, y);
            c.curveTo(200, y + 10, 460, y - 10, 670, y + 4);
            c.outline(Palette::kDarkWood.deep.withAlpha(0.35), 3);
        }
        c.roundedRect(-20, 396, 720, 44, 16);
        c.inked(Palette::kDarkWood.vertical(396, 440), 5);
    });
    // The hint on her mouth: a soft pulsing ring with a heart.
    picture(out, "9/zui.png", 150, 150, [](Canvas& c) {
        c.circle(75, 75, 64);
        c.casedStroke(Rgba::hex(0xFF8FB8), 9, 3, Palette::kWhite);
        c.heart(128, 24, 20);
        c.inked(Palette::kPink, 2.5);
    });
    // The countdown's badge: an alarm clock face.
    picture(out, "9/time.png", 150, 150, [](Canvas& c) {
        for (int side : {-1, 1}) {
            c.circle(75 + side * 44, 28, 20);
            c.inked(Paint::vertical(8, 48, Rgba::hex(0xFF8A7A), Palette::kRed));
        }
        c.circle(75, 82, 62);
        c.dropShadow(0, 4, 0.2);
        c.inked(Paint::vertical(20, 144, Rgba::hex(0xFF8A7A), Palette::kRed), 5);
        c.circle(75, 82, 48);
        c.inked(Palette::kPaper.vertical(34, 130), 3);
    });
    const struct {
        const char* file;
        Rgba base;
        int icon;
    } buttons[] = {
        {"9/again.png", Palette::kButtonGo, 0}, {"9/back.png", Palette::kOrange, 1}, {"9/save.png", Palette::kBlue, 2}};
    for (const auto& b : buttons) {
        picture(out, b.file, 120, 120, [&](Canvas& c) {
            c.roundButton(60, 60, 54, b.base);
            const Rgba ink = Canvas::buttonInk(b.base);
            if (b.icon == 0) {
                // A circular arrow: once more.
                c.arc(60, 62, 26, 200, 500);
                c.casedStroke(Palette::kWhite, 10, 4, ink);
                c.polygon({{76, 22}, {98, 40}, {70, 50}});
                c.inked(Palette::kWhite, 3.5);
            } else if (b.icon == 1) {
                // Back to the noodles: an arrow pointing left.
                c.save();
                c.translate(120, 0);
                c.scale(-1, 1);
                IconPainter::arrowRight(c, 60, 60, 60, ink);
                c.restore();
            } else {
                IconPainter::camera(c, 60, 60, 62, ink);
            }
        });
    }
}

void countdownFont(AssetWriter& out)
{
    std::vector<char32_t> digits;
    for (char32_t c = '0'; c <= '9'; ++c)
        digits.push_back(c);
    BitmapFontBuilder::Style style;
    style.pixelSize = 64;
    style.outline = 4;
    style.top = Rgba::hex(0x6FD3FF);
    style.bottom = Rgba::hex(0x2F7FE0);
    style.outlineColour = Rgba::hex(0x123A6A);
    BitmapFontBuilder::Result font;
    std::string error;
    if (!BitmapFontBuilder::build(FontLibrary::kBoldFontPath, "DejaVu Sans Bold", "shuzi.png", digits, style, font,
                                  error)) {
        out.fail("9/shuzi.fnt: " + error);
        return;
    }
    out.write("9/shuzi.png", font.page);
    out.write("9/shuzi.fnt", font.fnt);
}

// ---------------------------------------------------------------------------
// Particles and sounds.

void crumbs(AssetWriter& out)
{
    picture(out, "particle/canzha.png", 18, 14, [](Canvas& c) {
        c.ellipse(9, 7, 8, 5.5);
        c.fill(Paint::vertical(1, 13, Palette::kNoodle, Palette::kNoodleDeep));
    });
    ParticleEmitter emitter{"canzha",
                            {.life = 0.7,
                             .lifeVar = 0.2,
                             .angle = 90,
                             .angleVar = 70,
                             .sourcePositionVar = {16, 10},
                             .startSize = 16,
                             .startSizeVar = 6,
                             .endSize = 10,
                             .startColor = {1, 1, 1, 1},
                             .endColor = {1, 1, 1, 0},
                             .startSpinVar = 180,
                             .endSpinVar = 360,
                             .gravity = {0, -700},
                             .speed = 260,
                             .speedVar = 80}};
    emitter.settings.textureFileName = "canzha.png";
    emitter.burst(24, 0.12);
    out.write("particle/canzha.plist", emitter.toPlist());
}

double midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void sounds(AssetWriter& out)
{
    {
        // Waiting: a little giggle, three quick rising chirps.
        Synth s(0.7);
        for (int i = 0; i < 3; ++i)
            s.note(i * 0.14, 0.11, midi(76 + i * 2), midi(81 + i * 2), Wave::Triangle, 0.7,
                   Envelope{0.005, 0.04, 0.6, 0.05});
        s.normalize(0.8);
        Mp3Encoder::save(out, "sound/xiao.mp3", s);
    }
    {
        // Chewing, looped: soft crunchy "nom" every quarter second.
        Synth s(1.0);
        Rng rng(61);
        for (int i = 0; i < 4; ++i) {
            const double t = i * 0.25;
            s.note(t, 0.09, 220, 150, Wave::Sine, 0.7, Envelope{0.005, 0.03, 0.5, 0.04});
            s.noise(t + 0.02, 0.06, 0.25, 1800, 900, Envelope{0.002, 0.02, 0.4, 0.03}, rng);
        }
        s.normalize(0.7);
        Mp3Encoder::save(out, "sound/chidongxi.mp3", s);
    }
    {
        // Happy: a bright arpeggio up and a sparkle.
        Synth s(1.2);
        const int notes[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i)
            s.note(i * 0.08, 0.22, midi(notes[i]), midi(notes[i]), Wave::Square, 0.25,
                   Envelope{0.005, 0.06, 0.6, 0.15});
        s.bell(0.45, midi(96), 0.5, 0.5);
        s.normalize(0.8);
        Mp3Encoder::save(out, "sound/gaoxing.mp3", s);
    }
    {
        // Crying: a wobbling sob sliding down, twice.
        Synth s(1.4);
        s.note(0.0, 0.55, midi(74), midi(67), Wave::Triangle, 0.7, Envelope{0.02, 0.1, 0.8, 0.15});
        s.note(0.65, 0.65, midi(72), midi(62), Wave::Triangle, 0.7, Envelope{0.02, 0.1, 0.8, 0.2});
        s.normalize(0.75);
        Mp3Encoder::save(out, "sound/shengqi.mp3", s);
    }
}

// ---------------------------------------------------------------------------
// The scene files.

// The girl's group in an animation file: the figure with eyes and mouth.
SceneNode& girlFigure(SceneDocument& doc, const char* eyes, const char* mouth)
{
    SceneNode& ren = doc.root().sprite("ren", "9/ren.png").anchor(0.5, 0).at(kGirlX, kGirlY);
    ren.sprite("yan", eyes).at(kEyesX, kEyesY);
    ren.sprite("kou", mouth).at(kMouthX, kMouthY);
    return ren;
}

void swayTrack(SceneTimeline& tl, int frames, double degrees)
{
    tl.track("ren", P::Rotation)
        .key(0, 0.0, "sineInOut")
        .key(frames / 4, degrees, "sineInOut")
        .key(frames / 2, 0.0, "sineInOut")
        .key(frames * 3 / 4, -degrees, "sineInOut")
        .key(frames, 0.0);
}

// Waiting: she sways, blinks now and then and licks her lips.
void waitingScene(SceneDocument& doc)
{
    SceneNode& ren = girlFigure(doc, "9/yan_kai.png", "9/zui_chan.png");
    ren.sprite("bi", "9/yan_bi.png").at(kEyesX, kEyesY).hidden();
    SceneTimeline& tl = doc.timeline(60, 240);
    tl.animation("chan", 0, 240);
    swayTrack(tl, 240, 2);
    tl.track("ren/yan", P::Visible).key(0, true).key(150, false).key(160, true);
    tl.track("ren/bi", P::Visible).key(0, false).key(150, true).key(160, false);
    tl.track("ren/kou", P::Scale).key(0, 1.0, 1.0, "sineInOut").key(60, 1.08, 0.94, "sineInOut").key(120, 1.0, 1.0);
}

// Eating: eyes closed with pleasure, the mouth chewing, the head bobbing.
void eatingScene(SceneDocument& doc)
{
    girlFigure(doc, "9/yan_bi.png", "9/zui_chi1.png");
    SceneTimeline& tl = doc.timeline(60, 40);
    tl.animation("chi", 0, 40);
    tl.track("ren/kou", P::Image)
        .key(0, "9/zui_chi1.png")
        .key(10, "9/zui_chi2.png")
        .key(20, "9/zui_chi1.png")
        .key(30, "9/zui_chi2.png");
    tl.track("ren", P::Position)
        .key(0, kGirlX, kGirlY, "sineInOut")
        .key(10, kGirlX, kGirlY - 6, "sineInOut")
        .key(20, kGirlX, kGirlY, "sineInOut")
        .key(30, kGirlX, kGirlY - 6, "sineInOut")
        .key(40, kGirlX, kGirlY);
}

// In front of the table while she eats: her hand lifts the fork from the
// plate to her mouth and back, the other hand rests.
void eatingFrontScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("shou", "9/shou.png").at(kHandX[0], kHandY);
    // The noodles on the fork lie 200 units above its handle's end.
    const double mouthX = kMouthDesignX + 30, mouthY = kMouthDesignY - 205;
    const double plateX = kMianX + 90, plateY = kMianY + 30;
    root.sprite("chazi", "9/chazi1.png").anchor(0.5, 0.05).at(plateX, plateY - 110);
    SceneTimeline& tl = doc.timeline(60, 40);
    tl.animation("chi_qian", 0, 40);
    tl.track("chazi", P::Position)
        .key(0, plateX, plateY - 110, "sineInOut")
        .key(20, mouthX, mouthY, "sineInOut")
        .key(40, plateX, plateY - 110);
    tl.track("chazi", P::Rotation).key(0, 10.0, "sineInOut").key(20, -8.0, "sineInOut").key(40, 10.0);
}

// Happy: laughing eyes, a wide smile, hopping, hearts rising.
void happyScene(SceneDocument& doc)
{
    girlFigure(doc, "9/yan_bi.png", "9/zui_xiao.png");
    const double heartX[2] = {kGirlX - 170, kGirlX + 170};
    for (int i = 0; i < 2; ++i)
        doc.root().sprite("xin" + num(i + 1), "kaichang/xin.png").at(heartX[i], 640).opacity(0);
    SceneTimeline& tl = doc.timeline(60, 120);
    tl.animation("xiao", 0, 120);
    tl.track("ren", P::Position)
        .key(0, kGirlX, kGirlY, "quadOut")
        .key(15, kGirlX, kGirlY + 22, "quadIn")
        .key(30, kGirlX, kGirlY, "quadOut")
        .key(45, kGirlX, kGirlY + 22, "quadIn")
        .key(60, kGirlX, kGirlY)
        .key(120, kGirlX, kGirlY);
    for (int i = 0; i < 2; ++i) {
        const std::string target = "xin" + num(i + 1);
        const int s = i * 40, e = s + 80;
        tl.track(target, P::Position).key(s, heartX[i], 640, "sineOut").key(e, heartX[i] + (i ? 20 : -20), 760);
        SceneTrack& fade = tl.track(target, P::Opacity);
        if (s > 0)
            fade.key(0, 0);
        fade.key(s, 0).key(s + 15, 255).key(e - 20, 255).key(e, 0);
    }
}

// Crying: squeezed eyes, a wailing mouth, tears running, the head shaking.
void cryingScene(SceneDocument& doc)
{
    SceneNode& ren = girlFigure(doc, "9/yan_ku.png", "9/zui_ku.png");
    const double tearX[2] = {kEyesX - G::kEyeGap * kGirlScale - 10, kEyesX + G::kEyeGap * kGirlScale + 10};
    const double tearTop = kEyesY - 20, tearBottom = kEyesY - 130;
    for (int i = 0; i < 2; ++i)
        ren.sprite("lei" + num(i + 1), "9/lei.png").at(tearX[i], tearTop).scale(1.4).opacity(0);
    SceneTimeline& tl = doc.timeline(60, 60);
    tl.animation("ku", 0, 60);
    swayTrack(tl, 60, 3);
    for (int i = 0; i < 2; ++i) {
        const std::string target = "ren/lei" + num(i + 1);
        const int s = i * 20;
        SceneTrack& fall = tl.track(target, P::Position);
        SceneTrack& fade = tl.track(target, P::Opacity);
        if (s > 0) {
            fall.key(0, tearX[i], tearTop);
            fade.key(0, 0);
        }
        fall.key(s, tearX[i], tearTop, "quadIn").key(s + 40, tearX[i] + (i ? 14 : -14), tearBottom);
        fade.key(s, 0).key(s + 6, 255).key(s + 32, 255).key(s + 40, 0);
    }
}

// The table: wood, the cloth, the plate with the noodles and the bite
// targets, the cutlery, both desserts, the girl's resting hands and the
// controls.
void tableScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("zhuo", "9/zhuo.png").anchor(0.5, 0).at(340, kTableTop - 440);
    // The cloth (680 x 780) lies on the table seen at a slant: squeezed to
    // half its height it covers the table top.
    root.node("zhuozi", 680, 780).anchor(0.5, 0.5).at(340, (kTableTop - 10) / 2).scale(1, 0.5);
    root.node("panzi", kPlateW, kPlateH).anchor(0.5, 0.5).at(kPlateX, kPlateY);
    root.node("mian", kMianW, kMianH).anchor(0.5, 0.5).at(kMianX, kMianY);
    SceneNode& flags = root.node("flag", kFlagW, kFlagH).anchor(0.5, 0.5).at(kFlagX, kFlagY);
    const double cellW = kFlagW / kFlagCols, cellH = kFlagH / kFlagRows;
    for (int r = 0; r < kFlagRows; ++r)
        for (int col = 0; col < kFlagCols; ++col)
            flags.node("kou" + num(r * kFlagCols + col + 1), cellW, cellH)
                .anchor(0.5, 0.5)
                .at(cellW * (col + 0.5), cellH * (r + 0.5));
    root.node("daocha", kCutleryW, kCutleryH).anchor(0.5, 0.5).at(55, 200).scale(kCutleryScale);
    for (const char* cup : {"bingjiling", "guozhi"}) {
        SceneNode& dessert =
            root.node(cup, kDessertW, kDessertH).anchor(0.5, 0.5).at(kDessertX, kDessertY).scale(kDessertScale);
        for (const char* part : {"shuiguo2", "xiguan", cup, "shuiguo1"})
            dessert.node(part, kDessertW, kDessertH).anchor(0.5, 0.5).at(kDessertW / 2, kDessertH / 2);
    }
    root.sprite("shou1", "9/shou.png").at(kHandX[0], kHandY);
    root.sprite("shou2", "9/shou.png").at(kHandX[1], kHandY).scale(-1, 1);
    root.sprite("zui", "9/zui.png").at(kMouthDesignX, kMouthDesignY);
    SceneNode& time = root.sprite("time", "9/time.png").at(340, 930);
    time.bitmapText("time", "9/shuzi.fnt", "9").at(75, 80);
    root.sprite("back", "9/back.png").at(80, 790);
    root.sprite("save", "9/save.png").at(600, 790);
    root.sprite("again", "9/again.png").at(600, 600);
}

} // namespace

void ShowScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    girlPictures(out);
    roomPictures(out);
    countdownFont(out);
    crumbs(out);
    sounds(out);

    SceneDocument background;
    background.root().sprite("bj", "9/bj.png").at(340, 512);
    background.save(out, "9_bj.csb");
    SceneDocument table;
    tableScene(table);
    table.save(out, "9.csb");

    SceneDocument waiting, eating, front, happy, crying;
    waitingScene(waiting);
    waiting.save(out, "9_chan_animate.csb");
    eatingScene(eating);
    eating.save(out, "9_chi_animate.csb");
    eatingFrontScene(front);
    front.save(out, "9_chi_qian_animate.csb");
    happyScene(happy);
    happy.save(out, "9_xiao_animate.csb");
    cryingScene(crying);
    crying.save(out, "9_ku_animate.csb");

    ScenePreview::render(out, fonts, {&background, &waiting, &table}, "show_waiting", {0});
    ScenePreview::render(out, fonts, {&background, &eating, &table, &front}, "show_eating", {0, 20});
    ScenePreview::render(out, fonts, {&background, &happy, &table}, "show_happy", {15});
    ScenePreview::render(out, fonts, {&background, &crying, &table}, "show_crying", {30});
}

} // namespace assetgen
