/*
 * Runs callbacks once per update() pass: system updates first, then the targets' update callbacks
 * from low to high priority number, then timers in the order they were scheduled. Callbacks may
 * schedule and unschedule freely during a pass, because removal just flags an entry and additions
 * wait in pending lists. sweep() applies both kinds of change once the pass is over, so a new
 * entry first runs in the next pass. entryCount_ tracks live entries per target, pending ones
 * included, and lets lookups for unknown targets end at once.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

Scheduler::~Scheduler()
{
    unscheduleAll();
    sweep();
}

// --- Timers ----------------------------------------------------------------

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key)
{
    if (!callback) {
        engine::log("Scheduler::schedule: empty callback for key \"%s\"", key.c_str());
        return;
    }
    // Scheduling a live key again changes its interval and nothing else: the old callback, repeat
    // count, delay, pause state and elapsed time stay.
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waitingForDelay = timer->delay > 0;
    timer->paused = paused;
    countEntry(target, +1);
    if (updating_)
        pendingTimers_.push_back(std::move(timer));
    else
        timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    if (Timer* timer = findTimer(key, target))
        removeTimer(*timer);
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    // A target without live entries costs one map lookup instead of a walk through four lists.
    if (!entryCount_.contains(target))
        return;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target && !timer->removed)
                removeTimer(*timer);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& entry : *list)
            if (entry->target == target && !entry->removed)
                removeUpdate(*entry);
    if (!updating_)
        sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    return findTimer(key, target) != nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const
{
    if (!entryCount_.contains(target))
        return nullptr;
    // Pending timers are searched too, so a timer added earlier in the same pass can already be
    // found, changed or removed.
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target && !timer->removed && timer->key == key)
                return timer.get();
    return nullptr;
}

void Scheduler::removeTimer(Timer& timer)
{
    // The entry stays in its list until sweep(), but its count drops now. Callers pass live
    // timers, since flagging one twice would count it down twice.
    timer.removed = true;
    countEntry(timer.target, -1);
}

// Time beyond a due point carries over. With interval 0.5 and no delay, a step of 1.2 fires twice,
// passing 0.5 each time, and leaves 0.2 elapsed for the next frame.
void Scheduler::advanceTimer(const std::shared_ptr<Timer>& timer, float dt)
{
    if (timer->removed || timer->paused)
        return;
    timer->elapsed += dt;
    // A large step can make an interval timer due more than once; an
    // every-frame timer fires once per frame.
    while (!timer->removed && !timer->paused) {
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        // The tolerance lets a timer fire on the frame where summed steps fall just short of the
        // due time through rounding.
        if (timer->elapsed + kTimeEpsilon < due)
            break;
        bool everyFrame = !timer->waitingForDelay && timer->interval <= 0;
        timer->elapsed = everyFrame ? 0.0 : timer->elapsed - due;
        timer->waitingForDelay = false;
        ++timer->timesFired;
        // The first firing is not a repeat: with repeat 2 the timer fires three times, and the
        // third has timesFired 3 > 2.
        bool last = timer->repeat != REPEAT_FOREVER && timer->timesFired > timer->repeat;
        // Removed before the call, so the callback may schedule the same key
        // again (a timer that re-arms itself).
        if (last)
            removeTimer(*timer);
        {
            // Holds the target through the call, in case the callback drops the last other
            // reference to it.
            RefPtr<Ref> guard(timer->target);
            timer->callback(due > 0 ? static_cast<float>(due) : dt);
        }
        // Without a positive interval the loop would stay due forever. This also stops a
        // zero-interval timer after its delay has fired; from the next frame on it fires once per
        // frame.
        if (last || everyFrame || timer->interval <= 0)
            break;
    }
}

// --- Update callbacks ----------------------------------------------------------

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback)
{
    if (!callback) {
        engine::log("Scheduler::scheduleUpdate: empty callback");
        return;
    }
    // Unlike schedule(), a second call replaces the entry, so the new callback, priority and pause
    // state take effect. During a pass the old entry is skipped if not yet reached, and the new
    // one starts next pass.
    if (UpdateEntry* existing = findUpdate(target))
        removeUpdate(*existing);
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    entry->paused = paused;
    countEntry(target, +1);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        sweep();
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    if (UpdateEntry* entry = findUpdate(target))
        removeUpdate(*entry);
    if (!updating_)
        sweep();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const
{
    return findUpdate(target) != nullptr;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const
{
    if (!entryCount_.contains(target))
        return nullptr;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& entry : *list)
            if (entry->target == target && !entry->removed)
                return entry.get();
    return nullptr;
}

void Scheduler::removeUpdate(UpdateEntry& entry)
{
    entry.removed = true;
    countEntry(entry.target, -1);
}

void Scheduler::insertUpdate(std::shared_ptr<UpdateEntry> entry)
{
    // After every entry of the same priority: ties keep the order of scheduling.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                               [](int priority, const auto& other) { return priority < other->priority; });
    // With priorities 0, 0, 5 in the list, a new 0 goes in at index 2, before the 5.
    updates_.insert(at, std::move(entry));
}

void Scheduler::addSystemUpdate(std::function<void(float)> callback)
{
    if (callback)
        systemUpdates_.push_back(std::move(callback));
}

// --- Pausing ---------------------------------------------------------------------

void Scheduler::pauseTarget(Ref* target)
{
    // Pausing marks existing entries, pending ones included; an entry scheduled later starts with
    // the pause state given to it.
    if (!entryCount_.contains(target))
        return;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target)
                timer->paused = true;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& entry : *list)
            if (entry->target == target)
                entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    if (!entryCount_.contains(target))
        return;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target)
                timer->paused = false;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& entry : *list)
            if (entry->target == target)
                entry->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    // The update callback's state answers for the target if there is one, else the first live
    // timer's. A target with no entries counts as not paused.
    if (const UpdateEntry* entry = findUpdate(target))
        return entry->paused;
    if (!entryCount_.contains(target))
        return false;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target && !timer->removed)
                return timer->paused;
    return false;
}

// System updates are not touched, so they keep running after this.
void Scheduler::unscheduleAll()
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (!timer->removed)
                removeTimer(*timer);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& entry : *list)
            if (!entry->removed)
                removeUpdate(*entry);
    if (!updating_)
        sweep();
}

// --- The frame -----------------------------------------------------------------

void Scheduler::update(float dt)
{
    // A nested pass would clear updating_ and sweep the lists while the outer pass is still
    // walking them.
    if (updating_) {
        engine::log("Scheduler::update: called from inside an update; ignored");
        return;
    }
    updating_ = true;
    for (size_t i = 0; i < systemUpdates_.size(); ++i)
        systemUpdates_[i](dt);
    // Entries scheduled from here on wait in the pending lists, so these
    // vectors do not change shape while they are walked; the shared_ptr
    // copies keep a callback alive even if it unschedules itself.
    for (size_t i = 0; i < updates_.size(); ++i) {
        std::shared_ptr<UpdateEntry> entry = updates_[i];
        if (entry->removed || entry->paused)
            continue;
        RefPtr<Ref> guard(entry->target);
        entry->callback(dt);
    }
    // Timers come after update callbacks, so one that an update callback removes or pauses does
    // not fire in this frame.
    for (size_t i = 0; i < timers_.size(); ++i) {
        std::shared_ptr<Timer> timer = timers_[i];
        advanceTimer(timer, dt);
    }
    // Cleared before the sweep, so that destructors run by it change the lists directly rather
    // than leave entries pending until another pass.
    updating_ = false;
    sweep();
}

void Scheduler::sweep()
{
    // Dead entries are moved out first and destroyed last: a callback's
    // captures may release a node whose destructor calls back in here, and
    // by then the lists are consistent again.
    std::vector<std::shared_ptr<Timer>> deadTimers;
    std::vector<std::shared_ptr<UpdateEntry>> deadUpdates;
    auto split = [](auto& list, auto& dead) {
        // The stable partition keeps the live entries in order, which preserves both priority
        // order and ties.
        auto live = std::stable_partition(list.begin(), list.end(), [](const auto& e) { return !e->removed; });
        dead.insert(dead.end(), std::make_move_iterator(live), std::make_move_iterator(list.end()));
        list.erase(live, list.end());
    };
    split(timers_, deadTimers);
    split(updates_, deadUpdates);
    // Pending entries are filtered before they are merged, so one scheduled and removed within the
    // same pass never runs.
    split(pendingTimers_, deadTimers);
    split(pendingUpdates_, deadUpdates);
    std::vector<std::shared_ptr<Timer>> newTimers;
    newTimers.swap(pendingTimers_);
    for (auto& timer : newTimers)
        timers_.push_back(std::move(timer));
    std::vector<std::shared_ptr<UpdateEntry>> newUpdates;
    newUpdates.swap(pendingUpdates_);
    for (auto& entry : newUpdates)
        insertUpdate(std::move(entry));
}

void Scheduler::countEntry(const Ref* target, int delta)
{
    if (delta > 0) {
        ++entryCount_[target];
        return;
    }
    auto it = entryCount_.find(target);
    // Erasing at zero makes contains() mean that a live entry exists, and leaves no key behind for
    // a target that may be destroyed.
    if (it != entryCount_.end() && --it->second == 0)
        entryCount_.erase(it);
}

} // namespace engine
