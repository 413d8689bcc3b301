#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "steps/sauce/MakeSauceCutView.h"
#include "steps/sauce/MakeSauceView.h"
#include "tests/steps/sauce/SauceCutTestSupport.h"

namespace {

using saucetest::Stroke;

class MakeSauceCutViewTest : public saucetest::SauceCutFixture {
protected:
    void SetUp() override
    {
        SauceCutFixture::SetUp();
        host_ = show(MakeSauceView::create());
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(cutView(), nullptr);
        ASSERT_NE(cutView()->getUINode(), nullptr);
    }

    MakeSauceCutView* cutView() const
    {
        return dynamic_cast<MakeSauceCutView*>(host_->getChildByName(MakeSauceView::kCutViewName));
    }
    MakeSauceCutView* view() const override { return cutView(); }

    engine::Node* tomato(const char* name) const { return vegetablePart("xihongshi", name); }

    // The first tomato slides in, its leaves are tapped off and the knife
    // comes.
    void readyFirstTomato()
    {
        advance(MakeSauceCutView::kSlideTime + 0.1);
        tap(tomato("yezi"));
        advance(MakeSauceCutView::kSlideTime + 0.1);
    }

    // A clean swipe down or across the active line.
    void cut(engine::Node* line)
    {
        play(line, Stroke{"clean", 0.4});
        advance(MakeSauceCutView::kNextLineDelay + 0.5);
    }

    MakeSauceView* host_ = nullptr;
};

// The strokes a child makes across the first line of the first tomato, as
// the phone delivers them: one move a frame.
struct StrokeCase {
    Stroke stroke;
    bool cuts;
    // Checkpoints passed afterwards (-1: not checked).
    int passedAfter;
};

const StrokeCase kStrokes[] = {
    {{"through in half a second", 0.5}, true, -1},
    {{"through in 0.3 s", 0.3}, true, -1},
    {{"a quick swipe, slow-fast-slow, at once after the pick-up", 0.3, 0, 1, 0, 0, 0, true, 0}, true, -1},
    {{"a fast flick of 0.2 s", 0.2, 0, 1, 0, 0, 0, true}, true, -1},
    {{"slowly, in two seconds", 2.0}, true, -1},
    {{"with a shaky hand", 0.4, 0, 1, 0, 0, 15, true}, true, -1},
    {{"a little beside the line", 0.4, 0, 1, 20}, true, -1},
    {{"backwards", 0.4, 1, 0}, false, 1},
    {{"stopping halfway", 0.4, 0, 0.55}, false, -1},
    {{"leaving the line halfway", 0.4, 0, 1, 0, 90}, false, -1},
    {{"parallel, well beside the line", 0.4, 0, 1, 60}, false, 0},
    {{"one jump from end to end", 0}, false, 0},
};

TEST_F(MakeSauceCutViewTest, StrokesAlongTheHintLine)
{
    for (const StrokeCase& c : kStrokes) {
        SCOPED_TRACE(c.stroke.label);
        // A fresh board for every stroke.
        host_->removeFromParent();
        advanceFrames(1);
        host_ = show(MakeSauceView::create());
        readyFirstTomato();
        engine::Node* line = tomato("tishi1");
        play(line, c.stroke);
        EXPECT_EQ(!tomato("icon1")->isVisible(), c.cuts);
        EXPECT_EQ(tomato("pian1")->isVisible(), c.cuts);
        if (c.passedAfter >= 0) {
            EXPECT_EQ(passed(line), c.passedAfter);
        }
        // Whatever the stroke, the second line has not been touched.
        EXPECT_EQ(passed(tomato("tishi2")), 0);
    }
}

// Every swipe from a fifth of a second to three seconds cuts: a child's
// speed does not matter as long as the blade follows the line.
TEST_F(MakeSauceCutViewTest, EverySpeedOfSwipeCuts)
{
    for (int frames = 12; frames <= 180; frames += 3) {
        SCOPED_TRACE(frames);
        host_->removeFromParent();
        advanceFrames(1);
        host_ = show(MakeSauceView::create());
        readyFirstTomato();
        play(tomato("tishi1"), Stroke{"swipe", frames / 60.0, 0, 1, 0, 0, 0, true});
        EXPECT_FALSE(tomato("icon1")->isVisible());
    }
}

TEST_F(MakeSauceCutViewTest, ALineCanBeCutOverSeveralStrokesAndOnlyInItsOrder)
{
    readyFirstTomato();
    engine::Node* line = tomato("tishi1");
    const int checks = static_cast<int>(line->getChildren().size());
    play(line, Stroke{"first half", 0.3, 0, 0.55});
    const int half = passed(line);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, checks);
    // The knife flew back; the checkpoints passed are kept.
    advance(0.5);
    EXPECT_EQ(passed(line), half);
    // Sweeping only the end does nothing while the middle is missing...
    play(line, Stroke{"the end only", 0.2, 0.9, 1});
    EXPECT_EQ(passed(line), half);
    advance(0.5);
    // ...and the rest of the line finishes the cut.
    play(line, Stroke{"second half", 0.3, 0.45, 1});
    EXPECT_FALSE(tomato("icon1")->isVisible());
}

