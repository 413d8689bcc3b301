/*
 * Draws the pictures of the home screen and writes the two scenes that place and animate them.
 * build() first saves the pictures, then fills one scene with the background and another with
 * everything in front, and renders both together as a preview. The scenes refer to pictures by
 * path and the timeline refers to nodes by name, so a name changed in one place has to change in
 * the other. Pictures are measured from the top down and scene positions from the bottom up; the
 * shared constants at the top keep the two in step.
 */
#include "tools/assetgen/screens/app/HomeScreen.h"

#include <cmath>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DishPainter.h"
#include "tools/assetgen/GirlPainter.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/TitlePainter.h"

namespace assetgen {

namespace {

// Sizes of the pictures, shared by the drawing and the layout.
constexpr int kGirlW = GirlPainter::kW, kGirlH = GirlPainter::kH;
// The open and the closed eyes use this one size, so both pictures fit the same spot on the face.
constexpr int kEyesW = GirlPainter::kEyesW, kEyesH = GirlPainter::kEyesH;
// The window sill in the background picture (from its top-left corner).
constexpr double kSillX = 151, kSillY = 670, kSillW = 378;
// Where the eyes sit in the girl's picture, from its top-left corner.
constexpr double kEyesCx = GirlPainter::kEyesCx, kEyesCy = GirlPainter::kEyesCy;

// ---------------------------------------------------------------------------
// The kitchen behind everything.

void bunting(Canvas& c, double y, double w)
{
    // Both control points hang 40 below the ends, which makes the height of the curve exactly y +
    // 120 * t * (1 - t). The flags below reuse this formula, so a change to the 40 must also
    // change the 120.
    c.moveTo(-10, y);
    c.curveTo(w * 0.3, y + 40, w * 0.7, y + 40, w + 10, y);
    c.outline(Palette::kInk, 3);
    static const std::uint32_t flags[] = {0xFF5A4E, 0xFFD23F, 0x5BD96A, 0x3FA9F5, 0xFF6FB5, 0xFF9F1C};
    for (int i = 0; i < 11; ++i) {
        // The half step centres each flag in its share of the rope: flag 5 gets t = 0.5, hangs at
        // w / 2 and sits at the lowest point, 30 below y.
        const double t = (i + 0.5) / 11.0;
        const double x = -10 + (w + 20) * t;
        const double sag = 120 * t * (1 - t); // the rope dips 30 at the middle
        const double top = y + sag;
        c.polygon({{x - 22, top}, {x + 22, top}, {x, top + 46}});
        c.inked(Paint::vertical(top, top + 46, Rgba::hex(flags[i % 6]).lighter(0.25), Rgba::hex(flags[i % 6])), 3);
    }
}

void windowWithSky(Canvas& c, double x, double y, double w, double h)
{
    const double r = w / 2;
    // Adds the window outline, moved inwards by the inset. Inset 0 is the frame and 18 the glass;
    // the same shape serves for filling, clipping and the last outline, so their edges agree.
    auto arch = [&](double inset) {
        c.arc(x + w / 2, y + r, r - inset, 180, 360);
        c.lineTo(x + w - inset, y + h - inset);
        c.lineTo(x + inset, y + h - inset);
        c.closePath();
    };
    arch(0);
    c.dropShadow(0, 8, 0.15);
    c.inked(Paint::vertical(y, y + h, Palette::kWhite, Rgba::hex(0xE8E0D8)), 5);
    arch(18);
    // The path is kept after the fill because the next line clips to it. Sun, clouds and hills may
    // then run past the glass.
    c.fillPreserve(Paint::vertical(y, y + h, Rgba::hex(0x7FD0FF), Rgba::hex(0xD4F1FF)));
    c.clipToPath();
    // Clouds and a sun in the sky.
    c.circle(x + w * 0.75, y + h * 0.22, 36);
    c.shape(Paint::radial(x + w * 0.72, y + h * 0.2, 4, x + w * 0.75, y + h * 0.22, 36,
                          {{0, Rgba::hex(0xFFF6A8)}, {1, Rgba::hex(0xFFC93C)}}),
            Rgba::hex(0xE08A00), 3);
    for (const auto& [cx, cy, s] : {std::tuple{0.3, 0.32, 1.0}, std::tuple{0.62, 0.52, 0.8}}) {
        const double px = x + w * cx, py = y + h * cy;
        c.circle(px - 30 * s, py + 6 * s, 22 * s);
        c.circle(px, py - 8 * s, 30 * s);
        c.circle(px + 32 * s, py + 6 * s, 22 * s);
        c.roundedRect(px - 52 * s, py + 4 * s, 104 * s, 24 * s, 12 * s);
        // The parts of a cloud are filled in one go. Separate fills would make the slightly
        // transparent white denser where the parts overlap.
        c.fill(Rgba{1, 1, 1, 0.95});
    }
    // Green hills at the bottom of the view.
    c.ellipse(x + w * 0.25, y + h, w * 0.5, h * 0.22);
    c.fill(Rgba::hex(0x7FD36A));
    c.ellipse(x + w * 0.8, y + h + 10, w * 0.5, h * 0.2);
    c.fill(Rgba::hex(0x5BBE55));
    c.unclip();
    // The window bars.
    c.moveTo(x + w / 2, y + 18);
    // The bars are stroked twice along the same lines, 14 wide in ink and then 8 in white, which
    // leaves an ink edge of 3 on either side.
    c.lineTo(x + w / 2, y + h - 18);
    c.moveTo(x + 18, y + h * 0.55);
    c.lineTo(x + w - 18, y + h * 0.55);
    c.outline(Palette::kInk, 14);
    c.moveTo(x + w / 2, y + 18);
    c.lineTo(x + w / 2, y + h - 18);
    c.moveTo(x + 18, y + h * 0.55);
    c.lineTo(x + w - 18, y + h * 0.55);
    c.outline(Palette::kWhite, 8);
    // Drawn last, so the line covers the clipped edge of the view and the ends of the bars.
    arch(18);
    c.outline(Palette::kInk, 4);
}

// The window sill, drawn in the background and again as a separate
// picture in front of the girl, who leans on it.
void sill(Canvas& c, double x, double y, double w)
{
    // Takes its position as arguments because kitchen() places it at the sill constants while
    // smallPictures() puts it near the corner of a small canvas.
    c.panel(x, y, w, 26, 10, Ramp{Palette::kWhite, Rgba::hex(0xE2D6CC)});
    c.roundedRect(x + 12, y + 5, w - 24, 5, 2.5);
    c.fill(Rgba{1, 1, 1, 0.8});
}

void curtain(Canvas& c, double x, double y, double w, double h, bool left)
{
    // Outer is the edge away from the window's middle, inner the one towards it. All the curves
    // are mixed from these two, so one formula draws both curtains: for the left one, 120 to 230,
    // the waist is at 230 * 0.3 + 120 * 0.7 = 153.
    const double inner = left ? x + w : x;
    const double outer = left ? x : x + w;
    c.newSubPath();
    c.moveTo(outer, y);
    c.lineTo(inner, y);
    c.curveTo(inner, y + h * 0.35, (inner + outer) / 2, y + h * 0.55, (inner * 0.3 + outer * 0.7), y + h * 0.62);
    c.curveTo((inner * 0.5 + outer * 0.5), y + h * 0.75, inner * 0.2 + outer * 0.8, y + h * 0.9,
              inner * 0.35 + outer * 0.65, y + h);
    c.lineTo(outer, y + h);
    c.closePath();
    // The shadow falls towards the window on both sides.
    c.dropShadow(left ? 6 : -6, 6, 0.15);
    c.inked(Paint::linear(x, 0, x + w, 0,
                          {{0, Rgba::hex(0xFF8FB1)}, {0.5, Rgba::hex(0xFFB3C9)}, {1, Rgba::hex(0xFF7FA3)}}));
    // Polka dots on the fabric.
    for (int i = 0; i < 6; ++i) {
        const double py = y + 30 + i * 48;
        // The dots keep to the outer edge, 18 and 36 pixels in by turns, where the curtain is
        // still wide enough below the waist.
        const double px = outer + (left ? 1 : -1) * (18 + (i % 2) * 18);
        c.glint(px, py, 6, 0.75);
    }
    // The tie-back.
    c.roundedRect(left ? outer - 4 : outer - w * 0.75 + 4, y + h * 0.6, w * 0.75, 16, 8);
    c.inked(Palette::kYellow, 3);
}

void shelf(Canvas& c, double x, double y, double w, bool withJars)
{
    c.panel(x, y, w, 18, 6, Palette::kDarkWood, Palette::kLine, 8, 0.18);
    if (withJars) {
        const std::uint32_t lids[] = {0xFF5A4E, 0x3FA9F5, 0xFFD23F};
        const std::uint32_t fills[] = {0xFFD9A0, 0xFFF2C2, 0xF7B36B};
        for (int i = 0; i < 3; ++i) {
            // Each jar gets a third of the shelf less its margins. A shelf 112 wide gives steps of
            // 28 and jars of 24, so 4 pixels stay free between them; the middle jar is 14 taller.
            const double jx = x + 14 + i * (w - 28) / 3.0;
            const double jw = (w - 40) / 3.0, jh = 52 + (i % 2) * 14;
            c.roundedRect(jx, y - jh, jw, jh, 10);
            c.inked(Paint::vertical(y - jh, y, Rgba::hex(fills[i]).lighter(0.3), Rgba::hex(fills[i])), 3.5);
            c.roundedRect(jx - 3, y - jh - 12, jw + 6, 14, 5);
            c.inked(Rgba::hex(lids[i]), 3.5);
            c.gloss(jx + jw * 0.3, y - jh * 0.6, jw * 0.12, jh * 0.25, 0.6);
        }
    } else {
        // A little potted plant and a stack of plates.
        const double px = x + w * 0.3;
        for (int i = 0; i < 5; ++i) {
            {
                // The leaf is turned only while its path is added. The block closes before the
                // leaf is inked, so the gradient runs in canvas coordinates and all five leaves
                // share one light direction.
                Canvas::Local frame(c, px, y - 40, -60 + i * 30);
                c.ellipse(0, -26, 11, 24);
            }
            c.inked(Palette::kLeaf.vertical(y - 100, y - 40), 3);
        }
        // The pot is painted after the leaves and hides where they start.
        c.polygon({{px - 26, y - 46}, {px + 26, y - 46}, {px + 19, y}, {px - 19, y}});
        c.inked(Paint::vertical(y - 46, y, Rgba::hex(0xFF9A6B), Rgba::hex(0xD9602E)), 3.5);
        const double sx = x + w * 0.74;
        // Stacked from the bottom up, 11 apart, so each plate covers part of the one below.
        for (int i = 0; i < 4; ++i) {
            c.ellipse(sx, y - 8 - i * 11, 30, 8);
            c.inked(Palette::kPorcelain.vertical(y - 16 - i * 11, y - i * 11), 3);
        }
    }
}

void counter(Canvas& c, double top, double w, double h)
{
    // Here h is the height of the whole picture, not of the counter. The front runs past the lower
    // edge, which leaves no gap there.
    c.roundedRect(-10, top + 34, w + 20, h - top, 0);
    c.fill(Paint::vertical(top + 34, h, Rgba::hex(0x8FD3F0), Rgba::hex(0x5BB2DB)));
    // Cupboard doors with round knobs.
    const int doors = 4;
    // The 50 stands for five gaps of 10, one before each door and one after the last. With w = 680
    // a door is 157.5 wide and the last one ends at 670.
    const double dw = (w - 50) / doors;
    for (int i = 0; i < doors; ++i) {
        const double dx = 10 + i * (dw + 10);
        c.roundedRect(dx, top + 60, dw, h - top - 40, 18);
        c.inked(Paint::vertical(top + 60, h, Rgba::hex(0xB3E4F7), Rgba::hex(0x7CC7E8)));
        // Even doors have the knob on the right and odd ones on the left, so the doors open in
        // pairs.
        c.circle(i % 2 ? dx + 24 : dx + dw - 24, top + 120, 10);
        c.inked(Palette::kYellow, 3);
    }
    // The worktop.
    c.panel(-10, top, w + 20, 40, 12, Palette::kWood, Palette::kLineBold, 8);
    c.roundedRect(0, top + 6, w, 8, 4);
    c.fill(Rgba{1, 1, 1, 0.35});
}

void kitchen(AssetWriter& out)
{
    // Painted from the wall forwards. The order matters: the sill covers the bottom of the window,
    // the curtains hang over its sides, the rod hides their upper edge, and the counter comes
    // last.
    const int w = 680, h = 1024;
    Canvas c(w, h);
    c.fillCanvas(Paint::vertical(0, h, Rgba::hex(0xFFF4D6), Rgba::hex(0xFFE2B0)));
    // Wallpaper dots.
    c.tiled(0, 20, w + 20, 820, 46, 46, true, [&](double x, double y, int, int) { c.circle(x, y, 6); });
    // The callback above only adds circles to the path, so this one fill paints every dot. The
    // tiles further down alternate in colour and are painted one by one.
    c.fill(Rgba::hex(0xFFB870, 0.35));
    // A tiled band behind the worktop.
    c.tiled(-20, 680, w, 800, 40, 40, true, [&](double x, double y, int row, int column) {
        c.roundedRect(x + 2, y + 2, 36, 36, 6);
        c.shape((row + column) % 2 ? Rgba::hex(0xFFE9F0) : Palette::kWhite, Rgba::hex(0xE8C9B8), 2);
    });
    windowWithSky(c, 175, 300, 330, 380);
    sill(c, kSillX, kSillY, kSillW);
    curtain(c, 120, 270, 110, 370, true);
    curtain(c, 450, 270, 110, 370, false);
    c.roundedRect(105, 258, 470, 20, 10);
    c.inked(Palette::kDarkWood.vertical(258, 278));
    shelf(c, 4, 540, 112, true);
    shelf(c, 566, 540, 110, false);
    bunting(c, 250, w);
    counter(c, 800, w, h);
    c.save(out, "kaichang/bj.png");
}

// ---------------------------------------------------------------------------
// The girl. Her eyes are separate pictures laid over the face so she can
// blink: "yanjing" (open eyes) and "yanpi" (closed eyelids).

void girl(AssetWriter& out)
{
    Canvas c(kGirlW, kGirlH);
    GirlPainter::figure(c, true);
    c.save(out, "kaichang/ren.png");
    // Transparent apart from the eyes, and only as large as they need; contentScene() lays these
    // two pictures over the face.
    Canvas eyes(kEyesW, kEyesH);
    GirlPainter::openEyes(eyes);
    eyes.save(out, "kaichang/yanjing.png");
    Canvas lids(kEyesW, kEyesH);
    GirlPainter::closedEyes(lids);
    lids.save(out, "kaichang/yanpi.png");
}

// ---------------------------------------------------------------------------
// Title, start button and the small pictures of the home screen.

void title(AssetWriter& out, const FontLibrary& fonts)
{
    const int w = 560, h = 220;
    Canvas c(w, h);
    // A ribbon with folded ends under the lettering.
    const double top = 112, bottom = 188;
    // The factor side mirrors the ribbon's ends. The last point of each lies 26 inside the outer
    // edge, at 34 on the left and 526 on the right, which cuts the notch.
    for (int side : {-1, 1}) {
        const double x0 = side < 0 ? 8 : w - 8;
        const double x1 = side < 0 ? 92 : w - 92;
        c.polygon({{x0, top + 16},
                   {x1, top + 16},
                   {x1, bottom + 16},
                   {x0, bottom + 16},
                   {x0 + side * -26, (top + bottom) / 2 + 16}});
        c.inked(Paint::vertical(top, bottom + 16, Rgba::hex(0xE0314F), Rgba::hex(0xA81E38)));
    }
    // The front band covers 60 to 500 and is painted over the ends, which reach in to 92 and 468
    // and sit 16 lower, so they seem to fold behind it.
    c.newSubPath();
    c.moveTo(60, top);
    c.curveTo(200, top - 26, 360, top - 26, w - 60, top);
    c.lineTo(w - 60, bottom);
    c.curveTo(360, bottom - 26, 200, bottom - 26, 60, bottom);
    c.closePath();
    c.dropShadow(0, 6, 0.25);
    c.inked(Paint::vertical(top - 20, bottom, Rgba::hex(0xFF7A8A), Rgba::hex(0xE0314F)));
    c.moveTo(70, top + 10);
    c.curveTo(200, top - 14, 360, top - 14, w - 70, top + 10);
    c.outline(Rgba{1, 1, 1, 0.45}, 4);
    // Little stars on the ribbon.
    for (int i = 0; i < 5; ++i) {
        const double x = 130 + i * 75;
        // The sine lets the row of stars follow the arch of the ribbon: the middle star, at x =
        // 280, gets y = 152, while the first, at 130, gets about 162.
        const double y = bottom - 26 - 20 * std::sin((x - 60) / (w - 120) * kPi) + 10;
        c.star(x, y, 9, 4, 5, 0, 0.2);
        c.fill(Palette::kSparkle);
    }
    // The lettering comes after the ribbon so that it stands in front of it.
    TitlePainter::draw(c, fonts, "Pan Feast", w / 2.0, 116, 94);
    c.save(out, "kaichang/title.png");
}

void startButton(AssetWriter& out)
{
    const int w = 300, h = 140;
    Canvas c(w, h);
    c.pillButton(12, 12, w - 24, h - 34, Palette::kButtonGo);
    // Centred on the pill and not on the canvas: the pill is 106 high and starts at 12, so its
    // middle is at 65.
    IconPainter::play(c, w / 2.0 + 4, 12 + (h - 34) / 2.0, 84, Canvas::buttonInk(Palette::kButtonGo));
    c.save(out, "kaichang/start.png");
}

void smallPictures(AssetWriter& out)
{
    {
        // The comment badge the home screen keeps hidden.
        Canvas c(96, 96);
        c.roundButton(48, 46, 42, Palette::kPink);
        IconPainter::speechStar(c, 48, 47, 48, Canvas::buttonInk(Palette::kPink));
        c.save(out, "kaichang/common.png");
    }
    {
        Canvas c(200, 170);
        DishPainter::noodleBowl(c, 100, 86, 180);
        c.save(out, "kaichang/wan.png");
    }
    {
        Canvas c(110, 170);
        DishPainter::juiceGlass(c, 55, 165, 130);
        c.save(out, "kaichang/bei.png");
    }
    {
        // The canvas leaves 4 pixels around the sill at the top and sides, room for the outline.
        // contentScene() makes up for this margin when it places the picture.
        Canvas c(static_cast<int>(kSillW) + 8, 40);
        sill(c, 4, 4, kSillW);
        c.save(out, "kaichang/chuangtai.png");
    }
    {
        Canvas c(40, 64);
        DishPainter::steam(c, 2, 2, 36, 60);
        c.save(out, "kaichang/qi.png");
    }
    {
        Canvas c(48, 44);
        c.heart(24, 23, 40);
        c.inked(Paint::vertical(4, 42, Rgba::hex(0xFF9AB5), Rgba::hex(0xF03B6B)), 3);
        c.gloss(16, 14, 6, 4, 0.8);
        c.save(out, "kaichang/xin.png");
    }
}

// ---------------------------------------------------------------------------
// The scene files.

// The two hearts that float up beside the girl: where they start, when and
// which way they drift.
struct Heart {
    // The position is in scene coordinates, start is a frame of the timeline, and drift is how far
    // the heart moves sideways while it rises.
    double x, y;
    int start;
    double drift;
};
const Heart kHearts[2] = {{210, 640, 20, -20}, {470, 660, 130, 20}};

void backgroundScene(SceneDocument& doc)
{
    // A node is placed by its middle unless an anchor is set, so half of 680 by 1024 fills the
    // stage.
    doc.root().sprite("bj", "kaichang/bj.png").at(340, 512);
}

void contentScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    using P = SceneTrack::Property;

