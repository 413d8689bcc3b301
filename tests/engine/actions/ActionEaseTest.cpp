/*
 * Runs eased actions by hand on detached nodes and compares the position or scale after a given
 * number of 1/60 s frames with the value the curve gives for that time. start() makes an action
 * the one the fixture holds and resets the frame count, and step() or runToEnd() then advances it,
 * so one action at a time goes through these helpers. The reverse test needs two running side by
 * side and steps them itself. Call-backs write to the fixture's log with the current frame, which
 * shows whether a curve that runs backwards makes an inner call-back fire twice.
 */
#include "engine/actions/ActionEase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ParamEase.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;
using actiontest::ActionTest;

using Entries = std::vector<std::string>;

class ActionEaseTest : public ActionTest {
protected:
    // Where an eased 1 s MoveTo from 0 to 1000 has the node after frames.
    float positionAfter(ActionInterval* eased, int frames)
    {
        // A fresh node for each call, so one measurement never starts from where the last one
        // ended. start() also lets go of the action held from the call before.
        Node* node = makeNode();
        start(eased, node);
        steps(frames);
        return node->getPositionX();
    }
};

TEST_F(ActionEaseTest, EachNamedEaseFollowsItsCurve)
{
    // Pairs a way to wrap an action with the plain function of progress it should follow. Lambdas
    // give the create functions one signature, including those that take a second argument.
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        std::function<float(float)> curve;
    };
    // The elastic rows made without a second argument also pin the defaults: the curve beside them
    // spells out 0.3 for in and out, and 0.45 for in-out.
    const Case cases[] = {
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, tween::sineIn},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, tween::sineOut},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, tween::sineInOut},
        {"EaseQuadIn", [](ActionInterval* a) { return EaseQuadIn::create(a); }, tween::quadIn},
        {"EaseQuadOut", [](ActionInterval* a) { return EaseQuadOut::create(a); }, tween::quadOut},
        {"EaseQuadInOut", [](ActionInterval* a) { return EaseQuadInOut::create(a); }, tween::quadInOut},
        {"EaseCubicIn", [](ActionInterval* a) { return EaseCubicIn::create(a); }, tween::cubicIn},
        {"EaseCubicOut", [](ActionInterval* a) { return EaseCubicOut::create(a); }, tween::cubicOut},
        {"EaseCubicInOut", [](ActionInterval* a) { return EaseCubicInOut::create(a); }, tween::cubicInOut},
        {"EaseQuartIn", [](ActionInterval* a) { return EaseQuartIn::create(a); }, tween::quartIn},
        {"EaseQuartOut", [](ActionInterval* a) { return EaseQuartOut::create(a); }, tween::quartOut},
        {"EaseQuartInOut", [](ActionInterval* a) { return EaseQuartInOut::create(a); }, tween::quartInOut},
        {"EaseQuintIn", [](ActionInterval* a) { return EaseQuintIn::create(a); }, tween::quintIn},
        {"EaseQuintOut", [](ActionInterval* a) { return EaseQuintOut::create(a); }, tween::quintOut},
        {"EaseQuintInOut", [](ActionInterval* a) { return EaseQuintInOut::create(a); }, tween::quintInOut},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, tween::expoIn},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, tween::expoOut},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         tween::expoInOut},
        {"EaseCircleIn", [](ActionInterval* a) { return EaseCircleIn::create(a); }, tween::circIn},
        {"EaseCircleOut", [](ActionInterval* a) { return EaseCircleOut::create(a); }, tween::circOut},
        {"EaseCircleInOut", [](ActionInterval* a) { return EaseCircleInOut::create(a); }, tween::circInOut},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, tween::backIn},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, tween::backOut},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, tween::backInOut},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, tween::bounceIn},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, tween::bounceOut},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, tween::bounceInOut},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](float t) { return tween::elasticIn(t, 0.3f); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
         [](float t) { return tween::elasticOut(t, 0.3f); }},
        {"EaseElasticOut(0.5)", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); },
         [](float t) { return tween::elasticOut(t, 0.5f); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](float t) { return tween::elasticInOut(t, 0.45f); }},
        {"EaseIn(3)", [](ActionInterval* a) { return EaseIn::create(a, 3.0f); },
         [](float t) { return tween::easeIn(t, 3.0f); }},
        {"EaseOut(3)", [](ActionInterval* a) { return EaseOut::create(a, 3.0f); },
         [](float t) { return tween::easeOut(t, 3.0f); }},
        {"EaseInOut(3)", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); },
         [](float t) { return tween::easeInOut(t, 3.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These are t = 0.2, 0.45 and 0.75, on both sides of the middle, so an in-out ease is
        // checked in each of its halves.
        for (int frames : {12, 27, 45}) {
            const float t = frames * actiontest::kFrame;
            // Each count runs a new action from its start. The distance of 1000 magnifies the
            // curve: a tolerance of 0.05 in position is 0.00005 in curve value. For the quadratic
            // ease-in, 27 frames give 0.45 * 0.45 = 0.2025, so the node should be at 202.5.
            EXPECT_NEAR(positionAfter(c.wrap(MoveTo::create(1.0f, {1000, 0})), frames), 1000 * c.curve(t), 0.05f)
                << frames << " frames";
        }
        // And its clone is the same ease.
        ActionInterval* eased = c.wrap(MoveTo::create(1.0f, {1000, 0}));
        // The clone is taken from an action that was never started, so it has to carry the curve
        // and its parameters over, not just the inner move.
        EXPECT_NEAR(positionAfter(eased->clone(), 27), 1000 * c.curve(27 * actiontest::kFrame), 0.05f) << "clone";
        // Compared without a tolerance: after 60 frames the node has to stand on 1000 itself, with
        // nothing left over from rounding in the curve or in the summed frame times.
        EXPECT_EQ(positionAfter(c.wrap(MoveTo::create(1.0f, {1000, 0})), 60), 1000.0f) << "end";
    }
}

