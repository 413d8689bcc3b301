#pragma once
// What a monkey life did, in plain numbers: it lives in memory shared
// between the supervising process and the life's process, so it must stay
// trivially copyable (no strings, no pointers). The supervisor adds the
// tallies of the lives up for the summary.
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/MonkeyEvent.h"

namespace desktop {

struct MonkeyTally {
    // Scene numbers 0..kMaxScenes-1 are counted one by one, others together.
    static constexpr int kMaxScenes = 64;

    uint64_t events[MonkeyEvent::kKindCount] = {};
    // Events whose start point was a node's centre.
    uint64_t aimed = 0;
    // Events that were a gesture the scene asked for.
    uint64_t purposeful = 0;
    uint64_t frames = 0;
    // Lives that began with the self-play's head start (MonkeyLifePlan).
    uint64_t headStarts = 0;
    // Arrivals at each scene (the first scene of a life counts as one).
    uint64_t sceneArrivals[kMaxScenes] = {};
    uint64_t otherSceneArrivals = 0;
    // Lives by the highest scene they arrived at (filled in by whoever
    // adds the lives up; a life's own tally has none).
    uint64_t livesReaching[kMaxScenes] = {};
    uint64_t livesReachingNone = 0;
    // The scene now current, while tracked.
    int32_t currentScene = -1;
    bool sceneTracked = false;
    // The life spent its whole event budget.
    bool finished = false;
    // The game closed the program before the budget was spent.
    bool endedByGame = false;
    // What the life was doing, and what it found (both NUL-terminated).
    char lastEvent[160] = {};
    char finding[400] = {};

    uint64_t totalEvents() const;
    void countArrival(int scene);
    void setLastEvent(const std::string& text) { copyText(lastEvent, sizeof lastEvent, text); }
    void setFinding(const std::string& text) { copyText(finding, sizeof finding, text); }
    // The highest scene number arrived at, or -1.
    int highestScene() const;
    // Counts one more life that got as far as life.highestScene().
    void countLife(const MonkeyTally& life);
    // "10 x14, 9 x3, 4 x1" (highest first) or "none".
    std::string livesByReach() const;
    // Adds another life's counts (not its flags or texts).
    void add(const MonkeyTally& other);
    // "tap 1350, drag 740, ..."
    std::string eventsByKind() const;
    // "0 x2, 1 x2, 2 x5" or "none".
    std::string scenesVisited() const;

private:
    static void copyText(char* into, size_t capacity, const std::string& text);
};

} // namespace desktop
