#pragma once
// A window onto content larger than itself: the policy text, the app wall,
// the strips of choice icons. The view is a rectangle of view size (its own
// bounds, from its bottom-left corner); the content lives in a container
// node that the finger drags about beneath it, and drawing is clipped to the
// view rectangle.
//
// The content offset is the position of the container's bottom-left corner
// in the view. Along each axis it runs between two limits:
//   minContainerOffset() = view size - content size (times the zoom scale),
//     which shows the content's top edge at the view's top, and its right
//     edge at the view's right;
//   maxContainerOffset() = (0, 0), which shows the content's bottom edge at
//     the view's bottom, and its left edge at the view's left.
// So a tall page starts at its top with setContentOffset(min), and a wide
// strip starts at its left with setContentOffset(max). Content no larger
// than the view along an axis has a single resting place there: its left
// edge at the view's left, its top edge at the view's top (both limits are
// equal; vertically that is view height - content height).
//
// Touches: a one-by-one listener with the view's scene-graph priority claims
// a touch that begins inside the view rectangle while the view and all its
// ancestors are visible (swallowing by default). The content follows the
// finger along the allowed axes: past a limit it moves at half the finger's
// pace when bounceable and stops at the limit otherwise. On release it
// keeps the finger's speed and slows down frame by frame; content left past
// a limit relaxes back to it. An owner that takes touches itself can forward
// them to onTouchBegan/Moved/Ended/Cancelled; a touch that reaches the view
// both ways is counted once.
//
// ScrollView::addChild puts the child into the container; setContentSize
// sizes the container. The node's own content size is the view size.
#include <array>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // How far (window points) a touch may stray from where it began and
    // still be a tap rather than a drag.
    static constexpr float kTapDistance = 16.0f;
    // Length of setContentOffset(offset, true) and of relaxing back inside
    // the limits after an overshoot.
    static constexpr float kAnimatedScrollDuration = 0.2f;
    static constexpr float kRelaxDuration = 0.2f;

    ScrollView();
    // A view of viewSize onto container; without one, an empty node of the
    // window's size is made. Null with a log line on failure.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init(const Size& viewSize, Node* container);
    bool init() override;

    // --- Content -------------------------------------------------------------
    Node* getContainer() const { return container_.get(); }
    // Replaces the container (the old one is removed with clean-up); the new
    // one gets anchor (0, 0) and position (0, 0). Null is refused.
    void setContainer(Node* container);
    // Children go into the container (the container itself excepted).
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    // Removes a child of the view or of the container.
    void removeChild(Node* child, bool cleanup = true) override;
    // Empties the container; the container stays.
    void removeAllChildren() override;
    // Sizes the container (the scrolled content); the view keeps its size.
    void setContentSize(const Size& size) override;
    // The container's size, not the view's.
    const Size& getContentSize() const;

    // --- View ------------------------------------------------------------------
    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // --- Offset ------------------------------------------------------------------
    Vec2 getContentOffset() const;
    // Moves the content there now, or (animated) in a short eased glide.
    // The offset is taken as given, limits or not.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Glides there in duration seconds, easing out; 0 or less jumps.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Whether the content is gliding or coasting after a fling.
    bool isScrolling() const { return glide_.active || decelerating_; }
    // Ends any glide or fling where the content is now.
    void stopScrolling();

    // --- Zoom ----------------------------------------------------------------------
    // Scales the content about the view's centre (which keeps showing the
    // same content point). Non-positive scales are refused with a log line.
    void setZoomScale(float scale);
    float getZoomScale() const;

    // --- Touch ---------------------------------------------------------------------
    // Whether the view listens for touches itself; forwarded touches work
    // either way, so an owner can take all input and pass on what it wants.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // A finger is down on the view.
    bool isDragging() const { return touch_.get() != nullptr; }
    // The current (or last) touch strayed beyond kTapDistance.
    bool isTouchMoved() const { return touchMoved_; }

    // The touch handlers, also for owners that forward touches. Began claims
    // a touch inside the view; the others ignore touches it did not claim.
    // A cancelled touch stops where it is: no fling.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // --- Node ------------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // Clips the subtree to the view rectangle (its upright bounding box in
    // the window, should the view be turned).
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    // Its children are clipped to the view.
    bool drawsChildrenDirectly() const override { return false; }

protected:
    ~ScrollView() override;

    // The content moved (or was re-zoomed); tells the delegate.
    virtual void onScrolled();
    // Whether touch is the one this view is following.
    bool isTrackingTouch(const Touch* touch) const;

private:
    struct Glide {
        Vec2 from;
        Vec2 to;
        float duration = 0;
        float elapsed = 0;
        bool active = false;
    };
    // Finger movement of one frame, for the speed at release.
    struct Sample {
        Vec2 move;
        float seconds = 0;
    };
    static constexpr size_t kSpeedSamples = 3;

    bool allowsX() const { return direction_ != Direction::Vertical; }
    bool allowsY() const { return direction_ != Direction::Horizontal; }
    bool isTouchInside(const Touch* touch) const;
    bool areAncestorsVisible() const;
    void registerListener();
    // Moves the container and reports it when it really moved.
    void moveContainerTo(const Vec2& offset);
    void notifyIfMoved();
    void dragBy(const Vec2& delta);
    void releaseTouch(bool fling);
    void pushSample(const Vec2& move, float seconds);
    Vec2 releaseSpeed() const;
    void startGlide(const Vec2& to, float duration);
    void stepGlide(float dt);
    void stepDeceleration(float dt);
    // Glides back inside the limits when the content is past them.
    void relaxIfOutside();
    Vec2 clampedOffset(const Vec2& offset) const;

    RefPtr<Node> container_;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    Vec2 lastNotified_;

    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = true;
    bool swallowTouches_ = true;

    RefPtr<Touch> touch_;
    Vec2 touchStart_;   // window points
    Vec2 lastTouch_;    // window points, last location followed
    bool touchMoved_ = false;
    Vec2 pendingMove_;  // view space, since the last frame
    std::array<Sample, kSpeedSamples> samples_{};
    size_t sampleCount_ = 0;

    Glide glide_;
    bool decelerating_ = false;
    Vec2 velocity_; // view points per second
};

} // namespace engine