TEST_F(MakeSauceCutViewTest, TheLeavesComeOffBeforeTheKnifeAndOnlyOnce)
{
    advance(MakeSauceCutView::kSlideTime + 0.1);
    EXPECT_FALSE(knife()->isVisible());
    ASSERT_NE(clickHand(), nullptr);
    tap(tomato("yezi"));
    EXPECT_EQ(unclaimed_, 0);
    EXPECT_EQ(tomato("yezi")->getOpacity(), 254);
    EXPECT_EQ(clickHand(), nullptr);
    EXPECT_TRUE(knife()->isVisible());
    // A second tap where the leaves still are is nobody's.
    tap(tomato("yezi"));
    EXPECT_EQ(unclaimed_, 1);
    advance(MakeSauceCutView::kSlideTime + 0.1);
    // The first line shows, the others wait transparent; the hand glides
    // from the knife to the board.
    EXPECT_TRUE(tomato("tishi1")->isVisible());
    EXPECT_EQ(tomato("tishi2")->getOpacity(), 0);
    EXPECT_NE(moveHand(), nullptr);
}

TEST_F(MakeSauceCutViewTest, ASecondFingerWhileTheLeavesAreHeldDoesNotStrandTheBoard)
{
    // A child holds the leaves and a second finger lands on the board,
    // then lifts; the first finger's release still takes the leaves off.
    advance(MakeSauceCutView::kSlideTime + 0.1);
    const engine::Vec2 leaves = worldCentre(tomato("yezi"));
    touchDown(leaves, 0);
    advance(0.1);
    touchDown(worldCentre(board("anban")), 1);
    advance(0.1);
    touchUp(worldCentre(board("anban")), 1);
    advance(0.1);
    touchUp(leaves, 0);
    EXPECT_TRUE(knife()->isVisible());
    advance(MakeSauceCutView::kSlideTime + 0.1);
    EXPECT_TRUE(tomato("tishi1")->isVisible());
    EXPECT_NE(moveHand(), nullptr);
}

