/*
 * Steps actions in the order they were added and keeps its lists stable while callbacks add or
 * remove others. busy_ counts the walks in progress: while it is above zero, new entries wait in
 * pending_ and removed ones are only marked. The walk that brings it back to zero calls sweep(),
 * which drops the marked entries and appends the waiting ones. liveCount_ follows each addition
 * and each mark, so it is right even before the sweep.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager()
{
    // Actions still held get their stop() call before the lists are destroyed.
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        engine::log("ActionManager::addAction: %s", action ? "no target" : "no action");
        return;
    }
    // Both lists are searched because an action added during a walk is still waiting in pending_.
    // Entries marked as removed do not count, so an action can be removed and added again within
    // one update.
    for (auto* list : {&entries_, &pending_})
        for (const Entry& entry : *list)
            if (!entry.removed && entry.action.get() == action) {
                engine::log("ActionManager::addAction: the action already runs");
                return;
            }
    Entry entry;
    entry.action = action;
    entry.target = target;
    entry.paused = paused;
    ++liveCount_[target];
    (busy_ > 0 ? pending_ : entries_).push_back(std::move(entry));
    // Starting may run code that removes this very action and drops the entry's reference; the
    // guard keeps it alive until the call returns.
    RefPtr<Action> guard(action);
    // Paused and waiting actions are started right away too; only their stepping is held back.
    action->startWithTarget(target);
}

// --- Removal -------------------------------------------------------------------

void ActionManager::markRemoved(Entry& entry)
{
    // Must run once per entry, or the count would drop twice; both callers check the flag first.
    // Erasing a count that reaches zero lets contains() mean "has live actions".
    entry.removed = true;
    auto it = liveCount_.find(entry.target);
    if (it != liveCount_.end() && --it->second == 0)
        liveCount_.erase(it);
}

// Stops the live entries that match. With firstOnly it takes just the earliest one, looking
// through entries_ before pending_ because waiting entries are the newer ones.
template <class Predicate>
void ActionManager::removeWhere(Predicate matches, bool firstOnly)
{
    // Mark everything first, then stop: a stop() may itself add or remove
    // actions, and the lists must not move under this loop.
    ++busy_;
    // These references keep the actions alive through the stop() calls, whatever those calls
    // remove.
    std::vector<RefPtr<Action>> toStop;
    bool found = false;
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& entry : *list) {
            if (entry.removed || !matches(entry))
                continue;
            markRemoved(entry);
            found = true;
            // The action being stepped is stopped at once too, so the
            // parts of a sequence after a call-back that stopped it do not
            // run in the rest of this frame; update() then leaves it alone.
            if (entry.action.get() == stepping_)
                steppingRemoved_ = true;
            toStop.push_back(entry.action);
            if (firstOnly)
                break;
        }
        if (firstOnly && found)
            break;
    }
    for (auto& action : toStop)
        action->stop();
    // Called from inside a step, this brings busy_ from 2 back to 1, and the sweep is left to
    // update().
    if (--busy_ == 0)
        sweep();
}

void ActionManager::removeAllActions()
{
    removeWhere([](const Entry&) { return true; }, false);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (!liveCount_.contains(target))
        return;
    removeWhere([target](const Entry& e) { return e.target == target; }, false);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    removeWhere([action](const Entry& e) { return e.action.get() == action; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (!liveCount_.contains(target))
        return;
    removeWhere([tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (!liveCount_.contains(target))
        return;
    removeWhere([tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; },
                false);
}

// --- Queries -------------------------------------------------------------------

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (!liveCount_.contains(target))
        return nullptr;
    // Searching in this order finds the action that was added first.
    for (auto* list : {&entries_, &pending_})
        for (const Entry& entry : *list)
            if (!entry.removed && entry.target == target && entry.action->getTag() == tag)
                return entry.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto it = liveCount_.find(target);
    return it == liveCount_.end() ? 0 : it->second;
}

size_t ActionManager::getNumberOfRunningActions() const
{
    size_t total = 0;
    for (const auto& [target, count] : liveCount_)
        total += count;
    return total;
}

// --- Pausing -------------------------------------------------------------------

void ActionManager::pauseTarget(Node* target)
{
    if (!liveCount_.contains(target))
        return;
    // Waiting entries are marked as well, so an action added earlier in the same update does not
    // run on after its target is paused.
    for (auto* list : {&entries_, &pending_})
        for (Entry& entry : *list)
            if (entry.target == target)
                entry.paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (!liveCount_.contains(target))
        return;
    for (auto* list : {&entries_, &pending_})
        for (Entry& entry : *list)
            if (entry.target == target)
                entry.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    if (!liveCount_.contains(target))
        return false;
    // The first live entry answers for the whole target.
    for (auto* list : {&entries_, &pending_})
        for (const Entry& entry : *list)
            if (!entry.removed && entry.target == target)
                return entry.paused;
    return false;
}

// --- The frame -----------------------------------------------------------------

void ActionManager::update(float dt)
{
    // A step or stop() that calls back in here would otherwise step actions a second time within
    // the same frame.
    if (busy_ > 0) {
        engine::log("ActionManager::update: called while busy; ignored");
        return;
    }
    ++busy_;
    // entries_ keeps its shape until the sweep: additions go to pending_.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].paused)
            continue;
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> target(entries_[i].target);
        stepping_ = action.get();
        steppingRemoved_ = false;
        action->step(dt);
        stepping_ = nullptr;
        // removeWhere() has already marked and stopped this action, so going on would risk a
        // second stop().
        if (steppingRemoved_)
            continue;
        if (!entries_[i].removed && action->isDone()) {
            // Marked before stop(), so a removal made from within stop() no longer matches this
            // entry and cannot stop it again.
            markRemoved(entries_[i]);
            action->stop();
        }
    }
    if (--busy_ == 0)
        sweep();
}

void ActionManager::sweep()
{
    // Dropping the last reference to an action can release other objects
    // whose destructors call back in here; destroy the dead entries only
    // once the lists are consistent.
    std::vector<Entry> dead;
    auto split = [&dead](std::vector<Entry>& list) {
        // The stable form keeps the live entries in the order added: A, B, C with B removed
        // becomes A, C, and B moves to dead.
        auto live = std::stable_partition(list.begin(), list.end(), [](const Entry& e) { return !e.removed; });
        dead.insert(dead.end(), std::make_move_iterator(live), std::make_move_iterator(list.end()));
        list.erase(live, list.end());
    };
    split(entries_);
    split(pending_);
    std::vector<Entry> added;
    // pending_ is emptied by the swap, and its entries go behind the existing ones, so the order
    // of addition holds across both lists.
    added.swap(pending_);
    for (Entry& entry : added)
        entries_.push_back(std::move(entry));
}

} // namespace engine
