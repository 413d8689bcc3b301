// The tweens: MoveTo/By, ScaleTo/By, RotateTo/By, FadeTo/In/Out, JumpTo/By,
// TintTo/By.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;
using actiontest::ActionTest;

// Most tests here are tables: each row builds a fresh action, runs it on a fresh node and compares
// the result with a value worked out by hand. The frame count begins again with each start, so the
// numbers that runToEnd returns include the steps taken before it.
class IntervalActionsTest : public ActionTest {
protected:
    // A node in a state none of the cases ends in.
    Node* oddNode()
    {
        // The uneven values make a tween show up if it begins from a default instead of from what
        // the node holds when the action starts.
        Node* node = makeNode();
        node->setPosition(1.1f, 2.2f);
        node->setScale(0.7f, 1.3f);
        node->setRotation(12.5f);
        node->setOpacity(77);
        node->setColor({10, 200, 99});
        return node;
    }
};

TEST_F(IntervalActionsTest, StartFromTheNodeHalfwayAndLandExactlyOnTheEnd)
{
    // Every row goes through the same loop: build, check the duration, take 9 steps, check
    // partway, then run to the end.
    struct Case {
        const char* name;
        std::function<ActionInterval*()> create;
        // Checks the node partway, at progress t, and at the end (exactly).
        std::function<void(const Node&, float t)> part;
        // The end checks compare exactly, with no tolerance, so the last step has to land on the
        // target value itself and not on a sum of small rounded steps.
        std::function<void(const Node&)> end;
    };
    // 0.31 s is not a whole number of frames: the last step overshoots.
    const float d = 0.31f;
    // The partway formulas are start plus change times t, using the values set in oddNode.
    // RotateBy by -720 also shows that a relative turn keeps its full turns, where RotateTo would
    // drop them.
    const Case cases[] = {
        {"MoveTo", [&] { return MoveTo::create(d, {33.3f, -7.7f}); },
         [](const Node& n, float t) {
             // The change is the target minus the start: 33.3 - 1.1 = 32.2 across and -7.7 - 2.2 =
             // -9.9 up.
             EXPECT_NEAR(n.getPositionX(), 1.1f + 32.2f * t, 1e-3f);
             EXPECT_NEAR(n.getPositionY(), 2.2f - 9.9f * t, 1e-3f);
         },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(33.3f, -7.7f)); }},
        {"MoveBy", [&] { return MoveBy::create(d, {33.3f, -7.7f}); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getPositionX(), 1.1f + 33.3f * t, 1e-3f); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(1.1f, 2.2f) + Vec2(33.3f, -7.7f)); }},
        {"ScaleTo uniform", [&] { return ScaleTo::create(d, 2.1f); },
         [](const Node& n, float t) {
             // One factor for both axes still means two different changes, as the axes start
             // apart: 2.1 - 0.7 = 1.4 and 2.1 - 1.3 = 0.8.
             EXPECT_NEAR(n.getScaleX(), 0.7f + 1.4f * t, 1e-4f);
             EXPECT_NEAR(n.getScaleY(), 1.3f + 0.8f * t, 1e-4f);
         },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 2.1f);
             EXPECT_EQ(n.getScaleY(), 2.1f);
         }},
        {"ScaleTo per axis", [&] { return ScaleTo::create(d, 0.3f, 1.9f); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getScaleX(), 0.7f - 0.4f * t, 1e-4f); },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.3f);
             EXPECT_EQ(n.getScaleY(), 1.9f);
         }},
        {"ScaleBy", [&] { return ScaleBy::create(d, 2.0f, 0.5f); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getScaleX(), 0.7f + 0.7f * t, 1e-4f); },
         [](const Node& n) {
             // Written as the same float product of start and factor, so that an exact comparison
             // is possible.
             EXPECT_EQ(n.getScaleX(), 0.7f * 2.0f);
             EXPECT_EQ(n.getScaleY(), 1.3f * 0.5f);
         }},
        {"RotateTo", [&] { return RotateTo::create(d, 100.0f); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getRotation(), 12.5f + 87.5f * t, 1e-3f); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 100.0f); }},
        {"RotateBy", [&] { return RotateBy::create(d, -720.0f); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getRotation(), 12.5f - 720.0f * t, 1e-2f); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 12.5f - 720.0f); }},
        {"FadeTo", [&] { return FadeTo::create(d, 201); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getOpacity(), 77 + 124 * t, 0.5f); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 201); }},
        {"FadeIn", [&] { return FadeIn::create(d); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getOpacity(), 77 + 178 * t, 0.5f); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [&] { return FadeOut::create(d); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getOpacity(), 77 - 77 * t, 0.5f); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"TintTo", [&] { return TintTo::create(d, 250, 0, 100); },
         [](const Node& n, float t) {
             // Colours are whole bytes, so the node may be up to half a unit away from the exact
             // line; the opacity rows allow the same.
             EXPECT_NEAR(n.getColor().r, 10 + 240 * t, 0.5f);
             EXPECT_NEAR(n.getColor().g, 200 - 200 * t, 0.5f);
         },
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(250, 0, 100)); }},
        {"TintBy", [&] { return TintBy::create(d, 100, -200, 1); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getColor().r, 10 + 100 * t, 0.5f); },
         // Channels stop at the ends of their range.
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(110, 0, 100)); }},
        {"JumpTo", [&] { return JumpTo::create(d, {40.4f, 2.2f}, 30.0f, 1); },
         [](const Node& n, float t) {
             EXPECT_NEAR(n.getPositionX(), 1.1f + 39.3f * t, 1e-3f);
             // The hop is the parabola 4 * height * t * (1 - t), and 4 * 30 gives the 120. At t =
             // 0.5 it is 120 * 0.25 = 30, the full height. There is no straight part in y because
             // the jump ends at the y it started from.
             EXPECT_NEAR(n.getPositionY(), 2.2f + 120.0f * t * (1 - t), 1e-3f);
         },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(40.4f, 2.2f)); }},
        {"JumpBy", [&] { return JumpBy::create(d, {39.3f, 0.0f}, 30.0f, 1); },
         [](const Node& n, float t) { EXPECT_NEAR(n.getPositionY(), 2.2f + 120.0f * t * (1 - t), 1e-3f); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(1.1f + 39.3f, 2.2f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionInterval* action = c.create();
        // The duration has to come back as the very float that was passed in, not rounded to whole
        // frames.
        EXPECT_EQ(action->getDuration(), d);
        Node* node = oddNode();
        start(action, node);
        steps(9);
        // Nine frames are 0.15 s, so t is 0.15 / 0.31, about 0.48.
        c.part(*node, 9 * actiontest::kFrame / d);
        // 0.31 s is 18.6 frames, so the action ends on frame 19, counting the 9 steps above.
        EXPECT_EQ(runToEnd(), 19);
        c.end(*node);
    }
}

// RotateTo turns by the difference brought into the range -180 to 180, but finishes on the angle
// it was given.
TEST_F(IntervalActionsTest, RotateToTakesTheShortWayRound)
{
    struct Case {
        float from;
        float to;
        // The start plus half of the short turn, not the mean of the two angles: 350 to 10 is a
        // turn of +20, so halfway is 360 and not 180.
        float halfway;
    };
    // 0 to 270 turns by -90 and passes -45. 720 to 10 turns by +10, since 10 and 730 are the same
    // direction, and passes 725. A half turn keeps the sign of the difference, so 180 goes up and
    // -180 goes down. 30 to 390 is a whole turn, which reduces to none.
    const Case cases[] = {
        {350, 10, 360},   {10, 350, 0},     {0, 90, 45},     {0, 270, -45},  {-170, 170, -180},
        {720, 10, 725},   {0, 180, 90},     {0, -180, -90},  {45, 45, 45},   {30, 390, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Node* node = makeNode();
        node->setRotation(c.from);
        start(RotateTo::create(0.2f, c.to), node);
        // Six frames are half of 0.2 s.
        steps(6);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        runToEnd();
        // The short way from 350 leads to 370, yet the node has to end on 10, so the last step
        // sets the requested angle.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(IntervalActionsTest, RotateToWithTwoAnglesTurnsEachAxis)
{
    Node* node = makeNode();
    // The first angle goes to the X skew and the second to the Y skew. They differ in size and
    // sign, so swapping them would fail.
    start(RotateTo::create(0.1f, 20.0f, -30.0f), node);
    runToEnd();
    EXPECT_EQ(node->getRotationSkewX(), 20.0f);
    EXPECT_EQ(node->getRotationSkewY(), -30.0f);
}

TEST_F(IntervalActionsTest, JumpsPeakAtTheirHeightAndComeBackToTheGround)
{
    // Apex and landing frames are listed by hand, so the test does not repeat the formula it
    // checks.
    struct Case {
        const char* name;
        Vec2 delta;
        float height;
        int jumps;
        // Frames of the apexes (1 s at 60 frames) and where the hops land.
        std::vector<int> apexFrames;
        std::vector<int> landingFrames;
    };
    // Two hops in 60 frames take 30 each, which puts the tops at 15 and 45. In the second row the
    // line rises by 60 while the hop dips by 100: at frame 30 the node is at 20 + 30 - 100 = -50.
    // With no hops there is no division of the time and only the straight move is left.
    const Case cases[] = {
        {"two hops to the right", {120, 0}, 50, 2, {15, 45}, {30, 60}},
        {"one hop down (negative height)", {0, 60}, -100, 1, {30}, {60}},
        {"no hops is a plain move", {60, 0}, 50, 0, {}, {60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        const Vec2 from{10, 20};
        node->setPosition(from);
        start(JumpBy::create(1.0f, c.delta, c.height, c.jumps), node);
        float farthest = 0;
        while (step()) {
            const float t = frame() / 60.0f;
            // Taking away the straight line from start to end leaves the hop alone, so one check
            // serves level and climbing jumps.
            const float lift = node->getPositionY() - (from.y + c.delta.y * t);
            EXPECT_NEAR(node->getPositionX(), from.x + c.delta.x * t, 1e-3f) << "frame " << frame();
            // Compared by size but stored with its sign, so that a negative height is found too.
            if (std::abs(lift) > std::abs(farthest))
                farthest = lift;
            auto has = [&](const std::vector<int>& frames) {
                return std::find(frames.begin(), frames.end(), frame()) != frames.end();
            };
            if (has(c.apexFrames)) {
                EXPECT_NEAR(lift, c.height, 1e-3f) << "apex at frame " << frame();
            }
            if (has(c.landingFrames)) {
                EXPECT_NEAR(lift, 0.0f, 1e-3f) << "landing at frame " << frame();
            }
        }
        // The largest lift must equal the height, so a hop that rises above it between the listed
        // frames fails here.
        EXPECT_NEAR(farthest, c.jumps > 0 ? c.height : 0.0f, 1e-3f);
        EXPECT_EQ(node->getPosition(), from + c.delta);
    }
}

TEST_F(IntervalActionsTest, JumpToItsOwnPositionHopsInPlace)
{
    Node* node = makeNode();
    node->setPosition(200, 300);
    // The distance is zero, but the hop must still happen. Its 30 frames put the top at frame 15,
    // at 300 + 50.
    start(JumpTo::create(0.5f, {200, 300}, 50, 1), node);
    steps(15);
    EXPECT_NEAR(node->getPositionY(), 350.0f, 1e-3f);
    EXPECT_EQ(node->getPositionX(), 200.0f);
    runToEnd();
    EXPECT_EQ(node->getPosition(), Vec2(200, 300));
}

TEST_F(IntervalActionsTest, RelativeMovesAddUpWithOtherMoves)
{
    // Both actions change the same node at the same time. This works only if each one adds its own
    // movement to the current position and does not write back start plus progress.
    Node* node = makeNode();
    node->setPosition(5, 5);
    // Held and stepped by hand, as two actions have to take turns within a frame.
    RefPtr<Action> across(MoveBy::create(0.5f, {100, 0}));
    RefPtr<Action> hop(JumpBy::create(0.25f, {0, 40}, 10, 1));
    across->startWithTarget(node);
    hop->startWithTarget(node);
    for (int i = 0; i < 30; ++i) {
        across->step(actiontest::kFrame);
        // The hop lasts 15 frames and the move 30, so the hop must not be stepped again once it is
        // done.
        if (!hop->isDone())
            hop->step(actiontest::kFrame);
        // Comes after the 20th step of the move. A tween that wrote absolute positions would throw
        // this shift away on the next step.
        if (i == 19)
            node->setPositionX(node->getPositionX() + 1000); // a drag meanwhile
    }
    // 5 from the start, 100 from the move and 1000 from the drag.
    EXPECT_NEAR(node->getPositionX(), 1105.0f, 1e-3f);
    // The hop's lift is back to zero on landing, which leaves 5 + 40.
    EXPECT_NEAR(node->getPositionY(), 45.0f, 1e-3f);
}

TEST_F(IntervalActionsTest, FadesAndTintsStayInRangeUnderAnOvershootingEase)
{
    // A byte pushed past 255 or below 0 would wrap round to a flash; the
    // back-out ease overshoots by about 10 % on the way.
    struct Case {
        const char* name;
        // Picks what is driven and read back: all three colour channels when true, the opacity
        // when false.
        bool tint;
        uint8_t from;
        uint8_t to;
    };
    const Case cases[] = {
        {"fade up", false, 200, 255}, {"fade down", false, 50, 0},
        {"tint up", true, 200, 255},  {"tint down", true, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        node->setOpacity(c.from);
        node->setColor({c.from, c.from, c.from});
        // The two branches are unrelated pointer types, so one needs the cast to their common base
        // for the conditional to compile.
        ActionInterval* inner = c.tint ? static_cast<ActionInterval*>(TintTo::create(0.5f, c.to, c.to, c.to))
                                       : FadeTo::create(0.5f, c.to);
        // Going from 200 to 255 with 10 % overshoot would reach about 260, which wraps to 4 in a
        // byte; from 50 to 0 it would reach -5, which wraps to 251.
        start(EaseBackOut::create(inner), node);
        // Green can stand for the whole colour because the three channels share the same start and
        // end.
        auto value = [&] { return c.tint ? node->getColor().g : node->getOpacity(); };
        // The limits are the tween's own ends, not 0 and 255. On the way down from 50, a wrapped
        // 251 is therefore caught by the upper limit.
        const uint8_t low = std::min(c.from, c.to);
        const uint8_t high = std::max(c.from, c.to);
        while (step()) {
            EXPECT_GE(value(), low) << "frame " << frame();
            EXPECT_LE(value(), high) << "frame " << frame();
        }
        EXPECT_EQ(value(), c.to);
    }
}

// Running an action and then its reverse on one node has to bring back everything that was set
// before.
TEST_F(IntervalActionsTest, ReverseOfARelativeActionUndoesIt)
{
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> create;
    };
    // ScaleBy is undone by factors and not by differences: 1.5 * 2 = 3, then 3 * 0.5 = 1.5. The
    // tint stays well inside 0 to 255, so no channel is clipped and the way back is exact.
    // DelayTime changes nothing, but its reverse must exist and last as long.
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(0.2f, {30, -12}); }},
        {"JumpBy", [] { return JumpBy::create(0.2f, {30, -12}, 25, 3); }},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 2.0f, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(0.2f, 270.0f); }},
        {"TintBy", [] { return TintBy::create(0.2f, -10, 20, 30); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }},
        {"DelayTime", [] { return DelayTime::create(0.2f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        node->setPosition(3, 4);
        node->setScale(1.5f, 0.75f);
        node->setRotation(10);
        node->setColor({100, 100, 100});
        node->setOpacity(255);
        FiniteTimeAction* forward = c.create();
        // Taken before the forward action has run, so the reverse cannot depend on anything
        // recorded at its start.
        FiniteTimeAction* backward = forward->reverse();
        // Stops the test here, as the next line uses the pointer.
        ASSERT_NE(backward, nullptr);
        EXPECT_EQ(backward->getDuration(), forward->getDuration());
        start(forward, node);
        runToEnd();
        start(backward, node);
        runToEnd();
        EXPECT_NEAR(node->getPositionX(), 3.0f, 1e-4f);
        EXPECT_NEAR(node->getPositionY(), 4.0f, 1e-4f);
        EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 0.75f);
        EXPECT_FLOAT_EQ(node->getRotation(), 10.0f);
        EXPECT_EQ(node->getColor(), Color3B(100, 100, 100));
        EXPECT_EQ(node->getOpacity(), 255);
    }
}

// An action that only knows where to end cannot know where it will have begun, so reverse gives
// null and the caller has to check for it.
TEST_F(IntervalActionsTest, ActionsToAFixedValueHaveNoReverse)
{
    // Set up before the actions are made, so that it covers messages from both create and reverse.
    testsupport::LogCapture capture;
    // ScaleBy with a factor of 0 is the odd one: it is relative, but no factor leads back from a
    // scale of 0. RemoveSelf and Place show that instant actions can lack a reverse as well.
    const std::vector<FiniteTimeAction*> fixed = {
        MoveTo::create(0.1f, {1, 1}),   ScaleTo::create(0.1f, 2),       RotateTo::create(0.1f, 90),
        FadeTo::create(0.1f, 9),        TintTo::create(0.1f, 1, 2, 3),  JumpTo::create(0.1f, {1, 1}, 5, 1),
        Place::create({1, 1}),          RemoveSelf::create(),           ScaleBy::create(0.1f, 0.0f),
    };
    for (FiniteTimeAction* action : fixed)
        EXPECT_EQ(action->reverse(), nullptr);
    EXPECT_TRUE(capture.contains("factor of 0"));
}

} // namespace
