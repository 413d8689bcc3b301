/*
 * Checks how KeloReaderManager scales and places a scene file on a 1080 x 1920 window. The first
 * two tests call applyScale and applyAlign on bare nodes with tables of expected numbers. The next
 * two load a real file, so they show that the loaders pass on scale, alignment and anchor choice,
 * and that the action loader also starts a timeline. The last one asks for a name that does not
 * exist and expects null and a log line.
 */
#include <gtest/gtest.h>

#include "app/KeloReaderManager.h"
#include "engine/scene/Node.h"
#include "engine/studio/SceneTimeline.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using ReaderTest = testsupport::GameTestFixture;

constexpr const char* kSceneFile = "kaichang.csb";

TEST_F(ReaderTest, ScaleModesIncludingOutOfRangeValues)
{
    // The width ratio is 1080 / 680, about 1.588, and the height ratio 1920 / 1024 = 1.875. The
    // smaller one fits the design, the larger one covers the window, and stretching takes one for
    // each axis.
    const float fit = 1080.0f / 680.0f;
    struct Case {
        int mode;
        float x, y;
    } cases[] = {
        {SCALE_NONE, 0.5f, 0.25f},
        {SCALE_COVER, 1.875f, 1.875f},
        {SCALE_FIT, fit, fit},
        {SCALE_STRETCH, fit, 1.875f},
        {SCALE_FULL_WIDTH, fit, fit},
        {SCALE_FULL_HEIGHT, 1.875f, 1.875f},
        {0, 0.5f, 0.25f},
        {7, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh node, so a mode that leaves the scale alone is not judged by what
        // the row before it set.
        engine::RefPtr<engine::Node> node(engine::Node::create());
        node->setScale(0.5f, 0.25f); // as if the file gave it
        KeloReaderManager::applyScale(node.get(), static_cast<SCALETYPE>(c.mode), 680, 1024);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.y) << "mode " << c.mode;
    }
}

// A node scaled to 0.5 x 0.25 spans 340 x 256 of the 680 x 1024 design on
// the 1080 x 1920 window, so every placement has distinct x and y.
TEST_F(ReaderTest, AlignmentsOfBothVariants)
{
    // With a corner anchor, right is 1080 - 340 = 740, top is 1920 - 256 = 1664 and the middles
    // are 370 and 832. With the anchor moved to 0.5 the position is the window's middle instead:
    // 540 with anchor 0.5 and 370 with anchor 0 put a 340-wide node in the same place, so both
    // values are compared.
    struct Case {
        int align;
        bool keepAnchor;
        float x, y;
        float anchorX, anchorY;
    } cases[] = {
        {ALIGN_NONE, false, 0, 0, 0, 0},
        {ALIGN_CENTER, false, 540, 960, 0.5f, 0.5f},
        {ALIGN_CENTER, true, 370, 832, 0, 0},
        {ALIGN_LEFT_BOTTOM, false, 0, 0, 0, 0},
        {ALIGN_LEFT_TOP, false, 0, 1664, 0, 0},
        {ALIGN_LEFT_CENTER, true, 0, 832, 0, 0},
        {ALIGN_TOP_CENTER, false, 370, 1664, 0, 0},
        {ALIGN_RIGHT_BOTTOM, true, 740, 0, 0, 0},
        {ALIGN_RIGHT_TOP, false, 740, 1664, 0, 0},
        {ALIGN_RIGHT_CENTER, false, 740, 832, 0, 0},
        {ALIGN_BOTTOM_CENTER, false, 540, 0, 0.5f, 0},
        {ALIGN_BOTTOM_CENTER, true, 370, 0, 0, 0},
        {0, false, 0, 0, 0, 0},
        {11, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        engine::RefPtr<engine::Node> node(engine::Node::create());
        node->setContentSize({680, 1024});
        node->setScale(0.5f, 0.25f);
        node->setPosition(33, 44); // must not survive
        KeloReaderManager::applyAlign(node.get(), static_cast<ALIGNTYPE>(c.align), 680, 1024, c.keepAnchor);
        std::string what = "align " + std::to_string(c.align) + (c.keepAnchor ? " (680_1024)" : "");
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x) << what;
        EXPECT_FLOAT_EQ(node->getPositionY(), c.y) << what;
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, c.anchorX) << what;
        EXPECT_FLOAT_EQ(node->getAnchorPoint().y, c.anchorY) << what;
    }
}

