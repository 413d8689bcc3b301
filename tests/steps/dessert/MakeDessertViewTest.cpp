/*
 * Plays the dessert scene as a user would: shelf items and strip icons are tapped, time is
 * advanced, and the result is read from the shared game state and from the preview under "confim".
 * Cup and flavour come from the shelf, fruit and straw from the two strips. The tests cover which
 * choices are accepted, when the "sure" button shows, how a chosen picture flies to the preview,
 * and what "sure" opens. A choice has to land before its picture can be checked, so the helpers
 * wait after each tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "steps/dessert/MakeDessertConfimView.h"
#include "steps/dessert/MakeDessertList1View.h"
#include "steps/dessert/MakeDessertList2View.h"
#include "steps/dessert/MakeDessertView.h"
#include "tests/steps/dessert/DessertFixture.h"

namespace {

class MakeDessertViewTest : public desserttest::DessertFixture {
protected:
    // Fills all five choices with values other than 0 before opening, so that zeros found
    // afterwards are the scene's own work and not just the starting state.
    MakeDessertView* open()
    {
        // Left over from an earlier dessert.
        data()->setDressBeiZi(2);
        data()->setDressGuoZhi(3);
        data()->setDressBingJiLing(1);
        data()->setDressShuiGuo(4);
        data()->setDressXiGuan(5);
        MakeDessertView* view = openScene<MakeDessertView>(SCENE_MAKE_DESSERT);
        EXPECT_NE(view, nullptr);
        return view;
    }

    static engine::Node* shelf(MakeDessertView* view, const char* name, int tag)
    {
        // Items of one sort share a name, and the tag is the number of the choice: "beizi" with
        // tag 2 stores cup 2.
        return child(view->content("tool"), name, tag);
    }

    // Taps a shelf item and lets its flight land.
    static void choose(MakeDessertView* view, const char* name, int tag)
    {
        engine::Node* item = shelf(view, name, tag);
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // to its own checks.
        ASSERT_NE(item, nullptr) << name << " " << tag;
        tap(item);
        // A flight takes 0.6 seconds, so 0.7 is past the landing.
        advance(0.7);
    }

    // Taps an icon of a strip once the strip has glided back to its start.
    static void chooseIcon(KeloListView* list, int n)
    {
        KeloListIconView* target = icon(list, n);
        ASSERT_NE(target, nullptr);
        tap(target);
        advance(0.7);
    }

    static bool drawn(MakeDessertView* view, const std::string& container, const std::string& picture)
    {
        // Looks at the preview and not at the state. The two can differ: a fruit chosen before a
        // cup is stored but not drawn.
        engine::Texture* shown = pictureIn(view->content("confim/" + container));
        return shown && shown == textureOf(picture);
    }
    static bool empty(MakeDessertView* view, const std::string& container)
    {
        return view->content("confim/" + container)->getChildrenCount() == 0;
    }
    static bool sureShown(MakeDessertView* view) { return view->content("confim/sure")->isVisible(); }
};

TEST_F(MakeDessertViewTest, OpensOnAFreshDessertWithTheStripsAndWithoutNextOrSure)
{
    MakeDessertView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(data()->getDressBeiZi(), 0);
    EXPECT_EQ(data()->getDressGuoZhi(), 0);
    EXPECT_EQ(data()->getDressBingJiLing(), 0);
    EXPECT_EQ(data()->getDressShuiGuo(), 0);
    EXPECT_EQ(data()->getDressXiGuan(), 0);
    for (const char* part : {"beizi", "bingjiling", "guozhi", "shuiguo", "xiguan"})
        EXPECT_TRUE(empty(view, part)) << part;
    EXPECT_FALSE(sureShown(view));
    EXPECT_NE(strip<MakeDessertList1View>(view), nullptr);
    EXPECT_NE(strip<MakeDessertList2View>(view), nullptr);
    // Gives the next button ample time to appear, so that finding it hidden means more than that
    // it had not come yet.
    advance(3);
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
}

TEST_F(MakeDessertViewTest, OnlyTheFlavourThatFitsTheCupIsTaken)
{
    struct Case {
        int cup;          // 0: none chosen
        const char* item; // tapped after the cup
        int tag;
        int iceCream, juice; // stored afterwards
    };
    // Cup 1 takes ice-cream and cup 2 takes juice; without a cup neither is taken. In the third
    // row cup 1 with "bingjiling" 3 stores ice-cream 3 and juice 0, while in the last row cup 2
    // refuses "bingjiling" 1 and both stay 0.
    const Case cases[] = {
        {0, "guozhi", 2, 0, 0},     {0, "bingjiling", 3, 0, 0}, {1, "bingjiling", 3, 3, 0},
        {1, "guozhi", 2, 0, 0},     {2, "guozhi", 4, 0, 4},     {2, "bingjiling", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cup ") + std::to_string(c.cup) + ", " + c.item + " " + std::to_string(c.tag));
        // Each row opens the scene anew, which clears the choices of the row before.
        MakeDessertView* view = open();
        if (c.cup)
            choose(view, "beizi", c.cup);
        // Counted after the cup was chosen, because the cup clicks as well; the difference then
        // belongs to the flavour tap alone.
        const int clicks = played("click_btn.mp3");
        choose(view, c.item, c.tag);
        EXPECT_EQ(played("click_btn.mp3"), clicks + 1) << "every shelf item clicks";
        EXPECT_EQ(data()->getDressBingJiLing(), c.iceCream);
        EXPECT_EQ(data()->getDressGuoZhi(), c.juice);
        if (c.iceCream)
            EXPECT_TRUE(drawn(view, "bingjiling", "6/2/bingjiling_" + std::to_string(c.iceCream) + ".png"));
        else
            EXPECT_TRUE(empty(view, "bingjiling"));
        if (c.juice)
            EXPECT_TRUE(drawn(view, "guozhi", "6/2/guozhi_" + std::to_string(c.juice) + ".png"));
        else
            EXPECT_TRUE(empty(view, "guozhi"));
        // Only an item that was taken rocks.
        engine::Node* item = shelf(view, c.item, c.tag);
        // Both sides are truth values: a running action must go together with a stored flavour,
        // and a refused item must stand still.
        EXPECT_EQ(item->getNumberOfRunningActions() > 0, c.iceCream != 0 || c.juice != 0);
    }
}

TEST_F(MakeDessertViewTest, SureComesWithTheFourthPartAndGoesWhenTheCupChangeClearsTheFlavour)
{
    MakeDessertView* view = open();
    auto* straws = strip<MakeDessertList1View>(view);
    auto* fruit = strip<MakeDessertList2View>(view);
    // The strips glide when the scene opens; an icon tapped before they rest would not be where
    // the tap lands.
    advance(0.6);
    choose(view, "beizi", 1);
    EXPECT_TRUE(drawn(view, "beizi", "6/2/beizi_1.png"));
    choose(view, "bingjiling", 2);
    chooseIcon(fruit, 3);
    EXPECT_EQ(data()->getDressShuiGuo(), 3);
    EXPECT_TRUE(drawn(view, "shuiguo", "6/2/zhuangshi_3.png"));
    EXPECT_FALSE(sureShown(view)) << "no straw yet";
    chooseIcon(straws, 2);
    EXPECT_EQ(data()->getDressXiGuan(), 2);
    EXPECT_TRUE(drawn(view, "xiguan", "6/2/xiguan_2.png"));
    EXPECT_TRUE(sureShown(view));

    // The juice glass: the ice-cream goes from the state and the preview,
    // stops rocking, and "sure" with it; fruit and straw stay.
    engine::Node* scoop = shelf(view, "bingjiling", 2);
    // The scoop has to be rocking at this point, or the check for no running actions after the cup
    // change would prove nothing.
    ASSERT_GT(scoop->getNumberOfRunningActions(), 0u);
    choose(view, "beizi", 2);
    EXPECT_EQ(data()->getDressBingJiLing(), 0);
    EXPECT_TRUE(empty(view, "bingjiling"));
    EXPECT_EQ(scoop->getNumberOfRunningActions(), 0u);
    // Stopping a rocking item halfway could leave it tilted, so its angle must be back at zero
    // too.
    EXPECT_EQ(scoop->getRotation(), 0);
    EXPECT_FALSE(sureShown(view));
    EXPECT_EQ(data()->getDressShuiGuo(), 3);
    EXPECT_EQ(data()->getDressXiGuan(), 2);
    EXPECT_TRUE(drawn(view, "shuiguo", "6/2/zhuangshi_3.png"));
    EXPECT_TRUE(drawn(view, "xiguan", "6/2/xiguan_2.png"));

    // Fruit and straw survived the change of cup, so one fitting flavour completes the four parts
    // again.
    choose(view, "guozhi", 1);
    EXPECT_TRUE(sureShown(view));
    // Choosing the same cup again flies it in again and clears nothing.
    choose(view, "beizi", 2);
    EXPECT_EQ(data()->getDressGuoZhi(), 1);
    EXPECT_TRUE(drawn(view, "guozhi", "6/2/guozhi_1.png"));
    EXPECT_TRUE(sureShown(view));
}

TEST_F(MakeDessertViewTest, FruitAndStrawChosenBeforeACupAreKeptButNotDrawn)
{
    MakeDessertView* view = open();
    advance(0.6);
    chooseIcon(strip<MakeDessertList2View>(view), 5);
    chooseIcon(strip<MakeDessertList1View>(view), 4);
    EXPECT_EQ(data()->getDressShuiGuo(), 5);
    EXPECT_EQ(data()->getDressXiGuan(), 4);
    EXPECT_TRUE(empty(view, "shuiguo"));
    EXPECT_TRUE(empty(view, "xiguan"));
    EXPECT_EQ(flyingSprites(), 0) << "nothing flies onto an empty preview";
    choose(view, "beizi", 1);
    choose(view, "bingjiling", 1);
    // Choosing the cup and flavour later does not draw the earlier fruit and straw after the
    // event.
    EXPECT_TRUE(empty(view, "shuiguo"));
    EXPECT_TRUE(empty(view, "xiguan"));
    // The state holds all four parts, so "sure" comes; the confirmation
    // draws the fruit and the straw from the state.
    EXPECT_TRUE(sureShown(view));
}

TEST_F(MakeDessertViewTest, AChoiceFliesThroughASwerveOntoItsHiddenContainerWithATrail)
{
    MakeDessertView* view = open();
    engine::Node* container = view->content("confim/beizi");
    // Item and preview hang under different parents, so both positions are turned into world space
    // before they are compared.
    engine::Vec2 target = container->getParent()->convertToWorldSpace(container->getPosition());
    // The sideways offset of the waypoint may differ from flight to flight, so five flights are
    // checked against its range. The cups alternate, which gives two starting points.
    for (int cup : {1, 2, 1, 2, 1}) {
        engine::Node* item = shelf(view, "beizi", cup);
        engine::Vec2 from = item->getParent()->convertToWorldSpace(item->getPosition());
        tap(item);
        // An exact count of one makes sure that the sprite picked out of the effect layer below is
        // this flight's and not a leftover.
        ASSERT_EQ(flyingSprites(), 1);
        engine::Node* flying = nullptr;
        for (engine::Node* node : effectLayer()->getChildren())
            if (dynamic_cast<engine::Sprite*>(node))
                flying = node;
        EXPECT_FALSE(container->isVisible());
        ASSERT_EQ(flying->getChildrenCount(), 1u);
        auto* trail = dynamic_cast<engine::ParticleSystem*>(flying->getChildren().front());
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->getLocalZOrder(), -1);
        // Half way, the sprite is at the waypoint: the middle's height,
        // and up to 100 to the left or 99 to the right of it.
        advance(0.3);
        const engine::Vec2 at = flying->getPosition();
        EXPECT_NEAR(at.y, (from.y + target.y) / 2, 0.5f);
        // With a start at x 200 and a target at x 500 the middle is 350, so anything from 249.5 to
        // 449.5 passes. The extra half allows for rounding.
        EXPECT_GE(at.x, (from.x + target.x) / 2 - 100.5f);
        EXPECT_LE(at.x, (from.x + target.x) / 2 + 99.5f);
        // The second half of the flight ends here at 0.6 seconds; the container shows again and
        // the sprite has left the effect layer.
        advance(0.3);
        EXPECT_TRUE(container->isVisible());
        EXPECT_EQ(flyingSprites(), 0);
    }
}

TEST_F(MakeDessertViewTest, SureOpensTheConfirmationOnTopOfTheScene)
{
    MakeDessertView* view = open();
    advance(0.6);
    choose(view, "beizi", 2);
    choose(view, "guozhi", 3);
    chooseIcon(strip<MakeDessertList2View>(view), 1);
    chooseIcon(strip<MakeDessertList1View>(view), 1);
    ASSERT_TRUE(sureShown(view));
    tap(view->content("confim/sure"));
    auto* confirm = childOf<MakeDessertConfimView>(view);
    ASSERT_NE(confirm, nullptr);
    // The overlay is modal: the shelf beneath no longer answers.
    advance(0.6);
    // Cup 1 is tapped while cup 2 is stored, so a tap that got through to the shelf would change
    // the state.
    tap(shelf(view, "beizi", 1));
    advance(0.7);
    EXPECT_EQ(data()->getDressBeiZi(), 2);
}

} // namespace
