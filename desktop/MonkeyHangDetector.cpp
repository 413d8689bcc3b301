#include "desktop/MonkeyHangDetector.h"

#include <cstdio>

namespace desktop {

void MonkeyHangDetector::start(double now)
{
    startedAt_ = now;
    frames_ = 0;
    frameStartedAt_ = now;
}

void MonkeyHangDetector::observe(uint64_t frames, double latestFrameStartedAt)
{
    // A heartbeat from before the life started (or a torn read) moves nothing back.
    if (frames < frames_)
        return;
    frames_ = frames;
    frameStartedAt_ = latestFrameStartedAt;
}

std::optional<std::string> MonkeyHangDetector::check(double now) const
{
    char text[160];
    if (frames_ == 0) {
        if (now - startedAt_ <= limits_.startupSeconds)
            return std::nullopt;
        std::snprintf(text, sizeof text, "no first frame after %.1f s of start-up (limit %.0f s)", now - startedAt_,
                      limits_.startupSeconds);
        return text;
    }
    if (now - frameStartedAt_ <= limits_.frameSeconds)
        return std::nullopt;
    std::snprintf(text, sizeof text, "frame %llu has run for %.1f s (limit %.1f s)",
                  static_cast<unsigned long long>(frames_), now - frameStartedAt_, limits_.frameSeconds);
    return text;
}

} // namespace desktop
