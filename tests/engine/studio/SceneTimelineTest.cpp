/*
 * Plays timelines read from scene-file text on a real node tree and checks the frame number, the
 * node properties and the calls made at the end of a play. load() turns one text into a tree and
 * its timeline, runs the timeline on the root and leaves starting it to the test. The test then
 * plays or seeks, moves time on with advanceFrames() and reads the results back from the nodes. A
 * step is 1/60 s, so at a frame rate of 60 one step is one timeline frame, while other rates can
 * stop between frames.
 */
#include "engine/studio/SceneTimeline.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/SceneFileReader.h"
#include "tests/support/SceneRenderFixture.h"

using engine::Node;
using engine::RefPtr;
using engine::SceneFileReader;
using engine::SceneTimeline;
using testsupport::sceneText;

namespace {

// "box" slides right over frames 0..10, then up over 10..20, and fades.
const std::string kSlide = sceneText(
    R"({"type": "Node", "name": "box", "contentSize": [10, 10]})",
    R"({"frameRate": 60, "duration": 20,
        "animations": [{"name": "rise", "start": 10, "end": 20}],
        "tracks": [
          {"target": "box", "property": "position", "keyframes": [
            {"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0]}, {"frame": 20, "value": [100, 50]}]},
          {"target": "box", "property": "opacity", "keyframes": [
            {"frame": 0, "value": 255}, {"frame": 20, "value": 55}]}]})");

// Sprite tests attach a renderer, so pictures become textures.
class SceneTimelineTest : public testsupport::SceneRenderFixture {
protected:
    SceneTimelineTest() { rendererUse = RendererUse::Later; }

    // The file's tree in the running scene with its timeline running on the
    // root, not yet playing.
    SceneTimeline* load(const std::string& text)
    {
        root = SceneFileReader::createNodeFromText(text, "test.csb");
        timeline = SceneFileReader::createTimelineFromText(text, "test.csb");
        // EXPECT rather than ASSERT, because a failing gtest ASSERT returns without a value and
        // this function returns a pointer. The null result carries the failure on, so callers wrap
        // load() in ASSERT_TRUE.
        EXPECT_TRUE(root);
        EXPECT_TRUE(timeline);
        if (!root || !timeline)
            return nullptr;
        scene()->addChild(root.get());
        root->runAction(timeline.get());
        // Counts one call for a finished single play and one more for each wrap of a loop. load()
        // does not reset the count, and a test that sets its own callback replaces this one.
        timeline->setLastFrameCallFunc([this] { ++lastFrames; });
        return timeline.get();
    }

    Node* node(const std::string& name) const { return root ? root->getChildByName(name) : nullptr; }

    // These references keep the tree and the timeline alive after a callback takes the root out of
    // the scene, so a test can still ask both about their state.
    RefPtr<Node> root;
    RefPtr<SceneTimeline> timeline;
    int lastFrames = 0;
};

// Expected state of the box in kSlide. Opacity drops by 200 over 20 frames, 10 a frame, so frame
// 11 has 255 - 110 = 145; y climbs 50 over 10 frames, so one frame past the key at 10 it is 5.
struct SlideFrame {
    int frame;
    float x, y;
    int opacity;
};

// Frame 0, a key, the frame after it, and the end.
constexpr SlideFrame kSlideFrames[] = {
    {0, 0, 0, 255}, {5, 50, 0, 205}, {10, 100, 0, 155}, {11, 100, 5, 145}, {20, 100, 50, 55},
};

TEST_F(SceneTimelineTest, SinglePlayLandsOnEveryKeyAndStopsOnTheLastFrame)
{
    ASSERT_TRUE(load(kSlide));
    Node* box = node("box");
    ASSERT_TRUE(box);
    timeline->gotoFrameAndPlay(0, false);
    int at = 0;
    for (const SlideFrame& expected : kSlideFrames) {
        // The table holds absolute frames, so the step is the distance from the frame checked
        // before: 0, 5, 5, 1, 9. With a first step of 0, gotoFrameAndPlay() itself has to apply
        // frame 0.
        advanceFrames(expected.frame - at);
        at = expected.frame;
        EXPECT_EQ(timeline->getCurrentFrame(), expected.frame);
        EXPECT_NEAR(box->getPositionX(), expected.x, 1e-3) << "frame " << expected.frame;
        EXPECT_NEAR(box->getPositionY(), expected.y, 1e-3) << "frame " << expected.frame;
        EXPECT_EQ(box->getOpacity(), expected.opacity) << "frame " << expected.frame;
    }
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(lastFrames, 1);

    // It stays on its node, holding the last frame.
    advanceFrames(30);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(box->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(SceneTimeline::findOn(root.get()), timeline.get());
}

TEST_F(SceneTimelineTest, LoopWrapsToTheStartWithoutShowingTheEndTwice)
{
    ASSERT_TRUE(load(kSlide));
    Node* box = node("box");
    ASSERT_TRUE(box);
    timeline->gotoFrameAndPlay(0, true);
    advanceFrames(19);
    EXPECT_EQ(timeline->getCurrentFrame(), 19);
    EXPECT_EQ(lastFrames, 0);
    // Frame 20 is frame 0 of the next round.
    advanceFrames(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(box->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_EQ(lastFrames, 1);
    advanceFrames(11);
    EXPECT_EQ(timeline->getCurrentFrame(), 11);
    EXPECT_NEAR(box->getPositionY(), 5, 1e-3);
    // From frame 11, 9 steps reach the end and wrap for the second time, and 20 more make the
    // third wrap, again at frame 0.
    advanceFrames(9 + 20);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(lastFrames, 3);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(SceneTimelineTest, LongLoopNeverDrifts)
{
    // A six-frame loop for 100 s: float steps of 1/60 s would slip more
    // than a frame's tolerance if whole frames were not kept exact.
    ASSERT_TRUE(load(sceneText(R"({"type": "Node", "name": "box"})",
                               R"({"duration": 6, "tracks": [{"target": "box", "property": "rotation",
                                   "keyframes": [{"frame": 0, "value": 0}, {"frame": 6, "value": 60}]}]})")));
    timeline->gotoFrameAndPlay(0, true);
    for (int round = 1; round <= 1000; ++round) {
        advanceFrames(6);
        ASSERT_EQ(timeline->getCurrentFrame(), 0) << "round " << round;
        ASSERT_EQ(lastFrames, round);
    }
    advanceFrames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 3);
    EXPECT_NEAR(node("box")->getRotation(), 30, 1e-3);
}

TEST_F(SceneTimelineTest, FrameShownIsTheWholePartOfTimeTimesRate)
{
    // Each step adds rate / 60 frames and the shown frame drops the fraction: 59 steps at 30 make
    // 29.5, shown as 29.
    struct Case {
        float rate;
        int steps;
        int frame;
    };
    // Several cases land on a whole frame, where an error just below it would show the frame
    // before: 5 steps at 24 make exactly 2, 12 steps at 25 exactly 5.
    const Case cases[] = {
        {30, 1, 0}, {30, 2, 1}, {30, 59, 29},
        {24, 2, 0}, {24, 3, 1}, {24, 5, 2}, {24, 10, 4}, {24, 25, 10},
        {25, 12, 5}, {25, 11, 4},
        {120, 1, 2}, {120, 7, 14},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(sceneText(R"({"type": "Node", "name": "box"})",
                                   R"({"duration": 1000, "frameRate": )" + std::to_string(c.rate) + "}")));
        timeline->gotoFrameAndPlay(0, false);
        advanceFrames(c.steps);
        EXPECT_EQ(timeline->getCurrentFrame(), c.frame) << c.rate << " fps after " << c.steps << " steps";
        root->removeFromParent();
    }
}

TEST_F(SceneTimelineTest, ValuesBetweenFramesFollowTheRealPlayhead)
{
    // At 30 fps each 1/60 s step is half a frame; the single play of 15
    // frames ends on the 30th step exactly.
    ASSERT_TRUE(load(sceneText(R"({"type": "Node", "name": "box"})",
                               R"({"frameRate": 30, "duration": 15, "tracks": [{"target": "box", "property": "position",
                                   "keyframes": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0]}]}]})")));
    Node* box = node("box");
    timeline->gotoFrameAndPlay(0, false);
    advanceFrames(1);
    EXPECT_NEAR(box->getPositionX(), 5, 1e-3);
    // 29 steps make 14.5 frames, so the play is not over although half a frame remains. The last
    // position key, at 10, does not end it either.
    advanceFrames(28);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 14);
    advanceFrames(1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_EQ(lastFrames, 1);
}