TEST_F(ReaderTest, LoadersPlaceTheFileTheirOwnWay)
{
    // Bottom centre, fitted: the general loader moves the anchor.
    engine::Node* general = KeloReaderManager::getNodeFromStudio(kSceneFile, ALIGN_BOTTOM_CENTER, SCALE_FIT, 680, 1024);
    ASSERT_NE(general, nullptr);
    // The node comes back without a parent, so the caller has to add it to a tree to show it.
    EXPECT_EQ(general->getParent(), nullptr);
    EXPECT_FLOAT_EQ(general->getScale(), 1080.0f / 680.0f);
    EXPECT_FLOAT_EQ(general->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(general->getPositionX(), 540);
    EXPECT_FLOAT_EQ(general->getPositionY(), 0);

    // Covering and bottom centre: the 680 x 1024 loader keeps the corner
    // anchor and centres the 1275-wide design by its corner.
    engine::Node* design = KeloReaderManager::getNodeFromStudio680_1024(kSceneFile, ALIGN_BOTTOM_CENTER, SCALE_COVER);
    ASSERT_NE(design, nullptr);
    EXPECT_FLOAT_EQ(design->getAnchorPoint().x, 0);
    // (1080 - 1275) / 2 = -97.5: the design hangs over both sides of the window equally.
    EXPECT_FLOAT_EQ(design->getPositionX(), (1080 - 680 * 1.875f) / 2);

    // Fitted and centred: margins of about 146.8 above and below.
    engine::Node* centred = KeloReaderManager::getNodeFromStudio680_1024(kSceneFile, ALIGN_CENTER, SCALE_FIT);
    ASSERT_NE(centred, nullptr);
    // Fitting fills the width of 1080, which leaves nothing to share out along x.
    EXPECT_FLOAT_EQ(centred->getPositionX(), 0);
    EXPECT_NEAR(centred->getPositionY(), 146.8f, 0.05f);
}

TEST_F(ReaderTest, ActionNodePlaysItsTimelineFromFrameZero)
{
    // The loop adds each node to the running scene, so there has to be one before it starts.
    runEmptyScene();
    for (bool loop : {true, false}) {
        engine::Node* node = KeloReaderManager::getActionNodeFromStudio(kSceneFile, ALIGN_CENTER, SCALE_FIT, loop);
        ASSERT_NE(node, nullptr);
        director().getRunningScene()->addChild(node);
        engine::SceneTimeline* timeline = engine::SceneTimeline::findOn(node);
        ASSERT_NE(timeline, nullptr);
        EXPECT_TRUE(timeline->isPlaying());
        EXPECT_EQ(timeline->isLooping(), loop);
        EXPECT_EQ(timeline->getStartFrame(), 0);
        // And it is centred like the plain loader with the same modes.
        EXPECT_FLOAT_EQ(node->getPositionX(), 540);
        EXPECT_FLOAT_EQ(node->getPositionY(), 960);
        advanceFrames(3);
        // Any frame past zero will do, which keeps the test free of the file's own frame rate.
        EXPECT_GT(timeline->getCurrentFrame(), 0);
    }
}

TEST_F(ReaderTest, MissingFileGivesNullAndALogLine)
{
    testsupport::LogCapture capture;
    EXPECT_EQ(KeloReaderManager::getNodeFromStudio680_1024("no_such_scene.csb", ALIGN_CENTER, SCALE_FIT), nullptr);
    EXPECT_EQ(KeloReaderManager::getActionNodeFromStudio("no_such_scene.csb", ALIGN_CENTER, SCALE_FIT, true), nullptr);
    EXPECT_TRUE(capture.contains("no_such_scene.csb"));
}

} // namespace
