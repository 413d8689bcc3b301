#pragma once
// Decides when the game has hung: one frame running for longer than the
// frame limit (2 s of real time), or a life that has not reached its first
// frame within the start-up limit. It reads no clock itself: the watchdog
// hands it the heartbeat the game published and the time now, so tests
// drive it with made-up times.
#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

class MonkeyHangDetector {
public:
    struct Limits {
        double frameSeconds = 2.0;
        // Loading the assets and the first scene, slow under the sanitizers.
        double startupSeconds = 60.0;
    };

    explicit MonkeyHangDetector(Limits limits) : limits_(limits) {}

    // A life started at now; no frame has begun yet.
    void start(double now);
    // The latest heartbeat: frames begun so far and when the latest began.
    void observe(uint64_t frames, double latestFrameStartedAt);
    // Empty while everything is in time, else what is overdue.
    std::optional<std::string> check(double now) const;

private:
    Limits limits_;
    double startedAt_ = 0;
    uint64_t frames_ = 0;
    double frameStartedAt_ = 0;
};

} // namespace desktop
