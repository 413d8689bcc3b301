/*
 * Shows a container node through a clipped window and moves it by finger, by timed glide or by
 * coasting. The scroll offset is the container's position, and the limits are worked out afresh
 * from its scaled size whenever they are needed. Touch moves drag the content at once and add up
 * until update stores them as one speed sample per frame; releaseTouch turns the samples into a
 * coasting speed or glides the content back inside the limits. update then runs the glide or else
 * the coasting. init has to come first, since the offset and child handling use container_
 * unchecked.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Tween.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

namespace {

// Coasting after a fling, as factors per 1/60 s: the speed left after a
// frame inside the limits, and past them (where it dies quickly before the
// content relaxes back).
constexpr float kCoastPerFrame = 0.95f;
// From 1000 points per second the speed is about 46 after sixty frames inside the limits, while
// past them it falls below kStopSpeed after six.
constexpr float kOverscrollPerFrame = 0.5f;
// Below this (points per second) the content stops coasting.
constexpr float kStopSpeed = 30.0f;
// A fling never starts faster than this.
constexpr float kMaxFlingSpeed = 8000.0f;
// Past a limit the content follows the finger at this fraction of its pace.
constexpr float kOverscrollPace = 0.5f;
// A glide counts as arrived this close to its end (float time steps).
constexpr float kTimeEpsilon = 1e-4f;

// Bounce drags are tracked in "finger space", where the finger's movement is
// counted in full; these map between it and where the content is drawn.
float toElastic(float finger, float lo, float hi)
{
    // With hi at 0, a finger position of 40 is drawn at 20, and fromElastic turns 20 back into 40.
    // The two must stay exact inverses, or the content would creep during a drag past a limit.
    if (finger > hi)
        return hi + (finger - hi) * kOverscrollPace;
    if (finger < lo)
        return lo - (lo - finger) * kOverscrollPace;
    return finger;
}

float fromElastic(float shown, float lo, float hi)
{
    if (shown > hi)
        return hi + (shown - hi) / kOverscrollPace;
    if (shown < lo)
        return lo - (lo - shown) / kOverscrollPace;
    return shown;
}

float perFrame(float factor, float dt)
{
    // Makes the decay independent of the frame rate: at dt = 1/30 a factor of 0.95 is applied as
    // 0.95 squared, the same as two frames at 1/60.
    return std::pow(factor, dt * 60.0f);
}

} // namespace

ScrollView::ScrollView() = default;

// The node's own destructor unregisters the listener.
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init()
{
    // Starts with an empty view and a container made by the other init.
    return init(Size{}, nullptr);
}

bool ScrollView::init(const Size& viewSize, Node* container)
{
    if (!Node::init())
        return false;
    // A view made without a container gets a plain node of window size, so container_ is set from
    // here on.
    if (!container) {
        container = Node::create();
        container->setContentSize(Director::getInstance().getWinSize());
    }
    setContainer(container);
    setViewSize(viewSize);

    // Only built here; it is registered when the view enters a running scene or when touch is
    // switched on there.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return true;
}

// --- Content -----------------------------------------------------------------

void ScrollView::setContainer(Node* container)
{
    if (!container) {
        engine::log("ScrollView: a null container is refused");
        return;
    }
    if (container == container_.get())
        return;
    // Goes straight to Node, because this class's own removeChild refuses to remove the container.
    if (container_)
        Node::removeChild(container_.get(), true);
    container_ = container;
    container->removeFromParentAndCleanup(false);
    // With the anchor and position at the origin, the container's position is the offset itself,
    // which the limit calculations depend on.
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    Node::addChild(container, container->getLocalZOrder());
    stopScrolling();
    // Taken over silently, so swapping containers does not count as a scroll.
    lastNotified_ = container->getPosition();
}

void ScrollView::addChild(Node* child, int localZOrder)
{
    if (!child)
        return;
    // Content goes into the container so that it moves and zooms with it; the container alone
    // becomes a direct child of the view.
    if (child == container_.get())
        Node::addChild(child, localZOrder);
    else
        container_->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    if (child == container_.get()) {
        engine::log("ScrollView: the container stays; replace it with setContainer");
        return;
    }
    // A child that sits directly under the view is left to Node.
    if (child->getParent() == container_.get())
        container_->removeChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren()
{
    container_->removeAllChildren();
}

void ScrollView::setContentSize(const Size& size)
{
    // Called by Node::init before a container exists.
    if (container_)
        container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const
{
    // The size of the content before zoom, not that of the window, which is viewSize_. It needs a
    // container, so it must not be called before init has set one.
    return container_->getContentSize();
}

// --- View ----------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size)
{
    // Negative sizes become zero. The Node version is called by name because the override would
    // resize the container instead of the view.
    viewSize_ = Size{std::max(0.0f, size.width), std::max(0.0f, size.height)};
    Node::setContentSize(viewSize_);
}

void ScrollView::setDirection(Direction direction)
{
    // The content does not move by itself; the new direction counts from the next drag or
    // clamping.
    direction_ = direction;
}

// --- Offset --------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const
{
    return container_->getPosition();
}

Vec2 ScrollView::minContainerOffset() const
{
    // A view 300 high over content 1000 high gives a lowest y of -700; content 200 high gives 100.
    // Horizontally the result is capped at 0, so content narrower than the view stays at x = 0.
    const Size& content = container_->getContentSize();
    float width = content.width * container_->getScaleX();
    float height = content.height * container_->getScaleY();
    return {std::min(0.0f, viewSize_.width - width), viewSize_.height - height};
}

Vec2 ScrollView::maxContainerOffset() const
{
    // For content shorter than the view this equals the minimum, 100 in a view of 300 with content
    // of 200, so there is one resting place. The maximum is never below the minimum, as std::clamp
    // requires.
    Vec2 min = minContainerOffset();
    return {0.0f, std::max(0.0f, min.y)};
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const
{
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out = offset;
    // An axis that does not scroll keeps its value, even one outside the limits.
    if (allowsX())
        out.x = std::clamp(offset.x, lo.x, hi.x);
    if (allowsY())
        out.y = std::clamp(offset.y, lo.y, hi.y);
    return out;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    // The offset is used as given, without clamping, so a caller can place the content past a
    // limit.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    stopScrolling();
    moveContainerTo(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    if (!(duration > 0)) {
        setContentOffset(offset, false);
        return;
    }
    // Otherwise the coasting would pick up again once the glide is over, as update prefers the
    // glide only while it is active.
    decelerating_ = false;
    startGlide(offset, duration);
}

void ScrollView::stopScrolling()
{
    glide_.active = false;
    decelerating_ = false;
    velocity_ = {};
}

void ScrollView::moveContainerTo(const Vec2& offset)
{
    container_->setPosition(offset);
    notifyIfMoved();
}

void ScrollView::notifyIfMoved()
{
    Vec2 now = container_->getPosition();
    if (now == lastNotified_)
        return;
    // Stored before the delegate is told. If the delegate moves the content again, that move is
    // compared with this position, and setting the same offset once more ends the recursion.
    lastNotified_ = now;
    onScrolled();
}

void ScrollView::onScrolled()
{
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::startGlide(const Vec2& to, float duration)
{
    // Starts from wherever the content is now, so a new glide can replace a running one without a
    // jump.
    glide_ = Glide{getContentOffset(), to, duration, 0.0f, true};
}

void ScrollView::stepGlide(float dt)
{
    glide_.elapsed += dt;
    if (glide_.elapsed + kTimeEpsilon >= glide_.duration) {
        // Marked finished before the last move, so a glide the delegate starts in response is not
        // switched off here. The target is set directly, leaving no rounding error behind.
        glide_.active = false;
        moveContainerTo(glide_.to);
        return;
    }
    float t = tween::quadOut(glide_.elapsed / glide_.duration);
    moveContainerTo(Vec2::lerp(glide_.from, glide_.to, t));
}

void ScrollView::stepDeceleration(float dt)
{
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 offset = getContentOffset();
    // Moves one axis at its current speed and slows it afterwards: 600 points per second at dt =
    // 1/60 moves 10 points and leaves 570. Without bounce the axis stops dead at a limit; with
    // bounce it runs past and takes the stronger damping. The axes stop independently, and one
    // that does not scroll has no speed, since onTouchMoved drops its movement.
    auto coast = [&](float& position, float& speed, float min, float max) {
        if (speed == 0)
            return;
        position += speed * dt;
        if (!bounceable_) {
            float clamped = std::clamp(position, min, max);
            if (clamped != position)
                speed = 0;
            position = clamped;
        }
        bool outside = position < min || position > max;
        speed *= perFrame(outside ? kOverscrollPerFrame : kCoastPerFrame, dt);
        if (std::fabs(speed) < kStopSpeed)
            speed = 0;
    };
    coast(offset.x, velocity_.x, lo.x, hi.x);
    coast(offset.y, velocity_.y, lo.y, hi.y);
    moveContainerTo(offset);
    // Coasting may end past a limit, so the glide back starts when both axes have stopped.
    if (velocity_.x == 0 && velocity_.y == 0) {
        decelerating_ = false;
        relaxIfOutside();
    }
}

void ScrollView::relaxIfOutside()
{
    // Content already inside the limits starts no glide.
    Vec2 inside = clampedOffset(getContentOffset());
    if (inside != getContentOffset())
        startGlide(inside, kRelaxDuration);
}

// --- Zoom ------------------------------------------------------------------------

void ScrollView::setZoomScale(float scale)
{
    // Zero, negative and NaN scales are refused; a zero scale would make the division by the old
    // scale fail at the next zoom.
    if (!(scale > 0)) {
        engine::log("ScrollView: zoom scale %g refused", double(scale));
        return;
    }
    float old = getZoomScale();
    if (scale == old)
        return;
    // Keep the content point under the view's centre where it is.
    Vec2 centre{viewSize_.width / 2, viewSize_.height / 2};
    Vec2 offset = getContentOffset();
    // The content point in unscaled units. With the centre at 100, offset 0 and scale 1 it is 100;
    // at scale 2 the offset becomes 100 - 200 = -100 and the same point is still under the centre.
    // The new offset is not clamped.
    Vec2 underCentre = (centre - offset) / old;
    container_->setScale(scale);
    container_->setPosition(centre - underCentre * scale);
    // Recorded by hand so that update does not report this move again. The scroll notice goes out
    // even if the offset came out unchanged, and before the zoom notice.
    lastNotified_ = container_->getPosition();
    onScrolled();
    if (delegate_)
        delegate_->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const
{
    // setZoomScale sets both axes alike, so x stands for both.
    return container_->getScaleX();
}

// --- Touch -------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled)
{
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (enabled) {
        // Outside a running scene the flag is enough, since onEnter registers the listener.
        if (isRunning())
            registerListener();
        return;
    }
    if (listener_->isRegistered())
        Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
    // No end event will arrive once the listener is gone, so the touch is closed here, without a
    // fling.
    if (touch_)
        releaseTouch(false);
}

void ScrollView::setSwallowTouches(bool swallow)
{
    swallowTouches_ = swallow;
    listener_->setSwallowTouches(swallow);
}

void ScrollView::registerListener()
{
    // Both onEnter and setTouchEnabled come here, so the check keeps the listener from being added
    // twice.
    if (touchEnabled_ && !listener_->isRegistered())
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

bool ScrollView::isTrackingTouch(const Touch* touch) const
{
    // A null touch is never tracked, not even when touch_ is null too.
    return touch && touch_.get() == touch;
}

bool ScrollView::areAncestorsVisible() const
{
    // A node's own flag says nothing about its parents, and a view inside a hidden one must not
    // take touches.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool ScrollView::isTouchInside(const Touch* touch) const
{
    // Tested in the view's own space, so the position and scale of the view and its parents are
    // accounted for.
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect{0, 0, viewSize_.width, viewSize_.height}.containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    if (!touch)
        return false;
    if (touch_) {
        // Forwarded by an owner as well as heard by our own listener.
        if (touch_.get() == touch)
            return true;
        // One finger at a time; the same id again means the old touch is
        // over without us having heard its end.
        if (touch_->getId() != touch->getId())
            return false;
        touch_.reset();
    }
    if (!areAncestorsVisible() || !isTouchInside(touch))
        return false;
    // Everything kept from an earlier gesture is reset here; stale samples would feed their speed
    // into this finger's fling.
    touch_ = touch;
    touchStart_ = lastTouch_ = touch->getLocation();
    touchMoved_ = false;
    pendingMove_ = {};
    sampleCount_ = 0;
    // A finger on moving content holds it still.
    stopScrolling();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    if (!isTrackingTouch(touch))
        return;
    // Dragging calls the delegate, which may drop the last reference to the view; this keeps it
    // alive until the method returns.
    RefPtr<ScrollView> guard(this);
    Vec2 now = touch->getLocation();
    // From the last location we followed, not the touch's previous one, so
    // a move that reaches us twice moves the content once.
    Vec2 delta = convertToNodeSpace(now) - convertToNodeSpace(lastTouch_);
    lastTouch_ = now;
    // Stays set even if the finger comes back to its start. The content follows from the first
    // movement; the distance only decides whether this still counts as a tap.
    if (!touchMoved_ && now.distance(touchStart_) > kTapDistance)
        touchMoved_ = true;
    // Dropped before it is added up, so movement across the scroll direction reaches neither the
    // drag nor the fling speed.
    if (!allowsX())
        delta.x = 0;
    if (!allowsY())
        delta.y = 0;
    if (delta.x == 0 && delta.y == 0)
        return;
    // Several moves within one frame add up here and become a single sample in update.
    pendingMove_ += delta;
    dragBy(delta);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    if (!isTrackingTouch(touch))
        return;
    RefPtr<ScrollView> guard(this);
    releaseTouch(true);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    if (!isTrackingTouch(touch))
        return;
    RefPtr<ScrollView> guard(this);
    releaseTouch(false);
}

void ScrollView::dragBy(const Vec2& delta)
{
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 offset = getContentOffset();
    // Converts to finger space, adds the move and converts back. With the limit at 0 and content
    // drawn at 20, a move of 10 goes 40, 50, 25. A move of -50 gives -10, which is inside and
    // drawn in full.
    auto follow = [&](float& position, float move, float min, float max) {
        if (move == 0)
            return;
        if (bounceable_)
            position = toElastic(fromElastic(position, min, max) + move, min, max);
        else
            position = std::clamp(position + move, min, max);
    };
    follow(offset.x, delta.x, lo.x, hi.x);
    follow(offset.y, delta.y, lo.y, hi.y);
    moveContainerTo(offset);
}

void ScrollView::pushSample(const Vec2& move, float seconds)
{
    // When the buffer is full the oldest sample is shifted out, so the speed reflects just the
    // latest frames.
    if (sampleCount_ == kSpeedSamples) {
        std::move(samples_.begin() + 1, samples_.end(), samples_.begin());
        --sampleCount_;
    }
    samples_[sampleCount_++] = Sample{move, seconds};
}

Vec2 ScrollView::releaseSpeed() const
{
    // Total movement over total time, so long frames weigh more. Samples of 10, 10 and 0 points at
    // 1/60 s each give 400 points per second: a finger that rests before lifting flings more
    // slowly.
    Vec2 move;
    float seconds = 0;
    for (size_t i = 0; i < sampleCount_; ++i) {
        move += samples_[i].move;
        seconds += samples_[i].seconds;
    }
    // With no samples or no time there is nothing to divide by, and the speed is zero.
    if (!(seconds > 0))
        return {};
    Vec2 speed = move / seconds;
    float length = speed.length();
    // Scales both axes together to keep the direction: (6000, 8000) has length 10000 and becomes
    // (4800, 6400).
    if (length > kMaxFlingSpeed)
        speed *= kMaxFlingSpeed / length;
    return speed;
}

void ScrollView::releaseTouch(bool fling)
{
    // Moves since the last frame count as one more frame of movement.
    if (pendingMove_ != Vec2{})
        pushSample(pendingMove_, float(Director::getInstance().getAnimationInterval()));
    pendingMove_ = {};
    touch_.reset();
    if (glide_.active)
        return; // a glide asked for during the touch goes on
    velocity_ = fling ? releaseSpeed() : Vec2{};
    // Checked per axis, so a release at (20, 900) coasts straight along y.
    if (std::fabs(velocity_.x) < kStopSpeed)
        velocity_.x = 0;
    if (std::fabs(velocity_.y) < kStopSpeed)
        velocity_.y = 0;
    decelerating_ = velocity_ != Vec2{};
    // With no speed left the content goes straight back inside the limits; otherwise
    // stepDeceleration sees to it when the coasting ends.
    if (!decelerating_)
        relaxIfOutside();
}

// --- Node ------------------------------------------------------------------------------

void ScrollView::onEnter()
{
    Node::onEnter();
    registerListener();
    // Glides, coasting and speed samples all advance in update, so without this the content would
    // follow the finger but not move on its own.
    scheduleUpdate();
}

void ScrollView::onExit()
{
    // A finger that was on the view is forgotten; the content stays put.
    touch_.reset();
    pendingMove_ = {};
    Node::onExit();
}

void ScrollView::update(float dt)
{
    RefPtr<ScrollView> guard(this);
    if (touch_) {
        // Pushed even when the finger did not move; these empty samples bring the speed down while
        // it rests.
        pushSample(pendingMove_, dt);
        pendingMove_ = {};
    }
    // A glide takes precedence over coasting, and coasting waits while a finger is down.
    if (glide_.active)
        stepGlide(dt);
    else if (decelerating_ && !touch_)
        stepDeceleration(dt);
    // Someone else may have moved the container (an action, the game).
    notifyIfMoved();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    // Leaves before the clip rectangle is pushed, so each push below is matched by its pop.
    if (!isVisible() || isHiddenUnderCover())
        return;
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    renderer.pushClipRect(toWorld.apply(Rect{0, 0, viewSize_.width, viewSize_.height}));
    // Gets the parent's transform, not toWorld, which already includes this node's own and is
    // needed just for the clip rectangle.
    Node::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

} // namespace engine
