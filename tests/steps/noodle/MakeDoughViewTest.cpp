#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "steps/noodle/MakeDoughView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

const char* const kItemNames[] = {"mianfen", "suda", "jidan", "niunai", "shui", "jiaoban"};
const char* const kLayerNames[] = {"mianfen", "suda", "jidan", "niunai", "shui", "mianhu"};

class MakeDoughViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // Six items along the bottom with their shadows below them, the held
        // items above the bowl, the bowl in the middle with its six layers.
        std::string children;
        for (int i = 0; i < 6; ++i) {
            float x = 60 + 110 * static_cast<float>(i);
            children += sprite(kItemNames[i], x, 150, i + 1) + ",";
            children += sprite("yingzi", x, 80, i + 1) + ",";
            children += sprite(std::string(kItemNames[i]) + "_wan", 340, 800) + ",";
        }
        std::string layers;
        for (int i = 0; i < 6; ++i)
            layers += "," + sprite(kLayerNames[i], 340, 450);
        children += group("wan", 0, 0, sprite("wan", 340, 450, -1, "bowl.png") + layers);
        writeScene("1.csb", children);
        writeBackground("1_bj.csb");
        for (const char* name : kItemNames)
            writeAnimation(std::string("1_") + name + "_animate.csb");
        catchUnclaimedTouches();
        // The scene change has just shown Next; the step hides it again.
        bar()->setNextVisible(true);
        view_ = show(MakeDoughView::create());
        ASSERT_NE(view_->getUINode(), nullptr);
    }

    engine::Node* part(const std::string& name) const { return view_->getUINode()->getChildByName(name); }
    engine::Node* held(int i) const { return part(std::string(kItemNames[i]) + "_wan"); }
    engine::Node* bowl() const { return part("wan")->getChildByName("wan"); }
    engine::Node* layer(int i) const { return part("wan")->getChildByName(kLayerNames[i]); }
    engine::Node* shadow(int i) const { return MakeDoughView::getYingZi(part(kItemNames[i])); }
    engine::Vec2 outside() const { return {1000, 1800}; }

    // Drops item i on the bowl and, once the copy has tidied itself away
    // (the effect layer takes every touch while it is out), taps its held
    // copy.
    void dropAndPour(int i)
    {
        drag(part(kItemNames[i]), bowl());
        advance(KeloDropView::kReturnTime + kFrame);
        tap(held(i));
    }

    MakeDoughView* view_ = nullptr;
};

TEST_F(MakeDoughViewTest, OpensEmptyAndWaitsForTheFlourAfterAPause)
{
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(held(i)->isVisible()) << kItemNames[i];
        EXPECT_EQ(layer(i)->getOpacity(), 1) << kLayerNames[i];
    }
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_START);
    EXPECT_FALSE(nextVisible());
    advance(MakeDoughView::kStartDelay - kFrame);
    EXPECT_EQ(moveHand(), nullptr);
    advanceFrames(1);
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_MIANFEN);
    EXPECT_NE(moveHand(), nullptr);
    // The flour rocks to call for attention.
    advance(0.5);
    EXPECT_FLOAT_EQ(part("mianfen")->getRotation(), -15);
}

TEST_F(MakeDoughViewTest, ItemsOfLaterStepsAreNotTaken)
{
    advance(MakeDoughView::kStartDelay);
    for (int i = 1; i < 6; ++i) {
        touchDown(worldCentre(part(kItemNames[i])));
        touchUp(worldCentre(part(kItemNames[i])));
        EXPECT_EQ(dragCopy(), nullptr) << kItemNames[i];
        EXPECT_TRUE(part(kItemNames[i])->isVisible()) << kItemNames[i];
    }
    EXPECT_EQ(unclaimed_, 5);
    // The hint is still up: nothing was started.
    EXPECT_NE(moveHand(), nullptr);
}

TEST_F(MakeDoughViewTest, TheDropIsTakenOnTheFirstMoveInsideTheBowlEvenIfLiftedOutside)
{
    advance(MakeDoughView::kStartDelay);
    engine::Node* flour = part("mianfen");
    touchDown(worldCentre(flour));
    EXPECT_EQ(unclaimed_, 0);
    EXPECT_EQ(moveHand(), nullptr);
    ASSERT_NE(dragCopy(), nullptr);
    EXPECT_FALSE(flour->isVisible());

    touchMove(worldCentre(bowl()));
    EXPECT_TRUE(held(0)->isVisible());
    EXPECT_FALSE(dragCopy()->isVisible());
    EXPECT_EQ(flour->getOpacity(), 0);
    EXPECT_EQ(shadow(0)->getOpacity(), 0);
    ASSERT_NE(clickHand(), nullptr);
    EXPECT_NEAR(clickHand()->getPositionX(), worldCentre(held(0)).x, 0.01);
    EXPECT_NEAR(clickHand()->getPositionY(), worldCentre(held(0)).y, 0.01);

    touchMove(outside());
    touchUp(outside());
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_EQ(dragCopy(), nullptr);
    // Back in place but used up, and no longer touchable.
    EXPECT_TRUE(flour->isVisible());
    EXPECT_EQ(flour->getOpacity(), 0);
    EXPECT_TRUE(held(0)->isVisible());
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_MIANFEN);
    touchDown(worldCentre(flour));
    touchUp(worldCentre(flour));
    EXPECT_EQ(dragCopy(), nullptr);
}

