/*
 * Keeps a list of retained listeners and turns each touch or key into calls on them, in a cached
 * service order. A dispatch takes a retained snapshot of that order and checks each listener again
 * just before its call, because an earlier handler may have changed things. A touch starts with a
 * began, which records the listeners that claim it; moves, ends and cancels reach only those
 * claimers, and the end or cancel then clears the claims. Adding or removing listeners advances a
 * generation counter, and cached orders and claimer lists are used only while their stored
 * generation still matches it.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"

namespace engine {

namespace {

// Numbers the nodes that carry listeners in the order Node::visit draws
// them: children below z 0, the node, then the other children.
void numberInDrawingOrder(const Node* node, const std::unordered_set<const Node*>& wanted,
                          std::unordered_map<const Node*, size_t>& order, size_t& counter)
{
    // The first loop stops at the first child with z 0 or more, so the numbering relies on
    // children being sorted by z. With children at z -1, 0 and 2 and no grandchildren, the numbers
    // are 0 for the first child, 1 for the node, then 2 and 3.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], wanted, order, counter);
    if (wanted.contains(node))
        order[node] = counter;
    // Advances for nodes without listeners too. The recorded numbers may therefore have gaps, but
    // only their relative order is used.
    ++counter;
    for (; i < children.size(); ++i)
        numberInDrawingOrder(children[i], wanted, order, counter);
}

} // namespace

EventDispatcher::~EventDispatcher()
{
    // Goes through the normal removal, so listeners that others still hold end up unregistered and
    // without a node pointer, while the dispatcher's members are still alive for any code their
    // release runs.
    removeAllEventListeners();
    touches_.clear();
}

// --- Registration ----------------------------------------------------------------

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int priority)
{
    if (!listener) {
        engine::log("EventDispatcher: no listener to add");
        return false;
    }
    // The refusals come before any write, so a listener that is already registered keeps its node,
    // priority and claims.
    if (listener->registered_) {
        engine::log("EventDispatcher: listener is already registered");
        return false;
    }
    if (!listener->checkAvailable()) {
        engine::log("EventDispatcher: listener has no handler to call; not added");
        return false;
    }
    listener->registered_ = true;
    // A fresh number for each registration lets canServe tell a re-added listener from its earlier
    // registration. If a handler removes listener 5 and adds it again as 6, a snapshot holding 5
    // skips it until the next event.
    listener->registration_ = ++nextRegistration_;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // A listener on a node that is not yet running starts paused and stays so until
    // resumeEventListenersForTarget reaches that node. Without a node it starts unpaused.
    listener->paused_ = node && (!node->isRunning() || node->isPaused());
    if (listener->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
    listeners_.emplace_back(listener);
    ++listenerGeneration_;
    if (node)
        ++nodeListenerCount_[node];
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        engine::log("EventDispatcher: scene-graph listener without a node; not added");
        return;
    }
    // The 0 only fills the field: rebuildOrder tests the node first and never sorts scene-graph
    // listeners by priority.
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (priority == 0) {
        engine::log("EventDispatcher: fixed priority 0 is reserved for the scene graph; not added");
        return;
    }
    registerListener(listener, nullptr, priority);
}

template <class Predicate>
void EventDispatcher::removeWhere(Predicate matches)
{
    std::vector<RefPtr<EventListener>> removed;
    // The partition must be stable: the order of listeners_ is the order of registration, and the
    // later sorts rely on it to settle ties.
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [&](const RefPtr<EventListener>& l) { return !matches(*l); });
    removed.insert(removed.end(), std::make_move_iterator(keep), std::make_move_iterator(listeners_.end()));
    listeners_.erase(keep, listeners_.end());
    if (!removed.empty())
        ++listenerGeneration_;
    // Resets each listener so it can be registered again with no claims or node left over. A
    // node's count is erased when it reaches 0, so finding a node in the map means it has at least
    // one listener.
    for (auto& listener : removed) {
        listener->registered_ = false;
        if (listener->getType() == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(listener.get())->claimedTouches_.clear();
        if (Node* node = listener->node_) {
            auto it = nodeListenerCount_.find(node);
            if (it != nodeListenerCount_.end() && --it->second == 0)
                nodeListenerCount_.erase(it);
        }
        listener->node_ = nullptr;
    }
    // removed goes out of scope last, with the list already consistent.
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->registered_)
        return;
    removeWhere([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeAllEventListeners()
{
    removeWhere([](const EventListener&) { return true; });
}

void EventDispatcher::forTargets(Node* node, bool recursive, void (EventDispatcher::*apply)(Node*))
{
    if (!node)
        return;
    (this->*apply)(node);
    // The node itself is handled before its subtree, and the pause, resume and removal calls all
    // share this walk.
    if (!recursive)
        return;
    // Copy: removing listeners can run code that changes the children.
    std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (auto& child : children)
        forTargets(child.get(), true, apply);
}

void EventDispatcher::setPausedForNode(Node* node, bool paused)
{
    if (!nodeListenerCount_.contains(node))
        return;
    // No generation moves on here. Paused listeners stay in the cached order and are filtered by
    // serviceOrder and canServe, so pausing costs no rebuild.
    for (auto& listener : listeners_)
        if (listener->node_ == node)
            listener->paused_ = paused;
}

void EventDispatcher::removeForNode(Node* node)
{
    if (!nodeListenerCount_.contains(node))
        return;
    removeWhere([node](const EventListener& l) { return l.node_ == node; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    forTargets(node, recursive, &EventDispatcher::pauseNode);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    forTargets(node, recursive, &EventDispatcher::resumeNode);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    forTargets(node, recursive, &EventDispatcher::removeForNode);
}

// --- Order of service --------------------------------------------------------------

void EventDispatcher::rebuildOrder(EventListener::Type type, CachedOrder& cache)
{
    ++orderRebuilds_;
    // Every listener of the type goes in; whether one is enabled, paused or
    // running is asked at each dispatch, since that changes without notice.
    std::vector<Entry> below, scene, above;
    std::unordered_set<const Node*> wanted;
    for (const auto& listener : listeners_) {
        if (listener->getType() != type)
            continue;
        Entry entry{listener.get(), listener->node_, listener->registration_};
        // Splits by node first, then by the sign of the priority. Fixed priority 0 was refused on
        // adding, so the last branch holds only values above 0.
        if (listener->node_) {
            wanted.insert(listener->node_);
            scene.push_back(entry);
        } else if (listener->fixedPriority_ < 0) {
            below.push_back(entry);
        } else {
            above.push_back(entry);
        }
    }
    auto byPriority = [](const Entry& a, const Entry& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    if (!scene.empty()) {
        std::unordered_map<const Node*, size_t> order;
        // With no root nothing is numbered, so every scene-graph entry is dropped below and only
        // fixed-priority listeners remain.
        size_t counter = 0;
        if (root_)
            numberInDrawingOrder(root_, wanted, order, counter);
        // Nodes outside the running scene are not served.
        std::erase_if(scene, [&order](const Entry& e) { return !order.contains(e.node); });
        // The drawing number is looked up once per entry, not per comparison.
        std::vector<std::pair<size_t, Entry>> numbered;
        numbered.reserve(scene.size());
        for (const Entry& e : scene)
            numbered.emplace_back(order.at(e.node), e);
        // Higher numbers are drawn later and so lie in front, hence the descending sort. Entries
        // numbered 2, 7, 7 become 7, 7, 2, and the two listeners on the same node keep their
        // registration order.
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < numbered.size(); ++i)
            scene[i] = numbered[i].second;
    }

    cache.entries.clear();
    cache.entries.reserve(below.size() + scene.size() + above.size());
    for (auto* part : {&below, &scene, &above})
        cache.entries.insert(cache.entries.end(), part->begin(), part->end());
    cache.valid = true;
    // Storing both generations ties the cache to this listener list and this node tree; a change
    // in either makes the next serviceOrder rebuild it.
    cache.listenerGeneration = listenerGeneration_;
    cache.hierarchyGeneration = Node::getHierarchyGeneration();
}

std::vector<EventDispatcher::Served> EventDispatcher::serviceOrder(EventListener::Type type)
{
    CachedOrder& cache = type == EventListener::Type::Keyboard ? keyOrder_ : touchOrder_;
    if (!cache.valid || cache.listenerGeneration != listenerGeneration_ ||
        cache.hierarchyGeneration != Node::getHierarchyGeneration())
        rebuildOrder(type, cache);
    std::vector<Served> all;
    all.reserve(cache.entries.size());
    for (const Entry& entry : cache.entries) {
        const EventListener& listener = *entry.listener;
        // Filtering here rather than in the cache lets enabling, pausing or leaving the scene take
        // effect at the next dispatch. The returned list is a separate copy, so a nested dispatch
        // that rebuilds the cache does not disturb a loop over it.
        if (!listener.enabled_)
            continue;
        if (entry.node && (listener.paused_ || !entry.node->isRunning()))
            continue;
        all.push_back(retain(entry));
    }
    return all;
}

bool EventDispatcher::canServe(const Served& served)
{
    const EventListener& listener = *served.listener;
    // The snapshot keeps the listener object alive but not its registration, so both the flag and
    // the number are compared.
    if (!listener.registered_ || listener.registration_ != served.registration || !listener.enabled_)
        return false;
    if (served.node)
        return !listener.paused_ && served.node->isRunning();
    return true;
}

// --- Touches -------------------------------------------------------------------------

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location)
{
    if (auto it = touches_.find(id); it != touches_.end()) {
        engine::log("EventDispatcher: touch %d began again while down; cancelling the old one", id);
        dispatchTouchCancelled(id, it->second->getLocation());
    }
    RefPtr<Touch> touch(new Touch());
    touch->release(); // the RefPtr holds the only reference
    touch->begin(id, location);
    // Entered before any handler runs, so a handler can cancel this very touch; the claim test
    // below then finds the id gone and records nothing.
    touches_[id] = touch;

    EventTouch event(EventTouch::EventCode::Began);
    Claimers claimers;
    // Taken before the handlers run, so a listener added or removed by any of them shows up as a
    // mismatch after the loop.
    claimers.listenerGeneration = listenerGeneration_;
    for (const Served& served : serviceOrder(EventListener::Type::TouchOneByOne)) {
        if (!canServe(served))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(served.listener.get());
        // A copy: the handler may replace its own listener's handlers.
        auto handler = listener->onTouchBegan;
        if (!handler)
            continue;
        event.setCurrentTarget(served.node.get());
        bool claimed = handler(touch.get(), &event);
        if (claimed && listener->registered_ && touches_.contains(id)) {
            listener->claim(id);
            claimers.entries.push_back({listener, served.node.get(), served.registration});
        }
        // A claim alone does not end the loop. If A claims without swallowing and B claims with
        // swallowing, both receive the later moves and C is never asked. Stopping the event ends
        // the loop whether or not the listener claimed.
        if ((claimed && listener->isSwallowTouches()) || event.isStopped())
            break;
    }
    // A handler that added or removed listeners makes the list unsafe to
    // keep; moves then look the claimers up in the order of service.
    if (touches_.contains(id) && claimers.listenerGeneration == listenerGeneration_)
        claimers_[id] = std::move(claimers);
    else
        claimers_.erase(id);
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location)
{
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    // Held locally because a handler may end the touch, which erases it from touches_ while the
    // event is still being delivered.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    EventTouch event(EventTouch::EventCode::Moved);
    dispatchToClaimers(touch.get(), event);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location)
{
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    EventTouch event(EventTouch::EventCode::Ended);
    dispatchToClaimers(touch.get(), event);
    // Must follow the dispatch: dispatchToClaimers reaches only listeners whose claim is still
    // set. During the ended handlers the touch therefore still counts as active.
    finishTouch(id);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location)
{
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    EventTouch event(EventTouch::EventCode::Cancelled);
    dispatchToClaimers(touch.get(), event);
    finishTouch(id);
}

void EventDispatcher::cancelAllTouches()
{
    // The ids are copied first because each cancel erases from touches_. Each id is then looked up
    // again, since a handler may have finished another one: with 0, 1 and 2 down, a handler for 0
    // that ends 2 leaves only 1 to cancel.
    std::vector<int> ids;
    for (const auto& [id, touch] : touches_)
        ids.push_back(id);
    for (int id : ids)
        if (auto it = touches_.find(id); it != touches_.end())
            dispatchTouchCancelled(id, it->second->getLocation());
}

void EventDispatcher::dispatchToClaimers(Touch* touch, EventTouch& event)
{
    int id = touch->getId();
    std::vector<Served> order;
    auto known = claimers_.find(id);
    if (known != claimers_.end() && known->second.listenerGeneration == listenerGeneration_) {
        // No listener has come or gone since the touch began: the pointers
        // are good, and only the claimers need retaining.
        for (const Entry& entry : known->second.entries)
            order.push_back(retain(entry));
    } else {
        order = serviceOrder(EventListener::Type::TouchOneByOne);
    }
    for (const Served& served : order) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(served.listener.get());
        // The claim is tested even for the recorded claimers. A moved handler that ends the same
        // touch clears all its claims, so the remaining listeners get no move after the end.
        if (!listener->hasClaimed(id) || !canServe(served))
            continue;
        std::function<void(Touch*, Event*)> handler;
        switch (event.getEventCode()) {
        case EventTouch::EventCode::Moved: handler = listener->onTouchMoved; break;
        case EventTouch::EventCode::Ended: handler = listener->onTouchEnded; break;
        case EventTouch::EventCode::Cancelled: handler = listener->onTouchCancelled; break;
        // Does not occur, as the callers send only the other three codes; the handler would stay
        // empty and be skipped.
        case EventTouch::EventCode::Began: break;
        }
        if (!handler)
            continue;
        event.setCurrentTarget(served.node.get());
        handler(touch, &event);
        // Stopping an ended or cancelled event keeps it from the remaining claimers, but the
        // caller still runs finishTouch, so their claims are cleared too.
        if (event.isStopped())
            break;
    }
}

void EventDispatcher::finishTouch(int id)
{
    // Every claim ends with the touch, also those of listeners that were
    // paused meanwhile: the id comes back with the next finger.
    for (auto& listener : listeners_)
        if (listener->getType() == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(listener.get())->unclaim(id);
    claimers_.erase(id);
    // Takes over the map's reference so that the touch is not released in the middle of the erase.
    RefPtr<Touch> keep;
    if (auto it = touches_.find(id); it != touches_.end()) {
        keep = it->second;
        touches_.erase(it);
    }
}

// --- Keys ------------------------------------------------------------------------------

void EventDispatcher::dispatchKeyPressed(KeyCode key)
{
    dispatchKey(key, true);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key)
{
    dispatchKey(key, false);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed)
{
    EventKeyboard event(key, pressed);
    // Keys have no claims. A release is offered along the whole order again, whichever listeners
    // saw or stopped the press.
    for (const Served& served : serviceOrder(EventListener::Type::Keyboard)) {
        if (!canServe(served))
            continue;
        auto* listener = static_cast<EventListenerKeyboard*>(served.listener.get());
        // Copied before the call, so a handler that replaces itself does not destroy the function
        // that is running.
        auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler)
            continue;
        event.setCurrentTarget(served.node.get());
        handler(key, &event);
        if (event.isStopped())
            break;
    }
}

} // namespace engine