TEST_F(SceneTimelineTest, EaseOfTheStartingKeyShapesEachSegment)
{
    // e(0.5) from the curves' definitions; each node turns from 0 to 1000
    // degrees over frames 0..20 with the ease under test, then holds
    // ("constant" on the key at 20) until 40.
    struct Case {
        const char* ease;
        double half;
    };
    // Some results lie outside 0..1 and must reach the node unclamped: backIn gives 0.3377 -
    // 0.4254 = -0.0877, a turn of about -87.7 degrees, and elasticOut gives 0.03125 * 0.5 + 1 =
    // 1.0156. An unknown name plays as linear and is logged.
    const Case cases[] = {
        {"linear", 0.5},
        {"constant", 0.0},
        {"sineIn", 1 - std::cos(std::numbers::pi / 4)},
        {"sineOut", std::sin(std::numbers::pi / 4)},
        {"sineInOut", 0.5},
        {"quadIn", 0.25},
        {"quadOut", 0.75},
        {"cubicIn", 0.125},
        {"cubicOut", 0.875},
        {"backIn", 2.70158 * 0.125 - 1.70158 * 0.25},
        {"backOut", 1 - 2.70158 * 0.125 + 1.70158 * 0.25},
        {"elasticOut", std::pow(2.0, -5) * std::sin(4.25 * 2 * std::numbers::pi / 3) + 1},
        {"bounceOut", 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
        {"noSuchEase", 0.5},
    };
    // One node and one track per case, n0, n1 and so on, go into a single file, so one seek checks
    // the whole table.
    std::string nodes, tracks;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string name = "n" + std::to_string(i);
        nodes += (i ? ", " : "") + std::string(R"({"type": "Node", "name": ")") + name + "\"}";
        tracks += (i ? ", " : "") + std::string(R"({"target": ")") + name
                  + R"(", "property": "rotation", "keyframes": [{"frame": 0, "value": 0, "ease": ")" + cases[i].ease
                  + R"("}, {"frame": 20, "value": 1000, "ease": "constant"}, {"frame": 40, "value": 0}]})";
    }
    ASSERT_TRUE(load(sceneText(nodes, R"({"duration": 40, "tracks": [)" + tracks + "]}")));
    EXPECT_TRUE(logs.contains("noSuchEase"));

    timeline->gotoFrameAndPause(10);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(node("n" + std::to_string(i))->getRotation(), 1000 * cases[i].half, 1e-2) << cases[i].ease;
    // The key at 20 starts the second segment, so its constant ease holds 1000 through frame 39,
    // whatever ease shaped the first segment. The value 0 arrives on frame 40 itself.
    timeline->gotoFrameAndPause(39);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FLOAT_EQ(node("n" + std::to_string(i))->getRotation(), 1000) << cases[i].ease << " then constant";
    timeline->gotoFrameAndPause(40);
    EXPECT_FLOAT_EQ(node("n0")->getRotation(), 0);
}

