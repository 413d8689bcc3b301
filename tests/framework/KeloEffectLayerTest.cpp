/*
 * Checks the layer that carries short-lived effects above the game: it blocks touches during a
 * drag, places particles and keeps a shower of stars going. Touches are sent in with counting
 * views behind or before the layer's guard, and the counters tell who was reached. For particles
 * and stars the tests read the layer's children, whose number also shows what was cleaned up. The
 * fixture needs the renderer attached before it makes the layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloBaseView.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloUIView.h"
#include "tests/support/GameTestFixture.h"

namespace {

// A view that claims any touch it is offered and counts it. Base decides where the view stands in
// the touch order: a KeloBaseView comes after the guard, a KeloUIView before it.
template <class Base>
class Claimer : public Base {
public:
    // The counter belongs to the caller and must outlive the view, which keeps just the pointer.
    static Claimer* create(int* began)
    {
        Claimer* view = engine::createAutoreleased<Claimer>();
        view->began_ = began;
        return view;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        ++*began_;
        return true;
    }

private:
    int* began_ = nullptr;
};

class EffectLayerTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        // A fatal failure in SetUp also keeps the test body from running, so no test goes on with
        // a null layer.
        ASSERT_TRUE(attachRenderer()); // sprites, labels and particles need textures
        scene_ = runEmptyScene();
        layer_ = KeloEffectLayer::getInstance();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
    }
    // Picks out the sprites, leaving aside children of other types. The list is a snapshot: its
    // pointers do not keep a star alive once the layer has dropped it.
    std::vector<engine::Sprite*> stars()
    {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : layer_->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                found.push_back(sprite);
        return found;
    }
    engine::Scene* scene_ = nullptr;
    KeloEffectLayer* layer_ = nullptr;
};

TEST_F(EffectLayerTest, DraggedCopySwallowsEveryOtherTouchButTheDialogs)
{
    int viewTouches = 0;
    int dialogTouches = 0;
    // The view is drawn above the effect layer, so only the fixed priority
    // of the guard can get in before it.
    scene_->addChild(Claimer<KeloBaseView>::create(&viewTouches));

    touchDown({50, 50});
    touchUp({50, 50});
    EXPECT_EQ(viewTouches, 1) << "without a drag, touches pass through";

    engine::Node* copy = engine::Node::create();
    // The name alone marks a drag, as a plain node with no picture is enough to wake the guard.
    copy->setName("drop_view");
    layer_->addChild(copy);
    touchDown({50, 50}, 1);
    touchUp({50, 50}, 1);
    EXPECT_EQ(viewTouches, 1) << "a second finger reaches no view while dragging";

    auto* dialog = Claimer<KeloUIView>::create(&dialogTouches);
    scene_->addChild(dialog);
    touchDown({50, 50}, 2);
    touchUp({50, 50}, 2);
    EXPECT_EQ(dialogTouches, 1) << "dialogs come before the guard";
    dialog->removeFromParent();

    copy->removeFromParent();
    touchDown({50, 50}, 3);
    touchUp({50, 50}, 3);
    EXPECT_EQ(viewTouches, 2) << "after the drop, touches work again";
}

TEST_F(EffectLayerTest, GuardGoesWhenTheLayerLeaves)
{
    // Counted while the layer is in the scene, so leaving must take away exactly one listener and
    // coming back must add one, not two.
    size_t before = events().getListenerCount();
    layer_->removeFromParent();
    EXPECT_EQ(events().getListenerCount(), before - 1);
    scene_->addChild(layer_);
    EXPECT_EQ(events().getListenerCount(), before);
}

TEST_F(EffectLayerTest, ParticleAtANodeInAMovedParentSitsAtItsWorldPosition)
{
    engine::Node* parent = engine::Node::create();
    parent->setPosition(300, 400);
    parent->setScale(2);
    engine::Node* node = engine::Node::create();
    node->setPosition(10, 20);
    parent->addChild(node);
    scene_->addChild(parent);

    engine::ParticleSystem* particle = layer_->addParticle("xiaoxing.plist", node);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getParent(), layer_);
    // The parent's scale applies to the child's offset: 300 + 2 * 10 = 320 and 400 + 2 * 20 = 440.
    EXPECT_EQ(particle->getPosition(), engine::Vec2(320, 440));
    EXPECT_FLOAT_EQ(particle->getScale(), 1080.0f / 680.0f);

    engine::ParticleSystem* atPoint = layer_->addParticle("xiaoxing.plist", engine::Vec2(5, 6));
    ASSERT_NE(atPoint, nullptr);
    EXPECT_EQ(atPoint->getPosition(), engine::Vec2(5, 6));

    EXPECT_EQ(layer_->addParticle("no_such.plist", engine::Vec2(5, 6)), nullptr);
    // The two particles that loaded are the only children, so the failed call left nothing behind.
    EXPECT_EQ(layer_->getChildrenCount(), 2u);
}

TEST_F(EffectLayerTest, StarsTwinkleUntilTheLayerIsCleared)
{
    layer_->addScreenStar();
    advance(3);
    std::vector<engine::Sprite*> alive = stars();
    // One new star every 0.1 s, each living 1.1 s.
    EXPECT_GE(alive.size(), 10u);
    // 1.1 / 0.1 gives 11 stars at a time; one more or less is allowed for the rounding to whole
    // frames.
    EXPECT_LE(alive.size(), 12u);
    for (engine::Sprite* star : alive) {
        EXPECT_GE(star->getPositionX(), 0);
        EXPECT_LT(star->getPositionX(), 1080);
        EXPECT_GE(star->getPositionY(), 0);
        EXPECT_LT(star->getPositionY(), 1920);
    }

    // A star's life: grows to a tenth step of the cover scale in 0.3 s,
    // turns, fades, goes.
    engine::Sprite* star = alive.back();
    // The layer drops the star when its life ends, and this reference keeps the object valid for
    // the getParent() check afterwards.
    engine::RefPtr<engine::Sprite> keep(star);
    advance(0.35);
    // Undoes the cover scale to get the tenth that was drawn: a star at 1.3125 gives 1.3125 /
    // 1.875 * 10 = 7. The result must be a whole number and at most 9.
    float steps = star->getScale() / 1.875f * 10;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    EXPECT_LE(steps, 9.001f);
    advance(1.1);
    EXPECT_EQ(star->getParent(), nullptr);

    // A scene change clears the layer: no star is left, no new one comes.
    layer_->removeAllChildren();
    advance(1);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(EffectLayerTest, StarScalesCoverAllTenthsOverTime)
{
    layer_->addScreenStar();
    // One slot for each tenth from 0 to 9. Zero counts too, so a star that never becomes visible
    // is a valid draw.
    std::vector<bool> seen(10, false);
    for (int frame = 0; frame < 600; ++frame) {
        advanceFrames(1);
        // A star turns only after it has grown, so a rotation above zero means that its scale is
        // final. Without this test, sizes passed on the way up would be counted as drawn ones.
        for (engine::Sprite* star : stars())
            if (star->getNumberOfRunningActions() && star->getRotation() > 0) {
                int step = static_cast<int>(std::lround(star->getScale() / 1.875f * 10));
                if (step >= 0 && step < 10)
                    seen[size_t(step)] = true;
            }
    }
    for (int step = 0; step < 10; ++step)
        EXPECT_TRUE(seen[size_t(step)]) << step;
}

} // namespace
