/*
 * Draws the cross-promotion artwork and builds the scene files that lay it out, together with one
 * click sound and one particle effect. build() is the way in: the picture helpers write their
 * files first, then the scene helpers place those files by path, so a path has to be spelled the
 * same in both halves. Canvas drawing counts y downwards from the top, while scene positions count
 * upwards from the bottom. The wall, the exit dialog and the recommendation panel share slot() for
 * their app frames, and the waiting spinner shares its output path with the policy viewer.
 */
#include "tools/assetgen/screens/promotion/PromotionScreens.h"

#include <cmath>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/ParticleEmitter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using P = SceneTrack::Property;

// An app slot: a white rounded frame, open in the middle, that the icon
// shows through (the game puts the icon behind the frame).
constexpr int kSlot = 136;
// The bubbles round the home screen's more-games button.
constexpr int kBubble = 112;
// The more-games button (its frame) and the icons seen through it.
constexpr int kMoreButton = 190;
// The ring of the button opens to a radius of 190 / 2 - 12 - 16 = 67, and half the diagonal of an
// 80-pixel square is about 57, so the corners of an icon stay clear of the ring.
constexpr int kMoreIcon = 80;

const Rgba kWallTop = Rgba::hex(0x7FD3FF);
const Rgba kWallBottom = Rgba::hex(0xB9F0C8);

// The stroke straddles its path, so the path is set in by half the border plus 2. With size 136
// and border 12 it runs from 8 to 128 and the stroke covers 2 to 134, which keeps it off the
// picture's edge. Nothing fills the inside, so the middle stays open.
void frame(AssetWriter& out, const std::string& name, int size, double border, double radius)
{
    Canvas c(size, size);
    c.roundedRect(border / 2 + 2, border / 2 + 2, size - border - 4, size - border - 4, radius);
    c.casedStroke(Palette::kWhite, border, 3);
    c.save(out, name);
}

void bubble(AssetWriter& out)
{
    Canvas c(kBubble, kBubble);
    const double r = kBubble / 2.0 - 8;
    // r is 48 here, so the ring runs from radius 42 to 52. The even-odd fill paints between the
    // two circles and leaves the inner disc open for whatever is shown behind the bubble.
    c.ring(kBubble / 2.0, kBubble / 2.0, r + 4, r - 6);
    c.fillEvenOdd(Paint::vertical(0, kBubble, Palette::kWhite, Rgba::hex(0xD8F1FF)));
    c.circle(kBubble / 2.0, kBubble / 2.0, r + 4);
    c.outline(Palette::kBlue, 3);
    c.gloss(kBubble / 2.0 - 18, 30, 22, 10, 0.7);
    c.save(out, "apps/bubble.png");
}

void wallBackground(AssetWriter& out)
{
    Canvas c(680, 1024);
    c.fillCanvas(Paint::vertical(0, 1024, kWallTop, kWallBottom));
    // Steps of 85 divide the 680-pixel width into exactly 8 columns, and the 1024 height takes a
    // little over 12 rows.
    c.tiled(0, 0, 680, 1024, 85, 85, true, [&](double x, double y, int row, int column) {
        // Stepping three colours per row and one per column keeps neighbouring marks different:
        // row 1, column 2 takes colour 5, and the mark below it takes colour 1.
        const Rgba colour = Palette::kRainbow[(row * 3 + column) % 7].withAlpha(0.16);
        if ((row + column) % 2 == 0) {
            c.star(x, y, 16, 7, 5, 0, 0.4);
        } else {
            c.circle(x, y, 8);
        }
        // The branches above lay down a path without painting it; this one fill serves both the
        // stars and the dots.
        c.fill(colour);
    });
    c.save(out, "apps/apps_bj.png");
}