    // On the worktop: a steaming bowl of noodles and a glass of juice.
    SceneNode& bowl = root.sprite("wan", "kaichang/wan.png").at(150, 150);
    // The steam nodes are children of the bowl, so these positions count from the corner of its
    // picture, 200 wide. The timeline uses the same values again as the start of the movement.
    const double steamX[3] = {70, 100, 130};
    for (int i = 0; i < 3; ++i) {
        bowl.sprite("qi" + std::to_string(i + 1), "kaichang/qi.png").at(steamX[i], 150).opacity(0);
    }
    // The anchor is close to the bottom of the picture, so the glass rocks on its foot and not
    // about its middle.
    root.sprite("bei", "kaichang/bei.png").at(545, 150).anchor(0.5, 0.08);

    // The girl leans on the window sill (a copy of the background's sill in
    // front of her hides where her picture ends); she sways a little.
    const double sillTop = 1024 - kSillY;
    // With kSillY = 670 the sill's top is at 354 in the scene. The picture's lower edge goes 14
    // below that, behind the sill, and the anchor there makes her sway from that edge.
    SceneNode& ren = root.sprite("ren", "kaichang/ren.png").at(340, sillTop - 14).anchor(0.5, 0);
    // Turned from top-down to bottom-up, as the eyes are placed inside the girl's picture. Being
    // her children, they follow when she sways.
    const double eyesY = kGirlH - kEyesCy;
    ren.sprite("yanjing", "kaichang/yanjing.png").at(kEyesCx, eyesY);
    // The eyelids start hidden at the same spot as the open eyes, so a blink only has to switch
    // visibility.
    ren.sprite("yanpi", "kaichang/yanpi.png").at(kEyesCx, eyesY).hidden();
    // Anchored by its top edge and raised by the 4 pixels of margin in the picture, so this sill
    // covers the painted one exactly.
    root.sprite("chuangtai", "kaichang/chuangtai.png").at(340, sillTop + 4).anchor(0.5, 1);
    for (int i = 0; i < 2; ++i) {
        root.sprite("xin" + std::to_string(i + 1), "kaichang/xin.png").at(kHearts[i].x, kHearts[i].y).opacity(0);
    }

