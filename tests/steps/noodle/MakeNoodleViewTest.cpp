/*
 * Plays the noodle machine step from dough to finished noodles on a hand-written scene whose node
 * positions are known. SetUp writes the scene files and picks kind 2 before the view is created,
 * then each test moves game time on with advance and sends touches. The order matters: the start
 * delay must pass before the dough can be dragged, and the dough must be in the machine before the
 * switch answers.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "steps/noodle/MakeNoodleView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

class MakeNoodleViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // Both switch pictures lie on one spot and trade visibility. The four faces share the name
        // "jiqi", so the tests tell them apart by tag.
        std::string machine = sprite("off", 450, 300) + "," + sprite("on", 450, 300);
        for (int kind = 1; kind <= 4; ++kind)
            machine += "," + sprite("jiqi", 450, 850, kind, "bowl.png");
        writeScene("2.csb", sprite("miantuan", 150, 300) + "," + sprite("miantuan_jiqi", 450, 600) + "," +
                                group("jiqi", 0, 0, machine));
        writeBackground("2_bj.csb");
        // All four kinds get an animation, so a view that plays the wrong one is caught by its
        // node name.
        for (int kind = 1; kind <= 4; ++kind)
            writeAnimation("2_" + std::to_string(kind) + "_animate.csb");
        catchUnclaimedTouches();
        KeloData::getInstance()->setSelectNoodle(2);
        // Turned on beforehand, so that finding Next hidden later proves the view hid it.
        bar()->setNextVisible(true);
        view_ = show(MakeNoodleView::create());
        ASSERT_NE(view_->getUINode(), nullptr);
    }

    engine::Node* part(const char* name) const { return view_->getUINode()->getChildByName(name); }
    engine::Node* machinePart(const char* name) const { return part("jiqi")->getChildByName(name); }
    engine::Node* target() const { return part("miantuan_jiqi"); }

    MakeNoodleView* view_ = nullptr;
};

TEST_F(MakeNoodleViewTest, OnlyTheChosenKindsFaceShowsAndTheSwitchWaitsForTheDough)
{
    EXPECT_FALSE(nextVisible());
    EXPECT_FALSE(machinePart("on")->isVisible());
    EXPECT_EQ(target()->getOpacity(), 1);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_EQ(part("jiqi")->getChildByTag(kind)->isVisible(), kind == 2) << kind;

    advance(MakeNoodleView::kStartDelay);
    EXPECT_EQ(view_->getStep(), MAKE_NOODLE_MIANTUAN);
    EXPECT_NE(moveHand(), nullptr);
    tap(machinePart("off"));
    // The tap fell through to the catcher: the view did not claim it.
    EXPECT_EQ(unclaimed_, 1);
    EXPECT_TRUE(machinePart("off")->isVisible());
    EXPECT_EQ(effectPlays("kaiguan.mp3", false), 0);
}

TEST_F(MakeNoodleViewTest, DoughBesideTheMachineFliesBack)
{
    advance(MakeNoodleView::kStartDelay);
    touchDown(worldCentre(part("miantuan")));
    touchMove({1000, 1800});
    touchUp({1000, 1800});
    // One frame more than the flight, so that it has ended whatever the frame rounding.
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_TRUE(part("miantuan")->isVisible());
    EXPECT_EQ(part("miantuan")->getOpacity(), 255);
    EXPECT_EQ(view_->getStep(), MAKE_NOODLE_MIANTUAN);
    EXPECT_EQ(moveHand(), nullptr);
}

TEST_F(MakeNoodleViewTest, NextAndTheBalloonsComeThreeSecondsAfterTheSwitch)
{
    advance(MakeNoodleView::kStartDelay);
    // Read before the drop, because the dough is moved away from here to start its fall.
    const engine::Vec2 place = target()->getPosition();
    drag(part("miantuan"), target());
    EXPECT_EQ(view_->getStep(), MAKE_NOODLE_KAIGUAN);
    EXPECT_EQ(part("miantuan")->getOpacity(), 0);
    EXPECT_EQ(target()->getOpacity(), 255);
    EXPECT_NE(clickHand(), nullptr);
    // The dough falls into the machine from 100 points up.
    advance(0.5 + kFrame);
    EXPECT_EQ(target()->getPosition(), place);

    tap(machinePart("off"));
    EXPECT_EQ(effectPlays("kaiguan.mp3", false), 1);
    EXPECT_EQ(clickHand(), nullptr);
    EXPECT_FALSE(machinePart("off")->isVisible());
    EXPECT_TRUE(machinePart("on")->isVisible());
    EXPECT_EQ(loopsRunning("miantiaoji.mp3"), 1);
    EXPECT_NE(part("2_2_animate.csb"), nullptr) << "the timeline of the chosen kind";
    EXPECT_EQ(part("2_1_animate.csb"), nullptr);

    // The end is checked from both sides: three frames early nothing may show, three frames later
    // everything must.
    advance(MakeNoodleView::kRunSeconds - 3 * kFrame);
    EXPECT_FALSE(nextVisible());
    EXPECT_EQ(countChildren<StepEndView>(view_), 0);
    advance(3 * kFrame);
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(countChildren<StepEndView>(view_), 1);
    EXPECT_EQ(view_->getStep(), MAKE_NOODLE_END);
    EXPECT_EQ(loopsRunning("miantiaoji.mp3"), 0);
    EXPECT_FLOAT_EQ(target()->getPositionY(), MakeNoodleView::kSinkY);
    // The noodles stay until the scene is left.
    advance(2.0);
    EXPECT_NE(part("2_2_animate.csb"), nullptr);
}

} // namespace
