/*
 * Checks the view base classes by driving simulated frames and touches against small scenes built
 * in each test. The fixture puts a plain host view into an empty running scene; nodes, overlays
 * and dialogs are hung on either of them, time is moved forward, and scales, parents, callbacks
 * and remembered nodes are read back. Touch order is checked through a journal of strings that the
 * probe views append to as their handlers run. Timings are pinned to the frame: a count is read
 * one frame before an event is due and again on the frame itself. Overlays that are read after
 * their removal are held by the test, since the host gives up its reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "framework/KeloBaseView.h"
#include "framework/KeloUIView.h"
#include "framework/SUIView.h"
#include "tests/support/GameTestFixture.h"

namespace {

// A view that records what its handlers hear and claims touches on request.
template <class Base>
class Probe : public Base {
public:
    // The journal is borrowed, not copied, so it must outlive the last touch the probe can hear.
    // One journal shared by several probes gives the order in which they heard a touch.
    static Probe* create(std::vector<std::string>* journal, const std::string& name, bool claim)
    {
        Probe* probe = engine::createAutoreleased<Probe>();
        probe->journal_ = journal;
        probe->setName(name);
        probe->claim_ = claim;
        return probe;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        journal_->push_back(this->getName() + " began");
        // The answer decides the rest of the touch: false lets it go on to the next listener and
        // this probe hears no end; true swallows it and brings the end here.
        return claim_;
    }
    // Cancelled touches land here too, as the base view passes a cancel on as an end.
    void onTouchEnded(engine::Touch*, engine::Event*) override { journal_->push_back(this->getName() + " ended"); }

private:
    std::vector<std::string>* journal_ = nullptr;
    bool claim_ = false;
};

// An overlay whose UI node has the given number of children, all at 0.8.
class Overlay : public KeloBaseView {
public:
    // Scales other than 1 show whether a pop-in returns to the scale a node had before; an
    // animation that ended at a fixed 1 would fail the 0.8 checks.
    static Overlay* create(int children)
    {
        Overlay* overlay = engine::createAutoreleased<Overlay>();
        engine::Node* content = engine::Node::create();
        content->setScale(0.8f);
        for (int i = 0; i < children; ++i) {
            engine::Node* child = engine::Node::create();
            child->setScale(0.8f);
            content->addChild(child);
        }
        overlay->addChild(content);
        overlay->setUINode(content);
        return overlay;
    }
    // Counts from 1, as the timing tables do. There is no range check: k = 0 would wrap round to a
    // huge index.
    engine::Node* child(int k) { return getUINode()->getChildren()[size_t(k - 1)]; }
};

// A dialog that closes itself from its touch handler and then still reads
// its own name, as a close button's handler goes on after removing it.
template <class Base>
class SelfCloser : public Base {
public:
    static SelfCloser* create(const std::string& name, std::string* seen)
    {
        SelfCloser* view = engine::createAutoreleased<SelfCloser>();
        view->setName(name);
        view->seen_ = seen;
        return view;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        // Here the scene gives up its reference. The next line still reads a member, so something
        // else has to hold the view until the handler returns.
        this->removeFromParent();
        *seen_ = this->getName();
        return true;
    }

private:
    std::string* seen_ = nullptr;
};

class BaseViewTest : public testsupport::GameTestFixture {
protected:
    // Both pointers are borrowed: the running scene owns the host view, and tests add to it
    // without releasing anything. Should the renderer fail to attach, the fatal assertion ends the
    // setup and the test body is not run.
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer()); // sprites need textures
        scene_ = runEmptyScene();
        host_ = KeloBaseView::create();
        scene_->addChild(host_);
    }
    engine::Scene* scene_ = nullptr;
    KeloBaseView* host_ = nullptr;
};

// --- Hit tests ---------------------------------------------------------------

// A 50 x 50 node at (10, 10) inside a parent at (100, 100) scaled by 2:
// on screen it covers x and y from 120 to 220.
TEST_F(BaseViewTest, HitTestsSkipHiddenAndTransparentNodes)
{
    // The corners follow from the transforms: 100 + 2 * 10 = 120 and 100 + 2 * (10 + 50) = 220.
    // The point (220, 120) lies on the right and lower edges at once, so both edges count as
    // inside.
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    engine::Node* node = engine::Node::create();
    node->setContentSize({50, 50});
    node->setPosition(10, 10);
    parent->addChild(node);
    host_->addChild(parent);

    struct Case {
        const char* what;
        engine::Vec2 at;
        uint8_t opacity;
        bool nodeVisible, parentVisible;
        bool expected;
    } cases[] = {
        {"inside", {170, 170}, 255, true, true, true},
        {"on the edge", {220, 120}, 255, true, true, true},
        {"outside", {225, 170}, 255, true, true, false},
        {"inside the unscaled box only", {65, 65}, 255, true, true, false},
        {"opacity 1 still counts", {170, 170}, 1, true, true, true},
        {"opacity 0 is used up", {170, 170}, 0, true, true, false},
        {"hidden node", {170, 170}, 255, false, true, false},
        {"hidden parent", {170, 170}, 255, true, false, false},
    };
    for (const Case& c : cases) {
        // All three states are written for each row, so no row depends on what the one before it
        // left behind.
        node->setOpacity(c.opacity);
        node->setVisible(c.nodeVisible);
        parent->setVisible(c.parentVisible);
        EXPECT_EQ(KeloBaseView::getIsClickNode(node, c.at), c.expected) << c.what;
    }
    EXPECT_FALSE(KeloBaseView::getIsClickNode(nullptr, {170, 170}));
}

TEST_F(BaseViewTest, ForgivingHitTestReachesHalfTheSquareOutside)
{
    // The box runs from 200 to 300. A square of 60 adds half its side, 30, on each side, so 170
    // and 330 still hit while 168 and 331 miss.
    engine::Node* node = engine::Node::create();
    node->setContentSize({100, 100});
    node->setPosition(200, 200);
    host_->addChild(node);

    struct Case {
        engine::Vec2 at;
        bool expected;
    } cases[] = {
        {{250, 250}, true}, {{330, 250}, true}, {{170, 250}, true}, {{250, 330}, true},
        {{250, 170}, true}, {{331, 250}, false}, {{250, 168}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeloBaseView::getIsClickNodeRect(node, c.at, 60), c.expected) << c.at.x << "," << c.at.y;

    // Reaching further does not relax the other rules: a fully transparent node is missed even at
    // its centre.
    node->setOpacity(0);
    EXPECT_FALSE(KeloBaseView::getIsClickNodeRect(node, {250, 250}, 60));
    EXPECT_FALSE(KeloBaseView::getIsClickNodeRect(nullptr, {250, 250}, 60));
}

TEST_F(BaseViewTest, ShadowIsTheFirstYingziSiblingWithTheSameTag)
{
    engine::Node* shelf = engine::Node::create();
    auto add = [shelf](const char* name, int tag) {
        engine::Node* n = engine::Node::create();
        n->setName(name);
        n->setTag(tag);
        shelf->addChild(n);
        return n;
    };
    // First in child order but with another tag, so a search by name alone would wrongly return
    // this one.
    engine::Node* otherShadow = add("yingzi", 3);
    engine::Node* shadow = add("yingzi", 5);
    // A duplicate of the wanted shadow in both name and tag; the earlier sibling has to win.
    add("yingzi", 5);
    add("shadow", 7);
    engine::Node* item = add("tool", 5);
    engine::Node* loner = add("tool", 7);
    host_->addChild(shelf);

    EXPECT_EQ(KeloBaseView::getYingZi(item), shadow);
    EXPECT_NE(KeloBaseView::getYingZi(item), otherShadow);
    EXPECT_EQ(KeloBaseView::getYingZi(loner), nullptr) << "same tag but another name";
    EXPECT_EQ(KeloBaseView::getYingZi(shelf->getParent()->getParent()), nullptr) << "the scene has no parent";
    EXPECT_EQ(KeloBaseView::getYingZi(nullptr), nullptr);
}

// The layer covers the window, under the content, wherever the view's
// parent sits; a view that moves itself (a panel sliding in) takes its layer
// along.
TEST_F(BaseViewTest, GrayLayerCoversTheWindowUnderTheContent)
{
    struct Case {
        const char* what;
        engine::Vec2 parentAt;
        float parentScale;
        engine::Vec2 viewAt;
    };
    const Case cases[] = {
        {"in a parent at the origin", {0, 0}, 1, {0, 0}},
        {"in a layer raised above the banner", {0, 115}, 1, {0, 0}},
        {"in a scaled and shifted parent", {40, -60}, 0.5f, {0, 0}},
        {"in a view sliding in from the left", {0, 115}, 1, {-1080, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* parent = engine::Node::create();
        parent->setPosition(c.parentAt);
        parent->setScale(c.parentScale);
        host_->addChild(parent);
        // The layer is added while the dialog has neither a parent nor its final position, so its
        // fit to the window cannot be settled at this call.
        KeloBaseView* dialog = KeloBaseView::create();
        dialog->addGrayLayer();
        dialog->addChild(engine::Node::create());
        dialog->setPosition(c.viewAt);
        parent->addChild(dialog);

        // Being the first child puts the layer under the content added after it.
        engine::Node* gray = dialog->getChildren().front();
        const engine::AffineTransform toWorld = gray->getNodeToWorldTransform();
        const engine::Size size = gray->getContentSize();
        const engine::Vec2 low = toWorld.apply(engine::Vec2(0, 0));
        const engine::Vec2 high = toWorld.apply(engine::Vec2(size.width, size.height));
        // The parent's own offset must cancel out while the view's offset stays, scaled by the
        // parent. The sliding view gives -1080 * 1 = -1080, the shifted parent 0 * 0.5 = 0.
        EXPECT_NEAR(low.x, c.viewAt.x * c.parentScale, 0.01f);
        EXPECT_NEAR(low.y, c.viewAt.y * c.parentScale, 0.01f);
        EXPECT_NEAR(high.x - low.x, 1080, 0.01f);
        EXPECT_NEAR(high.y - low.y, 1920, 0.01f);
        host_->removeChild(parent);
    }
}

// --- Remembered nodes -----------------------------------------------------------

TEST_F(BaseViewTest, RememberedNodesReadNullOnceTheirNodesHaveGone)
{
    // A step that rebuilds its content under a touch must not leave the
    // view pointing at the nodes it threw away.
    advanceFrames(1);
    engine::Node* content = engine::Node::create();
    engine::Node* background = engine::Node::create();
    engine::Node* kept = engine::Node::create();
    host_->addChild(background);
    host_->addChild(content);
    content->addChild(kept);
    advanceFrames(1); // the parents alone hold the nodes
    host_->setUINode(content);
    host_->setUIBgNode(background);
    host_->setClickNode(kept);

    host_->removeChild(background);
    EXPECT_EQ(host_->getUIBgNode(), nullptr);
    EXPECT_EQ(host_->getUINode(), content);
    // A reference of the test's own keeps this node alive when its parent goes, which separates
    // leaving the tree from being destroyed.
    engine::RefPtr<engine::Node> stillHeld(kept);
    host_->removeChild(content);
    EXPECT_EQ(host_->getUINode(), nullptr);
    EXPECT_EQ(host_->getClickNode(), kept) << "a node someone still holds is still remembered";
    // With the last reference gone the view must read null, which shows that remembering a node
    // does not keep it alive.
    stillHeld.reset();
    EXPECT_EQ(host_->getClickNode(), nullptr);
}

// --- Overlays ------------------------------------------------------------------

TEST_F(BaseViewTest, ScaleOverlayPopsInAndShrinksAwayWithOneCallback)
{
    Overlay* overlay = Overlay::create(0);
    host_->addSUINode(overlay, ADD_UI_SCALE);
    EXPECT_EQ(overlay->getParent(), host_);
    EXPECT_FLOAT_EQ(overlay->getUINode()->getScale(), 0);
    advance(0.25);
    EXPECT_GT(overlay->getUINode()->getScale(), 0);
    advance(0.25);
    EXPECT_FLOAT_EQ(overlay->getUINode()->getScale(), 0.8f);

    // The overlay is read after the host has let it go, so the test must hold it.
    engine::RefPtr<Overlay> keep(overlay);
    int calls = 0;
    host_->removeSUINode(overlay, ADD_UI_SCALE, [&calls] { ++calls; });
    EXPECT_TRUE(overlay->getIsClose());
    // Adding 100 instead of 1 tells the callbacks apart: a final count of 1 means the first ran
    // once and this one was dropped, while 100 or 101 would mean it ran.
    host_->removeSUINode(overlay, ADD_UI_SCALE, [&calls] { calls += 100; }); // a double tap
    advance(0.5 - kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(overlay->getParent(), host_);
    advanceFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_FLOAT_EQ(overlay->getUINode()->getScale(), 0);
    // Runs well past the end to catch a callback that fires late or a second time.
    advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(BaseViewTest, OneByOneOverlayPopsChildrenInTurn)
{
    Overlay* overlay = Overlay::create(3);
    host_->addSUINode(overlay, ADD_UI_ONE_BY_ONE);
    EXPECT_FLOAT_EQ(overlay->getUINode()->getScale(), 0.8f) << "the UI node itself does not move";
    for (int k = 1; k <= 3; ++k)
        EXPECT_FLOAT_EQ(overlay->child(k)->getScale(), 0) << k;

    // c1: 0 to 0.5 s; c2: 0.5 to 0.8 s; c3: 0.65 to 0.95 s.
    struct Check {
        // Seconds since the overlay was added. Rows must be in time order, because the loop
        // advances by the difference from the row before; equal times advance by nothing.
        double at;
        int child;
        bool settled;  // at 0.8 already
        bool started;  // above 0
    } checks[] = {
        {0.25, 1, false, true}, {0.25, 2, false, false}, {0.5, 1, true, true},   {0.5, 2, false, false},
        {0.65, 2, false, true}, {0.65, 3, false, false}, {0.8, 2, true, true},   {0.8, 3, false, true},
        {0.95, 3, true, true},
    };
    double now = 0;
    for (const Check& c : checks) {
        advance(c.at - now);
        now = c.at;
        float scale = overlay->child(c.child)->getScale();
        if (c.settled) {
            EXPECT_FLOAT_EQ(scale, 0.8f) << "child " << c.child << " at " << c.at;
        } else if (c.started) {
            EXPECT_GT(scale, 0) << "child " << c.child << " at " << c.at;
        } else {
            // A child may be due to start at this very moment, so a sliver of growth from rounding
            // in the frame times is tolerated.
            EXPECT_NEAR(scale, 0, 1e-3) << "child " << c.child << " at " << c.at;
        }
    }
}

TEST_F(BaseViewTest, OneByOneOverlayLeavesInReverseAndGoesAtTheEnd)
{
    struct Case {
        int children;
        // The times fit 0.5 + 0.15 s per child: 0.65 for one, 0.5 + 0.45 = 0.95 for three and 0.5
        // + 0.6 = 1.1 for four.
        double removedAt;
    } cases[] = {{1, 0.65}, {3, 0.95}, {4, 1.1}};
    for (const Case& c : cases) {
        Overlay* overlay = Overlay::create(c.children);
        host_->addSUINode(overlay, ADD_UI_ONE_BY_ONE);
        // Long enough for every child to have popped in, so that the leaving starts from full
        // scale.
        advance(2);
        engine::RefPtr<Overlay> keep(overlay);
        int calls = 0;
        host_->removeSUINode(overlay, ADD_UI_ONE_BY_ONE, [&calls] { ++calls; });
        // The last child goes first, in 0.3 s; the first one last.
        advance(0.3);
        EXPECT_FLOAT_EQ(overlay->child(c.children)->getScale(), 0) << c.children;
        // A lone child is both first and last and has already shrunk away, so this check needs at
        // least two.
        if (c.children > 1) {
            EXPECT_GT(overlay->child(1)->getScale(), 0) << c.children;
        }
        // Stops one frame short of the removal; the single frame after it must bring both the
        // callback and the detaching.
        advance(c.removedAt - 0.3 - kFrame);
        EXPECT_EQ(calls, 0) << c.children;
        advanceFrames(1);
        EXPECT_EQ(calls, 1) << c.children;
        EXPECT_EQ(overlay->getParent(), nullptr) << c.children;
        for (int k = 1; k <= c.children; ++k)
            EXPECT_FLOAT_EQ(overlay->child(k)->getScale(), 0) << c.children << " child " << k;
    }
}

TEST_F(BaseViewTest, OverlayWithoutAnimationGoesAtOnce)
{
    Overlay* overlay = Overlay::create(2);
    host_->addSUINode(overlay, ADD_UI_NONE);
    EXPECT_FLOAT_EQ(overlay->child(1)->getScale(), 0.8f);
    int calls = 0;
    // No frame is advanced in this test, so the callback and the removal must both happen inside
    // this call.
    host_->removeSUINode(overlay, ADD_UI_NONE, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host_->getChildrenCount(), 0u);
}

TEST_F(BaseViewTest, CallbackMayRemoveTheOverlayItself)
{
    Overlay* overlay = Overlay::create(1);
    host_->addSUINode(overlay, ADD_UI_SCALE);
    // The host removes the overlay as well, so whichever removal comes second must cope with a
    // view that has already left.
    host_->removeSUINode(overlay, ADD_UI_SCALE, [overlay] { overlay->removeFromParent(); });
    advance(0.6);
    EXPECT_EQ(host_->getChildrenCount(), 0u);
}

// --- Touches -------------------------------------------------------------------

TEST_F(BaseViewTest, UnclaimedTouchGoesOnAndAClaimedOneIsSwallowed)
{
    std::vector<std::string> journal;
    auto* below = Probe<KeloBaseView>::create(&journal, "below", true);
    auto* above = Probe<KeloBaseView>::create(&journal, "above", false);
    // Views added later hear a touch first, so this one is asked before the one below it.
    scene_->addChild(below);
    scene_->addChild(above);

    touchDown({10, 10});
    touchUp({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"above began", "below began", "below ended"}));

    journal.clear();
    // Added last and claiming, so the two older probes must stay out of the journal.
    auto* top = Probe<KeloBaseView>::create(&journal, "top", true);
    scene_->addChild(top);
    touchDown({10, 10});
    events().dispatchTouchCancelled(0, {10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"top began", "top ended"})) << "cancel counts as ended";
}

TEST_F(BaseViewTest, DialogThatClosesItselfInItsHandlerLivesToTheEndOfTheCall)
{
    // Dialog listeners have a fixed priority and so no node the dispatcher
    // keeps alive; the view itself must survive its own handler.
    std::string seen;
    // Both claim their touch, so each touch closes just one of them: the one added first goes with
    // the first touch, and the other is left for the second round.
    scene_->addChild(SelfCloser<KeloUIView>::create("dialog", &seen));
    scene_->addChild(SelfCloser<SUIView>::create("panel", &seen));
    advanceFrames(1); // only the scene holds them now
    for (const char* name : {"dialog", "panel"}) {
        seen.clear();
        touchDown({10, 10});
        touchUp({10, 10});
        EXPECT_EQ(seen, name);
        EXPECT_EQ(scene_->getChildByName(name), nullptr);
    }
}

TEST_F(BaseViewTest, DialogsHearTouchesBeforeViewsAddedAfterThem)
{
    std::vector<std::string> journal;
    scene_->addChild(Probe<SUIView>::create(&journal, "panel", false));
    scene_->addChild(Probe<KeloUIView>::create(&journal, "dialog", true));
    // Although added last and willing to claim, this view must hear nothing: the dialog listeners
    // come before it and the second of them swallows the touch.
    scene_->addChild(Probe<KeloBaseView>::create(&journal, "view", true));

    touchDown({10, 10});
    touchUp({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"panel began", "dialog began", "dialog ended"}));
}

TEST_F(BaseViewTest, DialogListenerGoesWhenTheDialogLeaves)
{
    std::vector<std::string> journal;
    auto* dialog = Probe<KeloUIView>::create(&journal, "dialog", true);
    auto* panel = Probe<SUIView>::create(&journal, "panel", true);
    scene_->addChild(dialog);
    scene_->addChild(panel);
    // Taken as a difference, because the host view and the fixture may have listeners of their
    // own; each of the two dialogs must give back exactly one.
    size_t before = events().getListenerCount();
    dialog->removeFromParent();
    panel->removeFromParent();
    EXPECT_EQ(events().getListenerCount(), before - 2);
    touchDown({10, 10});
    EXPECT_TRUE(journal.empty());
}

TEST_F(BaseViewTest, ViewReaddedWithoutCleanupKeepsOneListener)
{
    std::vector<std::string> journal;
    // The probe must not claim: a claimed touch would be swallowed by the first listener and hide
    // a second one registered for the same view.
    auto* view = Probe<KeloBaseView>::create(&journal, "view", false);
    engine::RefPtr<KeloBaseView> keep(view);
    scene_->addChild(view);
    // Leaving without cleanup may keep what the view had registered, so entering again must not
    // add to it. Two listeners would write the journal line twice.
    view->removeFromParentAndCleanup(false);
    scene_->addChild(view);
    touchDown({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"view began"}));
}

} // namespace