TEST_F(MakeDoughViewTest, ADropBesideTheBowlFliesBackAndTheStepStays)
{
    advance(MakeDoughView::kStartDelay);
    engine::Node* flour = part("mianfen");
    touchDown(worldCentre(flour));
    touchMove(outside());
    touchUp(outside());
    EXPECT_FALSE(flour->isVisible());
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_TRUE(flour->isVisible());
    EXPECT_EQ(flour->getOpacity(), 255);
    EXPECT_TRUE(shadow(0)->isVisible());
    EXPECT_FALSE(held(0)->isVisible());
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_MIANFEN);
    // The gliding hand went at the drag start and does not come back.
    EXPECT_EQ(moveHand(), nullptr);
    // The flour can be dragged again.
    drag(flour, bowl());
    EXPECT_TRUE(held(0)->isVisible());
}

TEST_F(MakeDoughViewTest, ATapThatSlidesOffTheHeldFlourStillPoursOnce)
{
    advance(MakeDoughView::kStartDelay);
    drag(part("mianfen"), bowl());
    advance(KeloDropView::kReturnTime + kFrame);
    touchDown(worldCentre(held(0)));
    EXPECT_EQ(clickHand(), nullptr);
    touchMove(outside());
    touchUp(outside());

    EXPECT_FALSE(held(0)->isVisible());
    EXPECT_EQ(loopsRunning("daodongxi.mp3"), 1);
    EXPECT_NE(part("1_mianfen_animate.csb"), nullptr);
    // A second tap where the held flour was finds nothing to pour.
    tap(held(0));
    EXPECT_EQ(effectPlays("daodongxi.mp3", true), 1);

    advance(1.5 + kFrame);
    EXPECT_EQ(layer(0)->getOpacity(), 255);
    EXPECT_EQ(loopsRunning("daodongxi.mp3"), 0);
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_MIANFEN);
    advance(0.5);
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_SUDA);
    EXPECT_EQ(part("1_mianfen_animate.csb"), nullptr);
}

// Each pour: its sound, how long until the next step, and the layer that
// fills (the egg's appears at once after 1 s instead of fading).
TEST_F(MakeDoughViewTest, EveryItemPoursInTurnAndTheBowlKeepsAllSixLayers)
{
    struct Case {
        int item;
        const char* sound;
        bool loops;
        double untilNext;
        MAKE_DOUGH_STEP next;
    } cases[] = {
        {0, "daodongxi.mp3", true, 2.0, MAKE_DOUGH_SUDA},   {1, "daodongxi.mp3", true, 2.0, MAKE_DOUGH_JIDAN},
        {2, "jidanpo.mp3", false, 1.0, MAKE_DOUGH_NIUNAI},  {3, "daoshui.mp3", true, 2.0, MAKE_DOUGH_SHUI},
        {4, "daoshui.mp3", true, 2.0, MAKE_DOUGH_JIAOBAN},  {5, "jiaobanji.mp3", true, 2.0, MAKE_DOUGH_END},
    };
    advance(MakeDoughView::kStartDelay);
    const int chimes = effectPlays("lingling.mp3", false);
    for (const Case& c : cases) {
        const char* name = kItemNames[c.item];
        EXPECT_FALSE(nextVisible()) << "before " << name;
        const int before = effectPlays(c.sound, c.loops);
        dropAndPour(c.item);
        EXPECT_EQ(effectPlays(c.sound, c.loops), before + 1) << name;
        advance(c.untilNext - 2 * kFrame);
        EXPECT_NE(view_->getStep(), c.next) << name;
        if (c.item == 2) {
            EXPECT_EQ(layer(2)->getOpacity(), 1) << "the egg shows at once, after 1 s";
        }
        advance(3 * kFrame);
        EXPECT_EQ(view_->getStep(), c.next) << name;
        EXPECT_EQ(layer(c.item)->getOpacity(), 255) << name;
        EXPECT_EQ(loopsRunning(c.sound), 0) << name;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layer(i)->getOpacity(), 255) << "never faded out: " << kLayerNames[i];
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(effectPlays("lingling.mp3", false), chimes + 1) << "Next comes with its chime";
    EXPECT_EQ(countChildren<StepEndView>(view_), 1);
}

TEST_F(MakeDoughViewTest, TheMixerIsDraggedAsItsOwnPictureWithTheWhisk)
{
    view_->changeStep(MAKE_DOUGH_JIAOBAN);
    touchDown(worldCentre(part("jiaoban")));
    auto* copy = dynamic_cast<engine::Sprite*>(dragCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), engine::Size(50, 90));
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_EQ(copy->getChildren()[0]->getPosition(), engine::Vec2(-88.0f, 111.3f));
    touchUp(worldCentre(part("jiaoban")));
}

TEST_F(MakeDoughViewTest, ARepeatedStepChangesNothing)
{
    advance(MakeDoughView::kStartDelay);
    // The drag start took the hint away; asking for the same step again
    // must not bring it back or start a second rocking.
    touchDown(worldCentre(part("mianfen")));
    const size_t actions = part("mianfen")->getNumberOfRunningActions();
    view_->changeStep(MAKE_DOUGH_MIANFEN);
    EXPECT_EQ(moveHand(), nullptr);
    EXPECT_EQ(part("mianfen")->getNumberOfRunningActions(), actions);
    touchUp(worldCentre(part("mianfen")));

    view_->changeStep(MAKE_DOUGH_END);
    view_->changeStep(MAKE_DOUGH_END);
    EXPECT_EQ(countChildren<StepEndView>(view_), 1);
    EXPECT_EQ(view_->getStep(), MAKE_DOUGH_END);
}

} // namespace
