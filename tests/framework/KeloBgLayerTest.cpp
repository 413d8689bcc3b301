/*
 * Checks how the background layer answers the back key, by counting the scene's children named
 * tuichu_view and the runs of the dialog factory. The fixture puts the background and main layers
 * into an empty scene and installs a counting factory, so a test can tell a dialog that was built
 * from one that was shown. The yinsi_agree setting has to be true before the key has any effect.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloMainLayer.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class BgLayerTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        scene_ = runEmptyScene();
        scene_->addChild(KeloBgLayer::getInstance());
        scene_->addChild(KeloMainLayer::getInstance());
        // The node made here has no name, so the tuichu_view that exitDialogs() looks for has to
        // come from the layer.
        KeloBgLayer::setExitDialogFactory([this] {
            ++dialogsMade_;
            return engine::Node::create();
        });
    }
    size_t exitDialogs() const
    {
        size_t n = 0;
        for (engine::Node* child : scene_->getChildren())
            n += child->getName() == "tuichu_view";
        return n;
    }
    engine::Scene* scene_ = nullptr;
    int dialogsMade_ = 0;
};

TEST_F(BgLayerTest, BackKeyDoesNothingBeforeConsent)
{
    back();
    EXPECT_EQ(exitDialogs(), 0u);
    EXPECT_EQ(dialogsMade_, 0);
}

TEST_F(BgLayerTest, BackKeyOpensOneExitDialogAboveEveryLayer)
{
    settings().setBoolForKey("yinsi_agree", true);
    back();
    back();
    EXPECT_EQ(exitDialogs(), 1u);
    // A second dialog that was built and then dropped would escape the child count, but not this
    // one.
    EXPECT_EQ(dialogsMade_, 1);
    EXPECT_EQ(scene_->getChildren().back()->getName(), "tuichu_view");

    // Once it has closed, the next back key opens it again.
    scene_->removeChildByName("tuichu_view");
    back();
    EXPECT_EQ(exitDialogs(), 1u);
}

TEST_F(BgLayerTest, OnlyTheReleaseOfTheBackKeyCounts)
{
    settings().setBoolForKey("yinsi_agree", true);
    events().dispatchKeyPressed(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(exitDialogs(), 0u);
    events().dispatchKeyReleased(engine::KeyCode::KEY_MENU);
    events().dispatchKeyReleased(engine::KeyCode::KEY_ENTER);
    EXPECT_EQ(exitDialogs(), 0u);
    events().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(exitDialogs(), 1u);
}

TEST_F(BgLayerTest, WithoutAnExitDialogTheBackKeyOnlyLogs)
{
    settings().setBoolForKey("yinsi_agree", true);
    // Takes the place of the fixture's factory. The cast gives the lambda the return type
    // engine::Node* instead of nullptr_t.
    KeloBgLayer::setExitDialogFactory([] { return static_cast<engine::Node*>(nullptr); });
    testsupport::LogCapture capture;
    back();
    EXPECT_EQ(exitDialogs(), 0u);
    EXPECT_TRUE(capture.contains("no exit dialog"));
}

TEST_F(BgLayerTest, LayerOutOfTheSceneHearsNoKeys)
{
    settings().setBoolForKey("yinsi_agree", true);
    KeloBgLayer::getInstance()->removeFromParent();
    back();
    EXPECT_EQ(exitDialogs(), 0u);
}

} // namespace
