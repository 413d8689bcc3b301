#include "engine/skeleton/ArmatureDisplay.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/singletons/EngineSingletons.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "tests/engine/skeleton/SampleSkeleton.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using skeletontest::kDot;
using skeletontest::kFlagLeft;
using skeletontest::kFlagRight;
using skeletontest::kStick;
using skeletontest::kStickFlat;

using namespace testsupport::colours;

// The frame is read back from an opaque window: its alpha says nothing.
testing::AssertionResult near(const Color4B& got, const Color4B& want)
{
    return testsupport::nearRgb(got, want, 3);
}

// The sample armature, built from its files, at (40, 128) of a 256 x 256
// headless window.
class ArmatureDisplayTest : public testing::Test {
protected:
    static constexpr int kSize = 256;
    const Vec2 kOrigin{40, 128};

    void SetUp() override
    {
        folder_ = skeletontest::writeSampleFiles(content_);
        ASSERT_NE(factory_.loadSkeletonData(folder_ + "sample_ske.json"), nullptr);
        ASSERT_NE(factory_.loadTextureAtlasData(folder_ + "sample_tex.json"), nullptr);
        display_ = factory_.buildArmatureDisplay("roller");
        ASSERT_NE(display_, nullptr);
        display_->setPosition(kOrigin);
    }
    void TearDown() override
    {
        engine::EngineSingletons::destroyAll();
        renderer_.reset();
    }

    // Draws the display alone and reads the frame back.
    engine::Image* drawn()
    {
        if (!renderer_)
            renderer_ = testsupport::makeHeadlessRenderer(kSize, kSize);
        if (!renderer_)
            return nullptr;
        renderer_->beginFrame(kBlack);
        display_->visit(*renderer_, engine::AffineTransform::identity());
        return renderer_->readPixels();
    }
    // The colour at a point of engine space (y up).
    static Color4B at(const engine::Image& image, Vec2 p) { return image.getPixel(int(p.x), kSize - 1 - int(p.y)); }
    // A point given in a bone's own (y-down) space, in window space.
    Vec2 onBone(const std::string& bone, Vec2 local) const
    {
        return display_->getBoneTransform(bone).apply(local) + kOrigin;
    }

    testsupport::ContentFolder content_{"pf-skeleton"};
    std::string folder_;
    engine::SkeletonFactory factory_;
    engine::ArmatureDisplay* display_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(ArmatureDisplayTest, DrawsEachSlotsPictureAtItsBoneUpright)
{
    engine::Image* image = drawn();
    ASSERT_NE(image, nullptr) << "no headless renderer";
    struct Probe {
        const char* what;
        Vec2 point;
        Color4B colour;
    };
    // Set-up pose: arm at (100, 0), hand at (150, 0) from the origin.
    const Probe probes[] = {
        {"stick along the arm", {160, 128}, kStick},
        {"stick ends 40 along", {182, 128}, kBlack},
        {"dot 20 below the hand, trimmed to its frame's left half", {186, 108}, kDot},
        {"right half of the dot's frame is empty", {194, 108}, kBlack},
        {"nothing above the hand", {186, 148}, kBlack},
        {"flag 60 above the origin, left half", {35, 188}, kFlagLeft},
        {"flag right half (stored turned)", {45, 188}, kFlagRight},
        {"nothing at the origin", {40, 128}, kBlack},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(near(at(*image, probe.point), probe.colour)) << probe.what;
}

TEST_F(ArmatureDisplayTest, ShowsTheSlotsCurrentDisplay)
{
    struct Row {
        int frame;
        Color4B colour;
    };
    // The body slot shows the stick, then the flat stick, then nothing.
    const Row rows[] = {{0, kStick}, {59, kStick}, {60, kStickFlat}, {99, kStickFlat}, {100, kBlack}};
    for (const Row& row : rows) {
        ASSERT_TRUE(display_->getAnimation()->gotoAndStopByFrame("roll", row.frame));
        engine::Image* image = drawn();
        ASSERT_NE(image, nullptr) << "no headless renderer";
        // The middle of the stick, wherever the arm has turned to.
        EXPECT_TRUE(near(at(*image, onBone("arm", {20, 0})), row.colour)) << "frame " << row.frame;
    }
}

TEST_F(ArmatureDisplayTest, TintsBySlotColourAndNodeOpacity)
{
    // Frame 48: the tip slot is at 50 % alpha; the hand is scaled (2, 0.5).
    ASSERT_TRUE(display_->getAnimation()->gotoAndStopByFrame("roll", 48));
    Vec2 dot = onBone("hand", {-4, 20});
    Vec2 stick = onBone("arm", {20, 0});
    engine::Image* image = drawn();
    ASSERT_NE(image, nullptr) << "no headless renderer";
    EXPECT_TRUE(near(at(*image, dot), {0, 0, 128, 255}));
    EXPECT_TRUE(near(at(*image, stick), kStick));

    display_->setOpacity(128);
    display_->setColor({255, 0, 255});
    image = drawn();
    EXPECT_TRUE(near(at(*image, dot), {0, 0, 64, 255}));
    EXPECT_TRUE(near(at(*image, stick), {128, 0, 0, 255}));
    display_->setOpacity(0);
    image = drawn();
    EXPECT_TRUE(near(at(*image, stick), kBlack));
}

TEST_F(ArmatureDisplayTest, AdvancesWithTheSceneAndPausesWithTheNode)
{
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(display_);
    director.runWithScene(scene);
    ASSERT_TRUE(display_->getAnimation()->play("wave", 0));

    director.advance(0.25); // 15 ticks: frame 6
    EXPECT_NEAR(display_->getAnimation()->getCurrentFrame(), 6, 1e-6);
    display_->pause();
    director.advance(0.5);
    EXPECT_NEAR(display_->getAnimation()->getCurrentFrame(), 6, 1e-6);
    display_->resume();
    director.advance(1.0 / 60);
    EXPECT_NEAR(display_->getAnimation()->getCurrentFrame(), 6.4, 1e-6);

    // Taken out with clean-up and put back, it keeps going.
    display_->retain();
    display_->removeFromParentAndCleanup(true);
    scene->addChild(display_);
    display_->release();
    director.advance(1.0 / 60);
    EXPECT_NEAR(display_->getAnimation()->getCurrentFrame(), 6.8, 1e-6);
}

} // namespace
