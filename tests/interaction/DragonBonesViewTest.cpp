/*
 * Checks a view that builds an armature from a skeleton file and an atlas file, and the manager
 * function that builds such a view and places it. The fixture writes a small skeleton to disk
 * whose bone position equals the frame number, so tests read the shown frame from the bone instead
 * of from a picture. The cases cover starting the first animation, holding and stepping frames, a
 * missing skeleton file, and the scale and position for each tried pair of alignment and scale
 * type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/KeloScreenManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "interaction/DragonBonesView.h"
#include "interaction/KeloDragonBonesManager.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// A skeleton whose first animation slides its one bone from x 0 at frame 0
// to x 150 at frame 150, so where the bone stands tells the frame shown. A
// second animation would move it elsewhere, should the view pick it.
constexpr const char* kSkeleton = R"({
  "frameRate": 24, "name": "slide", "version": "5.5",
  "armature": [{
    "type": "Armature", "frameRate": 24, "name": "slider",
    "bone": [{"name": "root"}, {"name": "b", "parent": "root"}],
    "slot": [{"name": "s", "parent": "b"}],
    "skin": [{"name": "", "slot": [{"name": "s", "display": [{"name": "dot"}]}]}],
    "animation": [
      {"name": "slide", "duration": 150, "playTimes": 0, "bone": [{"name": "b", "translateFrame": [
        {"duration": 150, "tweenEasing": 0, "x": 0, "y": 0}, {"duration": 0, "x": 150, "y": 0}]}]},
      {"name": "jump", "duration": 10, "bone": [{"name": "b", "translateFrame": [
        {"duration": 10, "tweenEasing": 0, "x": 0, "y": 500}, {"duration": 0, "x": 0, "y": 500}]}]}
    ]
  }]
})";
// Carries the same name as the skeleton and a region called "dot", the display that the skeleton's
// slot refers to.
constexpr const char* kAtlas = R"({"name": "slide", "imagePath": "slide_tex.png", "width": 8, "height": 8,
  "SubTexture": [{"name": "dot", "x": 0, "y": 0, "width": 8, "height": 8}]})";

class DragonBonesViewTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        const std::filesystem::path bones = folder() / "bones";
        std::filesystem::create_directories(bones);
        ske_ = (bones / "slide_ske.json").string();
        tex_ = (bones / "slide_tex.json").string();
        // A failed write ends SetUp here, and gtest then skips the test body, so no test runs on
        // missing files.
        ASSERT_TRUE(files.writeStringToFile(kSkeleton, ske_));
        ASSERT_TRUE(files.writeStringToFile(kAtlas, tex_));
        runEmptyScene();
    }

    // The frame the view shows, read off the bone's place.
    static float shownFrame(DragonBonesView* view)
    {
        // The slide is linear and covers 150 units in 150 frames, so x 143 means frame 143. The
        // view must already have its armature display, which is used unchecked.
        return view->getArmatureDisplay()->getBoneTransform("b").tx;
    }

    std::string ske_;
    std::string tex_;
};

TEST_F(DragonBonesViewTest, BuildsTheFirstArmaturePlayingItsFirstAnimation)
{
    DragonBonesView* view = DragonBonesView::create();
    ASSERT_NE(view, nullptr);
    // A new view is empty; the display exists only once addDragonBonesAnimate has built it.
    EXPECT_EQ(view->getArmatureDisplay(), nullptr);
    view->addDragonBonesAnimate(ske_, tex_, 1);
    engine::ArmatureDisplay* display = view->getArmatureDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getParent(), view);
    EXPECT_EQ(display->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(display->getAnimation()->getLastAnimationName(), "slide");
    EXPECT_TRUE(display->getAnimation()->isPlaying());
    // It never takes a touch from the scene below it.
    EXPECT_FALSE(view->onTouchBegan(nullptr, nullptr));
}

TEST_F(DragonBonesViewTest, HeldFrameStaysPutAndRisingFramesStepItOn)
{
    DragonBonesView* view = DragonBonesView::create();
    view->addDragonBonesAnimate(ske_, tex_, -1);
    director().getRunningScene()->addChild(view);
    view->onStopIndex(1);
    // At 24 frames a second, a running animation would move 24 frames on in this time. Still
    // reading 1 shows that the frame is held.
    advance(1.0);
    EXPECT_FLOAT_EQ(shownFrame(view), 1);
    EXPECT_FALSE(view->getArmatureDisplay()->getAnimation()->isPlaying());
    // No time passes between these calls, so the last one decides: 143 is shown, and is still
    // there half a second later.
    for (int frame = 2; frame <= 143; ++frame)
        view->onStopIndex(frame);
    advance(0.5);
    EXPECT_FLOAT_EQ(shownFrame(view), 143);
}

TEST_F(DragonBonesViewTest, AMissingSkeletonLeavesTheViewEmptyAndHoldingDoesNothing)
{
    testsupport::LogCapture log;
    // The atlas path is good and the skeleton path is not. The caller still gets a view rather
    // than null, and has to look at getArmatureDisplay to learn that the build failed.
    DragonBonesView* view = KeloDragonBonesManager::getActionNodeFromDragonBones(
        (folder() / "bones" / "none_ske.json").string(), tex_, ALIGN_CENTER, SCALE_FIT, -1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getArmatureDisplay(), nullptr);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_FALSE(log.lines().empty());
    view->onStopIndex(5);
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

TEST_F(DragonBonesViewTest, PlacedLikeSceneFilesForTheThreeCentredAlignmentsOnly)
{
    // A 1080 x 1920 window: fit 1.5882, cover 1.875.
    const float fit = 1080.0f / 680.0f;
    // The two ratios are window width over 680 and window height over 1024. Fit takes the smaller
    // and cover the larger, while stretch uses the width ratio for x and the height ratio for y.
    const float cover = 1920.0f / 1024.0f;
    struct Case {
        ALIGNTYPE align;
        SCALETYPE scale;
        float scaleX, scaleY;
        float x, y;
    };
    // Centred alignments put x at 1080 / 2 = 540. Bottom centre sets y to half the scaled height,
    // 1.5882 * 512 = 813.18; top centre gives 1920 - 1.875 * 512 = 960. The left and right
    // alignments are scaled as well but stay at 0, 0.
    const Case cases[] = {
        {ALIGN_NONE, SCALE_NONE, 1, 1, 0, 0},
        {ALIGN_BOTTOM_CENTER, SCALE_FIT, fit, fit, 540, fit * 512},
        {ALIGN_CENTER, SCALE_COVER, cover, cover, 540, 960},
        {ALIGN_TOP_CENTER, SCALE_STRETCH, fit, cover, 540, 1920 - cover * 512},
        {ALIGN_LEFT_TOP, SCALE_FULL_WIDTH, fit, fit, 0, 0},
        {ALIGN_RIGHT_CENTER, SCALE_FULL_HEIGHT, cover, cover, 0, 0},
    };
    for (const Case& c : cases) {
        DragonBonesView* view = KeloDragonBonesManager::getActionNodeFromDragonBones(ske_, tex_, c.align, c.scale, -1);
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->getArmatureDisplay(), nullptr);
        // The view comes back without a parent: adding it to a scene is left to the caller.
        EXPECT_EQ(view->getParent(), nullptr);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.align << "/" << c.scale;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.align << "/" << c.scale;
        EXPECT_NEAR(view->getPositionX(), c.x, 1e-3) << c.align << "/" << c.scale;
        EXPECT_NEAR(view->getPositionY(), c.y, 1e-3) << c.align << "/" << c.scale;
        EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0, 0));
    }
    EXPECT_NEAR(fit * 512, 813.18f, 0.01f);
}

} // namespace