    // Sparkles round the title and the girl.
    const double sparkles[4][2] = {{90, 800}, {600, 760}, {120, 520}, {580, 470}};
    for (int i = 0; i < 4; ++i) {
        // Scale 0 keeps a sparkle unseen until its track makes it grow.
        root.sprite("xing" + std::to_string(i + 1), "xingxing.png").at(sparkles[i][0], sparkles[i][1]).scale(0);
    }

    // On top of everything: the title, the start button and the comment badge.
    const struct {
        const char* name;
        double x, y;
    } front[] = {{"title", 340, 880}, {"start", 340, 300}, {"common", 624, 690}};
    for (const auto& f : front) {
        // The name serves both as the node's name and as the file name, so it has to match what
        // title(), startButton() and smallPictures() save.
        root.sprite(f.name, std::string("kaichang/") + f.name + ".png").at(f.x, f.y);
    }

    // Four seconds of life, looping: the girl sways, steam rises from the
    // bowl, hearts float up, sparkles twinkle and the juice glass rocks.
    // Title, start and the eyes are left to the code.
    SceneTimeline& tl = doc.timeline(60, 240);
    // Tracks that run the whole length end on the value they began with, so the jump from frame
    // 240 to 0 does not show.
    tl.animation("idle", 0, 240);
    tl.track("ren", P::Rotation)
        .key(0, 0, "sineInOut")
        .key(60, 2, "sineInOut")
        .key(120, 0, "sineInOut")
        .key(180, -2, "sineInOut")
        .key(240, 0);
    const int steamStart[3] = {0, 75, 150};
    for (int i = 0; i < 3; ++i) {
        const std::string target = "wan/qi" + std::to_string(i + 1);
        // A puff lasts 90 frames and must end within the loop: the three run from 0 to 90, 75 to
        // 165 and 150 to 240, so a new one starts before the last is gone.
        const int s = steamStart[i], e = std::min(240, s + 90);
        // The factor i - 1 spreads the puffs: the left one drifts 6 to the left, the middle one
        // rises straight, the right one drifts 6 to the right.
        tl.track(target, P::Position).key(s, steamX[i], 150, "sineOut").key(e, steamX[i] + (i - 1) * 6.0, 215);
        tl.track(target, P::Opacity).key(s, 0).key(s + 25, 200, "sineIn").key(e, 0);
        tl.track(target, P::Scale).key(s, 0.6, 0.6).key(e, 1.3, 1.3);
        // A puff that starts later is switched off from frame 0 to its start. The first begins at
        // frame 0 and has no such wait.
        if (s > 0) {
            tl.track(target, P::Visible).key(0, false).key(s, true);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const std::string target = "xin" + std::to_string(i + 1);
        const Heart& h = kHearts[i];
        // The hearts fly from 20 to 120 and from 130 to 230, one after the other and both inside
        // the loop.
        const int s = h.start, e = s + 100;
        tl.track(target, P::Position).key(s, h.x, h.y, "sineOut").key(e, h.x + h.drift, h.y + 90);
        // Fades in over 20 frames and out over the last 30, so the heart is gone when the track
        // ends and the next round can start from below unseen.
        tl.track(target, P::Opacity).key(s, 0).key(s + 20, 255).key(e - 30, 255).key(e, 0);
        tl.track(target, P::Scale).key(s, 0.4, 0.4, "backOut").key(s + 30, 1, 1);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string target = "xing" + std::to_string(i + 1);
        // Starts are 55 frames apart and a twinkle lasts 60, so each sparkle overlaps the next by
        // 5 frames. The last one ends at 225, before the loop does.
        const int s = i * 55, m = s + 30, e = s + 60;
        tl.track(target, P::Scale).key(s, 0.0, 0.0, "backOut").key(m, 0.7, 0.7, "sineIn").key(e, 0.0, 0.0);
        tl.track(target, P::Rotation).key(s, 0).key(e, 90);
    }
    // Starts at one end of the swing and returns to it, 3 degrees to either side.
    tl.track("bei", P::Rotation).key(0, -3, "sineInOut").key(120, 3, "sineInOut").key(240, -3);
}

} // namespace

// Only the lettering of the title and the preview need the fonts. Background and content are saved
// as separate scenes.
void HomeScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    kitchen(out);
    girl(out);
    title(out, fonts);
    startButton(out);
    smallPictures(out);
    SceneDocument background;
    backgroundScene(background);
    background.save(out, "kaichang_bj.csb");
    SceneDocument content;
    contentScene(content);
    content.save(out, "kaichang.csb");
    // Works on the two documents still in memory, listed with the background first because the
    // content belongs in front of it.
    ScenePreview::render(out, fonts, {&background, &content}, "home", {0, 40, 100, 170});
}

} // namespace assetgen