void header(AssetWriter& out, const FontLibrary& fonts, const std::string& name, const std::string& words,
            const Ramp& ramp)
{
    // The panel ends at y 78 of 90, leaving 12 pixels under it for its drop. Its middle is x 210,
    // which is also where the words are centred, so the panel and the lettering have to move
    // together.
    Canvas c(420, 90);
    c.panel(6, 6, 408, 72, 36, ramp, 4, 5, 0.25);
    c.shineBand(30, 14, 360, 20, 0.4);
    c.lettering(fonts, words, 40, 210, 57, Canvas::Align::Center, Palette::kWhite, Palette::kInk, 6);
    c.save(out, name);
}

void closeButton(AssetWriter& out, const std::string& name)
{
    // The button is centred 3 pixels above the canvas middle: with radius 46 it spans y 6 to 98,
    // leaving more room below than above. The cross uses the same centre.
    Canvas c(110, 110);
    c.roundButton(55, 52, 46, Palette::kButtonStop);
    IconPainter::cross(c, 55, 52, 44, Canvas::buttonInk(Palette::kButtonStop));
    c.save(out, name);
}

// Only the width varies between buttons. The words are centred but not fitted to it, so a longer
// label needs a larger width from the caller.
void wordButton(AssetWriter& out, const FontLibrary& fonts, const std::string& name, const std::string& words,
                const Rgba& base, int width)
{
    Canvas c(width, 100);
    c.pillButton(6, 6, width - 12, 82, base);
    c.lettering(fonts, words, 34, width / 2.0, 60, Canvas::Align::Center, Palette::kWhite, Canvas::buttonInk(base), 5,
                0.15);
    c.save(out, name);
}

void newBadge(AssetWriter& out, const FontLibrary& fonts)
{
    Canvas c(76, 44);
    // The corner radius is half the height of 36, which turns both ends into full half circles.
    c.roundedRect(3, 3, 70, 36, 18);
    c.shape(Paint::vertical(3, 39, Palette::kRed.lighter(0.25), Palette::kRed.darker(0.15)), Palette::kWhite, 3);
    c.lettering(fonts, "NEW", 22, 38, 30, Canvas::Align::Center, Palette::kWhite, Palette::kRed.darker(0.4), 3, 0);
    c.save(out, "apps/more_new.png");
}

void spinner(AssetWriter& out)
{
    // The policy viewer writes its own spinner to this same path. The check keeps that picture if
    // it is already there, so the look of the file depends on which screen is built first.
    if (!out.resolve("yinsizhengcekuang/video_loading.png").empty())
        return; // another screen drew it already
    Canvas c(96, 96);
    for (int i = 0; i < 12; ++i) {
        const double a = radians(i * 30.0);
        // Sine for x and minus cosine for y put dot 0 at the top and run clockwise: dot 3 is at 90
        // degrees and lands at (82, 48), on the right. Size and opacity grow with i, from radius 5
        // at 0.2 to radius 9.4 at about 0.92.
        const double x = 48 + 34 * std::sin(a), y = 48 - 34 * std::cos(a);
        c.circle(x, y, 5 + i * 0.4);
        c.fill(Palette::kBlue.withAlpha(0.2 + i * 0.065));
    }
    c.save(out, "yinsizhengcekuang/video_loading.png");
}

void playPill(AssetWriter& out, const FontLibrary& fonts)
{
    Canvas c(120, 48);
    c.pillButton(4, 4, 112, 38, Palette::kButtonGo);
    c.lettering(fonts, "PLAY", 22, 60, 31, Canvas::Align::Center, Palette::kWhite,
                Canvas::buttonInk(Palette::kButtonGo), 3, 0);
    c.save(out, "apps/wan.png");
}

// The body starts at y 36 and the title band spans 4 to 100, so the band has to be painted after
// the body to overlap its top edge. The scenes place their title text at a height that falls
// inside this band.
void panelPicture(AssetWriter& out, const std::string& name, int w, int h, const Ramp& band)
{
    Canvas c(w, h);
    c.panel(8, 36, w - 16, h - 48, 44, Palette::kCream, 6, 10, 0.3);
    c.roundedRect(26, 54, w - 52, h - 84, 30);
    c.dashedStroke(Rgba::hex(0xF7A85A), 3, 12, 9);
    c.panel(70, 4, w - 140, 96, 40, band, 5, 6, 0.25);
    c.shineBand(94, 14, w - 188, 28, 0.45);
    c.save(out, name);
}

