/*
 * Produces the pictures, scene documents, previews and shutter sound for three extras: the rating
 * dialog, customer service and the screenshot panel. For each extra, a picture function writes the
 * images first and a scene function then places them by the same path strings, so a renamed file
 * must be changed in both. Size constants shared by the two halves keep them aligned. Pictures are
 * drawn with y growing downward, while scene positions count upward from the lower left corner of
 * the parent picture, so a height has to be converted when it is carried from one to the other.
 */
#include "tools/assetgen/screens/extras/ExtrasScreens.h"

#include <cmath>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using Wave = Synth::Wave;
using Envelope = Synth::Envelope;

const Rgba kGold = Rgba::hex(0xFFC83D);
const Rgba kGoldDeep = Rgba::hex(0xF29A1F);
const Rgba kTextBrown = Rgba::hex(0x5A321E);

// --- Small icons ------------------------------------------------------------------

// A fat five-pointed star with a gold ramp and a glint.
void goldStar(Canvas& c, double cx, double cy, double r)
{
    // Starting at -90 degrees puts the first point straight up. The ramp is given in canvas
    // coordinates, so it is built from cy and moves with the star.
    c.star(cx, cy, r, r * 0.5, 5, -90, 0.35);
    c.shape(Paint::vertical(cy - r, cy + r, kGold, kGoldDeep), Palette::kInk, Palette::kLine);
    c.glint(cx - r * 0.25, cy - r * 0.3, r * 0.16);
}

// A letter: the envelope body with its flap drawn as a V.
void envelope(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double w = s * 0.86, h = s * 0.6;
    const double x = cx - w / 2, y = cy - h / 2;
    c.roundedRect(x, y, w, h, s * 0.07);
    c.shape(Paint(Palette::kWhite), outline, Palette::kLine);
    // The flap is an open line, stroked but not filled, so the white body shows through. For s =
    // 100 the body is 86 by 60, and the V runs from 38 left of the centre and 24 above it down to
    // 6 below the centre.
    c.moveTo(x + s * 0.05, y + s * 0.06);
    c.lineTo(cx, cy + s * 0.06);
    c.lineTo(x + w - s * 0.05, y + s * 0.06);
    c.outline(outline, Palette::kLine);
}

// A picture with a sun and a hill: "keep the photo".
void photo(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double w = s * 0.84, h = s * 0.66;
    const double x = cx - w / 2, y = cy - h / 2;
    c.roundedRect(x, y, w, h, s * 0.08);
    c.shape(Paint::vertical(y, y + h, Rgba::hex(0xBFE8FF), Rgba::hex(0x7CCBFF)), outline, Palette::kLine);
    c.save();
    // The card's shape is built again as a clip, because both hills are ellipses centred below the
    // bottom edge. They rise to 60% of the way down the card, and without the clip their lower
    // parts would spill out under it.
    c.roundedRect(x, y, w, h, s * 0.08);
    c.clipToPath();
    c.ellipse(cx - w * 0.2, y + h * 1.05, w * 0.45, h * 0.45);
    c.fill(Paint(Palette::kGreen));
    c.ellipse(cx + w * 0.25, y + h * 1.1, w * 0.4, h * 0.5);
    c.fill(Paint(Rgba::hex(0x3EB24B)));
    c.unclip();
    c.restore();
    c.circle(cx + w * 0.22, y + h * 0.3, s * 0.09);
    c.shape(Paint(Palette::kYellow), outline, Palette::kLineThin);
}

// A headset: a dark band over the head, two orange ear cups and a little
// microphone on a curved arm.
void headset(Canvas& c, double cx, double cy, double s, const Rgba& outline)
{
    const double r = s * 0.32;
    const Rgba band = Rgba::hex(0x3A3F55);
    c.arc(cx, cy + s * 0.04, r, 180, 360);
    c.casedStroke(band, s * 0.08, Palette::kLine, outline);
    c.moveTo(cx + r, cy + s * 0.2);
    c.curveTo(cx + r, cy + s * 0.36, cx + s * 0.16, cy + s * 0.38, cx + s * 0.04, cy + s * 0.37);
    c.casedStroke(band, s * 0.04, Palette::kLineThin, outline);
    c.circle(cx, cy + s * 0.37, s * 0.065);
    c.shape(Paint(Palette::kRed), outline, Palette::kLineThin);
    // The cups come last so that they hide the two ends of the band and the start of the
    // microphone's arm, which all lie at cx - r or cx + r.
    for (int side : {-1, 1}) {
        c.roundedRect(cx + side * r - s * 0.1, cy - s * 0.04, s * 0.2, s * 0.3, s * 0.08);
        c.shape(Paint::vertical(cy - s * 0.04, cy + s * 0.26, Palette::kOrange, Rgba::hex(0xE86A10)), outline,
                Palette::kLine);
    }
}