// Back-out runs past its target before settling, so the way up must exceed 0.6 and the way down
// must dip under 0.5, while each part still ends on its exact value.
TEST_F(ActionEaseTest, BackOutPopOvershootsAndSettlesOnTheScale)
{
    // The pop of a node at scale 0.5: up to 1.2x, back to 1x, each eased.
    Node* node = makeNode();
    node->setScale(0.5f);
    start(Sequence::create(EaseBackOut::create(ScaleTo::create(0.2f, 0.6f)),
                           EaseBackOut::create(ScaleTo::create(0.2f, 0.5f))),
          node);
    // Both start on the far side of the scales expected here, so the first scale read replaces
    // them.
    float highest = 0;
    float lowest = 1;
    // step() returns false without stepping once the sequence is done, so frame() stays at the
    // last frame that ran.
    while (step()) {
        highest = std::max(highest, node->getScale());
        // Each part lasts 0.2 s, or 12 frames. Frame 12 is the end of the first part, so the low
        // point is taken from frame 13 on.
        if (frame() > 12)
            lowest = std::min(lowest, node->getScale());
        if (frame() == 12) {
            // The first part must reach its own end before the second takes over, with none of the
            // overshoot left in the scale the second starts from.
            EXPECT_FLOAT_EQ(node->getScale(), 0.6f);
        }
    }
    EXPECT_GT(highest, 0.6f) << "back-out passes its end value";
    EXPECT_LT(lowest, 0.5f);
    EXPECT_EQ(frame(), 24);
    EXPECT_EQ(node->getScale(), 0.5f);
}

