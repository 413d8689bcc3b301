/*
 * Drives the dessert confirmation overlay inside a running dessert scene and checks what it draws
 * and how it is left. The confirm helper writes the five choices into the shared game state,
 * creates the overlay and lets its entry pass, so the tests see a settled overlay. One test
 * compares the pictures in its containers with those choices. The other taps beside and on the
 * close button and follows the scene change.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/LoadingView.h"
#include "steps/dessert/MakeDessertConfimView.h"
#include "steps/dessert/MakeDessertView.h"
#include "tests/steps/dessert/DessertFixture.h"

namespace {

class MakeDessertConfimViewTest : public desserttest::DessertFixture {
protected:
    MakeDessertConfimView* confirm(int cup, int flavour, int fruit, int straw)
    {
        // The scene comes first because opening it resets the dessert choices to 0; values written
        // earlier would be lost.
        view_ = openScene<MakeDessertView>(SCENE_MAKE_DESSERT);
        EXPECT_NE(view_, nullptr);
        data()->setDressBeiZi(cup);
        // One flavour argument serves both kinds: confirm(2, 3, 6, 4) stores juice 3 and ice-cream
        // 0, confirm(1, 2, 8, 1) stores ice-cream 2 and juice 0.
        data()->setDressBingJiLing(cup == 1 ? flavour : 0);
        data()->setDressGuoZhi(cup == 2 ? flavour : 0);
        data()->setDressShuiGuo(fruit);
        data()->setDressXiGuan(straw);
        MakeDessertConfimView* overlay = MakeDessertConfimView::create();
        EXPECT_NE(overlay, nullptr);
        view_->addSUINode(overlay, ADD_UI_SCALE);
        advance(0.6);
        return overlay;
    }

    static bool shows(MakeDessertConfimView* overlay, const std::string& container, const std::string& picture)
    {
        engine::Texture* shown = pictureIn(overlay->content(container));
        // The null check makes an empty container fail instead of matching a picture that also
        // gave no texture.
        return shown && shown == textureOf(picture);
    }

    static int curtains()
    {
        int count = 0;
        for (engine::Node* node : effectLayer()->getChildren())
            count += dynamic_cast<LoadingView*>(node) ? 1 : 0;
        return count;
    }

    MakeDessertView* view_ = nullptr;
};

TEST_F(MakeDessertConfimViewTest, ShowsOnlyTheChosenKindAndFillsItsPartsFromTheState)
{
    MakeDessertConfimView* juice = confirm(2, 3, 6, 4);
    EXPECT_TRUE(juice->content("guozhi")->isVisible());
    EXPECT_FALSE(juice->content("bingjiling")->isVisible());
    EXPECT_TRUE(shows(juice, "guozhi/guozhi", "6/1/yinliao3.png"));
    EXPECT_TRUE(shows(juice, "guozhi/shuiguo1", "6/1/zhuangshi2_6.png"));
    EXPECT_TRUE(shows(juice, "guozhi/shuiguo2", "6/1/zhuangshi2_xia6.png"));
    EXPECT_TRUE(shows(juice, "guozhi/xiguan", "6/1/xiguan1_4.png"));
    // The hidden ice-cream has no flavour, but its fruit and straw are filled.
    EXPECT_EQ(juice->content("bingjiling/bingjiling")->getChildrenCount(), 0u);
    EXPECT_TRUE(shows(juice, "bingjiling/shuiguo1", "6/1/zhuangshi1_qian6.png"));
    EXPECT_TRUE(shows(juice, "bingjiling/xiguan", "6/1/xiguan2_4.png"));

    MakeDessertConfimView* iceCream = confirm(1, 2, 8, 1);
    EXPECT_TRUE(iceCream->content("bingjiling")->isVisible());
    EXPECT_FALSE(iceCream->content("guozhi")->isVisible());
    EXPECT_TRUE(shows(iceCream, "bingjiling/bingjiling", "6/1/bingjiling2.png"));
    EXPECT_TRUE(shows(iceCream, "bingjiling/shuiguo2", "6/1/zhuangshi1_hou8.png"));
    // The halo turns.
    EXPECT_GT(iceCream->content("guang")->getNumberOfRunningActions(), 0u);
}

TEST_F(MakeDessertConfimViewTest, OnlyCloseLeavesAndASecondTapDoesNotChangeSceneTwice)
{
    MakeDessertConfimView* overlay = confirm(1, 1, 1, 1);
    // Anywhere else, even on the shelf beneath: swallowed, nothing happens.
    tap(child(view_->content("tool"), "beizi", 2));
    touchDown({5, 5});
    touchUp({5, 5});
    advance(1);
    EXPECT_EQ(data()->getDressBeiZi(), 1);
    EXPECT_FALSE(overlay->getIsClose());
    EXPECT_EQ(current(), SCENE_MAKE_DESSERT);

    // The overlay is expected to leave its parent, so this reference keeps it alive for the
    // getParent check below.
    engine::RefPtr<MakeDessertConfimView> hold(overlay);
    tap(overlay->content("close"));
    EXPECT_TRUE(overlay->getIsClose());
    advanceFrames(5);
    tap(overlay->content("close"));
    // With the five frames above this adds up to one frame less than half a second; the next two
    // frames cross that mark.
    advance(0.5 - 6 * kFrame);
    EXPECT_EQ(current(), SCENE_MAKE_DESSERT) << "the overlay shrinks for half a second first";
    advanceFrames(2);
    EXPECT_EQ(current(), SCENE_DRESS_UP);
    EXPECT_EQ(curtains(), 1);
    EXPECT_EQ(overlay->getParent(), nullptr);
    // A second scene change started by the second tap would have time to show another curtain
    // here.
    advance(1);
    EXPECT_EQ(curtains(), 1);
}

} // namespace
