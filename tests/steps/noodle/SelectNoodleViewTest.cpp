/*
 * Checks the choice of a noodle shape: the idle drift of the shapes, the tap that brings a copy to
 * the middle, and the way back through "again". The choice itself lives in the KeloData singleton,
 * so it outlasts a view and has to be cleared when a new one opens. Whether a tap was accepted is
 * read from two sides, the stored choice and the fixture's count of unclaimed touches.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "steps/noodle/SelectNoodleView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

class SelectNoodleViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // Six shapes, tagged with their kinds, in two rows; "again" below.
        std::string shapes;
        for (int kind = 1; kind <= 6; ++kind) {
            // Columns at x 120, 340 and 560. Kind 5 gives (5 - 1) % 3 = 1, so it stands at (340,
            // 550), the home the drift test expects.
            float x = 120 + 220 * static_cast<float>((kind - 1) % 3);
            float y = kind <= 3 ? 800 : 550;
            shapes += (kind > 1 ? "," : "") + sprite("miantiao", x, y, kind);
        }
        // The group sits at the origin, so a shape's position in it is also its position in the
        // scene.
        writeScene("2_select.csb", group("miantiao", 0, 0, shapes) + "," + sprite("again", 340, 150));
        writeBackground("2_select_bj.csb");
        catchUnclaimedTouches();
    }

    // Kept out of SetUp so that a test can leave an old choice and a visible Next behind before
    // the view is created.
    SelectNoodleView* open()
    {
        view_ = show(SelectNoodleView::create());
        return view_;
    }
    engine::Node* shapes() const { return view_->getUINode()->getChildByName("miantiao"); }
    engine::Node* shape(int kind) const { return shapes()->getChildByTag(kind); }
    engine::Node* copy() const { return shapes()->getChildByName(SelectNoodleView::kCopyName); }
    engine::Node* again() const { return view_->getUINode()->getChildByName("again"); }
    static int choice() { return KeloData::getInstance()->getSelectNoodle(); }

    SelectNoodleView* view_ = nullptr;
};

TEST_F(SelectNoodleViewTest, EveryVisitStartsWithoutAChoiceAndWithoutNext)
{
    KeloData::getInstance()->setSelectNoodle(3);
    bar()->setNextVisible(true);
    open();
    EXPECT_EQ(choice(), 0);
    EXPECT_FALSE(nextVisible());
    EXPECT_FALSE(again()->isVisible());
    EXPECT_EQ(copy(), nullptr);
}

// One shape followed frame by frame for a minute: a leg moves, then the
// shape rests for 0.1 s. Each leg lasts 3.0 to 4.9 s, ends on one of the
// nine points round home and changes the offset on both axes.
TEST_F(SelectNoodleViewTest, ShapesDriftInLegsOfThreeToFiveSecondsWithinTwentyPointsOfHome)
{
    open();
    engine::Node* node = shape(5);
    const engine::Vec2 home{340, 550};
    ASSERT_EQ(node->getPosition(), home);

    std::vector<int> legStarts;
    std::vector<engine::Vec2> legEnds;
    engine::Vec2 last = node->getPosition();
    bool moving = false;
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        advanceFrames(1);
        engine::Vec2 at = node->getPosition();
        ASSERT_LE(std::fabs(at.x - home.x), SelectNoodleView::kDrift + 0.01f) << "frame " << frame;
        ASSERT_LE(std::fabs(at.y - home.y), SelectNoodleView::kDrift + 0.01f) << "frame " << frame;
        // A resting shape keeps exactly the same position, so plain inequality separates a leg
        // from a rest.
        bool movesNow = at != last;
        if (movesNow && !moving)
            legStarts.push_back(frame);
        if (!movesNow && moving)
            legEnds.push_back(last);
        moving = movesNow;
        last = at;
    }
    // The longest leg and its rest take 4.9 + 0.1 = 5 s, so a minute holds at least 12 starts.
    ASSERT_GE(legStarts.size(), 12u);
    for (size_t i = 1; i < legStarts.size(); ++i) {
        // From one start to the next is a leg plus its rest. Starts 186 frames apart give 3.1 s,
        // less 0.1 s makes a leg of 3.0 s. Starts are only known to the frame, hence the slack of
        // one and a half frames below.
        double leg = (legStarts[i] - legStarts[i - 1]) * kFrame - 0.1;
        EXPECT_GE(leg, 3.0 - 1.5 * kFrame) << "leg " << i;
        EXPECT_LE(leg, 4.9 + 1.5 * kFrame) << "leg " << i;
    }
    engine::Vec2 previous = home;
    for (const engine::Vec2& end : legEnds) {
        // The distance to the nearest multiple of kDrift must be zero. With a drift of 20, an
        // offset of -20 rounds to -1 step and leaves 0, while 7 rounds to 0 steps and leaves 7.
        // With the bound checked above, only -20, 0 and 20 remain on each axis.
        for (float offset : {end.x - home.x, end.y - home.y})
            EXPECT_NEAR(std::fabs(offset - SelectNoodleView::kDrift * std::round(offset / SelectNoodleView::kDrift)),
                        0, 0.01)
                << "ends on the grid of nine points";
        EXPECT_NE(end.x, previous.x);
        EXPECT_NE(end.y, previous.y);
        previous = end;
    }
}

TEST_F(SelectNoodleViewTest, TappingAShapeShowsItInTheMiddleThenAgainAndNext)
{
    open();
    // Legs last at least three seconds, so the shape is tapped while it is away from its starting
    // state.
    advance(1.0);
    tap(shape(2));
    EXPECT_EQ(choice(), 2);
    ASSERT_NE(copy(), nullptr);
    EXPECT_FALSE(shape(2)->isVisible());

    // A second shape cannot be chosen while the first is on show.
    tap(shape(4));
    EXPECT_EQ(choice(), 2);
    EXPECT_EQ(unclaimed_, 1);

    advance(1.0 - 2 * kFrame);
    EXPECT_FALSE(again()->isVisible());
    EXPECT_FALSE(nextVisible());
    advance(2 * kFrame);
    EXPECT_TRUE(again()->isVisible());
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(copy()->getPosition(), engine::Vec2(340, 512));
    EXPECT_FLOAT_EQ(copy()->getScale(), 1.2f);
    for (int kind : {1, 3, 4, 5, 6})
        EXPECT_FLOAT_EQ(shape(kind)->getScale(), 0) << kind;
}

TEST_F(SelectNoodleViewTest, AgainPutsTheShapeBackAndOnlyThenAllowsANewChoice)
{
    open();
    tap(shape(2));
    advance(1.0 + kFrame);
    tap(again());
    EXPECT_FALSE(again()->isVisible());
    EXPECT_FALSE(nextVisible());
    EXPECT_EQ(choice(), 2) << "the choice stays until the next tap overwrites it";

    // The copy is still flying home: shapes are not taken yet.
    advance(0.5 - 3 * kFrame);
    ASSERT_NE(copy(), nullptr);
    // Compared with a fresh count, so that only the next tap matters.
    const int before = unclaimed_;
    tap(shape(4));
    EXPECT_EQ(unclaimed_, before + 1);
    EXPECT_EQ(choice(), 2);

    advance(3 * kFrame);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_TRUE(shape(2)->isVisible());
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_FLOAT_EQ(shape(kind)->getScale(), 1) << kind;
    tap(shape(4));
    EXPECT_EQ(choice(), 4);
    EXPECT_NE(copy(), nullptr);
}

} // namespace
