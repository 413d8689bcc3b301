/*
 * Tests the noodle cooking step on a small kitchen that SetUp writes itself, with made pictures,
 * scenes and timelines instead of the game's content. CookNoodleView moves through its steps in a
 * fixed order, and a step ends only after the right utensil reaches the pot, or the gas switch is
 * tapped, and a set time has passed. playTo() plays up to a given step, while expectStepAfter()
 * checks the exact moment of a change. Touches that the view does not take are counted in
 * unclaimed_, which is how the tests see that a touch was refused.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "steps/noodle/CookNoodleTool2View.h"
#include "steps/noodle/CookNoodleToolView.h"
#include "steps/noodle/CookNoodleView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

// The stove on the right, the pot in the middle, the utensils' place on
// the left and the seasonings along the top, all far apart.
class CookNoodleViewTest : public noodletest::NoodleStepFixture {
protected:
    // Everything is written to disk before the view is created, because the view loads it while it
    // is built. The chosen kind has to be set by then too.
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        for (int n = 1; n <= 6; ++n) {
            // Six kinds of noodles, with a large picture for the pot and a small one for the
            // plate. They are separate files, so a test can tell by the texture which kind a node
            // shows.
            content_.writePicture("3/mian_guo" + std::to_string(n) + ".png", 240, 160, kPictureColour);
            content_.writePicture("3/mian_pan" + std::to_string(n) + ".png", 40, 40, kPictureColour);
        }
        for (int k = 1; k <= 3; ++k) {
            content_.writePicture("3/tiaowei_" + std::to_string(k) + ".png", 50, 70, kPictureColour);
            content_.writePicture("3/tiaowei" + std::to_string(k) + ".png", 240, 160, kPictureColour);
        }
        writeBackground("4_bj.csb");
        // The hot water has two bubbles as children, so the tests can check that they stay hidden
        // until the water boils.
        std::string boiling = sprite("reshui", 340, 600, -1, "bowl.png",
                                     R"(, "children": [)" + sprite("qipao", 20, 20) + "," + sprite("qipao", 90, 40) + "]");
        writeScene("4.csb", group("zaoju", 0, 0, sprite("kaiguan", 560, 150)) + "," + sprite("huo", 340, 450) + "," +
                                sprite("shui", 340, 600, -1, "bowl.png") + "," + boiling + "," +
                                sprite("jiaobanshui", 340, 600, -1, "bowl.png") + "," +
                                sprite("mian_hou", 340, 600, -1, "bowl.png") + "," +
                                sprite("mian_qian", 340, 600, -1, "bowl.png") + "," +
                                sprite("tiaoliao", 340, 600, -1, "bowl.png"));
        // A plate named "mian" holds noodles that are also named "mian", so reaching the noodles
        // takes two lookups by that name.
        const std::string plate =
            sprite("mian", 120, 300, -1, "bowl.png", R"(, "children": [)" + sprite("mian", 123, 72) + "]");
        writeScene("4_ui.csb",
                   group("tool", 0, 0,
                         group("tool1", 0, 0,
                               sprite("shui", 120, 300) + "," + plate + "," + sprite("shaozi", 120, 300) + "," +
                                   sprite("you", 120, 300) + "," + sprite("yan", 120, 300))));
        // The three jars share one name and differ only by their tags 1 to 3. The tag is the
        // flavour, and jar() finds them by it.
        writeScene("4_ui2.csb", group("tool", 0, 0,
                                      group("tool1", 0, 0,
                                            sprite("tiaoliao", 150, 900, 1) + "," + sprite("tiaoliao", 340, 900, 2) +
                                                "," + sprite("tiaoliao", 530, 900, 3))));
        for (const char* name : {"shui", "shaozi", "you", "yan"})
            writeAnimation(std::string("4_") + name + "_animate.csb");
        // Unlike the other utensils, the plate gets a timeline with the nested noodles in it, so
        // that their picture can be checked there. It fades from 255 to 0 over 60 frames at 60 a
        // second, which is one second.
        writeScene("4_mian_animate.csb",
                   sprite("mian", 340, 700, -1, "bowl.png", R"(, "children": [)" + sprite("mian", 123, 72) + "]"),
                   R"({"frameRate": 60, "duration": 60, "tracks": [{"target": "mian", "property": "opacity",
                       "keyframes": [{"frame": 0, "value": 255}, {"frame": 60, "value": 0}]}]})");
        for (int k = 1; k <= 3; ++k)
            writeAnimation("4_tiaoliao_animate" + std::to_string(k) + ".csb");
        catchUnclaimedTouches();
        KeloData::getInstance()->setSelectNoodle(4);
        // Shown on purpose before the view opens, so that finding it hidden later proves that the
        // view hid it.
        bar()->setNextVisible(true);
        view_ = show(CookNoodleView::create());
        ASSERT_NE(view_->getUINode(), nullptr);
        ASSERT_NE(view_->getToolView(), nullptr);
        ASSERT_NE(view_->getTool2View(), nullptr);
    }

    engine::Node* part(const char* name) const { return view_->content(name); }
    engine::Node* utensil(const char* name) const { return view_->getToolView()->getTool(name); }
    engine::Node* jar(int flavour) const
    {
        return view_->getTool2View()->getToolNode()->getChildByName("tool1")->getChildByTag(flavour);
    }
    engine::Node* gas() const { return view_->getSwitch(); }
    static engine::Texture* picture(const std::string& file) { return engine::SpriteFrame::loadTexture(file); }
    static engine::Texture* textureOf(engine::Node* node)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getTexture() : nullptr;
    }
    // A running timeline is a child of the UI node named after its file, so null means that it has
    // not started or has already been removed.
    engine::Node* timeline(const std::string& file) const { return view_->getUINode()->getChildByName(file); }

    // A finger that picks from up and lets it go over to, in no time.
    static void drop(engine::Node* from, engine::Node* to)
    {
        touchDown(worldCentre(from));
        touchMove(worldCentre(to));
        touchUp(worldCentre(to));
    }
    // Waits for the utensil to arrive, then drops it onto target.
    void bring(const char* name, const char* target)
    {
        // A utensil can only be picked up once it has arrived; the extra frame puts the touch
        // safely past that moment.
        advance(CookNoodleToolView::kArrivalTime + kFrame);
        drop(utensil(name), part(target));
    }
    // Waits until step is entered, exactly: one frame early it is not.
    void expectStepAfter(double seconds, COOKNOODLE_STEP step)
    {
        // The step has to change within one frame on either side of the given time: for 2 seconds
        // it is read at 2 minus a frame and again at 2 plus a frame. The call therefore uses up
        // one frame more than it was given, which callers waiting further have to take into
        // account.
        const COOKNOODLE_STEP before = view_->getStep();
        advance(seconds - kFrame);
        EXPECT_EQ(view_->getStep(), before) << "too early for step " << step;
        advance(2 * kFrame);
        EXPECT_EQ(view_->getStep(), step);
    }
    void tapGas() { tap(gas()); }
    // Plays the step through to its beginning.
    void playTo(COOKNOODLE_STEP step)
    {
        // Waits for the first step to begin. A later call in the same test waits this long again,
        // which does no harm as nothing moves on without a touch, except a change that is already
        // running.
        advance(CookNoodleView::kStartDelay + kFrame);
        struct Stage {
            COOKNOODLE_STEP step;
            const char* utensil;
            const char* target;
            double seconds;
        };
        // The stages in playing order, with the time from the drop or tap to the next step. The
        // gas has no utensil, so its entry has null names.
        const Stage stages[] = {{COOKNOODLE_SHUI, "shui", "shui", 2},       {COOKNOODLE_KAI, nullptr, nullptr, 2},
                                {COOKNOODLE_MIAN, "mian", "mian_qian", 1.5}, {COOKNOODLE_SHAOZI, "shaozi", "jiaobanshui", 2},
                                {COOKNOODLE_YOU, "you", "shui", 2},          {COOKNOODLE_YAN, "yan", "shui", 1.5}};
        for (const Stage& s : stages) {
            if (view_->getStep() == step)
                return;
            // Stages already behind are skipped, so a test can call this again to play on from
            // where it stands. It only goes forward: asking for an earlier step ends at the ASSERT
            // below.
            if (view_->getStep() != s.step)
                continue;
            if (s.utensil)
                bring(s.utensil, s.target);
            else if (gas()->getOpacity() == CookNoodleView::kSwitchOff)
                tapGas();
            advance(s.seconds + kFrame);
        }
        // The seasoning is not in the table because its jars come from the other tool view and
        // need their own wait, until the shelf is in and the jars have popped up. The step changes
        // four seconds after the drop.
        if (step == COOKNOODLE_GUAN) {
            advance(CookNoodleTool2View::kPopDelay + CookNoodleTool2View::kPopTime + kFrame);
            drop(jar(1), part("tiaoliao"));
            advance(4 + kFrame);
        }
        ASSERT_EQ(view_->getStep(), step);
    }

    // Set in SetUp. A plain pointer: the scene holds the view, the fixture only looks at it.
    CookNoodleView* view_ = nullptr;
};

TEST_F(CookNoodleViewTest, TheWholeCookingInItsOrderOneUtensilAtATime)
{
    EXPECT_FALSE(nextVisible());
    for (const char* name : {"shui", "mian", "shaozi", "you", "yan"})
        EXPECT_FALSE(utensil(name)->isVisible()) << name;
    EXPECT_FALSE(view_->getTool2View()->isVisible());
    for (const char* target : {"shui", "jiaobanshui", "mian_qian", "mian_hou", "tiaoliao"})
        EXPECT_EQ(part(target)->getOpacity(), 1) << target;
    EXPECT_FALSE(part("reshui")->isVisible());
    EXPECT_FALSE(part("huo")->isVisible());

    expectStepAfter(CookNoodleView::kStartDelay, COOKNOODLE_SHUI);
    EXPECT_TRUE(utensil("shui")->isVisible());
    EXPECT_FALSE(utensil("mian")->isVisible());
    EXPECT_EQ(effectPlays("daojuchuxian.mp3", false), 1);
    advance(CookNoodleToolView::kArrivalTime + kFrame);
    EXPECT_NE(moveHand(), nullptr) << "a hand shows where the jug goes";

    drag(utensil("shui"), part("shui"));
    // Read after a drag that takes time and not after a drop(): the jug is taken as soon as it
    // reaches the pot, without waiting for the finger to lift.
    EXPECT_EQ(utensil("shui")->getOpacity(), 0) << "the jug is used up on the way, before it is let go";
    EXPECT_EQ(moveHand(), nullptr);
    EXPECT_EQ(loopsRunning("daoshui.mp3"), 1);
    EXPECT_NE(timeline("4_shui_animate.csb"), nullptr);
    // The drag let go two frames after the jug reached the pot.
    expectStepAfter(2 - 2 * kFrame, COOKNOODLE_KAI);
    EXPECT_EQ(loopsRunning("daoshui.mp3"), 0);
    EXPECT_EQ(part("shui")->getOpacity(), 255);
    EXPECT_EQ(timeline("4_shui_animate.csb"), nullptr);
    EXPECT_NE(clickHand(), nullptr);

    tapGas();
    EXPECT_EQ(clickHand(), nullptr);
    EXPECT_EQ(gas()->getOpacity(), CookNoodleView::kSwitchOn);
    EXPECT_TRUE(part("huo")->isVisible());
    EXPECT_EQ(effectPlays("dahuo.mp3", false), 1);
    EXPECT_EQ(loopsRunning("meiqi.mp3"), 1);
    EXPECT_TRUE(part("reshui")->isVisible());
    EXPECT_FALSE(part("reshui")->getChildren()[0]->isVisible()) << "no bubbles before the water boils";
    expectStepAfter(2, COOKNOODLE_MIAN);
    EXPECT_FLOAT_EQ(gas()->getRotation(), 90);
    EXPECT_TRUE(part("reshui")->getChildren()[1]->isVisible());
    EXPECT_EQ(loopsRunning("kaishui.mp3"), 1);

    bring("mian", "mian_qian");
    EXPECT_EQ(utensil("mian")->getOpacity(), 0);
    // One second and a frame have passed after this, so the next wait is given as 0.5 minus a
    // frame and the change is checked at exactly 1.5 seconds after the drop.
    advance(1 + kFrame);
    EXPECT_EQ(part("mian_qian")->getOpacity(), 255) << "the noodles show a second after they went in";
    expectStepAfter(0.5 - kFrame, COOKNOODLE_SHAOZI);

    bring("shaozi", "jiaobanshui");
    EXPECT_EQ(part("jiaobanshui")->getOpacity(), 255);
    EXPECT_EQ(loopsRunning("guochan.mp3"), 1);
    expectStepAfter(2, COOKNOODLE_YOU);
    // The stirred water goes back to opacity 1, and the noodles change from "mian_qian" to
    // "mian_hou". Both stand in the same place in the pot, so one has to go as the other comes.
    EXPECT_EQ(part("jiaobanshui")->getOpacity(), 1);
    EXPECT_EQ(loopsRunning("guochan.mp3"), 0);
    EXPECT_EQ(part("mian_qian")->getOpacity(), 0);
    EXPECT_EQ(part("mian_hou")->getOpacity(), 255);

    bring("you", "shui");
    EXPECT_EQ(loopsRunning("daoyeti.mp3"), 1);
    expectStepAfter(2, COOKNOODLE_YAN);
    EXPECT_EQ(loopsRunning("daoyeti.mp3"), 0);

    bring("yan", "shui");
    EXPECT_EQ(effectPlays("sayan.mp3", false), 1);
    EXPECT_FALSE(view_->getTool2View()->isVisible());
    expectStepAfter(1.5, COOKNOODLE_TIAOLIAO);
    EXPECT_TRUE(view_->getTool2View()->isVisible());
    EXPECT_FLOAT_EQ(jar(2)->getScale(), 0) << "the jars pop up once the shelf is in";
    advance(CookNoodleTool2View::kPopDelay + CookNoodleTool2View::kPopTime + kFrame);
    EXPECT_FLOAT_EQ(jar(2)->getScale(), 1);

    drop(jar(2), part("tiaoliao"));
    EXPECT_FALSE(view_->getTool2View()->isVisible());
    expectStepAfter(4, COOKNOODLE_GUAN);
    EXPECT_EQ(part("tiaoliao")->getOpacity(), 255);
    EXPECT_NE(clickHand(), nullptr);
    EXPECT_FALSE(nextVisible());

    tapGas();
    EXPECT_EQ(gas()->getOpacity(), CookNoodleView::kSwitchOff);
    EXPECT_FALSE(part("huo")->isVisible());
    EXPECT_EQ(loopsRunning("meiqi.mp3"), 0);
    EXPECT_EQ(loopsRunning("kaishui.mp3"), 0);
    EXPECT_EQ(effectPlays("guanhuo.mp3", false), 1);
    // Half a second after the gas goes off the step is over and the next button returns, while the
    // hot water is still fading and is gone only after the two seconds waited below.
    expectStepAfter(0.5, COOKNOODLE_END);
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(countChildren<StepEndView>(view_), 1);
    EXPECT_FLOAT_EQ(gas()->getRotation(), 0);
    advance(2);
    EXPECT_EQ(part("reshui")->getOpacity(), 0);
    // Every touch of the whole cooking was meant for something, so none may have fallen through to
    // the catcher.
    EXPECT_EQ(unclaimed_, 0);
}

// The switch answers only when the gas is wanted on or off, to a touch on
// it or up to 50 points beside it.
TEST_F(CookNoodleViewTest, TheGasSwitchAnswersOnlyInItsSteps)
{
    struct Case {
        const char* what;
        COOKNOODLE_STEP step;
        float beside;  // design points right of the switch's right edge
        bool operates;
    };
    // In this order: each case plays on from the one before.
    const Case cases[] = {
        {"while the water is wanted", COOKNOODLE_SHUI, 0, false},
        {"51 points beside it", COOKNOODLE_KAI, 51, false},
        {"49 points beside it", COOKNOODLE_KAI, 49, true},
        {"while the noodles are wanted", COOKNOODLE_MIAN, 0, false},
    };
    int unclaimed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playTo(c.step);
        const engine::Rect box = gas()->getBoundingBox();
        // The box is in the space of the switch's parent, so the point beside it is converted to
        // window space before it is touched.
        const engine::Vec2 at =
            gas()->getParent()->convertToWorldSpace({box.getMaxX() + c.beside, box.getMidY()});
        const uint8_t before = gas()->getOpacity();
        touchDown(at);
        touchUp(at);
        // unclaimed_ adds up over the whole test, so the expected value is a running total too: 1,
        // 2, 2 and 3 after the four cases.
        unclaimed += c.operates ? 0 : 1;
        EXPECT_EQ(unclaimed_, unclaimed);
        EXPECT_EQ(gas()->getOpacity() != before, c.operates);
        EXPECT_EQ(part("huo")->isVisible(), c.operates || c.step == COOKNOODLE_MIAN);
    }
    EXPECT_EQ(effectPlays("dahuo.mp3", false), 1);
}

TEST_F(CookNoodleViewTest, ASecondTapWhileTheWaterHeatsIsNotTaken)
{
    playTo(COOKNOODLE_KAI);
    tapGas();
    // Half a second into the two that the water needs, the step is still the one that wanted the
    // switch, so the step alone cannot be what refuses the second tap.
    advance(0.5);
    tapGas();
    EXPECT_EQ(unclaimed_, 1);
    EXPECT_EQ(gas()->getOpacity(), CookNoodleView::kSwitchOn);
    EXPECT_EQ(effectPlays("dahuo.mp3", false), 1);
    EXPECT_EQ(loopsRunning("meiqi.mp3"), 1);
}

TEST_F(CookNoodleViewTest, AUtensilDroppedBesideThePotGoesBackAndStopsShaking)
{
    playTo(COOKNOODLE_SHUI);
    // Arrival and a little more, so that the utensil is caught in the middle of its shaking.
    advance(CookNoodleToolView::kArrivalTime + 0.2);
    EXPECT_NE(utensil("shui")->getRotation(), 0.0f) << "it shakes on arrival";
    const engine::Vec2 home = utensil("shui")->getPosition();
    touchDown(worldCentre(utensil("shui")));
    touchMove({1000, 200});
    touchUp({1000, 200});
    EXPECT_EQ(utensil("shui")->getPosition(), home);
    EXPECT_FLOAT_EQ(utensil("shui")->getRotation(), 0);
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_TRUE(utensil("shui")->isVisible());
    EXPECT_EQ(utensil("shui")->getOpacity(), 255);
    EXPECT_EQ(view_->getStep(), COOKNOODLE_SHUI);
    EXPECT_EQ(moveHand(), nullptr) << "the hand does not come back";
    // Another second passes to show that the shaking was stopped for good and does not start again
    // after the return.
    advance(1);
    EXPECT_FLOAT_EQ(utensil("shui")->getRotation(), 0);
    // It can be dragged again, and then it is taken.
    drop(utensil("shui"), part("shui"));
    EXPECT_EQ(utensil("shui")->getOpacity(), 0);
}

TEST_F(CookNoodleViewTest, TheChosenKindShowsOnThePlateInThePotAndOnTheDraggedCopy)
{
    EXPECT_EQ(textureOf(part("mian_qian")), picture("3/mian_guo4.png"));
    EXPECT_EQ(textureOf(part("mian_hou")), picture("3/mian_guo4.png"));
    playTo(COOKNOODLE_MIAN);
    EXPECT_EQ(textureOf(utensil("mian")->getChildByName("mian")), picture("3/mian_pan4.png"));
    advance(CookNoodleToolView::kArrivalTime + kFrame);
    touchDown(worldCentre(utensil("mian")));
    ASSERT_NE(dragCopy(), nullptr);
    // Counts matching children instead of asking for a name, so the check holds wherever the copy
    // keeps its noodles among its children.
    int kindFour = 0;
    for (engine::Node* child : dragCopy()->getChildren())
        kindFour += textureOf(child) == picture("3/mian_pan4.png") ? 1 : 0;
    EXPECT_GE(kindFour, 1) << "the copy carries the noodles";
    touchMove(worldCentre(part("mian_qian")));
    touchUp(worldCentre(part("mian_qian")));
    // The timeline starts as the plate reaches the pot and no time has passed since, so it is
    // still there to be looked at.
    engine::Node* slide = timeline("4_mian_animate.csb");
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(textureOf(slide->getChildByName("mian")->getChildByName("mian")), picture("3/mian_pan4.png"));
}

TEST_F(CookNoodleViewTest, TheDraggedCopiesAreTurnedToPour)
{
    playTo(COOKNOODLE_SHUI);
    advance(CookNoodleToolView::kArrivalTime + kFrame);
    touchDown(worldCentre(utensil("shui")));
    auto* jug = dynamic_cast<engine::Sprite*>(dragCopy());
    ASSERT_NE(jug, nullptr);
    advance(0.5);
    // The jug can be mirrored by its flip or by a negative scale, and both together cancel out, so
    // exactly one of them has to be set. Half a second is waited because the pop changes the scale
    // and could undo the turn.
    EXPECT_TRUE(jug->isFlippedX() != (jug->getScaleX() < 0)) << "the jug faces the other way, after its pop too";
    touchUp(worldCentre(utensil("shui")));
    advance(KeloDropView::kReturnTime + kFrame);

    playTo(COOKNOODLE_TIAOLIAO);
    advance(CookNoodleTool2View::kPopDelay + CookNoodleTool2View::kPopTime + kFrame);
    touchDown(worldCentre(jar(3)));
    ASSERT_NE(dragCopy(), nullptr);
    EXPECT_FLOAT_EQ(dragCopy()->getRotation(), CookNoodleTool2View::kPourAngle);
    EXPECT_EQ(textureOf(dragCopy()), picture("3/tiaowei_3.png"));
    touchUp(worldCentre(jar(3)));
}

TEST_F(CookNoodleViewTest, TheSeasoningIsTheDishsFlavourBeforeThePotChangesColour)
{
    playTo(COOKNOODLE_TIAOLIAO);
    advance(CookNoodleTool2View::kPopDelay + CookNoodleTool2View::kPopTime + kFrame);
    touchDown(worldCentre(jar(3)));
    // The finger is not lifted yet, so the checks that follow show that reaching the pot is
    // enough: the flavour is stored and the jar used up during the move.
    touchMove(worldCentre(part("tiaoliao")));
    EXPECT_EQ(KeloData::getInstance()->getNoodleKouWei(), 3);
    EXPECT_EQ(jar(3)->getOpacity(), 0);
    EXPECT_EQ(textureOf(part("tiaoliao")), picture("3/tiaowei3.png"));
    EXPECT_LT(part("tiaoliao")->getOpacity(), 255) << "the colour fades in afterwards";
    EXPECT_NE(timeline("4_tiaoliao_animate3.csb"), nullptr);
    touchUp(worldCentre(part("tiaoliao")));
    // Half of the four seconds that lead to the next step: the pouring is over and the colour is
    // full, but the step has not changed.
    advance(2 + kFrame);
    EXPECT_EQ(timeline("4_tiaoliao_animate3.csb"), nullptr);
    EXPECT_EQ(part("tiaoliao")->getOpacity(), 255);
    EXPECT_EQ(view_->getStep(), COOKNOODLE_TIAOLIAO) << "two seconds more before the gas goes off";
}

} // namespace
