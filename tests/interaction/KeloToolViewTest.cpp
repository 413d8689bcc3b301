/*
 * Drives a KeloToolView shelf with simulated fingers and checks which touches become taps, which
 * become drags, and how items are moved, tinted and put back. SetUp writes a small scene file,
 * TestShelf loads it, and its overridden hooks record what the shelf reports. A touch on an item
 * makes it the click node; a long enough pull then asks onToolDropBegan, while lifting near the
 * start ends in onToolClick. Tests call advance() to let animations run before they read
 * positions.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/base/Color3B.h"
#include "engine/events/Touch.h"
#include "interaction/KeloToolView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

// A shelf that drags the items it is told to and writes down what happens.
class TestShelf : public KeloToolView {
public:
    static TestShelf* create() { return engine::createAutoreleased<TestShelf>(); }

    bool onRun() override
    {
        engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("shelf.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
        if (!ui)
            return false;
        setUINode(ui);
        addChild(ui);
        return true;
    }

    // Decides whether the pulled item may leave the shelf. Returning false before a drop node is
    // set keeps the touch a tap candidate, and the count goes up first so that refused pulls show
    // too.
    bool onToolDropBegan(engine::Touch* touch) override
    {
        engine::Node* item = getClickNode();
        ++dropAsks;
        if (!item || !draggable.count(item->getName()))
            return false;
        setDropNode(item);
        onDropBegin(touch, "", false, false);
        dragged.push_back(item->getName());
        return true;
    }
    void onToolDropMoved(engine::Touch* touch) override
    {
        ++moves;
        if (getDropNode())
            onDropMove(touch);
    }
    void onToolDropEnded(engine::Touch* touch) override
    {
        // The item is home again before the drag is ended.
        homeAtEnd = getDropNode() ? getDropNode()->getPosition() : engine::Vec2(-1, -1);
        ++ends;
        if (getDropNode())
            onDropEnd(touch);
    }
    // A tap with no click node is written down as "?", so it fails the comparison with the
    // expected names instead of passing unseen.
    void onToolClick(engine::Touch*) override { taps.push_back(getClickNode() ? getClickNode()->getName() : "?"); }

    // Names the shelf lets go. The backing, "noclick" and the shadows are absent, so a pull on one
    // of them would be refused; clearing the set refuses everything.
    std::set<std::string> draggable{"a", "b", "top", "bottom", "under"};
    std::vector<std::string> dragged;
    std::vector<std::string> taps;
    int dropAsks = 0;
    int moves = 0;
    int ends = 0;
    engine::Vec2 homeAtEnd;
};

class KeloToolViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // The number after the coordinates is the tag, which ties a shadow to its item: the first
        // yingzi has tag 1 like "a", while the last has tag 9, which no item here carries. The
        // rotation of 10 on "a" lets a restored angle be told from a plain zero.
        const std::string row = sprite("a", 150, 300, 1, "box.png", R"(, "rotation": 10)") + "," +
                                sprite("yingzi", 150, 270, 1) + "," + sprite("b", 400, 300, 2) + "," +
                                sprite("bg", 560, 560, 3, "bowl.png") + "," +
                                // A shadow drawn over "a" must not take its touches.
                                sprite("yingzi", 150, 300, 9);
        const std::string stack = sprite("under", 400, 700, 4) + "," + sprite("noclick", 400, 700) + "," +
                                  sprite("bottom", 150, 700, 5) + "," + sprite("top", 150, 700, 6);
        // The open and closed lid of a box share one spot, and so do their shadows. With equal
        // names as well, the tag is what tells the two shadows apart.
        const std::string boxes = sprite("yan_kai", 150, 900, 7) + "," + sprite("yingzi", 150, 880, 7) + "," +
                                  sprite("yan_guan", 150, 900, 8) + "," + sprite("yingzi", 150, 880, 8) + "," +
                                  sprite("you_kai", 400, 900, 10) + "," + sprite("yingzi", 400, 880, 10) + "," +
                                  sprite("you_guan", 400, 900, 11) + "," + sprite("yingzi", 400, 880, 11);
        writeScene("shelf.csb",
                   group("tool", 0, 0, group("g1", 0, 0, row) + "," + group("g2", 0, 0, stack) + "," +
                                           group("box", 0, 0, boxes)));
        catchUnclaimedTouches();
        shelf_ = show(TestShelf::create());
        ASSERT_NE(shelf_->getToolNode(), nullptr);
        scale_ = KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    }

    // Gives the first child of that name, so item("g1", "yingzi") is the tag 1 shadow and not the
    // tag 9 one. Nothing is checked for null: both names must exist in the scene.
    engine::Node* item(const char* group, const char* name) const
    {
        return shelf_->getToolNode()->getChildByName(group)->getChildByName(name);
    }
    engine::Node* a() const { return item("g1", "a"); }

    // Down at from, ten moves to from + by, up there.
    static void slide(const engine::Vec2& from, const engine::Vec2& by)
    {
        // The last step lands exactly on from + by, so the lift adds no distance. A slide of 60.01
        // goes in steps of 6.001: nine reach 54.009 and the tenth alone passes 60.
        touchDown(from);
        for (int i = 1; i <= 10; ++i)
            touchMove(from + by * (static_cast<float>(i) / 10.0f));
        touchUp(from + by);
    }

    TestShelf* shelf_ = nullptr;
    float scale_ = 1;
};

TEST_F(KeloToolViewTest, EveryItemsHomeIsTakenOnEnterUnderItsGroupsName)
{
    // Five children of g1, four of g2 and eight of box make 17, shadows and decorations included.
    // Index 5 is therefore the first child of g2.
    const std::vector<TOOLPOSITION>& homes = shelf_->getToolPositions();
    ASSERT_EQ(homes.size(), 17u);
    EXPECT_EQ(homes[0].name, "g1a");
    EXPECT_EQ(homes[0].tag, 1);
    EXPECT_FLOAT_EQ(homes[0].rotation, 10);
    EXPECT_EQ(homes[0].position, engine::Vec2(150, 300));
    EXPECT_EQ(homes[5].name, "g2under");
}

// Whether a slide on a pull shelf taps, pulls the item out, or does neither.
TEST_F(KeloToolViewTest, APullShelfTellsATapFromAPull)
{
    // One slide and its outcome. Pull limits are in design points and the tap tolerance in screen
    // points, hence the two pairs of distances. Both results may be false: too far for a tap, yet
    // too short or the wrong way for a pull.
    struct Case {
        const char* what;
        bool column;
        float dx, dy;         // in design points: multiplied by the screen scale
        float screenDx = 0;   // in screen points, unscaled
        float screenDy = 0;
        bool drags;
        bool taps;
    };
    // The row with 59 up needs a scale that takes it past the tap tolerance; at 0.85 it would be
    // 50.15 on screen and still tap. The 50.4 row moves on both axes, about 71.3 in a straight
    // line, so the tolerance is shown to hold for each axis separately.
    const Case cases[] = {
        {"a short slide up taps", false, 0, 0, 0, 40, false, true},
        {"59 up is not yet a pull, and past the tap tolerance", false, 0, 59, 0, 0, false, false},
        {"60 up pulls the item out of a row", false, 0, 60.01f, 0, 0, true, false},
        {"sideways never pulls out of a row", false, 300, 0, 0, 0, false, false},
        {"down never pulls out of a row", false, 0, -300, 0, 0, false, false},
        {"60 left pulls the item out of a column", true, -60.01f, 0, 0, 0, true, false},
        {"59 left does not", true, -59, 0, 0, 0, false, false},
        {"up never pulls out of a column", true, 0, 300, 0, 0, false, false},
        {"right never pulls out of a column", true, 300, 0, 0, 0, false, false},
        {"50 screen points either way still taps", true, 0, 0, 50.4f, -50.4f, false, true},
        {"51 screen points does not", false, 0, 0, 51, 0, false, false},
    };
    // The cases share one shelf, so records are cleared, click sounds are compared as differences,
    // and the item must be home before the next slide starts from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shelf_->setIsVertical(c.column);
        shelf_->dragged.clear();
        shelf_->taps.clear();
        const int clicks = effectPlays("click_btn.mp3", false);
        slide(worldCentre(item("g1", "b")), {c.dx * scale_ + c.screenDx, c.dy * scale_ + c.screenDy});
        EXPECT_EQ(shelf_->dragged.size(), c.drags ? 1u : 0u);
        EXPECT_EQ(shelf_->taps.size(), c.taps ? 1u : 0u);
        EXPECT_EQ(effectPlays("click_btn.mp3", false) - clicks, c.taps ? 1 : 0);
        advance(KeloDropView::kReturnTime + 2 * kFrame);
        EXPECT_EQ(item("g1", "b")->getPosition(), engine::Vec2(400, 300)) << "the item is home again";
    }
    EXPECT_EQ(unclaimed_, 0);
}

TEST_F(KeloToolViewTest, ADeclinedPullStaysATapCandidateAndIsAskedAgain)
{
    shelf_->draggable.clear();
    touchDown(worldCentre(a()));
    // Both 70 and 80 lie past the pull limit of 60, hence two asks.
    touchMove(worldCentre(a()) + engine::Vec2(0, 70 * scale_));
    touchMove(worldCentre(a()) + engine::Vec2(0, 80 * scale_));
    EXPECT_EQ(shelf_->dropAsks, 2) << "every move past the pull asks again";
    // Where the finger lifts is what counts: after being 80 design points away it ends 10 screen
    // points from the start, within the tap tolerance.
    touchMove(worldCentre(a()) + engine::Vec2(0, 10));
    touchUp(worldCentre(a()) + engine::Vec2(0, 10));
    EXPECT_EQ(shelf_->taps, std::vector<std::string>{"a"});
    EXPECT_EQ(shelf_->moves, 0) << "no drag was running";
}

TEST_F(KeloToolViewTest, OnTouchTheItemWobblesAndRisesAndSnapsBackHome)
{
    shelf_->setDropType(TOOL_DROP_ON_TOUCH);
    // The offset from the centre makes a copy placed on the item, instead of under the finger,
    // fail the check below.
    const engine::Vec2 finger = worldCentre(a()) + engine::Vec2(7, -5);
    touchDown(finger);
    ASSERT_EQ(shelf_->dragged, std::vector<std::string>{"a"});
    EXPECT_EQ(shelf_->getClickNode(), nullptr) << "a drag is no tap candidate";
    ASSERT_NE(dragCopy(), nullptr);
    EXPECT_EQ(dragCopy()->getPosition(), effects()->convertToNodeSpace(finger)) << "the copy is under the finger";
    EXPECT_FALSE(item("g1", "yingzi")->isVisible()) << "the shadow goes with the item";

    advance(0.3);
    EXPECT_FLOAT_EQ(a()->getPositionY(), 300 + KeloToolView::kLift);
    EXPECT_NE(a()->getRotation(), 10.0f) << "it wobbles";
    touchMove(finger + engine::Vec2(100, 100));
    EXPECT_EQ(shelf_->moves, 1);
    touchUp(finger + engine::Vec2(100, 100));
    EXPECT_EQ(shelf_->ends, 1);
    EXPECT_EQ(shelf_->homeAtEnd, engine::Vec2(150, 300));
    EXPECT_FLOAT_EQ(a()->getRotation(), 10);
    EXPECT_TRUE(shelf_->taps.empty());
    // The extra second shows that no lift or wobble is left running that would carry the item off
    // its home again.
    advance(1.0);
    EXPECT_EQ(a()->getPosition(), engine::Vec2(150, 300)) << "it has stopped moving";
    EXPECT_TRUE(a()->isVisible());
    EXPECT_TRUE(item("g1", "yingzi")->isVisible());
}

TEST_F(KeloToolViewTest, WhatATouchLandsOn)
{
    struct Case {
        const char* what;
        engine::Node* touched;
        std::vector<std::string> taps;
        int clicks;
    };
    // The tag 9 shadow has to be fetched by tag, since a lookup by name gives the tag 1 shadow.
    // "noclick" covers "under" at (400, 700), and "top" covers "bottom" at (150, 700).
    const Case cases[] = {
        {"an item taps with a click", a(), {"a"}, 1},
        {"a shadow over an item leaves the touch to the item", shelf_->getToolNode()->getChildByName("g1")->getChildByTag(9),
         {"a"}, 1},
        {"a decoration leaves it to the item below", item("g2", "noclick"), {"under"}, 1},
        {"of two items in one place the last drawn wins", item("g2", "top"), {"top"}, 1},
        {"the backing takes the touch silently", item("g1", "bg"), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shelf_->taps.clear();
        const int clicks = effectPlays("click_btn.mp3", false);
        tap(c.touched);
        EXPECT_EQ(shelf_->taps, c.taps);
        EXPECT_EQ(effectPlays("click_btn.mp3", false) - clicks, c.clicks);
    }
    EXPECT_EQ(unclaimed_, 0);
    touchDown({5, 5});
    touchUp({5, 5});
    EXPECT_EQ(unclaimed_, 1) << "a touch beside every item is left to the views below";
}

TEST_F(KeloToolViewTest, ASecondFingerLeavesTheFirstOnesItemAlone)
{
    // Finger 0 rests on "a"; finger 1 lands on "b" and lifts; finger 0
    // lifting is still a tap on "a".
    touchDown(worldCentre(a()), 0);
    touchDown(worldCentre(item("g1", "b")), 1);
    EXPECT_EQ(unclaimed_, 1) << "the shelf does not take the second finger";
    touchUp(worldCentre(item("g1", "b")), 1);
    EXPECT_TRUE(shelf_->taps.empty());
    touchUp(worldCentre(a()), 0);
    EXPECT_EQ(shelf_->taps, std::vector<std::string>{"a"});

    // While an item is dragged, a second finger pulls nothing else out.
    shelf_->setDropType(TOOL_DROP_ON_TOUCH);
    // With this drop type the touch alone starts a drag, so "b" would turn up in dragged if the
    // second finger were served.
    touchDown(worldCentre(a()), 0);
    touchDown(worldCentre(item("g1", "b")), 1);
    touchUp(worldCentre(item("g1", "b")), 1);
    EXPECT_EQ(shelf_->dragged, std::vector<std::string>{"a"});
    EXPECT_EQ(shelf_->getDropNode(), a());
    touchUp(worldCentre(a()), 0);
    EXPECT_EQ(shelf_->ends, 1);
    advance(KeloDropView::kReturnTime + 2 * kFrame);
    EXPECT_EQ(dragCopy(), nullptr) << "no copy is left behind";
    // Both fingers are up: the next touch is served again.
    touchDown(worldCentre(item("g1", "b")), 1);
    touchUp(worldCentre(item("g1", "b")), 1);
    EXPECT_EQ(shelf_->dragged.back(), "b");
}

TEST_F(KeloToolViewTest, BoxLidsOpenOneBoxAtATimeAndShadowsFollow)
{
    auto shown = [this](const char* name) { return item("box", name)->isVisible(); };
    auto shadowShown = [this](const char* name) { return KeloBaseView::getYingZi(item("box", name))->isVisible(); };

    // Passing a closed lid opens its box: that lid hides, the open one shows, and the part of the
    // name before the underscore is kept as the last box.
    shelf_->onDecodeHeZiState(item("box", "yan_guan"));
    EXPECT_EQ(shelf_->getHeZiName(), "yan");
    EXPECT_TRUE(shown("yan_kai"));
    EXPECT_FALSE(shown("yan_guan"));
    EXPECT_FALSE(shown("you_kai"));
    EXPECT_TRUE(shown("you_guan"));
    EXPECT_TRUE(shadowShown("yan_kai"));
    EXPECT_FALSE(shadowShown("yan_guan"));

    shelf_->onDecodeHeZiState(item("box", "you_guan"));
    EXPECT_FALSE(shown("yan_kai")) << "opening another box closes this one";
    EXPECT_TRUE(shown("yan_guan"));
    EXPECT_TRUE(shown("you_kai"));

    shelf_->onDecodeHeZiState(item("box", "you_kai"));
    EXPECT_FALSE(shown("you_kai"));
    EXPECT_TRUE(shown("you_guan"));
    EXPECT_EQ(shelf_->getHeZiName(), "you") << "an open lid does not change the last box";

    // Opens a box again so that the null call, which closes both boxes, has something to close.
    shelf_->onDecodeHeZiState(item("box", "you_guan"));
    shelf_->onDecodeHeZiState(nullptr);
    for (const char* lid : {"yan_kai", "you_kai"})
        EXPECT_FALSE(shown(lid)) << lid;
    for (const char* lid : {"yan_guan", "you_guan"})
        EXPECT_TRUE(shown(lid)) << lid;
    EXPECT_FALSE(shadowShown("you_kai"));
}

TEST_F(KeloToolViewTest, ResetPutsEveryItemHomeUntintedAndStill)
{
    shelf_->onForeverJumpTool("b");
    // onToolClickGray takes no argument and tints the click node, so that node has to be set
    // first.
    shelf_->setClickNode(a());
    shelf_->onToolClickGray();
    EXPECT_EQ(a()->getColor(), engine::Color3B(166, 166, 166));
    a()->setPosition(10, 10);
    a()->setVisible(false);
    advance(0.2);
    EXPECT_NE(item("g1", "b")->getPosition(), engine::Vec2(400, 300)) << "b hops";

    shelf_->onInitTool();
    EXPECT_EQ(a()->getPosition(), engine::Vec2(150, 300));
    EXPECT_FLOAT_EQ(a()->getRotation(), 10);
    EXPECT_TRUE(a()->isVisible());
    EXPECT_EQ(a()->getColor(), engine::Color3B::white());
    // Time runs on before this check because a hop still going could be at home for a single
    // moment.
    advance(0.3);
    EXPECT_EQ(item("g1", "b")->getPosition(), engine::Vec2(400, 300)) << "the hop has stopped";
    EXPECT_FALSE(item("box", "yan_kai")->isVisible()) << "every box is closed";
}

TEST_F(KeloToolViewTest, AHopHidesTheShadowUntilTheItemLands)
{
    shelf_->setClickNode(a());
    shelf_->onToolClickJump();
    EXPECT_FALSE(item("g1", "yingzi")->isVisible());
    // One frame before kJumpTime the shadow must still be hidden, and one frame after it the
    // shadow must be back, so the change is pinned to the landing.
    advance(KeloToolView::kJumpTime - kFrame);
    EXPECT_FALSE(item("g1", "yingzi")->isVisible());
    advance(2 * kFrame);
    EXPECT_TRUE(item("g1", "yingzi")->isVisible());
    EXPECT_EQ(a()->getPosition(), engine::Vec2(150, 300));
}

} // namespace
