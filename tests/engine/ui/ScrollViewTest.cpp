/*
 * Drives a 400 x 300 scroll view with touches, offset calls and stepped frames, and checks where
 * its content comes to rest and what its delegate hears. makeView() puts a view into the scene
 * with the fixture's recording delegate; drag() moves a finger within one frame, and
 * dragOverFrames() spreads the moves over several. Both leave the finger down, so the test decides
 * whether it rests, lifts or is cancelled; a lift straight after movement can start a fling. An
 * offset is the place of the content's bottom-left corner in the view, so larger content scrolls
 * between a negative minimum and 0.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/MoveBy.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

using engine::Node;
using engine::RefPtr;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using Direction = engine::ScrollView::Direction;

namespace {

// Remembers every notification and the offset it saw.
class RecordingDelegate : public engine::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override
    {
        // The offset is recorded before onScroll runs, because that hook may take the view out of
        // the scene and so end its life.
        offsets.push_back(view->getContentOffset());
        if (onScroll)
            onScroll(view);
    }
    void scrollViewDidZoom(ScrollView* view) override { ++zooms; }

    std::vector<Vec2> offsets;
    int zooms = 0;
    std::function<void(ScrollView*)> onScroll;
};

::testing::AssertionResult near(const Vec2& got, const Vec2& want, float tolerance = 0.01f)
{
    if (std::fabs(got.x - want.x) > tolerance || std::fabs(got.y - want.y) > tolerance)
        return ::testing::AssertionFailure()
               << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", " << want.y << ")";
    return ::testing::AssertionSuccess();
}

// A touch made by hand, for calling the handlers the way a forwarding owner does.
RefPtr<engine::Touch> handTouch(int id, const Vec2& at)
{
    // A new object starts with one reference and the RefPtr adds another; release() gives the
    // first back, so the touch lives as long as the RefPtrs that hold it.
    RefPtr<engine::Touch> touch(new engine::Touch());
    touch->release();
    touch->begin(id, at);
    return touch;
}

class ScrollViewTest : public testsupport::EngineTestFixture {
protected:
    // The view: 400 x 300 with its bottom-left corner at (100, 200) in the
    // window, onto 1000 x 900 of content.
    static constexpr Vec2 kViewOrigin{100, 200};
    static constexpr Size kViewSize{400, 300};
    // The centre of the view: (100 + 200, 200 + 150). A drag of 200 upwards from here ends at y
    // 550, past the view's top edge at 500, and the view still follows it.
    static constexpr Vec2 kInside{300, 350};

    ScrollView* makeView(Direction direction = Direction::Both, const Size& content = {1000, 900})
    {
        ScrollView* view = ScrollView::create(kViewSize);
        view->setPosition(kViewOrigin);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setDelegate(&delegate);
        scene()->addChild(view);
        return view;
    }

    // Finger down at from, then moves adding up to by, all within one frame.
    static void drag(const Vec2& from, const Vec2& by, int steps = 4)
    {
        touchDown(from);
        // Positions are worked out from the start and not summed up, so the last move lands on
        // from + by. No frame passes between the moves.
        for (int i = 1; i <= steps; ++i)
            touchMove(from + by * (float(i) / float(steps)));
    }

    // One move of perFrame in each of frames frames.
    static Vec2 dragOverFrames(const Vec2& from, const Vec2& perFrame, int frames)
    {
        touchDown(from);
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame step, so each frame sees one move, which gives the
            // view a speed to fling with. The last position is returned for the caller's
            // touchUp().
            at += perFrame;
            touchMove(at);
            advanceFrames(1);
        }
        return at;
    }

    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, OffsetLimitsPutTheContentEdgesAtTheViewEdges)
{
    struct Case {
        Size content;
        float zoom;
        Vec2 min;
        Vec2 max;
    };
    // On an axis where the content is larger, min is the view size less the zoomed content size:
    // 400 - 1000 = -600, and 400 - 2 * 300 = -200. Where it is smaller, min equals max: x is 0 and
    // y is 300 - 100 = 200, which puts the content's top at the view's top.
    const Case cases[] = {
        {{1000, 900}, 1, {-600, -600}, {0, 0}}, // larger both ways
        {{200, 100}, 1, {0, 200}, {0, 200}},    // smaller: rests at the left and the top
        {{1000, 100}, 1, {-600, 200}, {0, 200}},
        {{300, 200}, 2, {-200, -100}, {0, 0}}, // zoomed to 600 x 400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.content.width << "x" << c.content.height << " zoom " << c.zoom);
        ScrollView* view = makeView(Direction::Both, c.content);
        view->setZoomScale(c.zoom);
        EXPECT_TRUE(near(view->minContainerOffset(), c.min));
        EXPECT_TRUE(near(view->maxContainerOffset(), c.max));

        // Where the content's corners land in the view at either limit.
        Node* container = view->getContainer();
        // Goes through the container's own transform and back into the view, so the check covers
        // position and zoom together and does not repeat the offset formula.
        auto inView = [&](const Vec2& contentPoint) {
            return view->convertToNodeSpace(container->convertToWorldSpace(contentPoint));
        };
        const Size& size = c.content;
        bool wider = size.width * c.zoom > kViewSize.width;
        bool taller = size.height * c.zoom > kViewSize.height;

        view->setContentOffset(view->minContainerOffset());
        EXPECT_NEAR(inView({0, size.height}).y, kViewSize.height, 0.01f) << "min shows the top";
        if (wider)
            EXPECT_NEAR(inView({size.width, 0}).x, kViewSize.width, 0.01f) << "min shows the right end";
        else
            EXPECT_NEAR(inView({0, 0}).x, 0, 0.01f);

        view->setContentOffset(view->maxContainerOffset());
        EXPECT_NEAR(inView({0, 0}).x, 0, 0.01f) << "max shows the left end";
        if (taller)
            EXPECT_NEAR(inView({0, 0}).y, 0, 0.01f) << "max shows the bottom";
        else
            EXPECT_NEAR(inView({0, size.height}).y, kViewSize.height, 0.01f);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DragFollowsTheFingerOnTheAllowedAxesOnly)
{
    struct Case {
        Direction direction;
        float viewScale;
        Vec2 expected; // for a finger move of (60, -80)
    };
    const Case cases[] = {
        {Direction::Vertical, 1, {0, -80}},
        {Direction::Horizontal, 1, {60, 0}},
        {Direction::Both, 1, {60, -80}},
        // The view drawn at twice its size: the content stays under the finger.
        {Direction::Both, 2, {30, -40}},
    };
    // 300 away from both limits, -600 and 0, on either axis, so a move of 80 meets neither the end
    // nor the bounce.
    const Vec2 start{-300, -300};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << int(c.direction) << " scale " << c.viewScale);
        ScrollView* view = makeView(c.direction);
        view->setScale(c.viewScale);
        view->setContentOffset(start);

        drag(kInside, {60, -80});
        EXPECT_TRUE(view->isDragging());
        EXPECT_TRUE(view->isTouchMoved());
        EXPECT_TRUE(near(view->getContentOffset(), start + c.expected));
        touchUp(kInside + Vec2{60, -80});
        EXPECT_FALSE(view->isDragging());
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, SmallMovesAreNotYetADrag)
{
    ScrollView* view = makeView();
    touchDown(kInside);
    touchMove(kInside + Vec2{ScrollView::kTapDistance - 1, 0});
    EXPECT_FALSE(view->isTouchMoved());
    touchMove(kInside + Vec2{ScrollView::kTapDistance + 1, 0});
    EXPECT_TRUE(view->isTouchMoved());
    // Going back does not make it a tap again.
    touchMove(kInside);
    EXPECT_TRUE(view->isTouchMoved());
    touchUp(kInside);
}

TEST_F(ScrollViewTest, WithoutBounceTheContentNeverLeavesItsLimits)
{
    ScrollView* view = makeView(Direction::Vertical);
    view->setBounceable(false);
    const float min = view->minContainerOffset().y; // -600

    // Pushing past either end while the finger is down.
    view->setContentOffset({0, 0});
    drag(kInside, {0, 200});
    EXPECT_EQ(view->getContentOffset().y, 0);
    touchUp(kInside + Vec2{0, 200});
    view->setContentOffset({0, min});
    drag(kInside, {0, -200});
    EXPECT_EQ(view->getContentOffset().y, min);
    touchUp(kInside + Vec2{0, -200});

    // A fast fling into the end: it stops there, on no frame beyond it.
    view->setContentOffset({0, -100});
    delegate.offsets.clear();
    // The first move leads to -40 and the second would reach 20, so the content is held at 0 while
    // the finger is still pushing. The lift then follows at full speed.
    Vec2 at = dragOverFrames(kInside, {0, 60}, 3);
    touchUp(at);
    advance(2.0);
    ASSERT_FALSE(delegate.offsets.empty());
    for (const Vec2& offset : delegate.offsets) {
        EXPECT_LE(offset.y, 0);
        EXPECT_GE(offset.y, min);
    }
    EXPECT_EQ(view->getContentOffset().y, 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, WithBounceTheContentOvershootsAndRelaxesBack)
{
    ScrollView* view = makeView(Direction::Vertical);
    view->setContentOffset({0, 0}); // the bottom end

    // Past the end the content follows at half the finger's pace, and the
    // finger brings it back exactly.
    drag(kInside, {0, 200});
    EXPECT_NEAR(view->getContentOffset().y, 100, 0.01f);
    touchMove(kInside);
    EXPECT_NEAR(view->getContentOffset().y, 0, 0.01f);

    // Held there, then let go: it relaxes back over its relax time.
    touchMove(kInside + Vec2{0, 200});
    advanceFrames(4); // the finger rests: no fling
    touchUp(kInside + Vec2{0, 200});
    // Rounded and not truncated, because the float product can fall just under a whole number,
    // which would lose a frame.
    const int frames = int(std::lround(ScrollView::kRelaxDuration * 60));
    float last = view->getContentOffset().y;
    // Up to the last frame but one the content must keep coming back without arriving; the last
    // frame puts it on 0 exactly, neither short of it nor past it.
    for (int i = 1; i < frames; ++i) {
        advanceFrames(1);
        float now = view->getContentOffset().y;
        EXPECT_LT(now, last) << "frame " << i;
        EXPECT_GT(now, 0) << "frame " << i;
        last = now;
    }
    advanceFrames(1);
    EXPECT_EQ(view->getContentOffset().y, 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, AFlingCoastsSlowerAndSlowerAndAFingerAtRestDoesNot)
{
    ScrollView* view = makeView(Direction::Vertical);
    view->setContentOffset({0, -300});
    Vec2 at = dragOverFrames(kInside, {0, -9}, 3);
    touchUp(at);
    float released = view->getContentOffset().y;
    EXPECT_NEAR(released, -327, 0.01f);

    std::vector<float> steps;
    float last = released;
    // The cap of 300 frames, five seconds, ends the loop if the view does not settle, and the
    // check after it then fails.
    for (int i = 0; i < 300 && view->isScrolling(); ++i) {
        advanceFrames(1);
        steps.push_back(last - view->getContentOffset().y);
        last = view->getContentOffset().y;
    }
    EXPECT_FALSE(view->isScrolling());
    ASSERT_GT(steps.size(), 10u);
    EXPECT_NEAR(steps.front(), 9, 1.0f) << "it starts at the finger's speed";
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_LE(steps[i], steps[i - 1]) << "step " << i;
    // The view stops reporting that it scrolls in the very frame of its last movement, with no
    // idle frame at the end.
    EXPECT_GT(steps.back(), 0);
    float stopped = view->getContentOffset().y;
    EXPECT_LT(stopped, released - 50);
    // Stopping short of the limit shows that the coasting ran out by itself and was not cut off by
    // the end of the content.
    EXPECT_GT(stopped, view->minContainerOffset().y);

    // The same drag, but the finger rests three frames before it lifts.
    view->setContentOffset({0, -300});
    at = dragOverFrames(kInside, {0, -9}, 3);
    // Three frames without a move are enough for the finger's speed to lapse, so the lift leaves
    // the content at -300 - 27 = -327.
    advanceFrames(3);
    touchUp(at);
    advance(1.0);
    EXPECT_NEAR(view->getContentOffset().y, -327, 0.01f);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesExactlyWhenItsTimeIsUp)
{
    struct Case {
        const char* name;
        std::function<void(ScrollView*, const Vec2&)> start;
        float duration;
    };
    const Case cases[] = {
        {"animated", [](ScrollView* v, const Vec2& to) { v->setContentOffset(to, true); },
         ScrollView::kAnimatedScrollDuration},
        {"in 0.5 s", [](ScrollView* v, const Vec2& to) { v->setContentOffsetInDuration(to, 0.5f); }, 0.5f},
    };
    const Vec2 from{-100, -50}, to{-500, -550};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* view = makeView();
        view->setContentOffset(from);
        // Setting the start offset was itself reported, so the list is emptied; afterwards its
        // size is the number of frames of the glide, 30 for 0.5 s.
        delegate.offsets.clear();
        c.start(view, to);
        EXPECT_EQ(view->getContentOffset(), from) << "nothing moves before the next frame";

        const int frames = int(std::lround(c.duration * 60));
        // One frame before the end the content is still on its way; the next frame must land on
        // the target exactly, with no float remainder.
        advanceFrames(frames - 1);
        Vec2 before = view->getContentOffset();
        EXPECT_TRUE(view->isScrolling());
        EXPECT_LT(before.x, from.x);
        EXPECT_GT(before.x, to.x);
        EXPECT_GT(before.y, to.y);
        advanceFrames(1);
        EXPECT_EQ(view->getContentOffset(), to);
        EXPECT_FALSE(view->isScrolling());
        EXPECT_EQ(delegate.offsets.size(), size_t(frames)) << "one notification per frame of the glide";
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AFingerHoldsGlidingContentStill)
{
    ScrollView* view = makeView();
    view->setContentOffset({0, 0});
    view->setContentOffsetInDuration({-500, -500}, 0.5f);
    advanceFrames(5);
    Vec2 caught = view->getContentOffset();
    touchDown(kInside);
    advanceFrames(30);
    EXPECT_EQ(view->getContentOffset(), caught);
    // The touch has ended the glide for good: lifting the finger without having moved it neither
    // resumes the glide nor flings.
    touchUp(kInside);
    advanceFrames(30);
    EXPECT_EQ(view->getContentOffset(), caught);
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideAVisibleView)
{
    struct Case {
        const char* name;
        Vec2 at;
        bool hideParent;
        bool swallow;
        bool claimed;
        bool belowHears;
    };
    // A claimed touch is kept from the listener below when the view swallows it; a refused one
    // passes through. The top-right corner, (500, 500), counts as inside, while x 99, one point
    // left of the edge, is outside.
    const Case cases[] = {
        {"inside", kInside, false, true, true, false},
        {"inside, not swallowing", kInside, false, false, true, true},
        {"on the top-right corner", kViewOrigin + kViewSize.toVec2(), false, true, true, false},
        {"outside", {kViewOrigin.x - 1, kInside.y}, false, true, false, true},
        {"inside a hidden parent", kInside, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A listener served after every scene-graph listener.
        bool heard = false;
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [&](engine::Touch*, engine::Event*) { return heard = true; };
        events().addEventListenerWithFixedPriority(below, 1);

        Node* parent = Node::create();
        scene()->addChild(parent);
        ScrollView* view = ScrollView::create(kViewSize);
        view->setPosition(kViewOrigin);
        view->setSwallowTouches(c.swallow);
        parent->addChild(view);
        // The parent is hidden and not the view itself, so the view has to take its ancestors into
        // account to refuse the touch.
        parent->setVisible(!c.hideParent);

        touchDown(c.at);
        EXPECT_EQ(view->isDragging(), c.claimed);
        EXPECT_EQ(heard, c.belowHears);
        touchUp(c.at);
        // The handler refers to heard, a local of this round, so the listener must be gone before
        // the round ends.
        events().removeEventListener(below);
        parent->removeFromParent();
    }
}

// The owner hears every touch first (fixed priority, not swallowing) and
// passes it on; the view may also hear it through its own listener.
TEST_F(ScrollViewTest, ForwardedTouchesMoveTheViewOnce)
{
    for (bool viewListens : {false, true}) {
        SCOPED_TRACE(viewListens ? "view listens too" : "forwarded only");
        ScrollView* view = makeView(Direction::Vertical);
        view->setSwallowTouches(false);
        view->setTouchEnabled(viewListens);
        view->setContentOffset({0, -300});

        bool ownerClaimed = false;
        auto* owner = engine::EventListenerTouchOneByOne::create();
        owner->onTouchBegan = [&](engine::Touch* t, engine::Event* e) {
            ownerClaimed = view->onTouchBegan(t, e);
            // The owner claims the touch even when the view refuses it, so it goes on getting the
            // moves and forwards them to a view that must ignore them.
            return true;
        };
        owner->onTouchMoved = [&](engine::Touch* t, engine::Event* e) { view->onTouchMoved(t, e); };
        owner->onTouchEnded = [&](engine::Touch* t, engine::Event* e) { view->onTouchEnded(t, e); };
        events().addEventListenerWithFixedPriority(owner, -1);

        drag(kInside, {0, -80});
        EXPECT_TRUE(ownerClaimed);
        // -300 - 80 = -380. When the view listens too, the same moves can reach it from two sides;
        // counting them twice would give -460.
        EXPECT_NEAR(view->getContentOffset().y, -380, 0.01f);
        advanceFrames(3);
        touchUp(kInside + Vec2{0, -80});
        EXPECT_FALSE(view->isDragging());

        // Outside the view the forwarded touch is refused and moves nothing.
        drag({20, 20}, {0, -80});
        EXPECT_FALSE(ownerClaimed);
        EXPECT_NEAR(view->getContentOffset().y, -380, 0.01f);
        touchUp({20, -60});

        events().removeEventListener(owner);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, ASecondFingerIsRefusedAndACancelledTouchDoesNotFling)
{
    ScrollView* view = makeView(Direction::Vertical);
    view->setContentOffset({0, -300});
    Vec2 at = dragOverFrames(kInside, {0, -20}, 3);
    touchDown(kInside + Vec2{50, 0}, 1);
    touchMove(kInside + Vec2{50, -100}, 1);
    EXPECT_NEAR(view->getContentOffset().y, -360, 0.01f) << "the second finger moves nothing";
    touchUp(kInside + Vec2{50, -100}, 1);

    // The finger was still in motion, which on a lift would start a fling; a cancel drops that
    // speed, and the content stays at -300 - 60 = -360.
    events().dispatchTouchCancelled(0, at);
    EXPECT_FALSE(view->isDragging());
    advance(1.0);
    EXPECT_NEAR(view->getContentOffset().y, -360, 0.01f);
}

TEST_F(ScrollViewTest, TheDelegateHearsEachRealMoveOnce)
{
    ScrollView* view = makeView(Direction::Vertical);
    view->setBounceable(false);
    view->setContentOffset({0, -300});
    ASSERT_EQ(delegate.offsets.size(), 1u);

    drag(kInside, {0, 40}, 4);
    // Four moves inside one frame add four entries to the one from setContentOffset(), so the
    // reports follow the moves and not the frames.
    EXPECT_EQ(delegate.offsets.size(), 5u);
    EXPECT_TRUE(near(delegate.offsets.back(), {0, -260}));
    advanceFrames(4);
    touchUp(kInside + Vec2{0, 40});

    // Nothing moves: pushing against the end, or jumping to where it is.
    view->setContentOffset({0, 0});
    delegate.offsets.clear();
    drag(kInside, {0, 100}, 4);
    advanceFrames(4);
    touchUp(kInside + Vec2{0, 100});
    view->setContentOffset({0, 0});
    advanceFrames(2);
    EXPECT_TRUE(delegate.offsets.empty());

    // Moved by someone else's action: reported in the frame it moves.
    view->getContainer()->runAction(engine::MoveBy::create(0.1f, {0, -60}));
    // The action moves the container directly, without setContentOffset(). It lasts 0.1 s, which
    // is six frames of -10 each, hence six reports.
    advanceFrames(6);
    EXPECT_EQ(delegate.offsets.size(), 6u);
    EXPECT_TRUE(near(delegate.offsets.back(), {0, -60}));
}

TEST_F(ScrollViewTest, ZoomKeepsTheCentreStill)
{
    testsupport::LogCapture logs;
    ScrollView* view = makeView();
    view->setContentOffset({-300, -300});
    Vec2 centreInView{kViewSize.width / 2, kViewSize.height / 2};
    Node* container = view->getContainer();
    // The content point under the view's centre: (200 + 300, 150 + 300) = (500, 450). At zoom 2 it
    // stays there with an offset of (200 - 1000, 150 - 900) = (-800, -750), which is inside the
    // new limits.
    Vec2 underCentre = container->convertToNodeSpace(view->convertToWorldSpace(centreInView));
    delegate.offsets.clear();

    view->setZoomScale(2);
    EXPECT_EQ(view->getZoomScale(), 2);
    EXPECT_TRUE(near(view->convertToNodeSpace(container->convertToWorldSpace(underCentre)), centreInView));
    EXPECT_TRUE(near(view->minContainerOffset(), {400 - 2000, 300 - 1800}));
    EXPECT_EQ(delegate.zooms, 1);
    // Scale and offset both change, but the delegate hears one zoom and one scroll.
    EXPECT_EQ(delegate.offsets.size(), 1u);

    view->setZoomScale(0);
    EXPECT_EQ(view->getZoomScale(), 2);
    EXPECT_TRUE(logs.contains("zoom scale 0 refused"));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer)
{
    ScrollView* view = makeView();
    Node* page = Node::create();
    view->addChild(page, 3, "page");
    // The view passes the child, its z-order and its name on to the container, so a page must be
    // looked up there.
    EXPECT_EQ(page->getParent(), view->getContainer());
    EXPECT_EQ(page->getLocalZOrder(), 3);
    EXPECT_EQ(view->getContainer()->getChildByName("page"), page);
    EXPECT_EQ(view->getContentSize(), Size(1000, 900));
    EXPECT_EQ(view->getBoundingBox().size, kViewSize) << "the view's own bounds are the view rectangle";

    view->removeChild(page);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    view->addChild(Node::create());
    view->removeAllChildren();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    // Clearing the view empties the container and leaves the container itself in place as the
    // view's one child.
    ASSERT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildren().front(), view->getContainer());
}

// Handlers that remove the view: a forwarding owner holds no reference of
// its own, so the view must survive its own handler.
TEST_F(ScrollViewTest, AViewRemovedByItsDelegateMidDragIsSafe)
{
    ScrollView* view = makeView(Direction::Vertical);
    // With its own listener off, the view gets touches just from the direct calls below, as it
    // would under a forwarding owner.
    view->setTouchEnabled(false);
    advanceFrames(1); // drains the pool: the scene holds the only reference
    // Removing the view drops the scene's reference while the view is still inside onTouchMoved(),
    // so the handler needs a reference of its own to finish.
    delegate.onScroll = [](ScrollView* v) { v->removeFromParent(); };

    RefPtr<engine::Touch> touch = handTouch(0, kInside);
    ASSERT_TRUE(view->onTouchBegan(touch.get(), nullptr));
    touch->moveTo(kInside + Vec2{0, -30});
    view->onTouchMoved(touch.get(), nullptr);
    // The scene is asked and not the view, which may be gone by now. Two more frames then run
    // anything the drag left scheduled.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    advanceFrames(2);
}

} // namespace
