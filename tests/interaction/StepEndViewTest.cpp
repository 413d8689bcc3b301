/*
 * Checks the StepEndView celebration, in which ten balloons wait below the screen, rise in five
 * columns and go at the top edge while one cheer plays. SetUp attaches the renderer, writes five
 * balloon pictures of known, differing sizes and puts their folder first in the search path; all
 * of this must be done before a view is created. celebrate() then builds the view, takes hold of
 * its balloons and adds it to the scene, and the tests step time on and read the balloons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/KeloScreenManager.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloBaseView.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "tests/support/GameTestFixture.h"

namespace {

// Balloon k is 20 + 4k wide and 30 + 10k high, so a wrong picture or a
// start height from the wrong balloon shows.
float balloonHeight(int k)
{
    return 30.0f + 10.0f * static_cast<float>(k);
}

class StepEndViewTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        // Our own balloons, found before any generated ones.
        std::filesystem::create_directories(folder() / "stepend");
        for (int k = 1; k <= 5; ++k) {
            int width = 20 + 4 * k;
            int height = static_cast<int>(balloonHeight(k));
            // The heights run from 40 to 80 in steps of 10. No pixel data is passed in, so each
            // pixel is set before saving; the red value 40 * k reaches 200 at k = 5 and still fits
            // a byte.
            engine::RefPtr<engine::Image> image(engine::Image::createWithRawData(width, height, nullptr));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image->setPixel(x, y, {static_cast<uint8_t>(40 * k), 80, 200, 255});
            ASSERT_TRUE(image->saveToPNG((folder() / "stepend" / ("qiqiu" + std::to_string(k) + ".png")).string()));
        }
        engine::FileUtils::getInstance().setSearchPaths({folder().string(), "common", "sound", "particle"});
        scene_ = runEmptyScene();
        scene_->addChild(KeloEffectLayer::getInstance());
        scale_ = KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    }

    // Builds the celebration into the scene and keeps hold of its balloons.
    StepEndView* celebrate()
    {
        StepEndView* view = StepEndView::create();
        // ASSERT macros need a function returning void, so the failure is recorded here and null
        // goes back to the caller.
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        // Balloons leave the view at the top edge, so these references keep them alive to be read
        // afterwards. A child that is no sprite is stored as null, which the layout test catches.
        for (engine::Node* child : view->getChildren())
            balloons_.emplace_back(dynamic_cast<engine::Sprite*>(child));
        scene_->addChild(view);
        return view;
    }

    std::vector<engine::RefPtr<engine::Sprite>> balloons_;
    engine::Scene* scene_ = nullptr;
    float scale_ = 1;
};

TEST_F(StepEndViewTest, TenBalloonsWaitOutOfSightInFiveColumnsAndTheCheerPlays)
{
    StepEndView* view = celebrate();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(balloons_.size(), 10u);

    engine::TextureCache& textures = director().getRenderer()->getTextureCache();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("balloon " + std::to_string(i));
        engine::Sprite* balloon = balloons_[size_t(i)].get();
        ASSERT_NE(balloon, nullptr);
        // Balloons 0 to 4 and 5 to 9 use the same five columns: balloon 7 gives k = 3, the middle
        // one.
        int k = i % 5 + 1;
        EXPECT_EQ(balloon->getTexture(), textures.addImage("stepend/qiqiu" + std::to_string(k) + ".png"));
        EXPECT_FLOAT_EQ(balloon->getScaleX(), scale_);
        EXPECT_FLOAT_EQ(balloon->getScaleY(), scale_);
        EXPECT_FLOAT_EQ(balloon->getPositionX(), kWinWidth / 6 * static_cast<float>(k));
        // The centre lies half a scaled height below the edge, -20 * scale_ for k = 1 and -40 *
        // scale_ for k = 5, which puts the balloon's top exactly at 0.
        EXPECT_FLOAT_EQ(balloon->getPositionY(), -0.5f * balloonHeight(k) * scale_);
        engine::Rect onScreen = view->getNodeToWorldTransform().apply(balloon->getBoundingBox());
        EXPECT_LE(onScreen.getMaxY(), 0.001f) << "nothing shows before the rise";
    }

    auto plays = audio().getCalls("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].file.find("hecai.mp3"), std::string::npos);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(KeloEffectLayer::getInstance()->getChildrenCount(), 0u) << "balloons only: no particles";
}

// Frame by frame: when each balloon starts to rise, when it goes, and
// where it was at that moment.
TEST_F(StepEndViewTest, EachBalloonRisesForWholeTenthsAndGoesAtTheTopEdge)
{
    StepEndView* view = celebrate();
    ASSERT_EQ(balloons_.size(), 10u);
    std::vector<float> startY;
    for (const auto& balloon : balloons_)
        startY.push_back(balloon->getPositionY());

    std::vector<int> firstMove(10, 0);
    std::vector<int> gone(10, 0);
    // The longest course is 48 frames of waiting plus 174 of rising, 222 in all, so 240 frames
    // cover it. Counting from 1 leaves 0 free to mean "not seen yet".
    for (int frame = 1; frame <= 60 * 4; ++frame) {
        advanceFrames(1);
        for (size_t i = 0; i < 10; ++i) {
            // A balloon climbs at least 10 points a frame; less is the
            // rounding of the moment the rise begins.
            if (!firstMove[i] && balloons_[i]->getPositionY() > startY[i] + 1)
                firstMove[i] = frame;
            if (!gone[i] && !balloons_[i]->getParent())
                gone[i] = frame;
        }
    }

    std::set<int> riseFrames;
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE("balloon " + std::to_string(i));
        int delayFrames = i < 5 ? 0 : 48;
        EXPECT_EQ(firstMove[i], delayFrames + 1) << "the second of each column waits 0.8 s";
        // This has to stop the test: with gone still 0, a waiting balloon's rise would come out as
        // -48, which divides by 6 as well.
        ASSERT_NE(gone[i], 0) << "every balloon goes";
        int rise = gone[i] - delayFrames;
        // At 60 frames a second, a balloon of the second five that goes at frame 150 rose for 102
        // frames, or 1.7 s. The bounds 60 and 174 are 1.0 and 2.9 s.
        EXPECT_EQ(rise % 6, 0) << "whole tenths of a second";
        EXPECT_GE(rise, 60);
        EXPECT_LE(rise, 174);
        riseFrames.insert(rise);
        EXPECT_NEAR(balloons_[i]->getPositionY(), kWinHeight, 1e-2) << "its centre at the top edge";
        EXPECT_FLOAT_EQ(balloons_[i]->getPositionX(), kWinWidth / 6 * static_cast<float>(i % 5 + 1));
    }
    // Two balloons may draw the same time, so the test asks just for more than one distinct value.
    EXPECT_GT(riseFrames.size(), 1u) << "the rise times are drawn, not fixed";
    EXPECT_EQ(view->getParent(), scene_) << "the empty view stays with the scene";
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

TEST_F(StepEndViewTest, WithSoundOffTheBalloonsStillFly)
{
    // Sound goes off before the view is created, because the cheer belongs to its creation and not
    // to a later step.
    KeloSoundManager::getInstance()->onStopSound();
    audio().clearCalls();
    StepEndView* view = celebrate();
    ASSERT_EQ(view->getChildrenCount(), 10u);
    EXPECT_TRUE(audio().getCalls("playEffect").empty());
    advance(0.8 + 2.9);
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

// It sits above the scene but leaves every touch to it, and it builds its
// balloons once, at creation: entering the scene again adds none.
TEST_F(StepEndViewTest, ClaimsNoTouchAndCheersOnceWhenAddedAgain)
{
    // Added to the scene before the celebration and claiming what reaches it, so its count shows
    // whether a touch passed through the view.
    struct Below : KeloBaseView {
        int touches = 0;
        bool onTouchBegan(engine::Touch*, engine::Event*) override
        {
            ++touches;
            return true;
        }
    };
    auto* below = engine::createAutoreleased<Below>();
    scene_->addChild(below);
    StepEndView* view = celebrate();

    touchDown({kWinWidth / 2, 10});
    touchUp({kWinWidth / 2, 10});
    EXPECT_EQ(below->touches, 1);

    // The reference keeps the view alive between removal and adding. Passing false leaves the
    // balloons' running actions in place; a cleanup would end their rise.
    engine::RefPtr<StepEndView> keep(view);
    view->removeFromParentAndCleanup(false);
    scene_->addChild(view);
    EXPECT_EQ(view->getChildrenCount(), 10u);
    EXPECT_EQ(audio().getCalls("playEffect").size(), 1u);
    advance(0.8 + 2.9);
    EXPECT_EQ(view->getChildrenCount(), 0u) << "the balloons' rise went on";
}

} // namespace
