/*
 * Steps the sample skeleton's animations and compares the resulting bone transforms, slot displays
 * and slot colours with values worked out by hand from its keys. Each fixture test parses the
 * sample afresh and builds an Armature on it, then an ArmatureAnimation that poses that armature.
 * Tests drive the animation by play() and ticks, or by gotoAndStopByFrame(), and read the pose
 * back from the armature. The rotation test builds small skeletons of its own from JSON instead.
 */
#include "engine/skeleton/ArmatureAnimation.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonParser.h"
#include "tests/engine/skeleton/SampleSkeleton.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Vec2;

constexpr float kTick = 1.0f / 60.0f;
constexpr double kPi = 3.14159265358979323846;

// The sample's "roll" at 24 frames a second, stepped at 60 ticks a second:
// every tick is 0.4 of a frame.
class ArmatureAnimationTest : public testing::Test {
protected:
    // The order matters: the armature is built from the parsed skeleton, and the animation refers
    // to the armature.
    void SetUp() override
    {
        skeleton_ = engine::SkeletonParser::parse(skeletontest::readData("sample_ske.json"));
        ASSERT_TRUE(skeleton_);
        const engine::ArmatureData& data = skeleton_->armatures[0];
        armature_ = std::make_unique<engine::Armature>(skeleton_, data, data.findSkin(""));
        animation_ = std::make_unique<engine::ArmatureAnimation>(*armature_);
        arm_ = data.findBone("arm");
        hand_ = data.findBone("hand");
        root_ = data.findBone("root");
        body_ = data.findSlot("body");
        tip_ = data.findSlot("tip");
    }

    // Advances in single ticks rather than one long step, as a running game would. A count of zero
    // leaves the pose as play() set it, which the rows for tick 0 rely on.
    void tick(int count)
    {
        for (int i = 0; i < count; ++i)
            animation_->advanceTime(kTick);
    }

    Vec2 origin(int bone) const { return armature_->getBoneWorld(bone).apply(Vec2{0, 0}); }

    // Where the sample puts the hand when root is moved by (tx, ty) and the
    // arm turned by degrees (clockwise, y down).
    void expectPose(float tx, float ty, float degrees, const std::string& where) const
    {
        // For (28.8, -14.4) and 90 degrees, a is 0 and b is 1. The arm sits at (128.8, -14.4) and
        // the hand, 50 along the turned arm, at (128.8, 35.6).
        double r = degrees * kPi / 180;
        const engine::AffineTransform& arm = armature_->getBoneWorld(arm_);
        EXPECT_NEAR(arm.a, std::cos(r), 1e-4) << where;
        EXPECT_NEAR(arm.b, std::sin(r), 1e-4) << where;
        EXPECT_NEAR(origin(arm_).x, 100 + tx, 1e-3) << where;
        EXPECT_NEAR(origin(arm_).y, ty, 1e-3) << where;
        EXPECT_NEAR(origin(hand_).x, 100 + tx + 50 * std::cos(r), 1e-3) << where;
        EXPECT_NEAR(origin(hand_).y, ty + 50 * std::sin(r), 1e-3) << where;
    }

    // Members are destroyed in reverse order, so the animation goes before the armature it refers
    // to.
    std::shared_ptr<engine::SkeletonData> skeleton_;
    std::unique_ptr<engine::Armature> armature_;
    std::unique_ptr<engine::ArmatureAnimation> animation_;
    int arm_ = -1, hand_ = -1, root_ = -1, body_ = -1, tip_ = -1;
};

TEST_F(ArmatureAnimationTest, BonesFollowInterpolatedAndStepKeys)
{
    // Ticks count from play(), and the frame is the tick times 0.4. Tick 249 is frame 99.6: root
    // has covered 99.6 % of its way, so x is 39.84, and the arm is 27.6 of 71 frames into its
    // return, at about 55 degrees.
    struct Row {
        int tick;
        double frame;
        float tx, ty, degrees;
    };
    // root: linear (0,0) -> (40,-20) over frames 0..100, then held (a step
    // key) until 143; arm: 0 -> 90 degrees over 0..72, back to 0 by 143.
    const Row rows[] = {
        {0, 0, 0, 0, 0},
        {90, 36, 14.4f, -7.2f, 45},
        {180, 72, 28.8f, -14.4f, 90},
        {249, 99.6, 39.84f, -19.92f, 90 - 90 * 27.6f / 71},
        {250, 100, 40, -20, 90 - 90 * 28.0f / 71},
        {300, 120, 40, -20, 90 - 90 * 48.0f / 71},
        {357, 142.8, 40, -20, 90 * 0.2f / 71},
    };
    ASSERT_TRUE(animation_->play("roll", 0));
    int at = 0;
    for (const Row& row : rows) {
        // Only the difference from the previous row is ticked, so the rows must stay in ascending
        // order.
        tick(row.tick - at);
        at = row.tick;
        std::string where = "tick " + std::to_string(row.tick);
        EXPECT_NEAR(animation_->getCurrentFrame(), row.frame, 1e-6) << where;
        expectPose(row.tx, row.ty, row.degrees, where);
    }
}

