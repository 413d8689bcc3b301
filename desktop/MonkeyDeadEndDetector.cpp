/*
 * Measures the stay in one scene from the event count and time noted when it was first seen, and
 * reports once when either limit is reached.
 */
#include "desktop/MonkeyDeadEndDetector.h"

#include <cstdio>

namespace desktop {

std::optional<std::string> MonkeyDeadEndDetector::observe(int scene, uint64_t events, double gameSeconds)
{
    if (!scene_ || *scene_ != scene) {
        scene_ = scene;
        enteredAtEvent_ = events;
        enteredAtSeconds_ = gameSeconds;
        return std::nullopt;
    }
    // tripped_ outlives scene changes, so one detector gives at most one finding.
    if (tripped_ || finalScenes_.contains(scene))
        return std::nullopt;
    const uint64_t stayedEvents = events - enteredAtEvent_;
    const double stayedSeconds = gameSeconds - enteredAtSeconds_;
    // With the default limits, a scene entered at event 500 trips at event 20500 at the latest.
    if (stayedEvents < limits_.events && stayedSeconds < limits_.gameSeconds)
        return std::nullopt;
    tripped_ = true;
    char text[200];
    std::snprintf(text, sizeof text, "dead end: scene %d for %llu events and %.0f s of game time", scene,
                  static_cast<unsigned long long>(stayedEvents), stayedSeconds);
    return text;
}

} // namespace desktop
