#pragma once
// The monkey's stream of events: seeded, so a run that found something can
// be played again exactly with the same seed. It draws taps, drags, second
// fingers, back keys and pauses; start points are random over the window
// or, for a good share, the centres of nodes that look touchable (the
// caller passes them in), so buttons actually get pressed.
//
// The mapping from random numbers to events is our own (not the standard
// library's distributions, whose results differ between libraries), so a
// seed means the same events wherever the program was built.
#include <cstdint>
#include <random>
#include <vector>

#include "desktop/MonkeyEvent.h"
#include "desktop/MonkeyGestureFinder.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace desktop {

class MonkeyEventSource {
public:
    MonkeyEventSource(uint64_t seed, const engine::Size& window);

    // The next event; targets are the centres of touchable-looking nodes
    // now on screen (may be empty). Every position is inside the window.
    MonkeyEvent next(const std::vector<engine::Vec2>& targets);
    // The same, and when the scene offers gestures, kPurposefulPercent of
    // the events are one of them, chosen by weight. Without gestures it
    // draws exactly what next(targets) draws.
    MonkeyEvent next(const std::vector<engine::Vec2>& targets,
                     const std::vector<MonkeyGestureFinder::Gesture>& gestures);

    static constexpr int kPurposefulPercent = 50;
    // Of the random events, the share that presses the back key. It opens
    // the exit dialog, whose quit button random taps find easily, so it is
    // kept rare: a life should mostly end elsewhere.
    static constexpr int kBackPercent = 1;

private:
    uint64_t raw() { return generator_(); }
    // Uniform in [low, high], both included.
    int between(int low, int high);
    // Percent chance.
    bool chance(int percent) { return between(0, 99) < percent; }
    engine::Vec2 randomPoint();
    engine::Vec2 clampToWindow(engine::Vec2 p) const;
    // A target (aimed set) or a random point.
    engine::Vec2 startPoint(const std::vector<engine::Vec2>& targets, int aimPercent, bool& aimed);
    engine::Vec2 dragEnd(const engine::Vec2& from, const std::vector<engine::Vec2>& targets);

    MonkeyEvent tap(const std::vector<engine::Vec2>& targets);
    MonkeyEvent drag(const std::vector<engine::Vec2>& targets);
    MonkeyEvent secondFinger(const std::vector<engine::Vec2>& targets);
    MonkeyEvent purposeful(const std::vector<MonkeyGestureFinder::Gesture>& gestures);
    MonkeyEvent back();
    MonkeyEvent wait();

    std::mt19937_64 generator_;
    engine::Size window_;
};

} // namespace desktop