// Seven little game pictures for the more-games button, one after another.
void moreIcons(AssetWriter& out)
{
    // The loop number is also the file name, 1.png to 7.png, so the colour index takes one off to
    // start at the first rainbow colour.
    for (int i = 1; i <= 7; ++i) {
        Canvas c(kMoreIcon, kMoreIcon);
        const Rgba base = Palette::kRainbow[(i - 1) % 7];
        c.roundedRect(0, 0, kMoreIcon, kMoreIcon, 18);
        c.fill(Paint::vertical(0, kMoreIcon, base.lighter(0.3), base.darker(0.1)));
        const double m = kMoreIcon / 2.0;
        // The cases choose a path and paint nothing; the shape() call after the switch fills and
        // outlines whichever one was laid. Number 7 falls to the default, a rounded box.
        switch (i) {
        case 1: c.star(m, m, 28, 13, 5, 0, 0.3); break;
        case 2: c.heart(m, m + 2, 44); break;
        case 3: c.circle(m, m, 24); break;
        case 4: c.polygon({{m, 14}, {m + 26, m + 18}, {m - 26, m + 18}}); break;
        case 5: c.blob(m, m, 26, 22, 0.15, 5); break;
        case 6: c.egg(m, m, 20, 27); break;
        default: c.roundedRect(m - 24, m - 18, 48, 36, 12); break;
        }
        c.shape(Palette::kPaper.vertical(10, kMoreIcon - 10), Palette::kInk, 3);
        c.save(out, "moregames/" + std::to_string(i) + ".png");
    }
}

void moreButton(AssetWriter& out, const FontLibrary& fonts)
{
    Canvas c(kMoreButton, kMoreButton);
    const double cx = kMoreButton / 2.0, r = kMoreButton / 2.0 - 12;
    // The middle is left open by the even-odd fill so that the icons show through. Both edges of
    // the ring are then outlined separately, at radius 83 and 67.
    c.ring(cx, cx - 6, r, r - 16);
    c.fillEvenOdd(Paint::vertical(0, kMoreButton, Palette::kYellow, Palette::kOrange));
    c.circle(cx, cx - 6, r);
    c.outline(Palette::kInk, 4);
    c.circle(cx, cx - 6, r - 16);
    c.outline(Palette::kInk, 3);
    // The ribbon along the bottom with the word.
    c.roundedRect(14, kMoreButton - 64, kMoreButton - 28, 50, 24);
    c.shape(
        Paint::vertical(kMoreButton - 64, kMoreButton - 14, Palette::kPink.lighter(0.2), Palette::kPink.darker(0.2)),
        Palette::kInk, 4);
    // The lettering comes last because the ribbon, from y 126 to 176, covers the lower part of the
    // ring, and the word has to lie on top of the ribbon.
    c.lettering(fonts, "MORE", 30, cx, kMoreButton - 27, Canvas::Align::Center, Palette::kWhite, Palette::kInk, 4, 0);
    c.save(out, "moregames/mainbtn_more_zh.png");
}

void sparkle(AssetWriter& out)
{
    Canvas c(32, 32);
    c.star(16, 16, 15, 5, 4, 0, 0.2);
    // The star fades from solid white in its middle to a part-clear sparkle colour at its points,
    // so its edge stays soft when particles overlap.
    c.fill(Paint::radial(16, 16, 0, 16, 16, 15, {{0, Palette::kWhite}, {1, Palette::kSparkle.withAlpha(0.6)}}));
    c.save(out, "moregames/anniu_gen.png");
    // An angle of 90 give or take 180 sends particles in every direction. On speed alone the
    // farthest goes (40 + 20) x (0.6 + 0.2) = 48 units, which keeps the sparkle close to its
    // source.
    ParticleEmitter emitter{"anniu_gen",
                            {.life = 0.6,
                             .lifeVar = 0.2,
                             .angle = 90,
                             .angleVar = 180,
                             .sourcePositionVar = {6, 6},
                             .startSize = 26,
                             .startSizeVar = 8,
                             .endSize = 4,
                             .startColor = {1, 0.95, 0.6, 1},
                             .startColorVar = {0, 0.05, 0.3, 0},
                             .endColor = {1, 1, 1, 0},
                             .endSpin = 180,
                             .speed = 40,
                             .speedVar = 20,
                             // Laid over rather than added: the button sits
                             // under every dialog's backdrop, which can only
                             // darken what is under it in place of being drawn
                             // when nothing there adds light.
                             .blendFunc = engine::BlendFunc::NORMAL}};
    // The texture is named without its folder, and the plist is written beside the picture in
    // moregames; the two files have to stay together.
    emitter.settings.textureFileName = "anniu_gen.png";
    emitter.settings.maxParticles = 30;
    out.write("moregames/anniu_gen.plist", emitter.toPlist());
}

