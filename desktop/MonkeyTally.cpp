/*
 * Counts what a life did and turns the counts into text for the summary. Arrivals go in through
 * countArrival; countLife then reads the highest of them from a finished life's tally and files
 * that life under it. Adding the counts up is a separate step, so a total that should also show
 * lives by reach needs both countLife and add for each life.
 */
#include "desktop/MonkeyTally.h"

#include <algorithm>
#include <cstring>

namespace desktop {

uint64_t MonkeyTally::totalEvents() const
{
    uint64_t total = 0;
    for (uint64_t count : events)
        total += count;
    return total;
}

void MonkeyTally::countArrival(int scene)
{
    // A number outside 0 to 63, such as -1 or 64, would index past the array, so it goes into the
    // shared count, which highestScene does not look at.
    if (scene >= 0 && scene < kMaxScenes)
        ++sceneArrivals[scene];
    else
        ++otherSceneArrivals;
}

int MonkeyTally::highestScene() const
{
    for (int i = kMaxScenes - 1; i >= 0; --i)
        if (sceneArrivals[i] > 0)
            return i;
    return -1;
}

void MonkeyTally::countLife(const MonkeyTally& life)
{
    const int reached = life.highestScene();
    // A life that arrived only at scenes outside the numbered range has -1 here and counts as
    // reaching none.
    if (reached >= 0)
        ++livesReaching[reached];
    else
        ++livesReachingNone;
}

std::string MonkeyTally::livesByReach() const
{
    std::string text;
    for (int i = kMaxScenes - 1; i >= 0; --i) {
        if (livesReaching[i] == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(i) + " x" + std::to_string(livesReaching[i]);
    }
    if (livesReachingNone > 0)
        text += std::string(text.empty() ? "" : ", ") + "no scene x" + std::to_string(livesReachingNone);
    return text.empty() ? "none" : text;
}

void MonkeyTally::add(const MonkeyTally& other)
{
    for (int i = 0; i < MonkeyEvent::kKindCount; ++i)
        events[i] += other.events[i];
    aimed += other.aimed;
    headStarts += other.headStarts;
    purposeful += other.purposeful;
    frames += other.frames;
    for (int i = 0; i < kMaxScenes; ++i)
        sceneArrivals[i] += other.sceneArrivals[i];
    otherSceneArrivals += other.otherSceneArrivals;
    // A single life's tally holds zeros here, so these lines matter when the totals of whole runs
    // are merged.
    for (int i = 0; i < kMaxScenes; ++i)
        livesReaching[i] += other.livesReaching[i];
    livesReachingNone += other.livesReachingNone;
    sceneTracked = sceneTracked || other.sceneTracked;
}

std::string MonkeyTally::eventsByKind() const
{
    std::string text;
    for (int i = 0; i < MonkeyEvent::kKindCount; ++i) {
        if (!text.empty())
            text += ", ";
        text += MonkeyEvent::kindName(static_cast<MonkeyEvent::Kind>(i));
        text += " " + std::to_string(events[i]);
    }
    return text;
}

std::string MonkeyTally::scenesVisited() const
{
    std::string text;
    auto append = [&](const std::string& scene, uint64_t count) {
        if (count == 0)
            return;
        if (!text.empty())
            text += ", ";
        text += scene + " x" + std::to_string(count);
    };
    for (int i = 0; i < kMaxScenes; ++i)
        append(std::to_string(i), sceneArrivals[i]);
    append("other", otherSceneArrivals);
    return text.empty() ? "none" : text;
}

void MonkeyTally::copyText(char* into, size_t capacity, const std::string& text)
{
    // One byte is kept for the NUL, so the 160 bytes of lastEvent hold at most 159 of text and the
    // rest is cut. The capacity must be at least 1, as 0 - 1 would wrap round.
    size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

} // namespace desktop
