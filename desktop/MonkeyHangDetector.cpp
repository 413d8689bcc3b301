/*
 * Keeps the latest heartbeat and measures the times given to check against it: the start-up limit
 * while no frame has begun, then the processor limit, then the real-time limit. start comes first
 * for a life, because it zeroes the frame count below which observe takes nothing.
 */
#include "desktop/MonkeyHangDetector.h"

#include <cstdio>

namespace desktop {

void MonkeyHangDetector::start(double now)
{
    startedAt_ = now;
    frames_ = 0;
    frameStartedAt_ = {now, 0};
}

void MonkeyHangDetector::observe(uint64_t frames, Clocks latestFrameStartedAt)
{
    // A heartbeat from before the life started (or a torn read) moves nothing back.
    if (frames < frames_)
        return;
    frames_ = frames;
    frameStartedAt_ = latestFrameStartedAt;
}

std::optional<std::string> MonkeyHangDetector::check(Clocks now) const
{
    char text[160];
    if (frames_ == 0) {
        if (now.wall - startedAt_ <= limits_.startupSeconds)
            return std::nullopt;
        std::snprintf(text, sizeof text, "no first frame after %.1f s of start-up (limit %.0f s)", now.wall - startedAt_,
                      limits_.startupSeconds);
        return text;
    }
    // With a limit of 2 s, a frame begun at 5.0 s of processor time is overdue at 7.1 s, not at
    // exactly 7.0 s.
    const double used = now.cpu - frameStartedAt_.cpu;
    if (used > limits_.frameSeconds) {
        std::snprintf(text, sizeof text, "frame %llu has used %.1f s of processor time (limit %.1f s)",
                      static_cast<unsigned long long>(frames_), used, limits_.frameSeconds);
        return text;
    }
    const double taken = now.wall - frameStartedAt_.wall;
    if (taken > limits_.frameWallSeconds) {
        std::snprintf(text, sizeof text, "frame %llu has run for %.1f s of real time (limit %.1f s)",
                      static_cast<unsigned long long>(frames_), taken, limits_.frameWallSeconds);
        return text;
    }
    return std::nullopt;
}

} // namespace desktop
