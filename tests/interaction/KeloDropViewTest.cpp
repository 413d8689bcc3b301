/*
 * Drives the drag of an item out of a step scene and checks what is left once it is over. While a
 * finger is down, a floating copy on the effect layer stands in for the item; on release the copy
 * flies home for 0.3 s, and its landing clears the drag and settles the item's visibility. A small
 * view supplies the items and the target, and the fixture puts it in an empty scene with the
 * effect layer above it. Some tests send real touches through the scene, others call the view's
 * drag methods directly. Either way setDropNode has to come before onDropBegin, and time passes
 * through advance or advanceFrames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/KeloScreenManager.h"
#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/particles/MotionStreak.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"
#include "interaction/KeloDropView.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Shared by the egg and its own shadow. The other shadow has the same name but tag 4, so hiding
// shadows by name alone would fail the tests.
constexpr int kEggTag = 3;

// A texture of one colour, on the director's renderer.
engine::Texture* solidTexture(int width, int height, const engine::Color4B& colour)
{
    // Four bytes a pixel in red, green, blue, alpha order, row after row; a 40 x 30 texture takes
    // 4800 bytes.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    engine::Image* image = engine::Image::createWithRawData(width, height, rgba.data());
    // The renderer is dereferenced here, so it must be attached before a texture is made.
    return engine::Texture::create(*engine::Director::getInstance().getRenderer(), *image);
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent gives its position unchanged.
engine::Vec2 worldPosition(const engine::Node* node)
{
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A small step scene that follows the drag contract: the egg sits in a
// moved and scaled tray next to its shadow (and the shadow of another
// item), the bowl is the target. A move over the bowl accepts the drop.
class BowlView : public KeloDropView {
public:
    // The flag is optional. When given, it must outlive the view, because the destructor writes
    // through the pointer.
    static BowlView* create(bool* destroyed = nullptr)
    {
        BowlView* view = engine::createAutoreleased<BowlView>();
        if (view)
            view->destroyed_ = destroyed;
        return view;
    }

    bool onRun() override
    {
        // The offset and the scale of 2 make the tray's space differ from the view's: the egg at
        // (60, 50) lies at (100 + 2 * 60, 200 + 2 * 50) = (220, 300) in the view. A position
        // passed on without conversion would miss it.
        tray = engine::Node::create();
        tray->setPosition(100, 200);
        tray->setScale(2);
        addChild(tray);

        egg = engine::Sprite::createWithTexture(solidTexture(40, 30, {250, 240, 200, 255}));
        egg->setTag(kEggTag);
        egg->setPosition(60, 50);
        tray->addChild(egg);
        shadow = engine::Sprite::createWithTexture(solidTexture(40, 10, {0, 0, 0, 90}));
        // The name and the egg's tag together tie this shadow to the egg; it is expected to vanish
        // and return with it.
        shadow->setName("yingzi");
        shadow->setTag(kEggTag);
        tray->addChild(shadow);
        // Same name, different tag: this one has to stay visible through a drag of the egg.
        otherShadow = engine::Node::create();
        otherShadow->setName("yingzi");
        otherShadow->setTag(kEggTag + 1);
        tray->addChild(otherShadow);

        // A second item, with no shadow of its own, for the tests that start one drag after
        // another or take the item away.
        cup = engine::Sprite::createWithTexture(solidTexture(30, 30, {90, 160, 250, 255}));
        cup->setPosition(200, 50);
        tray->addChild(cup);

        // The bowl has no picture. Its content size is what gives the hit test an area to find.
        bowl = engine::Node::create();
        bowl->setContentSize({200, 200});
        bowl->setPosition(700, 1200);
        addChild(bowl);
        return true;
    }

    bool onTouchBegan(engine::Touch* touch, engine::Event*) override
    {
        if (!getIsClickNode(egg, touch->getLocation()))
            return false;
        // The item is set first because onDropBegin builds the copy from it; with no item set, no
        // copy is made.
        setDropNode(egg);
        onDropBegin(touch, "", false, false);
        return true;
    }

    void onTouchMoved(engine::Touch* touch, engine::Event*) override
    {
        // A hidden copy means the drop was already accepted, so later moves are ignored and the
        // copy stays where it was hidden.
        if (!getDropNode() || !getDropingView() || !getDropingView()->isVisible())
            return;
        // The finger's own position decides the hit, not the copy's, and the copy is not moved on
        // the accepting move.
        if (getIsClickNode(bowl, touch->getLocation())) {
            getDropingView()->setVisible(false);
            // Opacity is used rather than visibility because the landing makes the item visible
            // again. With opacity 0 it stays unseen until something raises it.
            getDropNode()->setOpacity(0);
            return;
        }
        onDropMove(touch);
    }

    void onTouchEnded(engine::Touch* touch, engine::Event*) override
    {
        // The drop node reads null when no drag runs or when the item was destroyed during it.
        if (getDropNode())
            onDropEnd(touch);
    }

    // Plain pointers to nodes owned by the scene tree. A test that removes one from the tree must
    // clear the pointer itself.
    engine::Node* tray = nullptr;
    engine::Sprite* egg = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Node* otherShadow = nullptr;
    engine::Sprite* cup = nullptr;
    engine::Node* bowl = nullptr;

protected:
    // Protected, so the view can't be deleted directly and goes when its last reference is
    // released. The flag lets a test see that moment.
    ~BowlView() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

// Holds the scene, the view under test and the effect layer. The view is added before the layer,
// so the copies are drawn above it.
class DropViewTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        // This must come before the view is created, since the view's items are built from
        // textures.
        ASSERT_TRUE(attachRenderer()); // sprites and render textures need textures
        scene_ = runEmptyScene();
        view_ = BowlView::create();
        ASSERT_NE(view_, nullptr);
        scene_->addChild(view_);
        layer_ = KeloEffectLayer::getInstance();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
        // The scale a copy is expected to have on screen, for a design of 680 x 1024, whatever the
        // scale of the item's parents.
        scale_ = KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    }

    // A finger at point, for driving the view's drag calls directly.
    engine::Touch* finger(const engine::Vec2& point)
    {
        engine::RefPtr<engine::Touch> touch(new engine::Touch());
        // The RefPtr took its own reference, so the one from new is given back here and the touch
        // isn't leaked.
        touch->release();
        touch->begin(0, point);
        // Kept until the test ends, so the returned plain pointer stays valid after this
        // function's RefPtr is gone.
        fingers_.push_back(touch);
        return touch.get();
    }

    // Starts a drag of node at point the way a step scene does.
    engine::Sprite* beginDrag(engine::Node* node, const engine::Vec2& point, const char* path = "",
                              bool keepVisible = false, bool withStreak = false)
    {
        // Same order as in BowlView::onTouchBegan. The result is whatever copy the view holds
        // afterwards, so tests check it for null before relying on it.
        view_->setDropNode(node);
        view_->onDropBegin(finger(point), path, keepVisible, withStreak);
        return view_->getDropingView();
    }

    // Looks at the layer's direct children and picks out the ribbons by type, so a trail the view
    // has forgotten but not removed is still counted.
    std::vector<engine::MotionStreak*> streaks() const
    {
        std::vector<engine::MotionStreak*> found;
        for (engine::Node* child : layer_->getChildren())
            if (auto* streak = dynamic_cast<engine::MotionStreak*>(child))
                found.push_back(streak);
        return found;
    }

    engine::Scene* scene_ = nullptr;
    BowlView* view_ = nullptr;
    KeloEffectLayer* layer_ = nullptr;
    float scale_ = 1;
    // Owns the touches made by finger() for the length of a test.
    std::vector<engine::RefPtr<engine::Touch>> fingers_;
};

// --- The drag through real touches ---------------------------------------------

TEST_F(DropViewTest, ReleasedAtOnceTheCopyFliesBackInAThirdOfASecond)
{
    // Off the egg's centre (its anchor), so the flight has a way to go.
    engine::Vec2 start = worldCentre(view_->egg) + engine::Vec2{25, 15};
    touchDown(start);

    // This reference keeps the copy alive after it leaves the layer, so that its last position can
    // still be read.
    engine::RefPtr<engine::Sprite> copy(view_->getDropingView());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getParent(), layer_);
    EXPECT_EQ(layer_->getChildByName("drop_view"), copy.get());
    EXPECT_EQ(copy->getLocalZOrder(), 100);
    EXPECT_EQ(copy->getTexture(), view_->egg->getTexture());
    EXPECT_FLOAT_EQ(copy->getScale(), scale_) << "the copy has the screen's size, not the tray's";
    EXPECT_EQ(copy->getPosition(), start);
    EXPECT_EQ(view_->getDropNode(), view_->egg);
    EXPECT_EQ(view_->getDropStreak(), nullptr);

    EXPECT_FALSE(view_->egg->isVisible());
    EXPECT_FALSE(view_->shadow->isVisible());
    EXPECT_TRUE(view_->otherShadow->isVisible()) << "another item's shadow stays";
    // The start of the drag plays one sound; a second call would fail the size check.
    auto plays = audio().getCalls("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].file.find("anniuA.mp3"), std::string::npos);

    touchUp(start);
    // At 60 frames a second 17 frames are about 0.283 s, just short of the 0.3 s flight. One more
    // frame makes 18 / 60 = 0.3 s.
    advanceFrames(17);
    EXPECT_EQ(copy->getParent(), layer_) << "still flying after 17 frames";
    engine::Vec2 home = worldPosition(view_->egg);
    // The copy began 25 units to the right of home, so halfway its x must lie strictly between the
    // two.
    EXPECT_LT(copy->getPositionX(), start.x);
    EXPECT_GT(copy->getPositionX(), home.x);
    EXPECT_FALSE(view_->egg->isVisible());
    // The drag isn't over when the finger lifts: the drop node stays set, and the item hidden,
    // until the copy lands.
    EXPECT_EQ(view_->getDropNode(), view_->egg);

    advanceFrames(1);
    EXPECT_EQ(copy->getParent(), nullptr) << "gone at 0.3 s";
    EXPECT_NEAR(copy->getPositionX(), home.x, 1e-3);
    EXPECT_NEAR(copy->getPositionY(), home.y, 1e-3);
    EXPECT_EQ(view_->getDropNode(), nullptr);
    EXPECT_EQ(view_->getDropingView(), nullptr);
    EXPECT_TRUE(view_->egg->isVisible());
    EXPECT_TRUE(view_->shadow->isVisible());
}

TEST_F(DropViewTest, AcceptedDropHidesTheCopyAndLandsInvisibly)
{
    touchDown(worldCentre(view_->egg));
    engine::RefPtr<engine::Sprite> copy(view_->getDropingView());
    ASSERT_TRUE(copy);

    engine::Vec2 overBowl = worldCentre(view_->bowl);
    touchMove(overBowl);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(view_->egg->getOpacity(), 0);
    // Still over the bowl, so nothing but the check for a hidden copy keeps the copy from moving
    // here.
    engine::Vec2 further = overBowl + engine::Vec2{10, 10};
    touchMove(further);
    EXPECT_NE(copy->getPosition(), further) << "a hidden copy no longer follows";

    // The drop node is still set after an accepted drop, so the release runs the ordinary flight
    // home and its clean-up.
    touchUp(overBowl);
    EXPECT_EQ(copy->getParent(), layer_) << "the copy still flies back, unseen";
    advance(0.3);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(view_->getDropNode(), nullptr);
    EXPECT_TRUE(view_->egg->isVisible());
    EXPECT_EQ(view_->egg->getOpacity(), 0) << "the step logic decides when the egg comes back";
}

// --- Moving, the pop and the trail ----------------------------------------------

TEST_F(DropViewTest, CopyFollowsTheFingerInTheLayersSpaceAndPops)
{
    layer_->setPosition(30, -40); // so a missing conversion shows
    engine::RefPtr<engine::Sprite> copy(beginDrag(view_->egg, {300, 500}));
    ASSERT_TRUE(copy);
    // The layer sits at (30, -40), so the finger at (300, 500) is (300 - 30, 500 + 40) = (270,
    // 540) in its space.
    EXPECT_EQ(copy->getPosition(), (engine::Vec2{270, 540}));

    view_->onDropMove(finger({400, 700}));
    EXPECT_EQ(copy->getPosition(), (engine::Vec2{370, 740}));

    // The pop runs in two halves of 0.2 s, up to 1.2 times the copy's scale and back again. It
    // goes on while the copy is being moved.
    advance(0.2);
    EXPECT_NEAR(copy->getScale(), 1.2f * scale_, 1e-3);
    advance(0.2);
    EXPECT_NEAR(copy->getScale(), scale_, 1e-3);

    view_->onDropEnd(finger({400, 700}));
    advance(0.3);
    // The flight's target needs the same conversion: from the tray to the world, then into the
    // shifted layer.
    engine::Vec2 home = layer_->convertToNodeSpace(worldPosition(view_->egg));
    EXPECT_NEAR(copy->getPositionX(), home.x, 1e-3);
    EXPECT_NEAR(copy->getPositionY(), home.y, 1e-3);
}

TEST_F(DropViewTest, TrailFollowsEveryMoveAndGoesWhenTheDragEnds)
{
    engine::Sprite* copy = beginDrag(view_->egg, {300, 500}, "", false, true);
    // Held by reference, because the trail leaves the layer during the test and is looked at
    // afterwards.
    engine::RefPtr<engine::MotionStreak> streak(view_->getDropStreak());
    ASSERT_TRUE(streak);
    EXPECT_EQ(streak->getParent(), layer_);
    EXPECT_EQ(streak->getPosition(), copy->getPosition());
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 1);
    EXPECT_FLOAT_EQ(streak->getMinSegment(), 1);
    // The width follows the screen scale like the copy does, so the ribbon keeps its proportion to
    // the picture.
    EXPECT_FLOAT_EQ(streak->getStrokeWidth(), 10 * scale_);
    EXPECT_EQ(streak->getColor(), engine::Color3B::white());
    EXPECT_NE(streak->getTexture(), nullptr);

    for (int i = 1; i <= 3; ++i) {
        view_->onDropMove(finger({300.0f + 50 * i, 500}));
        // The ribbon gains its points as frames pass, so a frame is run after each move. The steps
        // of 50 are far longer than the minimum segment of 1.
        advanceFrames(1);
        EXPECT_EQ(streak->getPosition(), copy->getPosition());
    }
    EXPECT_GE(streak->getPointCount(), 2u) << "the ribbon has been laid down";

    // Checked without advancing time: the trail is removed within the call itself, while the copy
    // stays on the layer for its flight.
    view_->onDropEnd(finger({450, 500}));
    EXPECT_EQ(streak->getParent(), nullptr) << "the trail goes before the flight";
    EXPECT_EQ(view_->getDropStreak(), nullptr);
    EXPECT_EQ(copy->getParent(), layer_);
}

TEST_F(DropViewTest, ASecondDragRemovesTheFirstTrailBeforeMakingItsOwn)
{
    beginDrag(view_->egg, {300, 500}, "", false, true);
    engine::RefPtr<engine::MotionStreak> first(view_->getDropStreak());
    // The first drag was never ended. Starting another has to take away its trail, or the old
    // ribbon would be left on the layer with no owner to remove it.
    beginDrag(view_->cup, {350, 500}, "", false, true);

    EXPECT_EQ(first->getParent(), nullptr);
    // Counted on the layer rather than through the view, whose pointer would look right even with
    // two ribbons there.
    ASSERT_EQ(streaks().size(), 1u);
    EXPECT_EQ(streaks()[0], view_->getDropStreak());
    EXPECT_NE(view_->getDropStreak(), first.get());

    beginDrag(view_->egg, {300, 500}, "", false, false);
    EXPECT_TRUE(streaks().empty()) << "a drag without a trail still clears the old one";
}

// --- What becomes of the item ----------------------------------------------------

struct LandingCase {
    // Also becomes the end of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // An int rather than the enum, so that the table can also hold 7, a value without a name.
    int visible;
    // Passed to onDropBegin. When true, the item and its shadow stay visible during the drag.
    bool keepVisible;
    bool itemAfter;
    bool shadowAfter;
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const LandingCase& c, std::ostream* out)
{
    *out << c.name;
}

class DropLandingTest : public DropViewTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(DropLandingTest, ItemAndShadowAfterTheFlight)
{
    const LandingCase& c = GetParam();
    beginDrag(view_->egg, {300, 500}, "", c.keepVisible);
    EXPECT_EQ(view_->egg->isVisible(), c.keepVisible);
    EXPECT_EQ(view_->shadow->isVisible(), c.keepVisible);

    // Called directly instead of through onDropEnd, to choose how the item is left after the
    // flight.
    view_->onRemoveDropView(static_cast<DROP_NODE_VISIBLE>(c.visible));
    advance(0.3);
    EXPECT_EQ(view_->getDropingView(), nullptr);
    EXPECT_EQ(view_->getDropNode(), nullptr);
    EXPECT_EQ(view_->egg->isVisible(), c.itemAfter);
    EXPECT_EQ(view_->shadow->isVisible(), c.shadowAfter);
    EXPECT_TRUE(view_->otherShadow->isVisible());
}

// Show brings back both item and shadow. Hide hides the item and leaves the shadow as it was, so
// with keepVisible the item ends hidden and the shadow visible. A value that is neither changes
// nothing: both keep the state they had during the drag.
INSTANTIATE_TEST_SUITE_P(Visibility, DropLandingTest,
                         ::testing::Values(LandingCase{"Show", DROP_NODE_SHOW, false, true, true},
                                           LandingCase{"Hide", DROP_NODE_HIDE, false, false, false},
                                           LandingCase{"HideKeptVisible", DROP_NODE_HIDE, true, false, true},
                                           LandingCase{"Other", 7, false, false, false},
                                           LandingCase{"OtherKeptVisible", 7, true, true, true}),
                         [](const ::testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

// --- Building the copy -------------------------------------------------------------

TEST_F(DropViewTest, PlainCopyIsThePictureWithOneLevelOfChildren)
{
    engine::Texture* leafTexture = solidTexture(8, 8, {10, 200, 10, 255});
    engine::Sprite* leaf = engine::Sprite::createWithTexture(leafTexture);
    // Two different factors, so a copy that took one of them for both axes would show.
    leaf->setScale(0.5f, 2.0f);
    leaf->setAnchorPoint({0, 1});
    leaf->setPosition(5, 6);
    // A grandchild of the egg, there to be left out of the plain copy.
    leaf->addChild(engine::Sprite::createWithTexture(leafTexture));
    view_->egg->addChild(leaf);
    // A child without a picture. It must still be copied, with its size, anchor, position and
    // scale, and as a plain node rather than a sprite.
    engine::Node* holder = engine::Node::create();
    holder->setContentSize({10, 20});
    holder->setAnchorPoint({0.2f, 0.3f});
    holder->setPosition(1, 2);
    holder->setScale(3);
    view_->egg->addChild(holder);

    // An empty path asks for the plain copy of the item itself.
    engine::Sprite* copy = beginDrag(view_->egg, {300, 500});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), view_->egg->getTexture());
    ASSERT_EQ(copy->getChildrenCount(), 2u);

    auto* leafCopy = dynamic_cast<engine::Sprite*>(copy->getChildren()[0]);
    ASSERT_NE(leafCopy, nullptr);
    EXPECT_NE(leafCopy, leaf);
    EXPECT_EQ(leafCopy->getTexture(), leafTexture);
    EXPECT_FLOAT_EQ(leafCopy->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(leafCopy->getScaleY(), 2.0f);
    EXPECT_EQ(leafCopy->getAnchorPoint(), (engine::Vec2{0, 1}));
    EXPECT_EQ(leafCopy->getPosition(), (engine::Vec2{5, 6}));
    EXPECT_EQ(leafCopy->getChildrenCount(), 0u) << "the plain copy goes one level deep";

    engine::Node* holderCopy = copy->getChildren()[1];
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(holderCopy), nullptr);
    EXPECT_EQ(holderCopy->getContentSize(), (engine::Size{10, 20}));
    EXPECT_EQ(holderCopy->getAnchorPoint(), (engine::Vec2{0.2f, 0.3f}));
    EXPECT_EQ(holderCopy->getPosition(), (engine::Vec2{1, 2}));
    EXPECT_FLOAT_EQ(holderCopy->getScaleY(), 3);
}

// A plain node three levels deep: the reader copy keeps two of them.
TEST_F(DropViewTest, ReaderCopiesTwoLevelsOfChildrenOfAnyNode)
{
    // The tree is dish, plate, noodle and one more sprite under the noodle. The copy stands for
    // the dish and keeps plate and noodle, so that last sprite is what must be missing.
    engine::Texture* picture = solidTexture(6, 6, {200, 30, 30, 255});
    engine::Node* dish = engine::Node::create();
    dish->setContentSize({300, 200});
    dish->setTag(9);
    dish->setPosition(400, 300);
    engine::Node* plate = engine::Node::create();
    plate->setContentSize({50, 40});
    engine::Sprite* noodle = engine::Sprite::createWithTexture(picture);
    noodle->setPosition(7, 8);
    noodle->addChild(engine::Sprite::createWithTexture(picture));
    plate->addChild(noodle);
    dish->addChild(plate);
    view_->addChild(dish);

    // The path "reader" selects this way of copying; it isn't loaded as a picture.
    engine::Sprite* copy = beginDrag(dish, {300, 500}, "reader");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), nullptr) << "a plain node has no picture to copy";
    EXPECT_EQ(copy->getContentSize(), (engine::Size{300, 200}));
    EXPECT_FLOAT_EQ(copy->getScale(), scale_);
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    engine::Node* plateCopy = copy->getChildren()[0];
    EXPECT_EQ(plateCopy->getContentSize(), (engine::Size{50, 40}));
    ASSERT_EQ(plateCopy->getChildrenCount(), 1u);
    auto* noodleCopy = dynamic_cast<engine::Sprite*>(plateCopy->getChildren()[0]);
    ASSERT_NE(noodleCopy, nullptr);
    EXPECT_EQ(noodleCopy->getTexture(), picture);
    EXPECT_EQ(noodleCopy->getPosition(), (engine::Vec2{7, 8}));
    EXPECT_EQ(noodleCopy->getChildrenCount(), 0u) << "no third level";

    // The first drag is ended and its flight run to the landing, so the next copy starts with no
    // drag under way.
    view_->onDropEnd(finger({300, 500}));
    advance(0.3);
    // A sprite item read the same way keeps its picture and its size.
    view_->egg->setContentSize({44, 33});
    // The egg's texture is 40 x 30, so a copy of 44 x 33 must have taken its size from the item
    // and not from the picture.
    copy = beginDrag(view_->egg, {300, 500}, "reader");
    EXPECT_EQ(copy->getTexture(), view_->egg->getTexture());
    EXPECT_EQ(copy->getContentSize(), (engine::Size{44, 33}));
}

TEST_F(DropViewTest, ImagePathCopyIsThatPictureAlone)
{
    engine::Sprite* copy = beginDrag(view_->egg, {300, 500}, "streak.png");
    ASSERT_NE(copy, nullptr);
    // Asking the cache for the same path gives back the same texture, so comparing pointers is
    // enough.
    EXPECT_EQ(copy->getTexture(), director().getRenderer()->getTextureCache().addImage("streak.png"));
    EXPECT_FLOAT_EQ(copy->getScale(), scale_);
    // Given to the egg so that the second copy could pick up a child; with an image path it must
    // not.
    view_->egg->addChild(engine::Node::create());
    view_->onDropEnd(finger({300, 500}));
    advance(0.3);

    copy = beginDrag(view_->egg, {300, 500}, "streak.png");
    EXPECT_EQ(copy->getChildrenCount(), 0u);
}

TEST_F(DropViewTest, RenderTextureChildIsCopiedAsItLookedAtDragStart)
{
    // Red below, green in the top half.
    engine::RenderTexture* canvas = engine::RenderTexture::create(8, 8);
    ASSERT_NE(canvas, nullptr);
    // Four rows high and placed at y = 4 from its lower left corner, it covers rows 4 to 8 of the
    // canvas, the upper half.
    engine::Sprite* topHalf = engine::Sprite::createWithTexture(solidTexture(8, 4, {0, 255, 0, 255}));
    topHalf->setAnchorPoint({0, 0});
    topHalf->setPosition(0, 4);
    ASSERT_TRUE(canvas->beginWithClear(1, 0, 0, 1));
    canvas->visit(topHalf);
    canvas->end();
    // Moved off the centre, where a sprite's anchor normally is, so a snapshot that kept its
    // default anchor would be noticed.
    canvas->getSprite()->setAnchorPoint({0, 0});
    canvas->setScale(1.5f, 2.5f);
    canvas->setPosition(11, 12);
    engine::Node* dish = engine::Node::create();
    dish->addChild(canvas);
    view_->addChild(dish);

    engine::Sprite* copy = beginDrag(dish, {300, 500}, "reader");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    auto* snapshot = dynamic_cast<engine::Sprite*>(copy->getChildren()[0]);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getChildrenCount(), 0u) << "the render texture's own sprite is not copied";
    EXPECT_EQ(snapshot->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(snapshot->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(snapshot->getScaleY(), 2.5f);
    EXPECT_EQ(snapshot->getPosition(), (engine::Vec2{11, 12}));
    ASSERT_NE(snapshot->getTexture(), nullptr);
    // The snapshot needs a texture of its own. Sharing the canvas's would let later drawing change
    // the copy under the finger.
    EXPECT_NE(snapshot->getTexture(), canvas->getTexture());

    // The canvas turns blue after the snapshot was taken; the pixels read below must still be the
    // old ones.
    canvas->clear(0, 0, 1, 1); // drawing on after the drag began
    engine::RefPtr<engine::Image> seen(snapshot->getTexture()->readToImage());
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->getWidth(), 8);
    // Image rows count from the top, so row 1 is in the green half and row 6 in the red one. A
    // snapshot turned upside down would swap the two colours.
    EXPECT_EQ(seen->getPixel(3, 1), (engine::Color4B{0, 255, 0, 255})) << "top row stays on top";
    EXPECT_EQ(seen->getPixel(3, 6), (engine::Color4B{255, 0, 0, 255}));
    engine::RefPtr<engine::Image> now(canvas->newImage());
    EXPECT_EQ(now->getPixel(3, 6), (engine::Color4B{0, 0, 255, 255})) << "the canvas itself did change";
}

// --- One drag at a time --------------------------------------------------------------

struct RedragCase {
    const char* name;
    // The same item is the harder case: the first flight's landing would show the very item that
    // the second drag has hidden.
    bool sameItem;
};

void PrintTo(const RedragCase& c, std::ostream* out)
{
    *out << c.name;
}

class RedragTest : public DropViewTest, public ::testing::WithParamInterface<RedragCase> {};

TEST_P(RedragTest, NewDragWhileTheEarlierCopyFliesBackContinuesUndisturbed)
{
    engine::RefPtr<engine::Sprite> first(beginDrag(view_->egg, {300, 500}));
    view_->onDropEnd(finger({300, 500}));
    // A third of the way through the first flight, so two copies are on the layer once the next
    // drag starts.
    advance(0.1);

    engine::Node* item = GetParam().sameItem ? static_cast<engine::Node*>(view_->egg) : view_->cup;
    engine::RefPtr<engine::Sprite> second(beginDrag(item, {600, 900}));
    ASSERT_NE(second.get(), first.get());
    // 0.1 + 0.2 = 0.3 s since the release, when the first copy lands. Its landing must not clear
    // the drop node or the copy, which belong to the second drag by now.
    advance(0.2); // the first flight lands

    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), layer_);
    // Both copies carry this name while they are on the layer, so finding the second one shows
    // that the first has really left.
    EXPECT_EQ(layer_->getChildByName("drop_view"), second.get());
    EXPECT_EQ(view_->getDropNode(), item);
    EXPECT_EQ(view_->getDropingView(), second.get());
    EXPECT_FALSE(item->isVisible()) << "the item being dragged stays hidden";
    if (!GetParam().sameItem) {
        EXPECT_TRUE(view_->egg->isVisible()) << "the first item is back";
    }

    view_->onDropMove(finger({650, 950}));
    // The layer isn't moved in this test, so the finger's position and the copy's are the same
    // numbers.
    EXPECT_EQ(second->getPosition(), (engine::Vec2{650, 950}));
    view_->onDropEnd(finger({650, 950}));
    advance(0.3);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(view_->getDropNode(), nullptr);
    EXPECT_EQ(view_->getDropingView(), nullptr);
    EXPECT_TRUE(view_->egg->isVisible());
    EXPECT_TRUE(view_->cup->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Items, RedragTest,
                         ::testing::Values(RedragCase{"OtherItem", false}, RedragCase{"SameItem", true}),
                         [](const ::testing::TestParamInfo<RedragCase>& info) { return info.param.name; });

// --- Outliving and misuse ------------------------------------------------------------

TEST_F(DropViewTest, FlightThatOutlivesItsViewStillTidiesUp)
{
    bool destroyed = false;
    BowlView* doomed = BowlView::create(&destroyed);
    scene_->addChild(doomed);
    doomed->setDropNode(doomed->egg);
    doomed->onDropBegin(finger({300, 500}), "", false, true);
    // The copy and the egg are held here because the view, and the tree that owns the egg, are
    // about to go.
    engine::RefPtr<engine::Sprite> copy(doomed->getDropingView());
    engine::RefPtr<engine::Node> egg(doomed->egg);
    doomed->onDropEnd(finger({300, 500}));

    doomed->removeFromParent();
    // The view was created autoreleased, so the pool still holds a reference after it left the
    // scene. Clearing the pool drops it.
    engine::AutoreleasePool::getInstance().clear();
    // This also shows that the running flight holds no reference to the view.
    ASSERT_TRUE(destroyed);

    // The flight goes on without its view and still has to remove the copy and show the egg.
    advance(0.3);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(layer_->getChildByName("drop_view"), nullptr);
    EXPECT_TRUE(egg->isVisible());
}

TEST_F(DropViewTest, ItemTheStepTakesAwayMidDragLeavesNoCopyBehind)
{
    advanceFrames(1); // only the tray holds the cup from here on
    testsupport::LogCapture log;
    engine::RefPtr<engine::Sprite> copy(beginDrag(view_->cup, {300, 500}));
    // The tray held the last reference, so the cup is destroyed here, in the middle of its drag.
    view_->cup->removeFromParent();
    view_->cup = nullptr;
    // The view doesn't keep the item alive, and its drop node reads null once the item is gone.
    EXPECT_EQ(view_->getDropNode(), nullptr);

    view_->onDropMove(finger({320, 520}));
    view_->onDropEnd(finger({320, 520}));
    // Checked before any time passes: the copy is removed at once, without a flight.
    EXPECT_EQ(copy->getParent(), nullptr) << "no item to fly back to";
    EXPECT_EQ(view_->getDropingView(), nullptr);
    EXPECT_TRUE(log.contains("has gone"));
    advance(0.3);
    EXPECT_EQ(layer_->getChildByName("drop_view"), nullptr);
}

TEST_F(DropViewTest, CallsWithoutADragAreHarmless)
{
    testsupport::LogCapture log;
    view_->onDropMove(finger({1, 1}));
    view_->onDropEnd(finger({1, 1}));
    view_->onRemoveDropView(DROP_NODE_SHOW);
    // A trail is asked for but no item was set, so there must be no copy, no ribbon and no sound.
    view_->onDropBegin(finger({1, 1}), "", false, true);
    advance(0.3);

    EXPECT_TRUE(log.contains("drop view"));
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    EXPECT_TRUE(audio().getCalls("playEffect").empty());

    // A picture that does not exist still gives a drag that ends cleanly.
    log.clear();
    engine::Sprite* copy = beginDrag(view_->egg, {300, 500}, "no/such/picture.png");
    // The drag gets a copy even though the picture can't be loaded. The failed path is logged, and
    // release and landing go the usual way.
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.contains("no/such/picture.png"));
    view_->onDropEnd(finger({300, 500}));
    advance(0.3);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    EXPECT_TRUE(view_->egg->isVisible());
}

} // namespace