void clickSound(AssetWriter& out)
{
    // The noise draws on a generator built from a constant, so nothing here makes the sound differ
    // from one run to the next.
    Rng rng(5);
    Synth s(0.25);
    s.note(0, 0.08, 1200, 900, Synth::Wave::Sine, 0.6, Synth::Envelope{0.002, 0.03, 0.4, 0.05});
    s.noise(0, 0.03, 0.2, 2000, 5000, Synth::Envelope{0.001, 0.01, 0.3, 0.02}, rng);
    // Levelling comes after the note and the noise are both mixed in, so that 0.7 applies to their
    // sum.
    s.normalize(0.7);
    Mp3Encoder::save(out, "apps/click_btn.mp3", s);
}

// A slot with its name label under it.
SceneNode& slot(SceneNode& parent, const std::string& name, double x, double y, int tag)
{
    // The tag carries the slot's number as well as the name does. Both start at 1, not 0.
    SceneNode& s = parent.sprite(name, "apps/kuang.png").at(x, y).tag(tag);
    // Children of a sprite are placed from its lower left corner, so half of kSlot is the middle
    // and -16 falls below the frame. The text is empty here. Its wrap of 140 is under the 147
    // between columns, so neighbouring names do not meet.
    s.text("name", "", 20).at(kSlot / 2.0, -16).wrap(140).color(60, 40, 30);
    return s;
}

// The columns are 147 apart and a slot is 136 wide, which leaves 11 between frames.
const double kColumns[4] = {120, 267, 414, 561};

void wallScenes(AssetWriter& out, const FontLibrary& fonts)
{
    {
        SceneDocument doc;
        doc.root().sprite("bj", "apps/apps_bj.png").at(340, 512);
        doc.save(out, "apps/apps_bj_shu.csb");
    }
    SceneDocument page;
    {
        SceneNode& root = page.root();
        root.sprite("biaoti", "apps/biaoti_xin.png").at(380, 965);
        SceneNode& scroll = root.node("gundong");
        SceneNode& xin = scroll.node("xin");
        // The tag runs on across the rows instead of restarting: row 2, column 1 is kuang10 at
        // (267, 390).
        int tag = 1;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col, ++tag)
                slot(xin, "kuang" + std::to_string(tag), kColumns[col], 830 - row * 220, tag);
        }
        scroll.sprite("biaoti_gengduo", "apps/biaoti_gengduo.png").at(340, 215);
        // An empty node marking where hot-app rows belong. The row scene sets its slots at y -130,
        // so a row placed at this node has them at 170 - 130 = 40.
        scroll.node("gengduo").at(0, 170);
        root.node("end").at(340, 170);
        // The page keeps a hidden close button of its own; the visible one is in the separate
        // close scene saved below, at the left instead of the right.
        root.sprite("close", "apps/close.png").at(620, 965).hidden();
        page.save(out, "apps/apps_shu.csb");
    }
    {
        SceneDocument doc;
        doc.root().sprite("close", "apps/close.png").at(75, 965);
        doc.save(out, "apps/apps_shu_close.csb");
    }
    SceneDocument row;
    {
        // This scene is a single row numbered 1 to 4, laid out downwards from its own origin so
        // that it can be placed at any height.
        SceneNode& line = row.root().node("gengduo");
        for (int col = 0; col < 4; ++col)
            slot(line, "kuang" + std::to_string(col + 1), kColumns[col], -130, col + 1);
        row.save(out, "apps/apps_1ceng_shu.csb");
    }
    ScenePreview::render(out, fonts, {&page}, "app_wall", {0});
}

