/*
 * Plays the frying step on the real content, from lighting the stove to turning it off. The pan
 * view keeps the current phase and the tool view offers the thing that phase needs; dropping it
 * starts an action, and the next phase begins when that action ends. The tests therefore wait out
 * each action and then the arrival of the next tool before they drag again. Sound loops are
 * counted along the way, since each must stop with the phase it belongs to.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "steps/sauce/MakeSauceBurnToolView.h"
#include "steps/sauce/MakeSauceBurnView.h"
#include "steps/sauce/MakeSauceView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

// The pan on the real content, reached the way the game reaches it: the
// sauce scene hands over to it when the cutting is done.
class MakeSauceBurnViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // Replaces the fixture's search paths, leaving out its folder of hand-written files, so
        // the views load the game's own scenes.
        engine::FileUtils::getInstance().setSearchPaths({"common", "sound", "particle"});
        catchUnclaimedTouches();
        host_ = show(MakeSauceView::create());
        ASSERT_NE(host_, nullptr);
        // Called directly to skip the cutting. The checks below make sure the cutting view has
        // gone and exactly one pan has come.
        host_->addBurnView();
        ASSERT_EQ(host_->getChildByName(MakeSauceView::kCutViewName), nullptr);
        ASSERT_EQ(countChildren<MakeSauceBurnView>(host_), 1);
        // The pan is found by its type. The count above guarantees one match, so pan_ is set when
        // the loop ends.
        for (engine::Node* child : host_->getChildren())
            if (auto* burn = dynamic_cast<MakeSauceBurnView*>(child))
                pan_ = burn;
        ASSERT_NE(pan_->getToolView(), nullptr);
    }

    engine::Node* content(const char* name) const { return pan_->content(name); }
    engine::Node* knob() const { return content("guo")->getChildByName("kaiguan"); }
    engine::Node* tool(const char* name) const { return pan_->getToolView()->getTool(name); }

    // The tool of the phase dragged onto its place in the pan.
    void drop(const char* name)
    {
        // targetOf turns the tool's name into the name of the pan node that takes it, so the tests
        // need not repeat that pairing.
        drag(tool(name), content(MakeSauceBurnToolView::targetOf(name)));
        // One frame lets the actions started by the drop begin before the caller checks anything.
        advanceFrames(1);
    }

    MakeSauceView* host_ = nullptr;
    MakeSauceBurnView* pan_ = nullptr;
};

TEST_F(MakeSauceBurnViewTest, TheWholeFryingInItsOrder)
{
    EXPECT_EQ(pan_->getStep(), BURN_STEP_START);
    EXPECT_FALSE(content("huo")->isVisible());
    EXPECT_FALSE(content("reqi")->isVisible());
    // The contents of the pan start at opacity 1 and reach 255 as they are added, so opacity shows
    // what has been put in.
    for (const char* name : {"you", "yangcong", "xihongshi", "jiangyou", "jiaoban1", "jiaoban2", "jiaoban3"})
        EXPECT_EQ(content(name)->getOpacity(), 1) << name;
    for (const char* name : {"you", "yangcong", "xihongshi", "yan", "jiangyou", "shaozi"})
        EXPECT_FALSE(tool(name)->isVisible()) << name;

    advance(MakeSauceBurnView::kStartDelay);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_KAI);
    EXPECT_NE(clickHand(), nullptr);
    tap(knob());
    EXPECT_TRUE(content("huo")->isVisible());
    EXPECT_EQ(loopsRunning("meiqi.mp3"), 1);
    // The phase changes when the knob has finished turning, not at the tap; the extra 0.05 s
    // covers frame rounding.
    advance(MakeSauceBurnView::kSwitchTurnTime + 0.05);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_YOU);
    EXPECT_FLOAT_EQ(knob()->getRotation(), 90);
    // Only the oil is offered; the tomato cannot be taken before its turn.
    EXPECT_TRUE(tool("you")->isVisible());
    EXPECT_FALSE(tool("xihongshi")->isVisible());
    // The tool is still on its way in. Dragging before it has arrived would start from a passing
    // position.
    advance(MakeSauceBurnToolView::kArrivalTime + 0.1);

    drop("you");
    EXPECT_EQ(tool("you")->getOpacity(), 0);
    EXPECT_EQ(loopsRunning("youkaiguo.mp3"), 1);
    advance(2.1);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_YANGCONG);
    EXPECT_EQ(content("you")->getOpacity(), 255);
    EXPECT_TRUE(content("reqi")->isVisible());
    // The pouring sound must have ended with the pouring, while the frying loop goes on until the
    // stirring.
    EXPECT_EQ(loopsRunning("daoyeti.mp3"), 0);
    advance(MakeSauceBurnToolView::kArrivalTime + 0.1);

    drop("yangcong");
    advance(MakeSauceBurnView::kFallTime + 0.05);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_XIHONGSHI);
    EXPECT_EQ(content("yangcong")->getOpacity(), 255);
    advance(MakeSauceBurnToolView::kArrivalTime + 0.1);
    drop("xihongshi");
    advance(MakeSauceBurnView::kFallTime + 0.05);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_YAN);
    advance(MakeSauceBurnToolView::kArrivalTime + 0.1);
    drop("yan");
    advance(1.6);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_JIANGYOU);
    advance(MakeSauceBurnToolView::kArrivalTime + 0.1);
    drop("jiangyou");
    advance(2.1);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_SHAOZI);
    advance(MakeSauceBurnToolView::kArrivalTime + 0.1);
    drop("shaozi");
    // Stirring swaps the loops: the frying sound stops as the spatula's starts.
    EXPECT_EQ(loopsRunning("youkaiguo.mp3"), 0);
    EXPECT_EQ(loopsRunning("guochan.mp3"), 1);
    advance(2.1);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_GUAN);
    EXPECT_EQ(content("jiaoban3")->getOpacity(), 255);
    EXPECT_EQ(loopsRunning("guochan.mp3"), 0);
    // Every animation has gone with its action.
    EXPECT_EQ(pan_->getUINode()->getChildrenCount(), 11u);
    // All the ingredients are in, yet Next waits until the stove is off.
    EXPECT_FALSE(nextVisible());

    tap(knob());
    // The flame and its sound go at the tap itself; only the phase waits for the turn.
    EXPECT_FALSE(content("huo")->isVisible());
    EXPECT_EQ(loopsRunning("meiqi.mp3"), 0);
    advance(MakeSauceBurnView::kSwitchTurnTime + 0.05);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_END);
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(countChildren<StepEndView>(pan_), 1);
    // No tap or drag of the whole run was refused.
    EXPECT_EQ(unclaimed_, 0);
    // The stove is done with: its switch takes no more taps.
    tap(knob());
    EXPECT_EQ(unclaimed_, 1);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_END);
}

TEST_F(MakeSauceBurnViewTest, TheSwitchTakesAFingerBesideItOnlyWhenItIsAsked)
{
    // Before the stove is asked for, the switch is nobody's.
    tap(knob());
    EXPECT_EQ(unclaimed_, 1);
    advance(MakeSauceBurnView::kStartDelay);
    // 49 design units right of the switch's box still turns it; 60 do not.
    engine::Rect box = knob()->getBoundingBox();
    // The box is in the parent's space and touches are in world coordinates, so it is converted
    // first.
    box = knob()->getParent()->getNodeToWorldTransform().apply(box);
    // World units per design unit. A knob 100 wide drawn 50 wide gives 0.5, so 49 design units
    // become 24.5 in the world.
    const float scale = box.size.width / knob()->getContentSize().width;
    const float y = box.getMidY();
    touchDown({box.getMaxX() + 60 * scale, y});
    touchUp({box.getMaxX() + 60 * scale, y});
    // One from the early tap and one from this touch, which was too far away.
    EXPECT_EQ(unclaimed_, 2);
    touchDown({box.getMaxX() + 49 * scale, y});
    touchUp({box.getMaxX() + 49 * scale, y});
    EXPECT_EQ(unclaimed_, 2);
    EXPECT_TRUE(content("huo")->isVisible());
    // While it turns, a second tap is not taken: the gas is lit once and
    // its sound loops once, so turning it off silences it.
    tap(knob());
    EXPECT_EQ(unclaimed_, 3);
    advance(MakeSauceBurnView::kSwitchTurnTime + 0.05);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_YOU);
    EXPECT_EQ(effectPlays("dahuo.mp3", false), 1);
    EXPECT_EQ(loopsRunning("meiqi.mp3"), 1);
}

TEST_F(MakeSauceBurnViewTest, AThingLetGoBesideThePanFliesBackAndCanBeTakenAgain)
{
    advance(MakeSauceBurnView::kStartDelay);
    tap(knob());
    // Covers both the turn of the knob and the arrival of the oil, whose resting place is read
    // next.
    advance(MakeSauceBurnView::kSwitchTurnTime + MakeSauceBurnToolView::kArrivalTime + 0.2);
    engine::Node* oil = tool("you");
    const engine::Vec2 home = worldCentre(oil);
    touchDown(home);
    // Ten moves of 40 down, a frame apart, carry the oil 400 below its home, as a finger would.
    for (int i = 1; i <= 10; ++i) {
        advanceFrames(1);
        touchMove({home.x, home.y - 40.0f * i});
    }
    touchUp({home.x, home.y - 400});
    advance(0.5);
    EXPECT_TRUE(oil->isVisible());
    EXPECT_EQ(oil->getOpacity(), 255);
    // Nothing was poured, so the phase stays and the same tool can be dragged again.
    EXPECT_EQ(content("you")->getOpacity(), 1);
    EXPECT_EQ(pan_->getStep(), BURN_STEP_YOU);
    drop("you");
    EXPECT_EQ(oil->getOpacity(), 0);
}

} // namespace