TEST_F(MakeSauceCutViewTest, FourCutsMakeFiveSlicesAndTheReleaseSendsTheTomatoAway)
{
    readyFirstTomato();
    for (int n = 1; n <= 3; ++n)
        cut(tomato(("tishi" + std::to_string(n)).c_str()));
    // Three cuts, the knife let go: the tomato stays.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(tomato(("icon" + std::to_string(n)).c_str())->isVisible()) << n;
        EXPECT_TRUE(tomato(("pian" + std::to_string(n)).c_str())->isVisible()) << n;
        EXPECT_TRUE(tomato(("pianying" + std::to_string(n)).c_str())->isVisible()) << n;
    }
    EXPECT_TRUE(tomato("icon4")->isVisible());
    EXPECT_FALSE(tomato("tishi1")->isVisible());
    EXPECT_EQ(tomato("tishi4")->getOpacity(), 255);
    EXPECT_TRUE(board("xihongshi")->isVisible());
    EXPECT_EQ(effectPlays("qie.mp3", false), 3);

    // The fourth cut shows the last two slices; the tomato only goes when
    // the knife is let go.
    engine::Node* line = tomato("tishi4");
    touchDown(worldCentre(knife()));
    advanceFrames(30);
    for (int i = 0; i <= 24; ++i) {
        touchMove(fingerFor(alongLine(line, i / 24.0, 0)));
        advanceFrames(1);
    }
    EXPECT_FALSE(tomato("icon4")->isVisible());
    EXPECT_TRUE(tomato("pian5")->isVisible());
    EXPECT_EQ(effectPlays("qie.mp3", false), 4);
    advance(1);
    EXPECT_EQ(view()->getCurrentVegetable(), board("xihongshi"));
    touchUp(fingerFor(alongLine(line, 1, 0)));
    // The knife is put away at once; the tomato slides off, the next comes.
    EXPECT_EQ(knife()->getOpacity(), 0);
    advance(MakeSauceCutView::kSlideTime + 0.1);
    EXPECT_FALSE(board("xihongshi")->isVisible());
    EXPECT_EQ(view()->getCurrentVegetable(), board("xihongshi1"));
    // The knife flew home but stays untouchable until the next leaves are off.
    tap(knife());
    EXPECT_EQ(unclaimed_, 1);
}

TEST_F(MakeSauceCutViewTest, AllSixVegetablesThenThePan)
{
    for (const char* name : {"xihongshi", "xihongshi1"}) {
        SCOPED_TRACE(name);
        advance(MakeSauceCutView::kSlideTime + 0.1);
        tap(vegetablePart(name, "yezi"));
        advance(MakeSauceCutView::kSlideTime + 0.1);
        for (int n = 1; n <= 4; ++n)
            cut(vegetablePart(name, ("tishi" + std::to_string(n)).c_str()));
        EXPECT_FALSE(board(name)->isVisible());
    }
    for (const char* pair : {"", "1"}) {
        const std::string side = std::string("yangcongce") + pair;
        const std::string top = std::string("yangcong") + pair;
        SCOPED_TRACE(side);
        advance(MakeSauceCutView::kSlideTime + 0.1);
        ASSERT_EQ(view()->getCurrentVegetable(), board(side.c_str()));
        engine::Node* middle = vegetablePart(side.c_str(), "icon2");
        // The middle cannot be taken before both ends are off.
        tap(middle);
        const int unclaimedBefore = unclaimed_;
        EXPECT_GE(unclaimedBefore, 1);
        cut(vegetablePart(side.c_str(), "tishi1"));
        EXPECT_EQ(vegetablePart(side.c_str(), "icon1")->getOpacity(), 254);
        tap(middle);
        EXPECT_EQ(unclaimed_, unclaimedBefore + 1);
        cut(vegetablePart(side.c_str(), "tishi2"));
        EXPECT_EQ(middle->getOpacity(), 254);
        // Both ends off: the release of the knife points at the middle.
        EXPECT_NE(clickHand(), nullptr);
        tap(middle);
        EXPECT_EQ(unclaimed_, unclaimedBefore + 1);
        EXPECT_FALSE(board(side.c_str())->isVisible());
        ASSERT_EQ(view()->getCurrentVegetable(), board(top.c_str()));
        advance(MakeSauceCutView::kSlideTime + 0.1);
        for (int n = 1; n <= 4; ++n)
            cut(vegetablePart(top.c_str(), ("tishi" + std::to_string(n)).c_str()));
    }
    advance(MakeSauceCutView::kSlideTime + 0.1);
    EXPECT_EQ(host_->getChildByName(MakeSauceView::kCutViewName), nullptr);
    EXPECT_EQ(effectPlays("qie.mp3", false), 4 * 4 + 2 * 2);
    EXPECT_FALSE(nextVisible());
}

} // namespace