void exitScene(AssetWriter& out, const FontLibrary& fonts)
{
    SceneDocument doc;
    SceneNode& root = doc.root();
    root.sprite("di", "apps/tuichu_di.png").at(340, 512);
    root.text("biaoti", "Leaving so soon?", 38).at(340, 772);
    root.text("tishi", "Try one of these games too!", 26).at(340, 700).color(90, 50, 30);
    SceneNode& slots = root.node("gengduo").at(0, 0);
    // Three slots 180 apart, centred on x 340, the middle of the panel.
    const double xs[3] = {160, 340, 520};
    for (int i = 0; i < 3; ++i) {
        SceneNode& s = slot(slots, "kuang" + std::to_string(i + 1), xs[i], 560, i + 1);
        // The returned slot lets the pill be its child and move with it. At -80 it sits below the
        // name label at -16, which comes to 560 - 68 - 80 = 412 on the screen.
        s.sprite("wan", "apps/wan.png").at(kSlot / 2.0, -80);
    }
    root.sprite("close", "apps/close.png").at(592, 790);
    // The buttons are 240 and 260 wide, so they span 85 to 325 and 345 to 605, with a gap of 20.
    // Widening either picture eats into that gap.
    root.sprite("tuichu", "apps/btn_tuichu.png").at(205, 330);
    root.sprite("more_apps", "apps/btn_more_apps.png").at(475, 330);
    doc.save(out, "apps/tuichu_shu.csb");
    ScenePreview::render(out, fonts, {&doc}, "exit_dialog", {0});
}

void recommendScene(AssetWriter& out, const FontLibrary& fonts)
{
    SceneDocument doc;
    // Everything else hangs from this sprite, so the positions below are measured from the lower
    // left corner of the 600 by 820 panel and not from the screen.
    SceneNode& bg = doc.root().sprite("bg", "apps/zhanshi_di.png").at(340, 512);
    bg.text("biaoti", "You may also like", 36).at(300, 742);
    SceneNode& slots = bg.node("kuang_root");
    // Six slots fill two rows of three: index 4 gives column 1 and row 1, which is kuang5 at (300,
    // 330).
    const double xs[3] = {120, 300, 480};
    for (int i = 0; i < 6; ++i)
        slot(slots, "kuang" + std::to_string(i + 1), xs[i % 3], 560 - (i / 3) * 230, i + 1);
    bg.sprite("btn_more", "apps/btn_more_apps.png").at(300, 110);
    bg.sprite("btn_close", "apps/close.png").at(552, 760);
    doc.save(out, "apps/app_zhanshi_shu.csb");
    ScenePreview::render(out, fonts, {&doc}, "recommend_panel", {0});
}

