#pragma once
// Routes touches and keys from the platform to listeners.
//
// Service order, for touches and keys alike: fixed priorities below 0,
// lowest first; then scene-graph listeners, front-most node first (the
// reverse of the order Node::visit draws the running scene); then fixed
// priorities above 0, lowest first. Ties keep the order of registration.
// A scene-graph listener is served only while its node is in the running
// scene and not paused; invisible nodes are still served (views test
// visibility themselves).
//
// The order is worked out once and kept until a listener is added or
// removed, the scene root changes, or any node gains or loses a child or
// changes z-order; a touch's moves and end go straight to the listeners that
// claimed it at its start.
//
// Each dispatch works on a snapshot of that order with the listeners and
// their nodes retained, so a handler may add or remove listeners, or remove
// and destroy its own node: removed listeners are not served again, and
// listeners added during a dispatch join with the next event.
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventTouch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- Registration ----------------------------------------------------
    // Served in node's place in the scene graph; removed when the node is
    // cleaned up or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    // The scene-graph listeners of node, and with recursive of its subtree.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    size_t getListenerCount() const { return listeners_.size(); }

    // The running scene, whose drawing order ranks scene-graph listeners.
    // Set by the director; not retained.
    void setSceneRoot(Node* root)
    {
        root_ = root;
        ++listenerGeneration_;
    }
    Node* getSceneRoot() const { return root_; }

    // --- Input from the platform -----------------------------------------
    // Locations are window points, y up. A began for an id that is still
    // down first cancels that touch; moves and ends of unknown ids are
    // ignored.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Cancels every touch that is down (the app went to the background).
    void cancelAllTouches();
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    // Whether a touch with id is down.
    bool isTouchActive(int id) const { return touches_.contains(id); }
    // How often the order of service has been worked out (it is cached).
    uint64_t getOrderRebuilds() const { return orderRebuilds_; }

private:
    struct Served {
        RefPtr<EventListener> listener;
        RefPtr<Node> node;
        uint64_t registration = 0;
    };

    bool registerListener(EventListener* listener, Node* node, int priority);
    // Unregisters the listeners that match; they are released only after
    // the list is consistent again (their handlers' captures may release
    // nodes whose destructors call back in here).
    template <class Predicate>
    void removeWhere(Predicate matches);
    void forTargets(Node* node, bool recursive, void (EventDispatcher::*apply)(Node*));
    void setPausedForNode(Node* node, bool paused);
    void pauseNode(Node* node) { setPausedForNode(node, true); }
    void resumeNode(Node* node) { setPausedForNode(node, false); }
    void removeForNode(Node* node);

    // The listeners of a type in order of service, retained for a dispatch.
    std::vector<Served> serviceOrder(EventListener::Type type);
    // One entry of the cached order: not retained, valid while the
    // generations it was made at hold (a listener or node can only go away
    // by a removal, which moves them on).
    struct Entry {
        EventListener* listener;
        Node* node;
        uint64_t registration;
    };
    struct CachedOrder {
        bool valid = false;
        uint64_t listenerGeneration = 0;
        uint64_t hierarchyGeneration = 0;
        std::vector<Entry> entries;
    };
    void rebuildOrder(EventListener::Type type, CachedOrder& cache);
    static Served retain(const Entry& entry)
    {
        return {RefPtr<EventListener>(entry.listener), RefPtr<Node>(entry.node), entry.registration};
    }
    static bool canServe(const Served& served);
    // Sends a moved, ended or cancelled touch to the listeners that claimed it.
    void dispatchToClaimers(Touch* touch, EventTouch& event);
    void finishTouch(int id);
    void dispatchKey(KeyCode key, bool pressed);

    std::vector<RefPtr<EventListener>> listeners_;
    // Scene-graph listeners per node, so nodes without any (most) are
    // answered without a search.
    std::unordered_map<const Node*, size_t> nodeListenerCount_;
    std::map<int, RefPtr<Touch>> touches_;
    Node* root_ = nullptr;
    uint64_t nextRegistration_ = 0;
    // Moves on with every listener added or removed and every root change.
    uint64_t listenerGeneration_ = 0;
    CachedOrder touchOrder_;
    CachedOrder keyOrder_;
    uint64_t orderRebuilds_ = 0;
    // The claimers of each touch that is down, in order of service, as at
    // its start; used while no listener has been added or removed since.
    struct Claimers {
        uint64_t listenerGeneration = 0;
        std::vector<Entry> entries;
    };
    std::unordered_map<int, Claimers> claimers_;
};

} // namespace engine