// A round button with an icon, on a canvas of side `side`.
template <class Icon>
void iconButton(AssetWriter& out, const std::string& name, int side, const Rgba& base, Icon icon)
{
    // The icon is any callable taking canvas, centre, size and ink. Disc and icon share a centre
    // raised by 2% of the side, which leaves more room below than above. A side of 100 gives a
    // disc of radius 44 at (50, 48) and an icon size of 46.2.
    Canvas c(side, side);
    const double r = side * 0.44;
    c.roundButton(side / 2.0, side / 2.0 - side * 0.02, r, base);
    icon(c, side / 2.0, side / 2.0 - side * 0.02, r * 1.05, Canvas::buttonInk(base));
    c.save(out, name);
}

// The pill is inset by 6 at the left, top and right and by 12 at the bottom. For 240 by 110 it
// covers y 6 to 98, so its middle is at 52 from the top, or 58 from the bottom as the scenes count
// it.
void pillButton(AssetWriter& out, const std::string& name, int w, int h, const Rgba& base)
{
    Canvas c(w, h);
    c.pillButton(6, 6, w - 12, h - 18, base);
    c.save(out, name);
}

// --- Rating dialog ------------------------------------------------------------------

constexpr int kRatePanelW = 560, kRatePanelH = 560;

void ratingPictures(AssetWriter& out, const FontLibrary& fonts)
{
    {
        Canvas c(kRatePanelW, kRatePanelH);
        // The panel starts at y 60 to leave room for the stars that rise above its edge. The
        // dashed line runs 18 inside the panel on all four sides, so its numbers must follow if
        // the panel's change.
        c.panel(8, 60, kRatePanelW - 16, kRatePanelH - 72, 44, Palette::kCream, 6, 10, 0.3);
        c.roundedRect(26, 78, kRatePanelW - 52, kRatePanelH - 108, 30);
        c.dashedStroke(Rgba::hex(0xF7A85A), 3, 12, 9);
        // Five stars in an arch over the top edge.
        for (int i = 0; i < 5; ++i) {
            // t runs -1, -0.5, 0, 0.5, 1, which gives x = 130, 205, 280, 355, 430 and y = 96, 83,
            // 70, 83, 96. The middle star is the highest and largest, and its tip at y 12 still
            // fits on the canvas.
            const double t = (i - 2) / 2.0;
            const double x = kRatePanelW / 2.0 + t * 150;
            const double y = 70 + std::abs(t) * 26;
            goldStar(c, x, y, i == 2 ? 58 : 44);
        }
        c.save(out, "pingfen_res/bg.png");
    }
    // The pills are left blank; their words are text nodes added in ratingScenes.
    pillButton(out, "pingfen_res/queren.png", 240, 110, Palette::kButtonGo);
    pillButton(out, "pingfen_res/quxiao.png", 240, 110, Palette::kButtonMuted);
    iconButton(out, "pingfen_res/close.png", 100, Palette::kButtonStop,
               [](Canvas& c, double x, double y, double s, const Rgba& ink) { IconPainter::cross(c, x, y, s, ink); });
    {
        // The home screen's badge: a gold star on a pink round button,
        // "Rate" underneath.
        Canvas c(150, 150);
        // Here the word is painted into the picture, unlike the dialog's buttons, which is why
        // this function needs the fonts.
        c.roundButton(75, 70, 64, Palette::kPink);
        goldStar(c, 75, 56, 38);
        c.lettering(fonts, "Rate", 28, 75, 118, Canvas::Align::Center, Paint(Palette::kWhite), Palette::kInk, 5);
        c.save(out, "rateus/pingjia_zhongwen.png");
    }
}