TEST_F(SceneTimelineTest, StepKeysSwitchExactlyOnTheirFrame)
{
    // Visibility, the picture and a constant-eased colour hold until the
    // next key.
    attachRenderer();
    // The two pictures differ in size, so the sprite's content size tells which one it shows.
    writePicture("a.png", 10, 10);
    writePicture("b.png", 20, 8);
    // The image track has no key at 0. Until its first key at 3 the sprite shows that key's
    // picture, b.png, and not the a.png it was created with, which is why the loop expects 20 x 8
    // from frame 0 on.
    ASSERT_TRUE(load(sceneText(R"({"type": "Sprite", "name": "eye", "image": "a.png"})",
                               R"({"duration": 14, "tracks": [
                                   {"target": "eye", "property": "visible", "keyframes": [
                                     {"frame": 0, "value": true}, {"frame": 7, "value": false}, {"frame": 12, "value": true}]},
                                   {"target": "eye", "property": "image", "keyframes": [
                                     {"frame": 3, "value": "b.png"}, {"frame": 9, "value": "a.png"}]},
                                   {"target": "eye", "property": "color", "keyframes": [
                                     {"frame": 0, "value": [255, 0, 0], "ease": "constant"}, {"frame": 7, "value": [0, 0, 255]}]}]})")));
    auto* eye = dynamic_cast<engine::Sprite*>(node("eye"));
    ASSERT_TRUE(eye);
    timeline->gotoFrameAndPlay(0, false);
    // Frame 0 is checked before any step, then one step a frame, so a switch one frame early or
    // late shows up: hidden on 7 to 11, visible again on 12.
    for (int frame = 0; frame <= 14; ++frame) {
        if (frame > 0)
            advanceFrames(1);
        ASSERT_EQ(timeline->getCurrentFrame(), frame);
        EXPECT_EQ(eye->isVisible(), frame < 7 || frame >= 12) << "frame " << frame;
        EXPECT_EQ(eye->getContentSize(), frame < 9 ? engine::Size(20, 8) : engine::Size(10, 10)) << "frame " << frame;
        EXPECT_EQ(eye->getColor(), frame < 7 ? engine::Color3B(255, 0, 0) : engine::Color3B(0, 0, 255))
            << "frame " << frame;
    }
}

