#pragma once
// Scheduled calls, driven once per frame by the director.
//
// Three kinds of work run in every update, in this order: system updates
// (the action manager), per-target update callbacks by priority (lower
// first, ties in the order they were scheduled), then timers in the order
// they were scheduled. A timer belongs to a target and a key; it waits an
// optional delay, then fires every interval (0 = every frame), repeat + 1
// times in all (REPEAT_FOREVER: until unscheduled).
//
// Timers keep their clock in double and carry the remainder past each call
// over to the next, so a 0.3 s timer stepped at 1/60 s fires on frame 18,
// 36, 54... and never drifts. Callbacks may schedule, unschedule, or remove
// and destroy their own target while they run: removal only marks entries,
// which are swept after the update, the target is retained during its call,
// and entries added during an update start with the next one.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

// Repeat count of a timer that fires until it is unscheduled.
constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

class Scheduler {
public:
    // Tolerance for "the time has been reached", as for interval actions.
    static constexpr double kTimeEpsilon = 1e-6;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Schedules a timer under key for target. Scheduling a key the target
    // already has only changes that timer's interval. paused is the target's
    // current state (nodes pass whether they are outside the scene or paused).
    // The callback receives the time its call stands for: the frame time for
    // every-frame timers, otherwise the delay or the interval.
    void schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    // Timers and the update callback of target.
    void unscheduleAllForTarget(Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // One update callback per target, called every frame with the frame time.
    // Scheduling it again replaces the callback and priority.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // Runs before everything else in every update and cannot be paused; the
    // director hangs the action manager here.
    void addSystemUpdate(std::function<void(float)> callback);

    // A paused target's timers and update do not advance until resumed.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // True when target has entries and they are paused.
    bool isTargetPaused(const Ref* target) const;

    // Everything except system updates.
    void unscheduleAll();

    void update(float dt);

private:
    struct Timer {
        Ref* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;
        unsigned timesFired = 0;
        double elapsed = 0;
        bool waitingForDelay = false;
        bool paused = false;
        bool removed = false;
    };
    struct UpdateEntry {
        Ref* target = nullptr;
        int priority = 0;
        std::function<void(float)> callback;
        bool paused = false;
        bool removed = false;
    };

    Timer* findTimer(const std::string& key, const Ref* target) const;
    UpdateEntry* findUpdate(const Ref* target) const;
    void removeTimer(Timer& timer);
    void removeUpdate(UpdateEntry& entry);
    // Fires timer as often as dt makes it due.
    void advanceTimer(const std::shared_ptr<Timer>& timer, float dt);
    void insertUpdate(std::shared_ptr<UpdateEntry> entry);
    // Drops removed entries and takes in those added during the update.
    void sweep();
    void countEntry(const Ref* target, int delta);

    std::vector<std::function<void(float)>> systemUpdates_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::shared_ptr<Timer>> pendingTimers_;
    // Live entries per target, so targets without any (most nodes) are
    // answered without a search.
    std::unordered_map<const Ref*, size_t> entryCount_;
    bool updating_ = false;
};

} // namespace engine