void ratingScenes(AssetWriter& out, const FontLibrary& fonts)
{
    {
        // Laid out round the root's origin: the game puts the root at the
        // centre of the window.
        SceneDocument doc;
        SceneNode& bg = doc.root().sprite("bg", "pingfen_res/bg.png").at(0, 0);
        bg.text("biaoti", "Do you like Pan Feast?", 36).at(kRatePanelW / 2.0, 350).color(90, 50, 30);
        bg.text("neirong", "Ask a grown-up to give us five stars in the store!", 26)
            .at(kRatePanelW / 2.0, 262)
            .wrap(440)
            .color(90, 50, 30);
        SceneNode& later = bg.sprite("quxiao", "pingfen_res/quxiao.png").at(148, 110);
        // (120, 58) is the middle of the pill inside its 240 by 110 picture, not the middle of the
        // picture, which would be 55 high.
        later.text("wenzi", "Later", 32).at(120, 58);
        SceneNode& rate = bg.sprite("queren", "pingfen_res/queren.png").at(412, 110);
        rate.text("wenzi", "Rate", 36).at(120, 58);
        // This puts the button's centre at (530, 460). Being 100 wide, it hangs 20 over the right
        // edge of the panel picture.
        bg.sprite("close", "pingfen_res/close.png").at(kRatePanelW - 30, kRatePanelH - 100);
        doc.save(out, "pingfen_res/PingFen_node.csb");

        // The proof shows the dialog in the middle of the design.
        SceneDocument proof;
        // The scale takes the grey picture to be 16 by 16 and stretches it by 42.5 and 64 to cover
        // the 680 by 1024 design.
        proof.root().sprite("hui", "common/hui.png").at(340, 512).scale(680.0 / 16, 1024.0 / 16);
        // The positions are repeated by hand from the document above, so moving a button means
        // changing both. The texts are not copied and do not show in this proof.
        SceneNode& copy = proof.root().sprite("bg", "pingfen_res/bg.png").at(340, 512);
        copy.sprite("quxiao", "pingfen_res/quxiao.png").at(148, 110);
        copy.sprite("queren", "pingfen_res/queren.png").at(412, 110);
        copy.sprite("close", "pingfen_res/close.png").at(kRatePanelW - 30, kRatePanelH - 100);
        ScenePreview::render(out, fonts, {&proof}, "pingfen", {0});
    }
    {
        SceneDocument doc;
        doc.root().sprite("common", "rateus/pingjia_zhongwen.png").at(600, 92);
        doc.save(out, "rateus/rateus_shu.csb");
    }
}

// --- Customer service ------------------------------------------------------------------

constexpr int kServicePanelW = 560, kServicePanelH = 640;

void servicePictures(AssetWriter& out)
{
    // The headset is not centred on its own origin: it reaches about 0.32 of its size above it and
    // 0.435 below. At 1.45 times the icon size that puts its middle some 0.08 s too low, which the
    // shift upward takes back.
    iconButton(out, "kefu/kefu.png", 140, Palette::kBlue, [](Canvas& c, double x, double y, double s, const Rgba& ink) {
        headset(c, x, y - s * 0.08, s * 1.45, ink);
    });
    {
        Canvas c(kServicePanelW, kServicePanelH);
        c.panel(8, 40, kServicePanelW - 16, kServicePanelH - 52, 44, Palette::kCream, 6, 10, 0.3);
        c.roundedRect(26, 58, kServicePanelW - 52, kServicePanelH - 88, 30);
        c.dashedStroke(Rgba::hex(0x7CC4F5), 3, 12, 9);
        // The title band is painted after the panel so that it covers the panel's top edge at y
        // 40. It spans y 6 to 106.
        c.panel(90, 6, kServicePanelW - 180, 100, 40, Palette::kSkyBand, 5, 6, 0.25);
        c.shineBand(112, 16, kServicePanelW - 224, 28, 0.45);
        c.circle(kServicePanelW / 2.0, 190, 62);
        c.shape(Paint(Rgba::hex(0xDDF1FF)), Palette::kInk, Palette::kLine);
        headset(c, kServicePanelW / 2.0, 180, 120, Palette::kInk);
        c.save(out, "kefu/kefu_bg.png");
    }
    iconButton(out, "kefu/close.png", 100, Palette::kButtonStop,
               [](Canvas& c, double x, double y, double s, const Rgba& ink) { IconPainter::cross(c, x, y, s, ink); });
}

