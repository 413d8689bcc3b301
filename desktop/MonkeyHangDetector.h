#pragma once
// Decides when the game has hung. A frame hangs when it has used more than
// the frame limit of the life's own processor time (2 s: a busy loop), or
// has run for far longer than any frame of a loaded machine takes in real
// time (60 s: a life blocked on something that never comes). Judging busy
// frames by processor time keeps a machine whose every core is taken from
// passing for a hung game: a life that waits for a core uses none. A life
// that has not reached its first frame within the start-up limit has hung
// too. It reads no clock itself: the watchdog hands it the heartbeat the
// game published and the times now, so tests drive it with made-up times.
#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

class MonkeyHangDetector {
public:
    struct Limits {
        // Processor time one frame may use.
        double frameSeconds = 2.0;
        // Real time one frame may take, whatever the machine's load.
        double frameWallSeconds = 60.0;
        // Loading the assets and the first scene, slow under the sanitizers.
        double startupSeconds = 60.0;
    };

    // Times of one moment: real (steady) seconds and seconds of the life's
    // processor time.
    struct Clocks {
        double wall = 0;
        double cpu = 0;
    };

    explicit MonkeyHangDetector(Limits limits) : limits_(limits) {}

    // A life started at now (real time); no frame has begun yet.
    void start(double now);
    // The latest heartbeat: frames begun so far and when the latest began.
    void observe(uint64_t frames, Clocks latestFrameStartedAt);
    // Empty while everything is in time, else what is overdue.
    std::optional<std::string> check(Clocks now) const;

private:
    Limits limits_;
    double startedAt_ = 0;
    uint64_t frames_ = 0;
    Clocks frameStartedAt_;
};

} // namespace desktop