TEST_F(SceneTimelineTest, NamedAnimationPlaysOnlyItsRange)
{
    ASSERT_TRUE(load(kSlide));
    Node* box = node("box");
    EXPECT_TRUE(timeline->hasAnimation("rise"));
    EXPECT_FALSE(timeline->hasAnimation("fall"));
    ASSERT_TRUE(timeline->getAnimationRange("rise"));
    // Both ends belong to the range: a single play shows frame 20 and stays there, while a looping
    // one shows frame 10 in its place.
    EXPECT_EQ(*timeline->getAnimationRange("rise"), std::make_pair(10, 20));

    ASSERT_TRUE(timeline->play("rise", false));
    EXPECT_EQ(box->getPosition(), engine::Vec2(100, 0));
    std::vector<int> frames;
    for (int i = 0; i < 15; ++i) {
        advanceFrames(1);
        frames.push_back(timeline->getCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(box->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(lastFrames, 1);

    // Looping wraps to the animation's own start.
    ASSERT_TRUE(timeline->play("rise", true));
    advanceFrames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_EQ(box->getPosition(), engine::Vec2(100, 0));
    advanceFrames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 13);

    // An unknown name changes nothing.
    EXPECT_FALSE(timeline->play("fall", false));
    EXPECT_TRUE(logs.contains("fall"));
    EXPECT_TRUE(timeline->isLooping());
    advanceFrames(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 14);
}

TEST_F(SceneTimelineTest, PauseResumeAndGotoFrame)
{
    ASSERT_TRUE(load(kSlide));
    Node* box = node("box");
    timeline->gotoFrameAndPause(5);
    EXPECT_FLOAT_EQ(box->getPositionX(), 50);
    EXPECT_FALSE(timeline->isPlaying());
    advanceFrames(4);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    // resume() goes on from the sought frame, here as a single play to the end of the timeline: 5
    // to 6, then after the pause 14 steps to 20.
    timeline->resume();
    advanceFrames(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 6);
    EXPECT_FLOAT_EQ(box->getPositionX(), 60);
    timeline->pause();
    advanceFrames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 6);
    timeline->resume();
    advanceFrames(14);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(lastFrames, 1);
    // A finished single play has nothing left to resume.
    timeline->resume();
    EXPECT_FALSE(timeline->isPlaying());

    // Frames outside the timeline are clamped into it.
    timeline->gotoFrameAndPause(500);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_TRUE(logs.contains("outside 0..20"));
}

TEST_F(SceneTimelineTest, PlayAskedForBeforeRunningShowsItsFirstFrameOnStart)
{
    RefPtr<Node> tree = SceneFileReader::createNodeFromText(kSlide, "test.csb");
    RefPtr<SceneTimeline> early = SceneFileReader::createTimelineFromText(kSlide, "test.csb");
    ASSERT_TRUE(tree && early);
    Node* box = tree->getChildByName("box");
    // No track value gives this position, so the checks below tell whether the timeline has
    // written to the box.
    box->setPosition(300, 300);
    // The timeline has no target yet, so the request is just kept. runAction() then applies frame
    // 10, which is (100, 0), without waiting for a step.
    early->gotoFrameAndPlay(10, false);
    EXPECT_EQ(box->getPosition(), engine::Vec2(300, 300));
    scene()->addChild(tree.get());
    tree->runAction(early.get());
    EXPECT_EQ(box->getPosition(), engine::Vec2(100, 0));
    advanceFrames(1);
    EXPECT_EQ(early->getCurrentFrame(), 11);
}

TEST_F(SceneTimelineTest, BrokenTracksAreSkippedAndUntrackedPropertiesLeftAlone)
{
    // Four tracks are broken in one way each: a missing child, an unknown property, a picture on a
    // plain node, a value of the wrong type. The last track is usable, its keys merely come in
    // reverse order.
    ASSERT_TRUE(load(sceneText(
        R"({"type": "Node", "name": "box", "children": [{"type": "Node", "name": "lid"}]})",
        R"({"duration": 10, "tracks": [
            {"target": "box/cup", "property": "position", "keyframes": [{"frame": 0, "value": [5, 5]}]},
            {"target": "box", "property": "wobble", "keyframes": [{"frame": 0, "value": 1}]},
            {"target": "box", "property": "image", "keyframes": [{"frame": 0, "value": "a.png"}]},
            {"target": "box", "property": "scale", "keyframes": [{"frame": 0, "value": "big"}]},
            {"target": "box/lid", "property": "position", "keyframes": [
              {"frame": 10, "value": [10, 0]}, {"frame": 0, "value": [0, 0]}]}]})")));
    EXPECT_TRUE(logs.contains("box/cup"));
    EXPECT_TRUE(logs.contains("wobble"));
    EXPECT_TRUE(logs.contains("not a sprite"));
    EXPECT_TRUE(logs.contains("no usable value"));
    EXPECT_TRUE(logs.contains("out of order"));

    Node* box = node("box");
    Node* lid = box->getChildByName("lid");
    // Set by hand after loading. If a skipped track still wrote something, such as the one for
    // box/cup landing on box, these values would be lost.
    box->setScale(2);
    box->setPosition(7, 7);
    timeline->gotoFrameAndPlay(0, false);
    advanceFrames(5);
    // Keys given out of order still play in frame order.
    EXPECT_NEAR(lid->getPositionX(), 5, 1e-3);
    EXPECT_EQ(box->getScale(), 2);
    EXPECT_EQ(box->getPosition(), engine::Vec2(7, 7));
}

TEST_F(SceneTimelineTest, CallbackMayRemoveTheNodeOrStartAnotherPlay)
{
    ASSERT_TRUE(load(kSlide));
    // Chain: at the end of the whole play, play "rise" looping.
    timeline->setLastFrameCallFunc([this] {
        // With the counter from load() replaced, this one counts for itself. The test for 1 starts
        // "rise" once; without it the callback would start it anew at each wrap.
        ++lastFrames;
        if (lastFrames == 1)
            timeline->play("rise", true);
    });
    timeline->gotoFrameAndPlay(0, false);
    // The callback starts the new play inside the step that ends the old one, so the timeline must
    // not mark itself finished afterwards: it is playing, on frame 10.
    advanceFrames(20);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    advanceFrames(10);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);

    // The call-back of a view that removes its animation node at the end.
    timeline->setLastFrameCallFunc([this] { root->removeFromParent(); });
    // The root goes away in the middle of the timeline's own step. That also drops the action, so
    // the timeline has no target and the root has no action under the timeline's tag.
    advanceFrames(10);
    EXPECT_FALSE(root->getParent());
    EXPECT_EQ(timeline->getTarget(), nullptr);
    EXPECT_EQ(root->getActionByTag(SceneTimeline::kActionTag), nullptr);
}

TEST_F(SceneTimelineTest, TrackedChildRemovedByTheGameIsSafe)
{
    ASSERT_TRUE(load(kSlide));
    timeline->gotoFrameAndPlay(0, true);
    advanceFrames(3);
    // The timeline has tracks for this node and keeps running without it: 3 + 40 = 43 steps are
    // two rounds of 20 and then frame 3.
    node("box")->removeFromParent();
    advanceFrames(40);
    EXPECT_EQ(timeline->getCurrentFrame(), 3);
}

TEST_F(SceneTimelineTest, FileWithoutTimelineGivesAnEmptyOne)
{
    ASSERT_TRUE(load(sceneText(R"({"type": "Node", "name": "box"})")));
    EXPECT_EQ(timeline->getDuration(), 0);
    // A loop of length 0 has no frame to advance to, so it ends as a single play does and calls
    // back once, instead of wrapping on each step.
    timeline->gotoFrameAndPlay(0, true);
    advanceFrames(3);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(lastFrames, 1);
}

} // namespace