void serviceScenes(AssetWriter& out, const FontLibrary& fonts)
{
    {
        SceneDocument doc;
        // Kept clear of the gear's corner and a little in from the edges.
        doc.root().sprite("kefu", "kefu/kefu.png").at(70, 954);
        doc.save(out, "kefu/kefu_shu_btn.csb");
    }
    {
        SceneDocument doc;
        SceneNode& root = doc.root();
        // This panel sits at the middle of the 680 by 1024 design, not round the origin as the
        // rating dialog does, so the same document can be saved and previewed without a separate
        // proof.
        SceneNode& panel = root.sprite("di", "kefu/kefu_bg.png").at(340, 512);
        // 56 below the top of the picture is the middle of the band painted there, which covers 6
        // to 106.
        panel.text("biaoti", "Customer Service", 36).at(kServicePanelW / 2.0, kServicePanelH - 56);
        panel
            .text("neirong",
                  "Questions or ideas? Ask a grown-up to write to us:\n\nsupport@panfeast.example\n\nWe answer within "
                  "two working days.",
                  26)
            .at(kServicePanelW / 2.0, 235)
            .wrap(460)
            .color(90, 50, 30);
        // The button hangs on the root, not on the panel, so the panel's centre is added in by
        // hand: (340 + 280 - 34, 512 + 320 - 60) = (586, 772). If the panel moves, this has to
        // move with it.
        root.sprite("close", "kefu/close.png").at(340 + kServicePanelW / 2.0 - 34, 512 + kServicePanelH / 2.0 - 60);
        doc.save(out, "kefu/kefu_shu.csb");
        ScenePreview::render(out, fonts, {&doc}, "kefu", {0});
    }
}

// --- Screenshot panel -------------------------------------------------------------------

// The opening of the frame keeps the window's portrait shape.
constexpr double kCoreW = 420, kCoreH = 632;
// The centre of the opening in the scene. The card, the picture's holder and the frame are all
// placed here, which keeps them lined up.
constexpr double kCoreX = 340, kCoreY = 600;
// Added on both sides of the opening, so the frame picture measures 472 by 684 and its opening
// stays centred in it.
constexpr int kFrameBorder = 26;

void screenshotPictures(AssetWriter& out)
{
    {
        // The backdrop: a dark, see-through veil with soft dots.
        Canvas c(680, 1024);
        c.fillCanvas(Paint::vertical(0, 1024, Rgba{0.12, 0.1, 0.2, 0.78}, Rgba{0.05, 0.04, 0.1, 0.86}));
        Rng rng(331);
        // Each dot is filled on its own, so the faint white builds up where dots overlap.
        for (int i = 0; i < 40; ++i) {
            c.circle(rng.range(0, 680), rng.range(0, 1024), rng.range(3, 9));
            c.fill(Paint(Rgba{1, 1, 1, 0.08}));
        }
        c.save(out, "printscreen/printscreen_alpha_bg.png");
    }
    {
        // A wooden photo frame whose opening is the picture's place.
        const int w = static_cast<int>(kCoreW) + 2 * kFrameBorder;
        const int h = static_cast<int>(kCoreH) + 2 * kFrameBorder;
        Canvas c(w, h);
        c.roundedRect(2, 2, w - 4, h - 4, 22);
        // The inner rectangle must be a separate part of the same path. The even-odd fill then
        // paints only the ring between the two outlines and leaves the opening transparent, so
        // that the picture behind the frame can be seen.
        c.newSubPath();
        c.roundedRect(kFrameBorder, kFrameBorder, kCoreW, kCoreH, 6);
        c.shapeEvenOdd(Palette::kWood.vertical(0, h), Palette::kInk, Palette::kLine);
        c.roundedRect(kFrameBorder - 7, kFrameBorder - 7, kCoreW + 14, kCoreH + 14, 10);
        c.outline(Palette::kDarkWood.deep, 3);
        // One gold nail in each corner, 14 in from both edges and so within the 26 wide border.
        for (auto [x, y] : {std::pair{14.0, 14.0}, {w - 14.0, 14.0}, {14.0, h - 14.0}, {w - 14.0, h - 14.0}}) {
            c.circle(x, y, 5);
            c.shape(Paint(kGold), Palette::kInk, 1.5);
        }
        c.save(out, "printscreen/kuang.png");
    }
    {
        // The opening itself: a plain white card under the picture.
        Canvas c(16, 16);
        c.fillCanvas(Paint(Palette::kWhite));
        c.save(out, "printscreen/core.png");
    }
    iconButton(out, "printscreen/photo.png", 150, Palette::kButtonGo,
               [](Canvas& c, double x, double y, double s, const Rgba& ink) { photo(c, x, y, s, ink); });
    iconButton(out, "printscreen/email.png", 150, Palette::kBlue,
               [](Canvas& c, double x, double y, double s, const Rgba& ink) { envelope(c, x, y, s, ink); });
    iconButton(out, "printscreen/close.png", 110, Palette::kButtonStop,
               [](Canvas& c, double x, double y, double s, const Rgba& ink) { IconPainter::cross(c, x, y, s, ink); });
}

