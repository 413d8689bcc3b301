/*
 * Checks, frame by frame, which picture an animation puts on a sprite. The tests build an
 * animation over the strip texture, run it through the director and turn what the sprite shows
 * back into a frame number, with -1 for the picture it had before. Delays are chosen as whole
 * numbers of 1/60 s frames, so the expected changes fall on exact frames.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::Rect;
using engine::RefPtr;
using engine::Sprite;
using engine::SpriteFrame;

// Frames are 2 x 2 cells of one strip texture; a sprite's frame number is
// read back from the rectangle it shows. The sprite starts on a texture of
// its own, so "the original picture" is told apart from every frame.
class AnimateTest : public testsupport::SceneRenderFixture {
protected:
    // Set in the constructor so that it is in place before the base SetUp runs; the renderer is
    // attached by hand afterwards.
    AnimateTest() { rendererUse = RendererUse::Later; }

    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        // The textures below are made from this renderer, so a failure has to leave SetUp here,
        // before it is dereferenced.
        ASSERT_NO_FATAL_FAILURE(attachRenderer(16, 16));
        strip = engine::Texture::createRenderTarget(*renderer, 8, 2);
        original = engine::Texture::createRenderTarget(*renderer, 5, 5);
        ASSERT_TRUE(strip && original);
        sprite = Sprite::createWithTexture(original.get());
        scene()->addChild(sprite);
    }
    void TearDown() override
    {
        // The scene owns the sprite, so this pointer is cleared before the base tears things down.
        // The textures go first too, as they were made from the fixture's renderer.
        sprite = nullptr;
        strip.reset();
        original.reset();
        SceneRenderFixture::TearDown();
    }

    // Frame i starts at x = 2 * i. The strip is 8 wide, so at most four frames fit.
    Animation* animation(int frames, float delay, unsigned loops = 1, bool restore = false)
    {
        Animation* a = Animation::create();
        for (int i = 0; i < frames; ++i)
            a->addSpriteFrame(SpriteFrame::createWithTexture(strip.get(), Rect(float(2 * i), 0, 2, 2)));
        a->setDelayPerUnit(delay);
        a->setLoops(loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    // The frame the sprite shows; -1 for its original picture.
    int shown() const
    {
        // The texture is tested first, because the rectangle of the original picture could be
        // mistaken for frame 0.
        if (sprite->getTexture() == original.get())
            return -1;
        // The inverse of the layout in animation(): x = 4 is frame 2.
        return int(sprite->getTextureRect().origin.x) / 2;
    }

    // Frame numbers shown after each of the frames counted in steps.
    std::vector<int> watch(const std::vector<int>& atFrames)
    {
        std::vector<int> seen;
        int done = 0;
        for (int at : atFrames) {
            // The counts run from the call to watch() and must ascend. For {17, 18} this advances
            // 17 frames, then one.
            advanceFrames(at - done);
            done = at;
            seen.push_back(shown());
        }
        return seen;
    }

    RefPtr<engine::Texture> strip, original;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayOnTheFrameClock)
{
    // 0.3 s a frame is 18 frames of 1/60 s.
    Animate* animate = Animate::create(animation(3, 0.3f));
    ASSERT_TRUE(animate);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.9f);
    sprite->runAction(animate);
    // The first picture is set as the action starts, before any frame has passed.
    EXPECT_EQ(shown(), 0); // up at once
    // The picture changes on frames 18 and 36. The action ends on frame 54 and, without restoring,
    // leaves the last picture up.
    EXPECT_EQ(watch({1, 17, 18, 35, 36, 53, 54, 60}), (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // The sprite takes the size of the frame it shows, no longer the 5 x 5 of its original.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(2, 2));
}

TEST_F(AnimateTest, LoopsAndTheOriginalPictureComeBackAtTheEnd)
{
    // Two pictures of 10 frames each make a loop of 20. With two loops, frame 20 shows picture 0
    // again: the original comes back at the very end, on frame 40, not between loops.
    struct Case {
        const char* name;
        unsigned loops;
        bool restore;
        std::vector<int> at;
        std::vector<int> expected;
    } cases[] = {
        {"once, keeping the last frame", 1, false, {9, 10, 19, 20, 30}, {0, 1, 1, 1, 1}},
        {"once, restoring", 1, true, {9, 10, 19, 20, 30}, {0, 1, 1, -1, -1}},
        {"twice, restoring", 2, true, {10, 20, 30, 39, 40}, {1, 0, 1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a strip picture up, and restoring brings back whatever the
        // sprite showed at the start.
        sprite->setTexture(original.get());
        sprite->runAction(Animate::create(animation(2, 10 / 60.0f, c.loops, c.restore)));
        EXPECT_EQ(watch(c.at), c.expected);
        advanceFrames(30);
    }
}

TEST_F(AnimateTest, RepeatingForeverDoesNotDrift)
{
    // The guide hand: two pictures, 0.3 s each, for ever.
    sprite->runAction(engine::RepeatForever::create(Animate::create(animation(2, 0.3f))));
    std::vector<int> at, expected;
    // A round is 36 frames, and 50 rounds are 30 s. Both sides of each change are checked, so a
    // shift of one frame in any round would show.
    for (int round = 0; round < 50; ++round) {
        at.insert(at.end(), {36 * round + 17, 36 * round + 18, 36 * round + 35, 36 * round + 36});
        expected.insert(expected.end(), {0, 1, 1, 0});
    }
    EXPECT_EQ(watch(at), expected);
}

TEST_F(AnimateTest, StartsOnTimeInsideASequence)
{
    sprite->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), Animate::create(animation(2, 0.25f))}));
    // The delay ends on frame 30, where the first picture appears in that same step. At 15 frames
    // a picture, the second follows on frame 45.
    EXPECT_EQ(watch({29, 30, 44, 45}), (std::vector<int>{-1, 0, 0, 1}));
}

TEST_F(AnimateTest, StoppedEarlyLeavesTheSpriteAlone)
{
    Animate* animate = Animate::create(animation(3, 0.3f, 1, true));
    sprite->runAction(animate);
    // Frame 20 is within the second picture, which shows from frame 18 to 35.
    advanceFrames(20);
    ASSERT_EQ(shown(), 1);
    sprite->stopAction(animate);
    // Restoring belongs to a finished run: stopping early keeps the current picture, even with the
    // restore flag set.
    EXPECT_EQ(shown(), 1);

    // A node destroyed in the middle of a restoring animation: its
    // destructor stops the action, which must not touch the sprite.
    RefPtr<Sprite> doomed = Sprite::createWithTexture(original.get());
    scene()->addChild(doomed.get());
    doomed->runAction(Animate::create(animation(3, 0.3f, 1, true)));
    // Also lets the autorelease pool drop its reference, so that the reset below destroys the
    // sprite.
    advanceFrames(5);
    // Without cleanup the action is still with the sprite, which leaves stopping it to the
    // destructor.
    doomed->removeFromParentAndCleanup(false);
    doomed.reset();
    // An action left behind in the manager would be stepped here on a sprite that is gone.
    advanceFrames(2);
}

TEST_F(AnimateTest, RefusesEmptyAnimationsAndIgnoresNodesThatAreNotSprites)
{
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_TRUE(logs.contains("no frames"));

    // A missing picture file leaves its frame out; the rest still plays.
    Animation* partial = Animation::create();
    partial->addSpriteFrameWithFile("missing.png");
    partial->addSpriteFrame(SpriteFrame::createWithTexture(strip.get(), Rect(2, 0, 2, 2)));
    EXPECT_EQ(partial->getFrames().size(), 1u);

    engine::Node* plain = engine::Node::create();
    plain->setName("plain");
    scene()->addChild(plain);
    // The action still runs its 12 frames on a plain node and ends normally; it logs the problem
    // and shows nothing.
    plain->runAction(Animate::create(animation(2, 0.1f)));
    advanceFrames(20);
    EXPECT_TRUE(logs.contains("\"plain\" is not a sprite"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwards)
{
    RefPtr<Animate> forward = Animate::create(animation(3, 0.1f));
    sprite->runAction(forward->reverse());
    // Six frames a picture, starting with the last one. On frame 18 the run is over and picture 0
    // stays.
    EXPECT_EQ(watch({1, 6, 12, 18}), (std::vector<int>{2, 1, 0, 0}));
}

} // namespace