TEST_F(ActionEaseTest, ReversePlaysTheEasedMotionBackwards)
{
    Node* forwardNode = makeNode();
    Node* backwardNode = makeNode();
    auto* forward = EaseBackIn::create(MoveBy::create(1.0f, {100, 0}));
    // Both actions are held here because they are started directly, without the fixture's start(),
    // which would keep just one of them.
    RefPtr<ActionInterval> forwardRun(forward);
    RefPtr<ActionEase> backward(forward->reverse());
    ASSERT_TRUE(backward);
    // The reverse of a move by 100 is a move by -100, so it starts at 100 to end at 0.
    backwardNode->setPosition(100, 0);
    forward->startWithTarget(forwardNode);
    backward->startWithTarget(backwardNode);
    // Entry i is the position after frame i + 1. For k = 1, back[0] is frame 1 and there[58] is
    // frame 59. The comparison stops at k = 59 because the forward position at frame 0 is not
    // recorded.
    std::vector<float> there;
    std::vector<float> back;
    for (int i = 0; i < 60; ++i) {
        forward->step(actiontest::kFrame);
        backward->step(actiontest::kFrame);
        there.push_back(forwardNode->getPositionX());
        back.push_back(backwardNode->getPositionX());
    }
    // Backwards at frame k is where forwards was at frame 60 - k.
    for (int k = 1; k < 60; ++k)
        EXPECT_NEAR(back[k - 1], there[59 - k], 1e-3f) << "frame " << k;
    EXPECT_EQ(back.back(), 0.0f);

    // A MoveTo has no reverse, since it doesn't know where it came from, and the ease around it
    // passes that on as null.
    EXPECT_EQ(EaseBackIn::create(MoveTo::create(1.0f, {1, 1}))->reverse(), nullptr);
}

// An ease may send the inner action's progress backwards, so a sequence inside it can pass the
// same call-back more than once. It still has to run it once, on the first pass.
TEST_F(ActionEaseTest, EasedSequencesRunEachCallOnceEvenWhenTheCurveTurnsBack)
{
    // Up to 0.8, back down to 0.3, then on to the end.
    auto curve = [](float t) {
        // The pieces join at 0.8 and 0.3 and end at 0.3 + 2.8 * 0.25 = 1. The value 0.5 is passed
        // three times: upwards at t = 0.3125, downwards at t = 0.65 and upwards again at about t =
        // 0.82.
        if (t < 0.5f)
            return 1.6f * t;
        if (t < 0.75f)
            return 0.8f - 2.0f * (t - 0.5f);
        return 0.3f + 2.8f * (t - 0.75f);
    };
    struct Case {
        const char* name;
        std::function<ActionInterval*(actiontest::CallLog&)> build;
        Entries expected;
        Vec2 end;
    };
    // Each inner action lasts 1 s in all, so the curve's value is also the inner time in seconds.
    // In the repeat, A ends each of two 0.5 s rounds: the first at 0.5, on frame 19, the second at
    // 1, on frame 60.
    const Case cases[] = {
        {"sequence",
         [](actiontest::CallLog& l) {
             return Sequence::create({MoveBy::create(0.5f, {10, 0}), l.call("A"), MoveBy::create(0.5f, {0, 10}),
                                      l.call("B")});
         },
         // The curve first reaches 0.5, where A sits, at t = 0.3125: frame 19.
         {"A@19", "B@60"},
         {10, 10}},
        {"repeat",
         [](actiontest::CallLog& l) { return Repeat::create(Sequence::create(DelayTime::create(0.5f), l.call("A")), 2); },
         {"A@19", "A@60"},
         {0, 0}},
        {"spawn",
         [](actiontest::CallLog& l) {
             // The child with A lasts only half as long as the others, so it is already finished
             // when the curve falls back below 0.5.
             return Spawn::create({MoveBy::create(1.0f, {10, 10}), Sequence::create(DelayTime::create(0.5f), l.call("A")),
                                   Sequence::create(DelayTime::create(1.0f), l.call("B"))});
         },
         {"A@19", "B@60"},
         {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before build() runs. The call-backs keep a pointer to log_, and assigning to it
        // leaves its address unchanged.
        log_ = actiontest::CallLog();
        Node* node = makeNode();
        start(ActionEase::create(c.build(log_), curve), node);
        runToEnd();
        EXPECT_EQ(log_.entries(), c.expected);
        // Exact again: going back and forth must not leave any part of a move applied twice or
        // missing.
        EXPECT_EQ(node->getPosition(), c.end);
    }
}

// A missing part makes create() log the reason and return null. The named ease in the third call
// gets the same answer as the plain ActionEase.
TEST_F(ActionEaseTest, NeedsAnInnerActionAndACurve)
{
    testsupport::LogCapture capture;
    EXPECT_EQ(ActionEase::create(nullptr, tween::linear), nullptr);
    EXPECT_EQ(ActionEase::create(DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_TRUE(capture.contains("no inner action"));
    EXPECT_TRUE(capture.contains("no curve"));
}

} // namespace
