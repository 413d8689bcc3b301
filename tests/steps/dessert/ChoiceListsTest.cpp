/*
 * Opens the dessert and table scenes and works their icon strips, checking the icons they hold and
 * what choosing one does. A choice stores the icon's number in the game data and sends a sprite
 * through the effect layer; on the table, the dish picture changes only when that sprite lands.
 * The tests therefore check the data and the sprite first, then advance time and check the view.
 * After opening a scene they wait 0.6 s, so that the strips have glided back before any icon's
 * place is measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "steps/dessert/DressUpList1View.h"
#include "steps/dessert/DressUpList2View.h"
#include "steps/dessert/DressUpListIconView.h"
#include "steps/dessert/DressUpView.h"
#include "steps/dessert/MakeDessertList1View.h"
#include "steps/dessert/MakeDessertList2View.h"
#include "steps/dessert/MakeDessertListIconView.h"
#include "steps/dessert/MakeDessertView.h"
#include "tests/steps/dessert/DessertFixture.h"

namespace {

class ChoiceListsTest : public desserttest::DessertFixture {
protected:
    // The flying sprite in the effect layer, or null.
    static engine::Sprite* flying()
    {
        // The effect layer can hold other kinds of nodes, so the cast picks out sprites. The first
        // one found is returned.
        for (engine::Node* node : effectLayer()->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
                return sprite;
        return nullptr;
    }

    // Lands on an icon, pulls it `pull` points up across the strip, slides to
    // `to` and lets go there.
    static void pullOut(KeloListIconView* target, const engine::Vec2& to)
    {
        // Measured once before the touch, since the strip may scroll under the finger and carry
        // the icon with it.
        const engine::Vec2 start = worldCentre(target);
        touchDown(start);
        // Ten equal steps, one frame apart, give the strip a gradual pull to judge. For a target
        // 200 right and 400 up, each step moves 20 and 40, and the tenth reaches the target.
        for (int i = 1; i <= 10; ++i) {
            advanceFrames(1);
            touchMove({start.x + (to.x - start.x) * i / 10, start.y + (to.y - start.y) * i / 10});
        }
        touchUp(to);
    }
};

TEST_F(ChoiceListsTest, EachStripHoldsEightIconsNumberedFromItsStartWithItsPicturesAndStyle)
{
    struct Case {
        CURRENTSCENE scene;
        // Each strip is a different type and strip() needs that type at compile time, so every row
        // brings its own lookup.
        std::function<KeloListView*(engine::Node*)> find;
        const char* prefix;
        int style;
        bool dessertIcon;
    };
    const Case cases[] = {
        {SCENE_MAKE_DESSERT, [](engine::Node* v) { return strip<MakeDessertList1View>(v); }, "6/2/xiguan_ui", 1, true},
        {SCENE_MAKE_DESSERT, [](engine::Node* v) { return strip<MakeDessertList2View>(v); }, "6/2/zhuangshi_ui", 2, true},
        {SCENE_DRESS_UP, [](engine::Node* v) { return strip<DressUpList1View>(v); }, "7/2/daocha_ui", 2, false},
        {SCENE_DRESS_UP, [](engine::Node* v) { return strip<DressUpList2View>(v); }, "7/2/pangzi_ui", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The scene is changed anew for every row, even when two neighbouring rows use the same
        // one.
        screen()->changeScene(c.scene, false);
        advance(0.6);
        KeloListView* list = c.find(mainLayer()->getUINode());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->getIsDroped());
        EXPECT_EQ(list->getDirection(), LIST_HORIZONTAL);
        ASSERT_EQ(list->getIcons().size(), 8u);
        // Icon numbers start at 1 and also end the picture's file name: number 3 of the first
        // strip is 6/2/xiguan_ui3.png.
        for (int n = 1; n <= 8; ++n) {
            KeloListIconView* item = icon(list, n);
            EXPECT_EQ(item->getIconNum(), n);
            EXPECT_EQ(item->getIconStyle(), c.style);
            EXPECT_EQ(item->getFileName(), c.prefix + std::to_string(n) + ".png");
            // Checked both ways, so an icon must be of its own scene's type and not of the
            // other's.
            EXPECT_EQ(dynamic_cast<MakeDessertListIconView*>(item) != nullptr, c.dessertIcon);
            EXPECT_EQ(dynamic_cast<DressUpListIconView*>(item) != nullptr, !c.dessertIcon);
            // Every icon is big enough for a small finger.
            EXPECT_GE(item->getContentSize().width, 90);
            EXPECT_GE(item->getContentSize().height, 90);
        }
        // The strip has glided back to its start: the first icon is left of the second.
        EXPECT_LT(worldCentre(icon(list, 1)).x, worldCentre(icon(list, 2)).x);
    }
}

TEST_F(ChoiceListsTest, APulledDessertIconFliesFromItsPlaceAndATableIconFromWhereItWasLetGo)
{
    auto* dessert = openScene<MakeDessertView>(SCENE_MAKE_DESSERT);
    ASSERT_NE(dessert, nullptr);
    advance(0.6);
    data()->setDressBeiZi(1);
    KeloListIconView* fruit = icon(strip<MakeDessertList2View>(dessert), 2);
    const engine::Vec2 letGo{worldCentre(fruit).x + 200, worldCentre(fruit).y + 400};
    pullOut(fruit, letGo);
    // (The strip scrolls a little until the pull is far enough across it.)
    const engine::Vec2 home = fruit->getParent()->convertToWorldSpace(fruit->getPosition());
    // The choice is already stored when the finger lifts, before the copy has flown anywhere.
    EXPECT_EQ(data()->getDressShuiGuo(), 2);
    engine::Sprite* copy = flying();
    ASSERT_NE(copy, nullptr);
    // No frame has run since the release, so the copy is still at its starting point. The finger
    // let go about 200 right and 400 up from there, so a tolerance of 1 clearly separates the two
    // places.
    EXPECT_NEAR(copy->getPosition().x, home.x, 1);
    EXPECT_NEAR(copy->getPosition().y, home.y, 1);

    auto* table = openScene<DressUpView>(SCENE_DRESS_UP);
    ASSERT_NE(table, nullptr);
    advance(0.6);
    KeloListIconView* plate = icon(strip<DressUpList2View>(table), 4);
    const engine::Vec2 release{worldCentre(plate).x - 150, worldCentre(plate).y + 500};
    pullOut(plate, release);
    EXPECT_EQ(data()->getDressPanZi(), 4);
    copy = flying();
    ASSERT_NE(copy, nullptr);
    // In flight the copy wears the strip's small picture; the table's own plate picture appears
    // only after landing.
    EXPECT_EQ(copy->getTexture(), textureOf("7/2/pangzi_ui4.png"));
    EXPECT_NEAR(copy->getPosition().x, release.x, 1);
    EXPECT_NEAR(copy->getPosition().y, release.y, 1);
    // It lands on the plate after 0.6 s and the plate changes with a sparkle.
    advance(0.6 + kFrame);
    // The extra frame lets the step that follows the flight run. pictureIn() answers null unless
    // there is exactly one child, so the old plate must be gone too.
    EXPECT_EQ(pictureIn(table->content("panzi")), textureOf("7/1/pangzi4.png"));
    EXPECT_EQ(flying(), nullptr);
}

TEST_F(ChoiceListsTest, TappingAnIconChoosesItOnceAndAnotherStyleChoosesNothing)
{
    auto* table = openScene<DressUpView>(SCENE_DRESS_UP);
    ASSERT_NE(table, nullptr);
    advance(0.6);
    KeloListIconView* cutlery = icon(strip<DressUpList1View>(table), 3);
    tap(cutlery);
    EXPECT_EQ(data()->getDressDaoCha(), 3);
    EXPECT_NE(flying(), nullptr);
    advance(0.7);
    EXPECT_EQ(pictureIn(table->content("daocha")), textureOf("7/1/daocha3.png"));
    // The same again: stored again and flown again.
    tap(cutlery);
    EXPECT_NE(flying(), nullptr);
    advance(0.7);

    // Both stored values are read before the icon is altered, so a write to either can be noticed.
    const int plate = data()->getDressPanZi();
    const int knives = data()->getDressDaoCha();
    // The strips use styles 1 and 2, so 7 belongs to neither. Number 6 differs from the stored
    // cutlery 3, so a wrong store would show.
    cutlery->setIconStyle(7);
    cutlery->setIconNum(6);
    cutlery->onClick();
    EXPECT_EQ(data()->getDressPanZi(), plate);
    EXPECT_EQ(data()->getDressDaoCha(), knives);
    EXPECT_EQ(flying(), nullptr);
}

} // namespace
