#include "framework/KeloBaseView.h"

#include <vector>

#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "framework/KeloGrayLayer.h"

namespace {

constexpr const char* kShadowName = "yingzi";

// Timings of the overlay animations, in seconds.
constexpr float kScaleTime = 0.5f;
constexpr float kFirstChildTime = 0.5f;
constexpr float kChildTime = 0.3f;
constexpr float kChildStagger = 0.15f;

// The point in the node's parent's space (world space for a root).
engine::Vec2 toParentSpace(engine::Node* node, const engine::Vec2& point)
{
    engine::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(point) : point;
}

bool canBeHit(engine::Node* node)
{
    return node && node->isVisible() && node->getOpacity() != 0 &&
           KeloScreenManager::getInstance()->getScreenNodeVisible(node);
}

// An action that waits delay seconds first (none for 0).
engine::FiniteTimeAction* after(float delay, engine::ActionInterval* action)
{
    if (delay <= 0)
        return action;
    return engine::Sequence::create(engine::DelayTime::create(delay), action);
}

void popIn(engine::Node* node, float delay, float duration)
{
    float sx = node->getScaleX();
    float sy = node->getScaleY();
    node->setScale(0);
    node->runAction(after(delay, engine::EaseBackOut::create(engine::ScaleTo::create(duration, sx, sy))));
}

void shrinkAway(engine::Node* node, float delay, float duration)
{
    node->runAction(after(delay, engine::EaseBackIn::create(engine::ScaleTo::create(duration, 0))));
}

} // namespace

KeloBaseView* KeloBaseView::create()
{
    return engine::createAutoreleased<KeloBaseView>();
}

bool KeloBaseView::init()
{
    if (!Node::init())
        return false;
    return onRun();
}

bool KeloBaseView::onRun()
{
    return true;
}

