#include "tools/assetgen/screens/steps/sauce/UseSauceScreen.h"

#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DishLayerPainter.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"

namespace assetgen {

namespace {

using D = DishLayerPainter;
using P = SceneTrack::Property;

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

// The layout in design units, y up. The worktop's far edge is at kWallY;
// the bowl stands on the worktop, the shelf row along the bottom.
constexpr double kWallY = 560;
constexpr double kBowlX = 340, kBowlY = 480;
// The rim's centre in the bowl's own space (y up from its bottom edge).
constexpr double kRimX = D::kBowlW / 2.0, kRimY = D::kBowlH - D::kRimY;
// The noodles' rim line lies this far above the bottom of their picture.
constexpr double kNoodleRimFromBottom = D::kNoodlesH - D::kHeapRimY;
constexpr double kShelfY = 170;
const double kShelfX[3] = {150, 340, 530};

void pictures(AssetWriter& out)
{
    picture(out, "5/bj.png", 680, 1024,
            [](Canvas& c) { KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Dough, 1024 - kWallY); });
    picture(out, "5/wan.png", D::kBowlW, D::kBowlH, [](Canvas& c) { D::bowl(c); });
    picture(out, "5/tang.png", D::kSoupW, D::kSoupH, [](Canvas& c) { D::soup(c); });
    for (int kind = 1; kind <= D::kKinds; ++kind)
        for (int flavour = 1; flavour <= D::kFlavours; ++flavour)
            picture(out, "5/mian" + num(kind) + "_" + num(flavour) + ".png", D::kNoodlesW, D::kNoodlesH,
                    [&](Canvas& c) { D::noodles(c, kind, flavour); });
    for (int t = 1; t <= D::kToppings; ++t) {
        picture(out, "5/peicai" + num(t) + ".png", D::kToppingW, D::kToppingH, [t](Canvas& c) { D::topping(c, t); });
        // The saucer the child drags: topping t is picture t + 2, after the ladle.
        picture(out, "5/dh" + num(t + 2) + ".png", D::kSaucerW, D::kSaucerH, [t](Canvas& c) { D::saucer(c, t); });
    }
    for (int t = 1; t <= D::kSeasonings; ++t) {
        picture(out, "5/tiao" + num(t) + ".png", D::kSeasoningW, D::kSeasoningH,
                [t](Canvas& c) { D::seasoning(c, t); });
        picture(out, "5/tiaoliao" + num(t) + ".png", D::kShakerW, D::kShakerH, [t](Canvas& c) { D::shaker(c, t); });
        picture(out, "5/sa" + num(t) + ".png", 90, 120, [t](Canvas& c) { D::sprinkle(c, t); });
    }
    picture(out, "5/dh1.png", D::kLadleW, D::kLadleH, [](Canvas& c) { D::ladle(c); });
    picture(out, "5/tang_liu.png", 34, 190, [](Canvas& c) { D::brothStream(c); });
}

// The bowl and what the dish puts in it. "tang" starts clear; "mian" is
// set to the child's noodles; "cai" and "tiaoliao" hold the topping and
// the seasoning once chosen.
void bowlScene(SceneDocument& doc)
{
    SceneNode& bowl = doc.root().sprite("panzi", "5/wan.png").at(kBowlX, kBowlY);
    bowl.sprite("tang", "5/tang.png").at(kRimX, kRimY + 2).opacity(0);
    bowl.sprite("mian", "5/mian1_1.png").at(kRimX, kRimY - kNoodleRimFromBottom + D::kNoodlesH / 2.0);
    bowl.node("cai", D::kToppingW, D::kToppingH).anchor(0.5, 0.5).at(kRimX, kRimY + 72);
    bowl.node("tiaoliao", D::kSeasoningW, D::kSeasoningH).anchor(0.5, 0.5).at(kRimX, kRimY + 62);
}

// The shelf: the ladle alone, then a row of toppings, then a row of
// seasonings; each group spans the design so the game can slide it.
void shelfScene(SceneDocument& doc)
{
    SceneNode& tool = doc.root().node("tool", 680, 1024);
    tool.node("tool1", 680, 1024).sprite("tang", "5/dh1.png").at(520, kShelfY + 10);
    SceneNode& toppings = tool.node("tool2", 680, 1024);
    for (int t = 1; t <= D::kToppings; ++t)
        toppings.sprite("cai", "5/dh" + num(t + 2) + ".png").at(kShelfX[t - 1], kShelfY).tag(t);
    SceneNode& seasonings = tool.node("tool3", 680, 1024);
    for (int t = 1; t <= D::kSeasonings; ++t)
        seasonings.sprite("tiaoliao_2", "5/tiaoliao" + num(t) + ".png").at(kShelfX[t - 1], kShelfY + 10).tag(t);
}

// The ladle comes over the bowl, tips to the left and pours for a second,
// and goes. It turns about its cup.
void soupTimeline(SceneDocument& doc)
{
    const double x = kBowlX + 40, y = kBowlY + 230;
    SceneNode& root = doc.root();
    root.sprite("liu", "5/tang_liu.png").at(x - 52, y - 6).anchor(0.5, 1).scale(1, 0);
    root.sprite("shaozi", "5/dh1.png").anchor(0.38, 0.4).at(x + 200, y + 40).opacity(0);
    SceneTimeline& tl = doc.timeline(60, 120);
    tl.animation("pour", 0, 120);
    tl.track("shaozi", P::Opacity).key(0, 0).key(10, 255).key(105, 255).key(120, 0);
    tl.track("shaozi", P::Position).key(0, x + 200, y + 40, "sineOut").key(20, x, y);
    tl.track("shaozi", P::Rotation)
        .key(0, 0)
        .key(20, 0, "sineInOut")
        .key(34, -75)
        .key(90, -75, "sineInOut")
        .key(110, 0);
    tl.track("liu", P::Scale).key(0, 1.0, 0.0).key(32, 1.0, 0.0, "quadOut").key(44, 1.0, 1.0);
    tl.track("liu", P::Opacity).key(0, 255).key(88, 255).key(96, 0);
}

// The shaker of seasoning t upside down over the bowl, shaken twice while
// its seasoning falls.
void seasoningTimeline(SceneDocument& doc, int t)
{
    const double x = kBowlX + 30, y = kBowlY + 300;
    SceneNode& root = doc.root();
    root.sprite("sa", "5/sa" + num(t) + ".png").at(x, y - 110).opacity(0);
    root.sprite("ping", "5/tiaoliao" + num(t) + ".png").at(x + 180, y).rotation(180).opacity(0);
    SceneTimeline& tl = doc.timeline(60, 120);
    tl.animation("shake", 0, 120);
    tl.track("ping", P::Opacity).key(0, 0).key(10, 255).key(105, 255).key(120, 0);
    tl.track("ping", P::Position)
        .key(0, x + 180, y, "sineOut")
        .key(20, x, y, "sineInOut")
        .key(35, x + 20, y + 24, "sineInOut")
        .key(50, x, y, "sineInOut")
        .key(65, x + 20, y + 24, "sineInOut")
        .key(80, x, y);
    tl.track("ping", P::Rotation).key(0, 180).key(35, 196).key(50, 180).key(65, 196).key(80, 180);
    tl.track("sa", P::Opacity).key(0, 0).key(30, 0).key(40, 255).key(80, 255).key(95, 0);
    tl.track("sa", P::Position).key(0, x, y - 110).key(30, x, y - 110).key(95, x, y - 200);
}

} // namespace

void UseSauceScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);

    SceneDocument background;
    background.root().sprite("bj", "5/bj.png").at(340, 512);
    background.save(out, "6_bj.csb");

    SceneDocument bowl;
    bowlScene(bowl);
    bowl.save(out, "6.csb");

    SceneDocument shelf;
    shelfScene(shelf);
    shelf.save(out, "6_ui.csb");

    SceneDocument soup;
    soupTimeline(soup);
    soup.save(out, "6_tang_animate.csb");
    ScenePreview::render(out, fonts, {&background, &bowl, &shelf, &soup}, "use_sauce_soup", {0, 40, 80});

    for (int t = 1; t <= D::kSeasonings; ++t) {
        SceneDocument shake;
        seasoningTimeline(shake, t);
        shake.save(out, "6_tiaoliao_animate" + num(t) + ".csb");
        if (t == 1)
            ScenePreview::render(out, fonts, {&background, &bowl, &shake}, "use_sauce_shake", {60});
    }
}

} // namespace assetgen