TEST_F(ArmatureAnimationTest, SlotsSwitchDisplaysAndBlendColours)
{
    // Neighbouring ticks such as 24 and 25, or 149 and 150, sit on either side of a step key and
    // show that the value switches on the key's frame, not before. The colour blends instead: at
    // frame 24, halfway to 48, alpha is 0.75 and red 0.5.
    struct Row {
        int tick;
        int display;  // body's display index
        float scaleX; // hand's scale: a step key at frame 10
        float alpha;  // tip's colour: blends to 50 % alpha, no red by frame 48
        float red;
    };
    const Row rows[] = {
        {24, 0, 1, 0.9f, 0.8f},           // frame 9.6
        {25, 0, 2, 0.895833f, 0.791667f}, // frame 10
        {60, 0, 2, 0.75f, 0.5f},          // frame 24
        {120, 0, 2, 0.5f, 0},             // frame 48
        {149, 0, 2, 0.5f, 0},             // frame 59.6
        {150, 1, 2, 0.5f, 0},             // frame 60
        {249, 1, 2, 0.5f, 0},             // frame 99.6
        {250, -1, 2, 0.5f, 0},            // frame 100
    };
    ASSERT_TRUE(animation_->play("roll", 0));
    int at = 0;
    for (const Row& row : rows) {
        tick(row.tick - at);
        at = row.tick;
        std::string where = "tick " + std::to_string(row.tick);
        EXPECT_EQ(armature_->getSlotDisplayIndex(body_), row.display) << where;
        EXPECT_FLOAT_EQ(armature_->getBoneLocal(hand_).scaleX, row.scaleX) << where;
        EXPECT_NEAR(armature_->getSlotColor(tip_).alphaMultiplier, row.alpha, 1e-4) << where;
        EXPECT_NEAR(armature_->getSlotColor(tip_).redMultiplier, row.red, 1e-4) << where;
        EXPECT_EQ(armature_->getSlotColor(tip_).greenMultiplier, 1) << where;
    }
    const engine::DisplayData* shown = armature_->getSlotDisplay(body_);
    EXPECT_EQ(shown, nullptr); // index -1 shows nothing
    // 360 ticks in all, which is one frame beyond the length of 143, so the loop is at frame 1.
    tick(110);                 // frame 144: the loop starts again with display 0
    ASSERT_NE(armature_->getSlotDisplay(body_), nullptr);
    EXPECT_EQ(armature_->getSlotDisplay(body_)->name, "stick");
}

TEST_F(ArmatureAnimationTest, PlayedOnceItEndsCompletedOnItsLastFrame)
{
    ASSERT_TRUE(animation_->play("roll", 1));
    tick(357); // frame 142.8
    EXPECT_TRUE(animation_->isPlaying());
    EXPECT_FALSE(animation_->isCompleted());
    // 358 ticks would make frame 143.2, but a finished play stays on 143 exactly, so the frame can
    // be compared without a tolerance.
    tick(1); // past frame 143
    EXPECT_FALSE(animation_->isPlaying());
    EXPECT_TRUE(animation_->isCompleted());
    EXPECT_EQ(animation_->getCurrentFrame(), 143);
    // Root was held at (40, -20) up to here and jumps back to its set-up place on this key.
    expectPose(0, 0, 0, "last frame"); // the keys at frame 143
    EXPECT_EQ(armature_->getBoneLocal(hand_).scaleX, 1);
    EXPECT_EQ(armature_->getSlotDisplayIndex(body_), 0);
    tick(200);
    EXPECT_TRUE(animation_->isCompleted());
    EXPECT_EQ(animation_->getCurrentFrame(), 143);
}

