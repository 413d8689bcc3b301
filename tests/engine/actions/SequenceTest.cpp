/*
 * Checks that a sequence runs its parts in order, on the frame where the time before them adds up.
 * Logged calls give the timing as "name@frame", and node positions show that a part takes its
 * start values when its turn comes, not when the sequence is built or started. Time left over when
 * a part ends goes to the next one, so several parts may end within one frame. Empty lists, null
 * parts, reversing and restarting are covered as well.
 */
#include "engine/actions/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;
using actiontest::ActionTest;
using actiontest::CallLog;

using Entries = std::vector<std::string>;

class SequenceTest : public ActionTest {};

TEST_F(SequenceTest, PartsRunOnTheFrameTheirTimeIsReached)
{
    struct Case {
        const char* name;
        // Takes the log as an argument so that the calls it builds write to the one the loop
        // reads.
        std::function<Sequence*(CallLog&)> build;
        Entries expected;
    };
    auto delay = [](float seconds) { return DelayTime::create(seconds); };
    const Case cases[] = {
        {"three delayed calls",
         [&](CallLog& l) {
             // 0.3 s is 18 frames, so the calls fall on multiples of 18.
             return Sequence::create({delay(0.3f), l.call("A"), delay(0.3f), l.call("B"), delay(0.3f), l.call("C")});
         },
         {"A@18", "B@36", "C@54"}},
        {"instant parts in a row share a frame; leading ones run on frame 1",
         [&](CallLog& l) {
             // Calls take no time, so C and D both run on frame 6, when the first delay ends.
             return Sequence::create({l.call("A"), l.call("B"), delay(0.1f), l.call("C"), l.call("D"), delay(0.1f),
                                      l.call("E")});
         },
         {"A@1", "B@1", "C@6", "D@6", "E@12"}},
        // 0.025 s is a frame and a half: without carrying the overshoot
        // each delay would take two frames and the calls would come at 2, 4, 6.
        {"overshoot carries into the next part",
         [&](CallLog& l) {
             // The delays end at 1.5, 3, 4.5 and 6 frames, each rounded up to a whole frame.
             return Sequence::create({delay(0.025f), l.call("A"), delay(0.025f), l.call("B"), delay(0.025f),
                                      l.call("C"), delay(0.025f), l.call("D")});
         },
         {"A@2", "B@3", "C@5", "D@6"}},
        {"nested sequences carry time the same way",
         [&](CallLog& l) {
             // The same times as a flat list: 1.5, 3 and 4.5 frames. The leftover half frame has
             // to pass out of one inner sequence and down into the next, through two levels for B.
             return Sequence::create({Sequence::create(delay(0.025f), l.call("A")),
                                      Sequence::create({Sequence::create(delay(0.025f), l.call("B"))}),
                                      delay(0.025f), l.call("C")});
         },
         {"A@2", "B@3", "C@5"}},
        {"zero-length parts take no time",
         [&](CallLog& l) {
             // Both zero-length parts end at once, which leaves A on frame 1 and puts B at 0.05 s,
             // or frame 3.
             return Sequence::create({delay(0.0f), MoveBy::create(0.0f, {1, 0}), l.call("A"), delay(0.05f),
                                      l.call("B")});
         },
         {"A@1", "B@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog& log = log_;
        // Cleared for each row, or entries of earlier rows would still be in the list.
        log = CallLog();
        Sequence* sequence = c.build(log);
        start(sequence, makeNode());
        const int last = runToEnd(1000);
        EXPECT_EQ(log.entries(), c.expected);
        // Done on the frame of its last call, not one later.
        ASSERT_FALSE(c.expected.empty());
        // Compares the part from the @ on: a run that ends on frame 54 must match the "@54" of
        // "C@54". The check above is needed because back() must not be called on an empty list.
        EXPECT_EQ("@" + std::to_string(last), c.expected.back().substr(c.expected.back().find('@')));
    }
}

TEST_F(SequenceTest, EachPartStartsFromWhereThePreviousOneLeftTheNode)
{
    Node* node = makeNode();
    node->setPosition(5, 5);
    // The Place moves the node away from where the first move ended, so the parts after it show
    // whether they read the position late enough.
    start(Sequence::create({MoveBy::create(0.1f, {10, 0}), Place::create({100, 0}), MoveBy::create(0.1f, {10, 0}),
                            MoveTo::create(0.1f, {0, 50})}),
          node);
    steps(5);
    // Five of the move's six frames: 5 + 50 / 6, about 13.3.
    EXPECT_NEAR(node->getPositionX(), 5 + 10 * 5 / 6.0f, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 5.0f);
    step(); // the first move ends and the Place runs in this same frame
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    steps(3);
    EXPECT_NEAR(node->getPositionX(), 105.0f, 1e-3f); // halfway along the second move, from the Place
    steps(3);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    steps(3);
    EXPECT_NEAR(node->getPositionX(), 55.0f, 1e-3f); // the MoveTo started at (110, 0)
    EXPECT_NEAR(node->getPositionY(), 25.0f, 1e-3f);
    // Three moves of 6 frames each; the Place adds none.
    EXPECT_EQ(runToEnd(), 18);
    EXPECT_EQ(node->getPosition(), Vec2(0, 50));
}

TEST_F(SequenceTest, EmptyAndSingleSequencesWork)
{
    Sequence* empty = Sequence::create(std::vector<FiniteTimeAction*>{});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0.0f);
    start(empty, makeNode());
    // An empty sequence is done as soon as it is started, so no step is taken.
    EXPECT_EQ(runToEnd(), 0) << "nothing to wait for";

    Node* node = makeNode();
    Sequence* single = Sequence::create({MoveBy::create(0.5f, {60, 0})});
    EXPECT_EQ(single->getDuration(), 0.5f);
    start(single, node);
    steps(15);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(runToEnd(), 30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(SequenceTest, NullPartsAreSkippedWithALogLine)
{
    testsupport::LogCapture capture;
    // The nulls stand first and in the middle. They take no time, so A still comes at 0.05 s, or
    // frame 3.
    Sequence* sequence = Sequence::create({nullptr, DelayTime::create(0.05f), nullptr, log_.call("A")});
    ASSERT_NE(sequence, nullptr);
    // Only the delay and the call are counted as parts.
    EXPECT_EQ(sequence->getPartCount(), 2u);
    EXPECT_TRUE(capture.contains("null"));
    start(sequence, makeNode());
    runToEnd();
    EXPECT_EQ(log_.entries(), Entries{"A@3"});
}

TEST_F(SequenceTest, ReverseRunsTheReversedPartsBackwards)
{
    Node* node = makeNode();
    Sequence* forward = Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 20}));
    start(forward, node);
    runToEnd();
    ASSERT_EQ(node->getPosition(), Vec2(10, 20));

    // Runs (0, -20) first and (-10, 0) second, so after 6 frames the node has passed from (10, 20)
    // to (10, 0).
    Sequence* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    start(backward, node);
    steps(6);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0)) << "the last part is undone first";
    runToEnd();
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    testsupport::LogCapture capture;
    // One part without a reverse leaves the whole sequence without one; it is not reversed in
    // part.
    EXPECT_EQ(Sequence::create(MoveBy::create(0.1f, {1, 0}), MoveTo::create(0.1f, {0, 0}))->reverse(), nullptr);
    EXPECT_TRUE(capture.contains("no reverse"));
}

TEST_F(SequenceTest, StoppingMidwayAndRestartingBeginsAgain)
{
    Node* node = makeNode();
    Sequence* sequence = Sequence::create({DelayTime::create(0.05f), log_.call("A"), MoveBy::create(0.1f, {10, 0}),
                                           log_.call("B")});
    start(sequence, node);
    // A runs on frame 3, so this stops the move after 2 of its 6 frames.
    steps(5);
    sequence->stop();
    EXPECT_EQ(log_.entries(), Entries{"A@3"});
    const Vec2 stoppedAt = node->getPosition();
    EXPECT_GT(stoppedAt.x, 0.0f);

    // The same object is started again: it has to go back to its first part, while the node stays
    // where it was stopped.
    start(sequence, node);
    runToEnd();
    // The log is kept across both runs. The second A@3 shows that the delay ran in full again, and
    // B comes 6 frames later.
    EXPECT_EQ(log_.entries(), (Entries{"A@3", "A@3", "B@9"}));
    // The move covers its whole distance again, not just what was left of it.
    EXPECT_EQ(node->getPositionX(), stoppedAt.x + 10.0f);
}

} // namespace
