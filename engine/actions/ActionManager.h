#pragma once
// Runs the actions of every node, once per frame (the scheduler calls
// update() before any other scheduled work).
//
// Actions are kept in the order they were added, each bound to its target
// node, which is not retained: a node's destructor removes its actions. The
// manager retains an action while it runs and, during its step, its target
// too, so a step may remove the action itself, other actions or the target
// node (a call-back that removes its node with clean-up). Removal only
// marks an entry and stops its action; entries are swept after the update,
// a removed action is never stepped again, and actions added during an
// update are first stepped in the next one.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target. paused is the target's current state (a node
    // outside the running scene or paused); such an action waits until the
    // target is resumed. An action that already runs is not added twice.
    void addAction(Action* action, Node* target, bool paused);

    // Removal stops the action (Action::stop) and drops it.
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of target with tag, in the order added.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    // The first running action of target with tag; null when none.
    Action* getActionByTag(int tag, const Node* target) const;
    // Counts paused and not yet stepped actions too.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by dt; finished actions stop and go.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
    };

    template <class Predicate>
    void removeWhere(Predicate matches, bool firstOnly);
    void markRemoved(Entry& entry);
    // Drops removed entries and takes in those added while busy.
    void sweep();

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    // Live actions per target, so targets without actions (most nodes) are
    // answered without a search.
    std::unordered_map<const Node*, size_t> liveCount_;
    // While non-zero the lists must not change shape (an update or a
    // removal is walking them): additions wait in pending_.
    int busy_ = 0;
    // The action being stepped, whose stop() waits until its step returns
    // when it is removed from inside that step.
    Action* stepping_ = nullptr;
    bool steppingRemoved_ = false;
};

} // namespace engine