engine::EventListenerTouchOneByOne* KeloBaseView::makeTouchListener()
{
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The dispatcher keeps the node of a scene-graph listener alive while it
    // serves it, but a dialog's fixed-priority listener has no node: each
    // handler holds the view for its own call (a handler may close the view)
    // and does nothing once the view has gone.
    engine::WeakPtr<KeloBaseView> self(this);
    // A view follows one finger at a time: a second finger's touch-began
    // would clear the click node the first one holds (the leaves of the
    // cutting board, a button), and the first one's release would then do
    // nothing, leaving the step without a way on. The listener knows its
    // claims, also ended while the view was paused.
    listener->onTouchBegan = [self, listener](engine::Touch* touch, engine::Event* event) {
        if (listener->hasClaimedAny())
            return false;
        engine::RefPtr<KeloBaseView> view = self.lock();
        return view && view->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [self](engine::Touch* touch, engine::Event* event) {
        if (engine::RefPtr<KeloBaseView> view = self.lock())
            view->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [self](engine::Touch* touch, engine::Event* event) {
        if (engine::RefPtr<KeloBaseView> view = self.lock())
            view->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [self](engine::Touch* touch, engine::Event* event) {
        if (engine::RefPtr<KeloBaseView> view = self.lock())
            view->onTouchCancelled(touch, event);
    };
    return listener;
}

void KeloBaseView::removeTouchListener()
{
    if (touchListener_ && touchListener_->isRegistered()) {
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(touchListener_.get());
    }
    touchListener_.reset();
}

void KeloBaseView::onEnter()
{
    // A view taken out without clean-up and added again keeps one listener.
    removeTouchListener();
    touchListener_ = makeTouchListener();
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    Node::onEnter();
}

void KeloBaseView::onExit()
{
    Node::onExit();
}

bool KeloBaseView::onTouchBegan(engine::Touch*, engine::Event*)
{
    return false;
}

void KeloBaseView::onTouchMoved(engine::Touch*, engine::Event*) {}

void KeloBaseView::onTouchEnded(engine::Touch*, engine::Event*) {}

void KeloBaseView::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchEnded(touch, event);
}

// --- Hit tests -------------------------------------------------------------------

bool KeloBaseView::getIsClickNode(engine::Node* node, const engine::Vec2& point)
{
    if (!canBeHit(node))
        return false;
    return node->getBoundingBox().containsPoint(toParentSpace(node, point));
}

bool KeloBaseView::getIsClickNodeRect(engine::Node* node, const engine::Vec2& point, float size)
{
    if (!canBeHit(node))
        return false;
    engine::Vec2 p = toParentSpace(node, point);
    engine::Rect square{p.x - size / 2, p.y - size / 2, size, size};
    return node->getBoundingBox().intersectsRect(square);
}

engine::Node* KeloBaseView::getYingZi(engine::Node* node)
{
    if (!node || !node->getParent())
        return nullptr;
    for (engine::Node* sibling : node->getParent()->getChildren())
        if (sibling != node && sibling->getName() == kShadowName && sibling->getTag() == node->getTag())
            return sibling;
    return nullptr;
}

// --- Overlays --------------------------------------------------------------------

void KeloBaseView::addGrayLayer()
{
    if (KeloGrayLayer* gray = KeloGrayLayer::create(kGrayPicture))
        addChild(gray);
}

void KeloBaseView::addSUINode(engine::Node* node, ADD_UI_TYPE type)
{
    if (!node)
        return;
    addChild(node);
    auto* view = dynamic_cast<KeloBaseView*>(node);
    engine::Node* content = view ? view->getUINode() : nullptr;
    if (!content)
        return;

    if (type == ADD_UI_SCALE) {
        popIn(content, 0, kScaleTime);
    } else if (type == ADD_UI_ONE_BY_ONE) {
        // Copy: the children list may be re-sorted while actions start.
        std::vector<engine::Node*> children = content->getChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            if (i == 0)
                popIn(children[i], 0, kFirstChildTime);
            else
                popIn(children[i], kFirstChildTime + float(i - 1) * kChildStagger, kChildTime);
        }
    }
}

void KeloBaseView::removeSUINode(engine::Node* node, ADD_UI_TYPE type, const std::function<void()>& callback)
{
    auto* view = dynamic_cast<KeloBaseView*>(node);
    if (!view) {
        if (node)
            engine::log("view: overlay %s is not a view", node->getName().c_str());
        return;
    }
    if (view->getIsClose())
        return;
    view->setIsClose(true);

    engine::Node* content = view->getUINode();
    float removeAfter = 0;
    if (type == ADD_UI_SCALE) {
        if (content)
            shrinkAway(content, 0, kScaleTime);
        removeAfter = kScaleTime;
    } else if (type == ADD_UI_ONE_BY_ONE) {
        std::vector<engine::Node*> children;
        if (content)
            children = content->getChildren();
        const int n = static_cast<int>(children.size());
        for (int k = n; k >= 1; --k) {
            engine::Node* child = children[size_t(k - 1)];
            if (k == n)
                shrinkAway(child, 0, kChildTime);
            else if (k >= 2)
                shrinkAway(child, float(n - k) * kChildStagger, kChildTime);
            else
                shrinkAway(child, float(n - 2) * kChildStagger + kChildTime, kFirstChildTime);
        }
        removeAfter = float(n - 2) * kChildStagger + kChildTime + kFirstChildTime;
        if (removeAfter < 0)
            removeAfter = 0;
    }

    // The callback may remove the overlay itself; keep it alive until done.
    auto finish = [view, callback]() {
        engine::RefPtr<engine::Node> hold(view);
        if (callback)
            callback();
        view->removeFromParent();
    };
    if (type == ADD_UI_SCALE || type == ADD_UI_ONE_BY_ONE)
        view->runAction(engine::Sequence::create(engine::DelayTime::create(removeAfter),
                                                 engine::CallFunc::create(finish)));
    else
        finish();
}
