/*
 * Checks the table scene against the game data: what is laid out when it opens, how the arrows
 * change the cloth, and what is saved when it is left. The view reads the data while it is being
 * built, so the tests set their values before calling open(). After that, a tap changes the data
 * and the picture together, except for a plate, whose picture waits until its flight ends. Leaving
 * the table stores a photograph of the noodles in the game data.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/RenderTexture.h"
#include "steps/dessert/DressUpList1View.h"
#include "steps/dessert/DressUpList2View.h"
#include "steps/dessert/DressUpView.h"
#include "tests/steps/dessert/DessertFixture.h"

namespace {

class DressUpViewTest : public desserttest::DessertFixture {
protected:
    DressUpView* open()
    {
        // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value. Callers get null if the scene held another view.
        DressUpView* view = openScene<DressUpView>(SCENE_DRESS_UP);
        EXPECT_NE(view, nullptr);
        return view;
    }
    static bool shows(DressUpView* view, const std::string& container, const std::string& picture)
    {
        // Compares textures, not file names. An empty container gives null and is refused first,
        // so it cannot pass by matching a picture that also failed to load.
        engine::Texture* shown = pictureIn(view->content(container));
        return shown && shown == textureOf(picture);
    }
};

TEST_F(DressUpViewTest, TheTableIsLaidFromTheGameStateWithTheDishOnIt)
{
    struct Case {
        int cup, flavour, cloth, plate, cutlery, noodle, taste;
    };
    for (const Case& c : {Case{1, 3, 1, 1, 1, 2, 3}, Case{2, 4, 6, 8, 5, 5, 1}}) {
        SCOPED_TRACE("cup " + std::to_string(c.cup));
        data()->setDressBeiZi(c.cup);
        // Only the flavour belonging to the chosen cup is set and the other is 0. Cup 1 with
        // flavour 3 must show bingjiling3, and cup 2 with flavour 4 must show yinliao4.
        data()->setDressBingJiLing(c.cup == 1 ? c.flavour : 0);
        data()->setDressGuoZhi(c.cup == 2 ? c.flavour : 0);
        data()->setDressShuiGuo(2);
        data()->setDressXiGuan(6);
        data()->setDressZhuoZi(c.cloth);
        data()->setDressPanZi(c.plate);
        data()->setDressDaoCha(c.cutlery);
        data()->setSelectNoodle(c.noodle);
        data()->setNoodleKouWei(c.taste);
        // Opened only after every value is set, as the layout is taken from the data at this
        // moment.
        DressUpView* view = open();
        EXPECT_TRUE(shows(view, "zhuozi", "7/1/zhuozi" + std::to_string(c.cloth) + ".png"));
        EXPECT_TRUE(shows(view, "panzi", "7/1/pangzi" + std::to_string(c.plate) + ".png"));
        EXPECT_TRUE(shows(view, "daocha", "7/1/daocha" + std::to_string(c.cutlery) + ".png"));
        EXPECT_EQ(view->content("bingjiling")->isVisible(), c.cup == 1);
        EXPECT_EQ(view->content("guozhi")->isVisible(), c.cup == 2);
        if (c.cup == 1)
            EXPECT_TRUE(shows(view, "bingjiling/bingjiling", "6/1/bingjiling" + std::to_string(c.flavour) + ".png"));
        else
            EXPECT_TRUE(shows(view, "guozhi/guozhi", "6/1/yinliao" + std::to_string(c.flavour) + ".png"));
        // Straw and fruit are checked for both cups, so these pictures must be laid even in the
        // container that is hidden.
        EXPECT_TRUE(shows(view, "guozhi/xiguan", "6/1/xiguan1_6.png"));
        EXPECT_TRUE(shows(view, "bingjiling/shuiguo1", "6/1/zhuangshi1_qian2.png"));
        // Here the node at the end of the path is itself the sprite, so its texture is read
        // directly and not through shows(). The first case expects 5/mian2_3.png.
        auto* noodles = dynamic_cast<engine::Sprite*>(view->content("mian/mian/mian"));
        ASSERT_NE(noodles, nullptr);
        EXPECT_EQ(noodles->getTexture(),
                  textureOf("5/mian" + std::to_string(c.noodle) + "_" + std::to_string(c.taste) + ".png"));
        EXPECT_NE(strip<DressUpList1View>(view), nullptr);
        EXPECT_NE(strip<DressUpList2View>(view), nullptr);
        EXPECT_GT(view->content("last")->getNumberOfRunningActions(), 0u);
        EXPECT_GT(view->content("next")->getNumberOfRunningActions(), 0u);
    }
    // Next stays: the child may serve at any time.
    advance(3);
    EXPECT_TRUE(bar()->getNextButton()->isVisible());
}

TEST_F(DressUpViewTest, TheArrowsStepRoundTheEightCloths)
{
    data()->setDressZhuoZi(1);
    DressUpView* view = open();
    for (int i = 1; i <= 8; ++i) {
        tap(view->content("next"));
        // The expected cloth wraps after eight: tap 1 gives 2, tap 7 gives 8, and tap 8 gives 8 %
        // 8 + 1 = 1.
        EXPECT_EQ(data()->getDressZhuoZi(), i % 8 + 1);
    }
    EXPECT_TRUE(shows(view, "zhuozi", "7/1/zhuozi1.png"));
    tap(view->content("last"));
    EXPECT_EQ(data()->getDressZhuoZi(), 8);
    EXPECT_TRUE(shows(view, "zhuozi", "7/1/zhuozi8.png"));
    tap(view->content("last"));
    EXPECT_EQ(data()->getDressZhuoZi(), 7);

    // A design from outside the eight steps back into them.
    struct Case {
        int from;
        const char* arrow;
        int to;
    };
    // Going forward from 12 gives 1 and not 13, and going back from 12 gives 8 and not 11. Zero
    // and below go back to 8, and 0 goes forward to 1.
    for (const Case& c : {Case{0, "last", 8}, Case{-3, "last", 8}, Case{12, "next", 1}, Case{8, "next", 1},
                          Case{0, "next", 1}, Case{12, "last", 8}}) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.arrow);
        // Written straight to the data without rebuilding the view, so the arrow must start from
        // the stored value at the time of the tap.
        data()->setDressZhuoZi(c.from);
        tap(view->content(c.arrow));
        EXPECT_EQ(data()->getDressZhuoZi(), c.to);
        EXPECT_TRUE(shows(view, "zhuozi", "7/1/zhuozi" + std::to_string(c.to) + ".png"));
    }
}

TEST_F(DressUpViewTest, TheArrowsWorkWhileAPlateIsInFlightWhichStillLands)
{
    DressUpView* view = open();
    advance(0.6);
    auto* plates = strip<DressUpList2View>(view);
    tap(icon(plates, 5));
    // Stops partway through the flight, so that the arrow is tapped while the plate is still in
    // the air.
    advance(0.2);
    tap(view->content("next"));
    EXPECT_EQ(data()->getDressZhuoZi(), 2);
    EXPECT_TRUE(shows(view, "panzi", "7/1/pangzi1.png")) << "the old plate until the new one lands";
    // Together with the 0.2 s above this makes 0.7 s, which is past the 0.6 s the flight takes.
    advance(0.5);
    EXPECT_TRUE(shows(view, "panzi", "7/1/pangzi5.png"));
}

TEST_F(DressUpViewTest, LeavingTheTableByAnyRoutePhotographsTheNoodles)
{
    for (CURRENTSCENE next : {SCENE_SHOW, SCENE_HOME}) {
        SCOPED_TRACE(next);
        data()->setSelectNoodle(3);
        data()->setNoodleKouWei(2);
        ASSERT_NE(open(), nullptr);
        // Clears any earlier photograph, so a non-null one below can only come from leaving the
        // table this time.
        data()->setSaveFace(nullptr);
        screen()->changeScene(next, true);
        // Read with no frame in between: the photograph must exist as soon as changeScene()
        // returns.
        engine::RenderTexture* photo = data()->getSaveFace();
        ASSERT_NE(photo, nullptr);
        // The size of the noodles on screen, as serving fits it.
        engine::Node* noodles = dynamic_cast<DressUpView*>(mainLayer()->getUINode())->content("mian");
        // The table is still in the main layer at this point, so its noodles can be measured.
        // Noodles 400 wide shown at a scale of 0.5 would need a photograph 200 wide.
        EXPECT_NEAR(photo->getContentSize().width,
                    noodles->getContentSize().width * screen()->getScreenNodeScaleX(noodles), 0.5);
        // Lets the scene change run its course before the next round opens the table again.
        advance(1.2);
    }
    // Other scenes are left without a photograph.
    engine::RenderTexture* last = data()->getSaveFace();
    screen()->changeScene(SCENE_MAKE_DESSERT, false);
    // The same pointer as before means no new photograph was stored.
    EXPECT_EQ(data()->getSaveFace(), last);
}

} // namespace
