/*
 * Draws the pantry pictures and lays out a scene in which five ingredients stand on a shelf and an
 * outline of each marks its place on a tray. The table kIngredients drives both halves: a name
 * there becomes the file name, the node name and, with "_k" added, the outline's file, and its
 * position gives the tag. itemScale() is shared by the drawing and the layout, so the shadows on
 * the tray fit the outlines drawn earlier.
 */
#include "tools/assetgen/screens/steps/noodle/TakeMaterialScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/PantryPainter.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"

namespace assetgen {

namespace {

using Item = PantryPainter::Item;

struct Ingredient {
    const char* name;
    Item item;
    // Where its place on the tray is.
    double trayX, trayY;
};

// Tags 1 to 5 in this order. The back row stands behind the front row on
// the tray, with room between them.
const Ingredient kIngredients[] = {
    {"you", Item::Oil, 190, 665},       {"yan", Item::Salt, 340, 652},   {"yangcong", Item::Onion, 265, 488},
    {"fanqie", Item::Tomato, 415, 478}, {"shui", Item::Water, 490, 665},
};

// Every shelf picture has the same size and stands its item on the bottom
// edge, so any item can take any place on the shelf.
constexpr int kShelfItemW = 124, kShelfItemH = 176;
constexpr double kShelfTop = 118;
// Pictures 124 wide leave 8 between neighbours. The five centres run from 76 to 604, so the row
// spans 14 to 666 of the 680 across.
constexpr double kPlaceStep = 132;

// Shrinks wide items and never enlarges: a width of 236 gives 118 / 236 = 0.5, a width of 100
// stays at 1. The height is not looked at.
double itemScale(Item item)
{
    return std::min(1.0, (kShelfItemW - 6) / PantryPainter::width(item));
}

void pictures(AssetWriter& out)
{
    {
        Canvas c(680, 1024);
        PantryPainter::backdrop(c, 640);
        c.save(out, "3/bj.png");
    }
    {
        Canvas c(670, 64);
        PantryPainter::shelf(c);
        c.save(out, "3/jiazi.png");
    }
    {
        Canvas c(600, 380);
        PantryPainter::tray(c);
        c.save(out, "3/tuopan.png");
    }
    {
        Canvas c(112, 30);
        PantryPainter::shadow(c);
        c.save(out, "3/yingzi.png");
    }
    for (const Ingredient& ingredient : kIngredients) {
        const double s = itemScale(ingredient.item);
        Canvas shelf(kShelfItemW, kShelfItemH);
        PantryPainter::item(shelf, ingredient.item, kShelfItemW / 2.0, kShelfItemH, s);
        shelf.save(out, std::string("3/") + ingredient.name + ".png");
        // Rounding up keeps a fraction of a pixel from being cut off, and the 8 extra leave 4 at
        // each side. A scaled width of 117.3 gives 118 + 8 = 126.
        const int w = static_cast<int>(std::ceil(PantryPainter::width(ingredient.item) * s)) + 8;
        const int h = static_cast<int>(std::ceil(PantryPainter::height(ingredient.item) * s)) + 8;
        Canvas outline(w, h);
        PantryPainter::item(outline, ingredient.item, w / 2.0, h, s);
        outline.save(out, std::string("3/") + ingredient.name + "_k.png");
    }
}

void workScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    root.sprite("tuopan", "3/tuopan.png").at(340, 580);
    SceneNode& outlines = root.node("wupin", 680, 1024);
    int tag = 1;
    for (const Ingredient& ingredient : kIngredients) {
        const double s = itemScale(ingredient.item);
        const double h = PantryPainter::height(ingredient.item) * s + 8;
        // Outlines are placed by their centre, so half the height down is the foot, and the shadow
        // lies 6 above that. With a height of 160 at y 652 the foot is at 572 and the shadow at
        // 578.
        outlines.sprite("yingzi", "3/yingzi.png").at(ingredient.trayX, ingredient.trayY - h / 2 + 6).tag(tag++);
    }
    tag = 1;
    for (const Ingredient& ingredient : kIngredients) {
        outlines.sprite(ingredient.name, std::string("3/") + ingredient.name + "_k.png")
            .at(ingredient.trayX, ingredient.trayY)
            .tag(tag++);
    }
    root.sprite("jiazi", "3/jiazi.png").at(340, kShelfTop - 28);
    SceneNode& shelf = root.node("tool", 680, 1024);
    // The 5 here and below must equal the number of entries in kIngredients; the 2 is the index of
    // the middle place, at x 340.
    for (int i = 0; i < 5; ++i) {
        shelf.sprite("yingzi", "3/yingzi.png").at(340 + (i - 2) * kPlaceStep, kShelfTop + 6).tag(i + 1);
    }
    tag = 1;
    for (int i = 0; i < 5; ++i) {
        shelf.sprite(kIngredients[i].name, std::string("3/") + kIngredients[i].name + ".png")
            .at(340 + (i - 2) * kPlaceStep, kShelfTop + kShelfItemH / 2.0)
            .tag(tag++);
    }
}

} // namespace

void TakeMaterialScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    SceneDocument background;
    background.root().sprite("bj", "3/bj.png").at(340, 512);
    background.save(out, "3_bj.csb");
    SceneDocument work;
    workScene(work);
    work.save(out, "3.csb");
    ScenePreview::render(out, fonts, {&background, &work}, "take_material", {0});
}

} // namespace assetgen