// A positive count is the number of rounds; 0 and -1 keep looping. Two rounds of "wave" are 24
// frames: 59 ticks give 23.6, frame 11.6 of the second round, and 60 ticks end it. A finished play
// reports its last frame, 12, whereas a loop that comes out even, as after 600 ticks, reports 0.
TEST_F(ArmatureAnimationTest, PlayCounts)
{
    struct Row {
        const char* name;
        int playTimes;
        int ticks;
        bool playing;
        double frame;
        const char* played;
    };
    // "wave" lasts 12 frames (30 ticks) and moves the hand 0 -> 24 along x.
    const Row rows[] = {
        {"wave", 2, 59, true, 11.6, "wave"}, {"wave", 2, 60, false, 12, "wave"}, {"wave", 3, 75, true, 6, "wave"},
        {"wave", 0, 600, true, 0, "wave"},   {"wave", -1, 45, true, 6, "wave"},  {"roll", 0, 360, true, 1, "roll"},
        {"", 0, 5, true, 2, "roll"}, // "" plays the first animation
    };
    for (const Row& row : rows) {
        std::string where = std::string(row.name) + " x" + std::to_string(row.playTimes) + " after " +
                            std::to_string(row.ticks) + " ticks";
        // The rows share one animation object, so each play() must start from frame 0 whether the
        // previous row ended or was still running.
        ASSERT_TRUE(animation_->play(row.name, row.playTimes)) << where;
        tick(row.ticks);
        EXPECT_EQ(animation_->isPlaying(), row.playing) << where;
        EXPECT_EQ(animation_->isCompleted(), !row.playing) << where;
        EXPECT_NEAR(animation_->getCurrentFrame(), row.frame, 1e-6) << where;
        EXPECT_EQ(animation_->getLastAnimationName(), row.played) << where;
        // Made a std::string because comparing two char pointers would compare addresses. The hand
        // moves 2 a frame from 150, so frame 11.6 puts it at 173.2.
        if (std::string(row.played) == "wave") {
            EXPECT_NEAR(origin(hand_).x, 150 + 2 * row.frame, 1e-3) << where;
        }
    }
}

TEST_F(ArmatureAnimationTest, SwitchingAnimationsRestsWhatTheNewOneDoesNotMove)
{
    ASSERT_TRUE(animation_->play("roll", 0));
    tick(90); // arm at 45 degrees, root moved
    ASSERT_TRUE(animation_->play("wave", 1));
    // No tick comes between, so play() itself must apply the first frame. It must also undo what
    // "roll" left behind: at frame 36 the tip's alpha was 0.625, and "wave" has to show it at 1.
    expectPose(0, 0, 0, "wave's first frame");
    EXPECT_EQ(armature_->getSlotColor(tip_).alphaMultiplier, 1);
}

TEST_F(ArmatureAnimationTest, GoToAndStopHoldsExactlyThatFrame)
{
    // The way a scene drives the roll by the player's progress: started
    // with a play count, then held frame after frame.
    ASSERT_TRUE(animation_->play("roll", -1));
    ASSERT_TRUE(animation_->gotoAndStopByFrame("roll", 1));
    // Ticks after a goto-and-stop must not move the frame, although play() had started a loop just
    // before.
    tick(30);
    EXPECT_EQ(animation_->getCurrentFrame(), 1);
    expectPose(0.4f, -0.2f, 1.25f, "held at 1");
    for (int frame = 2; frame <= 143; ++frame) {
        ASSERT_TRUE(animation_->gotoAndStopByFrame("roll", frame));
        ASSERT_EQ(animation_->getCurrentFrame(), frame);
        // The share of root's way: frame 50 gives 0.5, so (20, -10). It stays at 1 from frame 100
        // and drops to 0 on the key at 143.
        float t = frame < 100 ? frame / 100.0f : 1.0f;
        if (frame == 143)
            t = 0;
        float degrees = frame <= 72 ? 90.0f * frame / 72 : 90 - 90.0f * (frame - 72) / 71;
        expectPose(40 * t, -20 * t, degrees, "frame " + std::to_string(frame));
        // expectPose() only records failures, so without this check one wrong key could repeat its
        // message for over a hundred frames.
        if (HasFailure())
            return;
    }
    tick(100);
    EXPECT_FALSE(animation_->isPlaying());
    // Being held on the last frame does not count as completed; that takes a play that runs to its
    // end.
    EXPECT_FALSE(animation_->isCompleted());
    EXPECT_EQ(animation_->getLastAnimationName(), "roll");
    expectPose(0, 0, 0, "held at 143");

    // Frames outside the animation are clamped to its ends, 0 and 143, and the call still
    // succeeds.
    ASSERT_TRUE(animation_->gotoAndStopByFrame("roll", 500));
    EXPECT_EQ(animation_->getCurrentFrame(), 143);
    ASSERT_TRUE(animation_->gotoAndStopByFrame("roll", -5));
    EXPECT_EQ(animation_->getCurrentFrame(), 0);
}