void bubbleScene(AssetWriter& out)
{
    SceneDocument doc;
    SceneNode& root = doc.root();
    // Bubbles and names live under two separate parents, and the same number and tag pair them up.
    // The animation paths below spell out these parent names.
    SceneNode& bubbles = root.node("root");
    SceneNode& names = root.node("name_root");
    // Round the button, clear of the home screen's other corner pieces: two
    // to its right, between the start button above and the policy badge
    // below (the bowl to their left, the juice glass to their right), and
    // one above it, over the bowl. Names go under their bubbles, but the
    // one over the bowl has its name above it, on the plain wall, where it
    // can be read.
    const double places[3][2] = {{195, 100}, {335, 100}, {-30, 230}};
    const double nameDrop[3] = {-68, -68, 68};
    for (int i = 0; i < 3; ++i) {
        bubbles.sprite("bubble" + std::to_string(i + 1), "apps/bubble.png").at(places[i][0], places[i][1]).tag(i + 1);
        names.text("name" + std::to_string(i + 1), "", 17)
            .at(places[i][0], places[i][1] + nameDrop[i])
            .wrap(128)
            .color(60, 40, 30)
            .tag(i + 1);
    }
    // The bubbles pop out from behind the button one after another, and
    // their names fade in after them.
    SceneTimeline& tl = doc.timeline(60, 70);
    tl.animation("come_out", 0, 70);
    for (int i = 0; i < 3; ++i) {
        const std::string bubble = "root/bubble" + std::to_string(i + 1);
        const std::string name = "name_root/name" + std::to_string(i + 1);
        // The starts are 10 frames apart and a move takes 30, so the bubbles run 0 to 30, 10 to 40
        // and 20 to 50. The last name finishes at 65, inside the 70-frame animation.
        const int s = i * 10, e = s + 30;
        SceneTrack& move = tl.track(bubble, P::Position);
        SceneTrack& grow = tl.track(bubble, P::Scale);
        // A bubble that starts late needs a key at frame 0 to hold it small at the origin until
        // its turn. The first already has its starting key at frame 0, so a second one there would
        // collide with it.
        if (s > 0) {
            move.key(0, 0.0, 0.0);
            grow.key(0, 0.1, 0.1);
        }
        // The move ends on the same place the sprite was given above, so the finished animation
        // and the resting layout agree.
        move.key(s, 0.0, 0.0, "backOut").key(e, places[i][0], places[i][1]);
        grow.key(s, 0.1, 0.1, "backOut").key(e, 1.0, 1.0);
        // Two zero keys keep the name invisible until its bubble has arrived; then it fades in
        // over 15 frames.
        tl.track(name, P::Opacity).key(0, 0).key(e, 0).key(e + 15, 255);
    }
    doc.save(out, "apps/add_more_anim_node.csb");
}

void moreScenes(AssetWriter& out)
{
    {
        // The picture is 190 across, so centring it at (110, 115) leaves 15 free on the left and
        // 20 below.
        SceneDocument doc;
        doc.root().sprite("moregames", "moregames/mainbtn_more_zh.png").at(110, 115);
        doc.save(out, "moregames/moregames.csb");
    }
    {
        // The same picture centred on the origin, so whatever holds this scene decides where the
        // button stands.
        SceneDocument doc;
        doc.root().sprite("moregames", "moregames/mainbtn_more_zh.png").at(0, 0);
        doc.save(out, "moregames/moregames_btn.csb");
    }
}

} // namespace

// Pictures come before the scenes that use them, and the scene helpers also render previews from
// those scenes. A new picture belongs above wallScenes().
void PromotionScreens::build(AssetWriter& out, const FontLibrary& fonts)
{
    spinner(out);
    frame(out, "apps/kuang.png", kSlot, 12, 30);
    bubble(out);
    newBadge(out, fonts);
    playPill(out, fonts);
    closeButton(out, "apps/close.png");
    wallBackground(out);
    header(out, fonts, "apps/biaoti_xin.png", "New Games", Palette::kSkyBand);
    header(out, fonts, "apps/biaoti_gengduo.png", "Hot Games", Ramp{Rgba::hex(0xFF9A5C), Rgba::hex(0xE8612C)});
    wordButton(out, fonts, "apps/btn_tuichu.png", "Exit", Palette::kButtonMuted, 240);
    wordButton(out, fonts, "apps/btn_more_apps.png", "More Games", Palette::kButtonGo, 260);
    panelPicture(out, "apps/tuichu_di.png", 600, 600, Ramp{Rgba::hex(0xFF9A5C), Rgba::hex(0xE8612C)});
    panelPicture(out, "apps/zhanshi_di.png", 600, 820, Palette::kSkyBand);
    moreIcons(out);
    moreButton(out, fonts);
    sparkle(out);
    clickSound(out);
    wallScenes(out, fonts);
    exitScene(out, fonts);
    recommendScene(out, fonts);
    bubbleScene(out);
    moreScenes(out);
}

} // namespace assetgen
