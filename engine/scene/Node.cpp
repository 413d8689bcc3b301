/*
 * Keeps a tree of reference-counted nodes and turns it into drawing, with the transforms, opacity,
 * colour and life cycle that follow from the tree. Adding and removing funnel through insertChild
 * and detachChild, which keep ownership, parent links and the enter and exit calls in step.
 * Sorting and local matrices are lazy: setters only mark them stale, and the next reader rebuilds
 * them. Opacity and colour are instead pushed down the subtree at once. Actions, timers and
 * listeners live in the director's managers, keyed by node, and run only while the node is both
 * running and not paused.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawCuller.h"

namespace engine {

namespace {
// The first number given out is 1, so an orderOfArrival_ of 0 marks a node that was never added to
// a parent. One counter serves all parents, since only the relative order among siblings matters.
uint64_t nextOrderOfArrival()
{
    static uint64_t counter = 0;
    return ++counter;
}

float degreesToRadians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

} // namespace

Node::Node() = default;

// Uses existingInstance because a node may be destroyed when there is no director, and then there
// are no managers to tidy.
Node::~Node()
{
    // A node can die without clean-up (never added, or removed with
    // cleanup=false); nothing may keep pointing at it.
    if (Director* director = Director::existingInstance()) {
        director->getActionManager().removeAllActionsFromTarget(this);
        director->getScheduler().unscheduleAllForTarget(this);
        director->getEventDispatcher().removeEventListenersForTarget(this);
    }
    // Someone else may still hold a child after our reference is dropped, so its parent pointer is
    // cleared first and cannot dangle.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create()
{
    return createAutoreleased<Node>();
}

bool Node::init()
{
    return true;
}

// --- Hierarchy -------------------------------------------------------------

void Node::addChild(Node* child)
{
    if (child)
        addChild(child, child->localZOrder_);
}

// A null child or the node itself is ignored silently; a child that already has a parent is logged
// and stays where it is. To move a node, remove it from its old parent first, holding a reference
// so that it survives the removal.
void Node::addChild(Node* child, int localZOrder)
{
    if (!child || child == this)
        return;
    if (child->parent_) {
        engine::log("Node::addChild: child \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    insertChild(child, localZOrder);
}

// The tag is set before adding, so the child's onEnter, which may run inside addChild, already
// sees it.
void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child)
        return;
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child)
        return;
    child->setName(name);
    addChild(child, localZOrder);
}

// Callers have checked that child is not null and has no parent. A node removed and added again
// gets a new arrival number, so it is drawn after siblings of the same z-order.
void Node::insertChild(Node* child, int localZOrder)
{
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    child->markTransformDirty();
    children_.push_back(child);
    childrenSorted_ = false;
    ++hierarchyGeneration_;
    // Displayed values are recomputed here because the child may carry those of an earlier parent.
    // A parent that does not cascade counts as 255 and white, the neutral factors.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Entering comes last, so that an enter hook finds the child fully linked, with its place and
    // displayed values set.
    if (running_)
        child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

// The child is still attached, with its parent pointer valid, while onExit and cleanup run. The
// index is only good up to the first of those calls, since a hook may sort or change the list.
void Node::detachChild(size_t index, bool cleanup)
{
    Node* child = children_[index];
    // Keep the child alive until it has fully left: onExit and cleanup may
    // run user code that drops other references.
    RefPtr<Node> guard(child);
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // onExit may have re-ordered or removed children; look the child up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A hook that already removed the child has also dropped the parent's reference, so stopping
    // here prevents a second release.
    if (it == children_.end())
        return;
    children_.erase(it);
    ++hierarchyGeneration_;
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

// The size is read afresh on each round because exit hooks can change the list. Going from the
// back avoids shifting the remaining children.
void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_)
        parent_->removeChild(this, cleanup);
}

// The reference is to the live list: adding, removing or re-sorting children while iterating over
// it can invalidate iterators. Copy it first when the loop body may do so.
const std::vector<Node*>& Node::getChildren() const
{
    sortAllChildren();
    return children_;
}

// Const because it changes only the mutable list order, not which children there are. With
// z-orders 1, 0, 1 added in that order, the result is the second child, then the first, then the
// third.
void Node::sortAllChildren() const
{
    if (childrenSorted_)
        return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : getChildren())
        if (child->name_ == name)
            return child;
    return nullptr;
}

// For "a/b" the first round takes "a" and moves start to 2; the second finds no slash, takes "b"
// and returns. An empty path, or the part after a trailing slash, looks for a child with an empty
// name.
Node* Node::getChildByPath(const std::string& path) const
{
    const Node* node = this;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        node = node->getChildByName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (!node || slash == std::string::npos)
            return const_cast<Node*>(node);
        start = slash + 1;
    }
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : getChildren())
        if (child->tag_ == tag)
            return child;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const
{
    for (Node* child : getChildren()) {
        if (child->name_ == name)
            return child;
        if (Node* found = child->findDescendantByName(name))
            return found;
    }
    return nullptr;
}

// Climbs from node towards the root, so the cost depends on depth and not on the size of this
// subtree. A null node gives false.
bool Node::isAncestorOf(const Node* node) const
{
    for (; node; node = node->parent_)
        if (node == this)
            return true;
    return false;
}

// Only flags the parent's list; the sort waits for the next getChildren or visit, so many z
// changes in one frame cost one sort. The arrival number stays, so ties still follow the order of
// adding.
void Node::setLocalZOrder(int z)
{
    if (z == localZOrder_)
        return;
    localZOrder_ = z;
    ++hierarchyGeneration_;
    if (parent_)
        parent_->childrenSorted_ = false;
}

// --- Geometry ----------------------------------------------------------------

void Node::markTransformDirty()
{
    transformDirty_ = true;
    onTransformChanged();
}

// An unchanged position returns early, which spares the matrix rebuild and the onTransformChanged
// hook.
void Node::setPosition(const Vec2& position)
{
    if (position == position_)
        return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == anchorPoint_)
        return;
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size)
{
    if (size == contentSize_)
        return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    rotationX_ = rotationY_ = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees)
{
    rotationX_ = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees)
{
    rotationY_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

// Returns a reference to the cached matrix, whose contents change on a later rebuild; copy it to
// keep a snapshot. Ancestors play no part in it, so moving a parent does not make it stale.
const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!transformDirty_)
        return transform_;
    // Clockwise degrees on screen: with y up that is a negative angle.
    // The x axis turns by rotationX, the y axis by rotationY (equal for a
    // plain rotation).
    float rx = -degreesToRadians(rotationX_);
    float ry = -degreesToRadians(rotationY_);
    AffineTransform t;
    // The pair a, b is where the local x axis lands and c, d where the y axis lands. At a rotation
    // of 90 and scale 1, a and b are about 0 and -1, so the x axis points down, which is clockwise
    // on screen.
    t.a = std::cos(ry) * scaleX_;
    t.b = std::sin(ry) * scaleX_;
    t.c = -std::sin(rx) * scaleY_;
    t.d = std::cos(rx) * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    // When the anchor is ignored, scaling and rotation still happen around it. Unscaled and
    // unrotated, the bottom-left corner sits on the position; at scale 2 with the anchor 50 points
    // in, the left edge lies 50 points left of it.
    Vec2 origin = position_;
    if (ignoreAnchor_)
        origin += anchor;
    // The anchor point lands on the position.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

// Not cached: each call walks up to the root, applying the node's own matrix first and the topmost
// ancestor's last.
AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

// The position is already in the parent's space, so the parent converts it; using this node's own
// matrix would apply its transform on top.
Vec2 Node::getWorldPosition() const
{
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

// A world point lying on the anchor gives (0, 0), where convertToNodeSpace would give (50, 25) for
// a centred anchor on a 100 by 50 node.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- Appearance ----------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    realOpacity_ = opacity;
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

// The product is computed as int, so it cannot overflow, and the division rounds down: 128 under a
// parent at 128 gives 16384 / 255 = 64. The whole subtree is walked even when this node does not
// cascade.
void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    uint8_t forChildren = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_)
        child->updateDisplayedOpacity(forChildren);
}

// The node's own displayed opacity does not depend on this flag, so only the children are
// refreshed.
void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (cascadeOpacity_ == enabled)
        return;
    cascadeOpacity_ = enabled;
    uint8_t forChildren = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_)
        child->updateDisplayedOpacity(forChildren);
}

void Node::setColor(const Color3B& color)
{
    realColor_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

// Each channel is multiplied and rounded down like opacity: 200 under a parent channel of 128
// shows as 100. White leaves the colour unchanged.
void Node::updateDisplayedColor(const Color3B& parentColor)
{
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255));
    Color3B forChildren = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (Node* child : children_)
        child->updateDisplayedColor(forChildren);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (cascadeColor_ == enabled)
        return;
    cascadeColor_ = enabled;
    Color3B forChildren = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (Node* child : children_)
        child->updateDisplayedColor(forChildren);
}

// --- Life cycle ------------------------------------------------------------------

void Node::onEnter()
{
    RefPtr<Node> guard(this);
    // Must be set before resume, which does nothing on a node that is not running. It also makes
    // children added by the callback below enter through insertChild.
    running_ = true;
    if (!paused_)
        resume();
    if (onEnterCallback_)
        onEnterCallback_();
    // Copy: an enter hook may add or remove children.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

// Pauses the managers directly instead of calling pause, so paused_ keeps what the user chose: a
// node that was not paused resumes by itself on the next onEnter.
void Node::onExit()
{
    RefPtr<Node> guard(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && child->running_)
            child->onExit();
    Director& director = Director::getInstance();
    director.getActionManager().pauseTarget(this);
    director.getScheduler().pauseTarget(this);
    director.getEventDispatcher().pauseEventListenersForTarget(this);
    running_ = false;
    if (onExitCallback_)
        onExitCallback_();
}

// Leaves the tree and the running state alone. The children are copied into strong references so
// that an overridden cleanup may change the list during the loop.
void Node::cleanup()
{
    RefPtr<Node> guard(this);
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        child->cleanup();
}

void Node::pause()
{
    paused_ = true;
    Director& director = Director::getInstance();
    director.getActionManager().pauseTarget(this);
    director.getScheduler().pauseTarget(this);
    director.getEventDispatcher().pauseEventListenersForTarget(this);
}

// On a node outside the running scene this only clears the flag; onEnter then does the actual
// resuming.
void Node::resume()
{
    paused_ = false;
    if (!running_)
        return;
    Director& director = Director::getInstance();
    director.getActionManager().resumeTarget(this);
    director.getScheduler().resumeTarget(this);
    director.getEventDispatcher().resumeEventListenersForTarget(this);
}

// --- Actions ---------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action)
        return nullptr;
    // An action given to a node that is not running or is paused is added in the paused state and
    // starts moving when resume reaches the managers.
    Director::getInstance().getActionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions()
{
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Scheduled calls -------------------------------------------------------------

void Node::scheduleUpdate()
{
    // The lambda holds a bare this, which is why both cleanup and the destructor unschedule
    // everything for the node.
    Director::getInstance().getScheduler().scheduleUpdate(
        this, 0, !running_ || paused_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    Director::getInstance().getScheduler().schedule(std::move(callback), this, interval, repeat, delay,
                                                    !running_ || paused_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
}

// A repeat of 0 means no extra calls after the first, so the callback runs once, after delay.
void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    Director::getInstance().getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

// --- Drawing ---------------------------------------------------------------------

bool Node::isHiddenUnderCover() const
{
    DrawCuller* culler = DrawCuller::active();
    return culler && culler->skipsSubtree(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!visible_)
        return;
    DrawCuller* culler = DrawCuller::active();
    if (culler && culler->skipsSubtree(this))
        return;
    // The parent's matrix is passed down the recursion, so drawing does one multiplication per
    // node instead of climbing to the root each time.
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    sortAllChildren();
    size_t i = 0;
    // With z-orders -2, -1, 0 and 3 this loop draws two children and leaves i at 2; after the
    // node's own drawing, the last loop goes on from there with 0 and 3.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, toWorld);
    // Here only the node's own picture is left out; its children are still visited, unlike with
    // skipsSubtree above.
    if (!culler || !culler->skipsDraw(this)) {
        if (renderer.hasAreaLedger())
            renderer.setAreaTag(this);
        draw(renderer, toWorld);
    }
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, toWorld);
}

} // namespace engine