void screenshotScene(AssetWriter& out, const FontLibrary& fonts)
{
    SceneDocument doc;
    SceneNode& root = doc.root();
    // Card, holder and frame are added from back to front. Dividing by 16 matches the side of the
    // card picture, giving scales of 26.25 and 39.5; a card of another size needs another divisor.
    root.sprite("core", "printscreen/core.png").at(kCoreX, kCoreY).scale(kCoreW / 16, kCoreH / 16);
    // The holder has the opening's size; the picture goes in its middle.
    root.node("png", kCoreW, kCoreH).anchor(0.5, 0.5).at(kCoreX, kCoreY);
    root.sprite("kuang", "printscreen/kuang.png").at(kCoreX, kCoreY);
    // The centre lands at (558, 924), on the upper right corner of the frame's border.
    root.sprite("close", "printscreen/close.png").at(kCoreX + kCoreW / 2 + 8, kCoreY + kCoreH / 2 + 8);
    SceneNode& keep = root.sprite("photo", "printscreen/photo.png").at(230, 160);
    // Half of the button's 150 width, and 12 below its lower edge, so the label stands under the
    // button. White is chosen to show on the dark veil.
    keep.text("wenzi", "Save", 30).at(75, -12).color(255, 255, 255);
    SceneNode& mail = root.sprite("email", "printscreen/email.png").at(450, 160);
    mail.text("wenzi", "E-mail", 30).at(75, -12).color(255, 255, 255);
    doc.save(out, "printscreen/printscreen.csb");
    ScenePreview::render(out, fonts, {&doc}, "printscreen", {0});
}

// A camera shutter: a sharp click of the blade, a short whirr, a second
// softer click as it opens again.
void shutter(AssetWriter& out)
{
    Synth s(0.45);
    Rng rng(503);
    // The first click and its tone start together at 0, the whirr runs from 0.03 to 0.12, and the
    // second click starts at 0.13. The three noises draw on one generator in turn, so adding or
    // reordering one changes those after it.
    s.noise(0, 0.025, 0.9, 7000, 2500, Envelope{0.0005, 0.012, 0.2, 0.012}, rng);
    s.note(0, 0.02, 1800, 600, Wave::Square, 0.35, Envelope{0.0005, 0.01, 0.2, 0.01});
    s.noise(0.03, 0.09, 0.25, 1800, 900, Envelope{0.01, 0.03, 0.5, 0.04}, rng);
    s.noise(0.13, 0.03, 0.7, 6000, 2200, Envelope{0.0005, 0.012, 0.2, 0.015}, rng);
    s.note(0.13, 0.025, 1500, 500, Wave::Square, 0.25, Envelope{0.0005, 0.01, 0.2, 0.012});
    // Levelling comes after the last part is mixed in, so it scales the whole sound and keeps the
    // balance between the clicks and the whirr.
    s.normalize(0.85);
    Mp3Encoder::save(out, "sound/xiangji.mp3", s);
}

} // namespace

void ExtrasScreens::build(AssetWriter& out, const FontLibrary& fonts)
{
    ratingPictures(out, fonts);
    ratingScenes(out, fonts);
    servicePictures(out);
    serviceScenes(out, fonts);
    screenshotPictures(out);
    screenshotScene(out, fonts);
    shutter(out);
}

} // namespace assetgen
