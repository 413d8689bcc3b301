/*
 * Plays the saucing step as a child would, from an opened dish to the finished bowl, by sending
 * touches to the real view and letting simulated time pass. Each test opens a UseSauceView in the
 * main layer, finds shelf items by group, name and tag, and drags them to the bowl. Results are
 * read from several places: the view's step, the bowl's sprites, KeloData, the running sound loops
 * and the effect and button layers. The phases depend on each other, broth, then topping, then
 * seasoning, so the waits between touches have to outlast the animations.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/KeloData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/MenuItem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "steps/sauce/UseSauceToolView.h"
#include "steps/sauce/UseSauceView.h"
#include "tests/support/GameTestFixture.h"

namespace {

// The saucing scene on the game's own content, in the layers the scene
// manager builds it into.
class UseSauceViewTest : public testsupport::GameTestFixture {
protected:
    // The renderer has to be attached before a test runs, because textureOf reaches the texture
    // cache through it. The three layers are shared instances, so the helpers can look them up
    // again without keeping pointers.
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        engine::Scene* scene = runEmptyScene();
        scene->addChild(KeloMainLayer::getInstance());
        scene->addChild(KeloButtonLayer::getInstance());
        scene->addChild(KeloEffectLayer::getInstance());
    }

    // Kind and flavour are set before create, since the noodle picture checked right after opening
    // depends on both. The caller gets the view already added to the main layer and one frame old.
    UseSauceView* open(int kind, int flavour)
    {
        KeloData* data = KeloData::getInstance();
        data->setSelectNoodle(kind);
        data->setNoodleKouWei(flavour);
        // Left over from an earlier dish.
        data->setNoodleCai(2);
        // Topping and seasoning start at 2, not 0, so a later reading of 0 proves that opening the
        // dish cleared them.
        data->setNoodleTiaoLiao(2);
        UseSauceView* view = UseSauceView::create();
        EXPECT_NE(view, nullptr);
        KeloMainLayer::getInstance()->addUINode(view);
        advanceFrames(1);
        return view;
    }

    // Tests compare the returned pointer with a sprite's texture, which relies on the cache
    // handing out one texture per file.
    static engine::Texture* textureOf(const std::string& file)
    {
        return engine::Director::getInstance().getRenderer()->getTextureCache().addImage(file);
    }

    // Finds the first child of the group with this name and tag; a negative tag accepts any.
    // Toppings share the name "cai" and differ only by tag, so they need one. Gives null when the
    // group or the item is missing.
    static engine::Node* item(UseSauceView* view, const char* group, const char* name, int tag)
    {
        engine::Node* g = view->getToolView()->getGroup(group);
        if (!g)
            return nullptr;
        for (engine::Node* child : g->getChildren())
            if (child->getName() == name && (tag < 0 || child->getTag() == tag))
                return child;
        return nullptr;
    }

    static engine::Node* effects() { return KeloEffectLayer::getInstance(); }
    static bool nextVisible() { return KeloButtonLayer::getInstance()->getNextButton()->isVisible(); }
    // Counts the entries still listed for the file, so 1 also shows that a loop was not started
    // twice and 0 that it has ended.
    static int loopsRunning(const std::string& file)
    {
        int count = 0;
        for (const LOOPEFFECT& loop : KeloSoundManager::getInstance()->getLoopEffects())
            count += loop.name == file ? 1 : 0;
        return count;
    }
    static int balloons(UseSauceView* view)
    {
        int count = 0;
        for (engine::Node* child : view->getChildren())
            count += dynamic_cast<StepEndView*>(child) ? 1 : 0;
        return count;
    }

    // Lands on item and slides over the bowl; the finger stays down.
    void dragOntoBowl(UseSauceView* view, engine::Node* from)
    {
        // Both ends are measured before the touch, so nothing the pick-up moves can bend the path.
        // The eight moves are equal, and the last lands exactly on the bowl's centre: from x 100
        // to 500 they go 150, 200 and so on up to 500. The caller must send the touchUp.
        engine::Vec2 start = worldCentre(from);
        engine::Vec2 end = worldCentre(view->content("panzi"));
        touchDown(start);
        for (int i = 1; i <= 8; ++i) {
            advanceFrames(1);
            touchMove({start.x + (end.x - start.x) * i / 8, start.y + (end.y - start.y) * i / 8});
        }
    }
};

TEST_F(UseSauceViewTest, BrothToppingAndSeasoningGoIntoTheBowlAndIntoTheGameState)
{
    struct Case {
        int kind, flavour, topping, seasoning;
    };
    // Topping and seasoning differ in every row, so storing one in place of the other would show.
    // Between them the rows use each of the values 1 to 3 for both.
    const Case cases[] = {{1, 1, 1, 3}, {5, 2, 2, 1}, {4, 3, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", topping " + std::to_string(c.topping) + ", seasoning " +
                     std::to_string(c.seasoning));
        UseSauceView* view = open(c.kind, c.flavour);
        KeloData* data = KeloData::getInstance();
        EXPECT_EQ(data->getNoodleCai(), 0) << "a new dish has no topping";
        EXPECT_EQ(data->getNoodleTiaoLiao(), 0);
        EXPECT_EQ(view->content("panzi/cai")->getChildrenCount(), 0u);
        EXPECT_EQ(view->content("panzi/tang")->getOpacity(), 0) << "no broth yet";
        auto* noodles = dynamic_cast<engine::Sprite*>(view->content("panzi/mian"));
        ASSERT_NE(noodles, nullptr);
        EXPECT_EQ(noodles->getTexture(),
                  textureOf("5/mian" + std::to_string(c.kind) + "_" + std::to_string(c.flavour) + ".png"));
        EXPECT_FALSE(nextVisible());

        // The ladle arrives with a hand gliding to the bowl.
        advance(1.5);
        EXPECT_EQ(view->getStep(), SAUCE_STEP_TANG);
        advance(0.6);
        EXPECT_NE(effects()->getChildByName("move_head"), nullptr);
        engine::Node* ladle = item(view, "tool1", "tang", -1);
        // The finger is still down during the next checks: reaching the bowl starts the pour, not
        // the release.
        dragOntoBowl(view, ladle);
        EXPECT_EQ(effects()->getChildByName("move_head"), nullptr) << "the hand goes when the drag starts";
        EXPECT_EQ(ladle->getOpacity(), 0) << "the ladle is spent";
        EXPECT_EQ(loopsRunning("daoyeti.mp3"), 1);
        touchUp(worldCentre(view->content("panzi")));
        advance(1.55);
        EXPECT_EQ(view->content("panzi/tang")->getOpacity(), 255) << "the broth has filled the bowl";
        EXPECT_EQ(loopsRunning("daoyeti.mp3"), 0);
        // The full bowl does not end the phase at once. The step is still the broth 1.55 s after
        // the release and has changed by 2.05 s.
        EXPECT_EQ(view->getStep(), SAUCE_STEP_TANG);
        advance(0.5);
        EXPECT_EQ(view->getStep(), SAUCE_STEP_CAI);
        EXPECT_TRUE(ladle->getParent()->isVisible()) << "the spent ladle stays on the shelf";

        // The toppings pop up; one goes into the bowl.
        advance(1.4);
        engine::Node* topping = item(view, "tool2", "cai", c.topping);
        ASSERT_NE(topping, nullptr);
        // This first touch only picks the topping up, to look at the copy under the finger. The
        // picture number is the tag plus 2, so topping 1 shows 5/dh3.png.
        touchDown(worldCentre(topping));
        auto* copy = dynamic_cast<engine::Sprite*>(effects()->getChildByName("drop_view"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getTexture(), textureOf("5/dh" + std::to_string(c.topping + 2) + ".png"));
        EXPECT_FLOAT_EQ(copy->getRotation(), 26);
        touchUp(worldCentre(topping));
        // Gives the copy time to get back to the shelf before the same topping is picked up again.
        advance(0.4);
        dragOntoBowl(view, topping);
        // The choice is stored while the finger is still over the bowl, before the release.
        EXPECT_EQ(data->getNoodleCai(), c.topping);
        touchUp(worldCentre(view->content("panzi")));
        engine::Node* toppingContainer = view->content("panzi/cai");
        ASSERT_EQ(toppingContainer->getChildrenCount(), 1u);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(toppingContainer->getChildren().front())->getTexture(),
                  textureOf("5/peicai" + std::to_string(c.topping) + ".png"));
        advance(0.55);
        EXPECT_EQ(view->getStep(), SAUCE_STEP_TIAOLIAO) << "after the topping's fall";
        EXPECT_FALSE(view->getToolView()->getGroup("tool2")->isVisible()) << "the toppings have slid away";

        // The seasonings; one is shaken over the noodles.
        advance(1.4);
        engine::Node* seasoning = item(view, "tool3", "tiaoliao_2", c.seasoning);
        ASSERT_NE(seasoning, nullptr);
        dragOntoBowl(view, seasoning);
        EXPECT_EQ(data->getNoodleTiaoLiao(), c.seasoning);
        EXPECT_EQ(loopsRunning("daodongxi.mp3"), 1);
        touchUp(worldCentre(view->content("panzi")));
        engine::Node* seasoningContainer = view->content("panzi/tiaoliao");
        ASSERT_EQ(seasoningContainer->getChildrenCount(), 1u);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(seasoningContainer->getChildren().front())->getTexture(),
                  textureOf("5/tiao" + std::to_string(c.seasoning) + ".png"));
        EXPECT_EQ(balloons(view), 0);
        advance(2.05);
        EXPECT_EQ(view->getStep(), SAUCE_STEP_END);
        EXPECT_EQ(loopsRunning("daodongxi.mp3"), 0);
        EXPECT_EQ(balloons(view), 1);
        EXPECT_TRUE(nextVisible());
        EXPECT_EQ(seasoningContainer->getChildren().front()->getOpacity(), 255);

        // The layers outlive the dish, so the view is taken out and the next button hidden before
        // the following row expects it hidden.
        view->removeFromParent();
        KeloButtonLayer::getInstance()->setNextVisible(false);
        advance(0.5);
    }
}

// Covers the drag that misses: the item must return to its place, the phase must stay open and the
// game state must keep no choice.
TEST_F(UseSauceViewTest, AToppingLetGoBesideTheBowlFliesBackAndIsStillOffered)
{
    UseSauceView* view = open(2, 1);
    advance(2.1);
    dragOntoBowl(view, item(view, "tool1", "tang", -1));
    touchUp({540, 1500});
    // Long enough for the rest of the pour, about 2 s, and for the toppings to slide in and pop
    // up, about 1.4 s.
    advance(4);
    ASSERT_EQ(view->getStep(), SAUCE_STEP_CAI);

    engine::Node* topping = item(view, "tool2", "cai", 2);
    // Taken before the pick-up, as the place the topping has to be back at afterwards.
    engine::Vec2 home = topping->getPosition();
    touchDown(worldCentre(topping));
    advanceFrames(1);
    // Up past the bowl's side, never over it.
    touchMove({60, 1700});
    advanceFrames(1);
    touchUp({60, 1700});
    EXPECT_FALSE(topping->isVisible()) << "the topping is out while its copy flies back";
    advance(0.5);
    EXPECT_TRUE(topping->isVisible());
    EXPECT_EQ(topping->getPosition(), home);
    EXPECT_EQ(view->getStep(), SAUCE_STEP_CAI);
    EXPECT_EQ(KeloData::getInstance()->getNoodleCai(), 0) << "nothing chosen, so the later scenes draw no topping";
    EXPECT_TRUE(view->getToolView()->getGroup("tool2")->isVisible());
    EXPECT_EQ(effects()->getChildByName("move_head"), nullptr) << "no hand for the toppings";
}

TEST_F(UseSauceViewTest, TheShelfSendsEachRowInFromTheRightAndPopsItsItems)
{
    UseSauceView* view = open(1, 1);
    UseSauceToolView* shelf = view->getToolView();
    for (const char* group : {"tool1", "tool2", "tool3"})
        EXPECT_FALSE(shelf->getGroup(group)->isVisible()) << group << " waits for its phase";
    // Jumps straight to the topping phase, so the row's entrance can be timed without pouring the
    // broth first.
    view->changeStep(SAUCE_STEP_CAI);
    engine::Node* row = shelf->getGroup("tool2");
    EXPECT_TRUE(row->isVisible());
    EXPECT_FLOAT_EQ(row->getPositionX(), 680) << "starts off the right";
    engine::Node* first = item(view, "tool2", "cai", 1);
    EXPECT_FLOAT_EQ(first->getScale(), 0);
    advance(0.55);
    EXPECT_FLOAT_EQ(row->getPositionX(), 0);
    // The items pop up only once the row stands at 0, so their full scale is checked after a
    // further wait.
    advance(0.8);
    EXPECT_FLOAT_EQ(first->getScale(), 1) << "popped up after the row arrived";
    // A repeat of the phase does not offer the row again.
    view->changeStep(SAUCE_STEP_CAI);
    // Had the entrance started over, the row would be back at 680 here.
    EXPECT_FLOAT_EQ(row->getPositionX(), 0);
}

} // namespace