TEST_F(ArmatureAnimationTest, AnUnknownNameLogsAndChangesNothing)
{
    ASSERT_TRUE(animation_->play("roll", 0));
    tick(90);
    Vec2 hand = origin(hand_);
    // Starts after the set-up, so the two lines counted below come from the two refused calls.
    testsupport::LogCapture capture;
    EXPECT_FALSE(animation_->play("nope", 1));
    EXPECT_FALSE(animation_->gotoAndStopByFrame("nope", 3));
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("no animation 'nope'"));
    EXPECT_EQ(animation_->getLastAnimationName(), "roll");
    EXPECT_TRUE(animation_->isPlaying());
    EXPECT_EQ(origin(hand_).x, hand.x);
    // Tick 91 is frame 36.4: the refused calls neither stopped "roll" nor restarted it.
    tick(1);
    EXPECT_NEAR(animation_->getCurrentFrame(), 36.4, 1e-6);
}

TEST(ArmatureRotationTest, TurnsTheShortWayUnlessAKeySaysOtherwise)
{
    // With clockwise 0 the bone takes the shorter way: 170 to -170 is 20 degrees across 180, not
    // 340 back. A positive value forces clockwise and a negative one anticlockwise, and 2 adds a
    // full turn to the first: 90 + 360 = 450.
    struct Row {
        float from, to;
        int clockwise;
        float turn; // degrees the bone turns over the key
    };
    const Row rows[] = {
        {0, 90, 0, 90},      {170, -170, 0, 20}, // across the half turn, not back through 0
        {-170, 170, 0, -20}, {0, 90, -1, -270},  // anticlockwise, the long way
        {0, 90, 2, 450},                         // clockwise with one extra full turn
        {0, -90, 1, 270},
    };
    for (const Row& row : rows) {
        std::string json = R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "animation": [{"name": "m",
            "duration": 10, "bone": [{"name": "b", "rotateFrame": [
            {"duration": 10, "tweenEasing": 0, "rotate": )" +
                           std::to_string(row.from) + R"(, "clockwise": )" + std::to_string(row.clockwise) + R"(},
            {"duration": 0, "rotate": )" +
                           std::to_string(row.to) + "}]}]}]}]}";
        auto skeleton = engine::SkeletonParser::parse(json);
        ASSERT_TRUE(skeleton);
        // This skeleton has no slots, so the armature needs no skin.
        engine::Armature armature(skeleton, skeleton->armatures[0], nullptr);
        engine::ArmatureAnimation animation(armature);
        // Frame 5 is halfway through a linear key of 10 frames, so half the turn must be done.
        // From 0 with a turn of 450 that is 225, which tells it apart from the 45 of a plain
        // quarter turn.
        ASSERT_TRUE(animation.gotoAndStopByFrame("m", 5));
        std::string where =
            std::to_string(row.from) + " -> " + std::to_string(row.to) + " clockwise " + std::to_string(row.clockwise);
        EXPECT_NEAR(armature.getBoneLocal(0).skewY, row.from + row.turn / 2, 1e-3) << where;
        // Both skews carry the same angle, which makes it a pure rotation without shear.
        EXPECT_NEAR(armature.getBoneLocal(0).skewX, row.from + row.turn / 2, 1e-3) << where;
    }
}

TEST_F(ArmatureAnimationTest, ListsItsAnimationsAndStartsInTheSetUpPose)
{
    EXPECT_EQ(animation_->getAnimationNames(), (std::vector<std::string>{"roll", "wave"}));
    EXPECT_FALSE(animation_->isPlaying());
    EXPECT_EQ(animation_->getLastAnimationName(), "");
    // Ticking before any play() must be harmless and leave the pose as it was built.
    tick(10); // nothing to advance
    expectPose(0, 0, 0, "set-up pose");
}

} // namespace
