/*
 * Turns one seeded random generator into complete input events. next() draws the kind of event, a
 * builder for that kind draws its points and lengths and writes them out frame by frame, and small
 * helpers map raw numbers to ranges, chances and window points. All draws share the generator, so
 * their number and order are part of what a seed means: one draw more, or two swapped, changes the
 * events that follow.
 */
#include "desktop/MonkeyEventSource.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
using Input = MonkeyEvent::Input;
using Type = MonkeyEvent::Input::Type;

engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, float t)
{
    return {std::round(a.x + (b.x - a.x) * t), std::round(a.y + (b.y - a.y) * t)};
}
} // namespace

// At least one point each way, so that the upper bound in clampToWindow() never falls below zero.
MonkeyEventSource::MonkeyEventSource(uint64_t seed, const engine::Size& window)
    : generator_(seed), window_(std::max(window.width, 1.0f), std::max(window.height, 1.0f))
{
}

int MonkeyEventSource::between(int low, int high)
{
    // A range of one value returns without using up a random number.
    if (high <= low)
        return low;
    // For 10 to 30 the span is 21, and the remainder 0 to 20 is added to 10.
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int>(raw() % span);
}

engine::Vec2 MonkeyEventSource::randomPoint()
{
    // Braces evaluate from left to right, so x is always drawn before y; plain call arguments
    // would not promise that.
    return {static_cast<float>(between(0, static_cast<int>(window_.width) - 1)),
            static_cast<float>(between(0, static_cast<int>(window_.height) - 1))};
}

engine::Vec2 MonkeyEventSource::clampToWindow(engine::Vec2 p) const
{
    // A window 480 wide allows 0 to 479, the same range randomPoint() draws from.
    p.x = std::clamp(std::round(p.x), 0.0f, std::floor(window_.width) - 1);
    p.y = std::clamp(std::round(p.y), 0.0f, std::floor(window_.height) - 1);
    return p;
}

engine::Vec2 MonkeyEventSource::startPoint(const std::vector<engine::Vec2>& targets, int aimPercent, bool& aimed)
{
    // With no targets the chance is not even drawn, so the target list also affects which numbers
    // the later draws get.
    aimed = !targets.empty() && chance(aimPercent);
    if (!aimed)
        return randomPoint();
    return clampToWindow(targets[static_cast<size_t>(between(0, static_cast<int>(targets.size()) - 1))]);
}

engine::Vec2 MonkeyEventSource::dragEnd(const engine::Vec2& from, const std::vector<engine::Vec2>& targets)
{
    // 40 percent end on a target, 30 percent are short swipes and 30 percent go anywhere. Without
    // targets the first share falls to the swipes, making them 70.
    int choice = between(0, 99);
    if (choice < 40 && !targets.empty())
        return clampToWindow(targets[static_cast<size_t>(between(0, static_cast<int>(targets.size()) - 1))]);
    if (choice < 70) // a short swipe, as over a list or a knob
        return clampToWindow({from.x + static_cast<float>(between(-80, 80)),
                              from.y + static_cast<float>(between(-80, 80))});
    return randomPoint();
}

MonkeyEvent MonkeyEventSource::next(const std::vector<engine::Vec2>& targets)
{
    // Taps, drags, second fingers, the back key and pauses, in percent.
    int choice = between(0, 99);
    // The bounds are running totals: 47 percent taps, 27 drags, 10 second fingers, 1 back and 15
    // waits. The back key's share is taken from the second fingers, so changing it leaves the
    // other kinds alone.
    if (choice < 47)
        return tap(targets);
    if (choice < 74)
        return drag(targets);
    if (choice < 85 - kBackPercent)
        return secondFinger(targets);
    if (choice < 85)
        return back();
    return wait();
}

MonkeyEvent MonkeyEventSource::next(const std::vector<engine::Vec2>& targets,
                                    const std::vector<MonkeyGestureFinder::Gesture>& gestures)
{
    // The empty test must come first: it keeps the chance from being drawn when there are no
    // gestures.
    if (!gestures.empty() && chance(kPurposefulPercent))
        return purposeful(gestures);
    return next(targets);
}

MonkeyEvent MonkeyEventSource::purposeful(const std::vector<MonkeyGestureFinder::Gesture>& gestures)
{
    using GestureKind = MonkeyGestureFinder::Gesture::Kind;
    // Weighted choice. With weights 3 and 1 the pick is 0 to 3: 0, 1 and 2 drop below zero at the
    // first gesture, 3 only at the second. A weight below 1 counts as 1, so every gesture can come
    // up. The list must not be empty.
    int total = 0;
    for (const auto& gesture : gestures)
        total += std::max(gesture.weight, 1);
    int pick = between(0, total - 1);
    const MonkeyGestureFinder::Gesture* chosen = &gestures.back();
    for (const auto& gesture : gestures) {
        pick -= std::max(gesture.weight, 1);
        if (pick < 0) {
            chosen = &gesture;
            break;
        }
    }

    MonkeyEvent event;
    event.purposeful = true;
    event.aimed = true;
    event.what = chosen->what;
    // Read for every kind, waits included, so each gesture needs at least one point in its path.
    event.from = event.to = clampToWindow(chosen->path.front());
    // Holding sends a move to the same spot on each frame rather than leaving the frames empty.
    auto hold = [&event](const engine::Vec2& at, int frames) {
        for (int i = 0; i < frames; ++i)
            event.frames.push_back({{Type::Move, 0, at}});
    };
    // Moves from a to b a few points at a time: a line of checkpoints takes
    // at most one per move, so a rub must not skip over any.
    auto glide = [&event](const engine::Vec2& a, const engine::Vec2& b, int steps) {
        // Starts at 1 because the finger is already at a; the last step lands on b.
        for (int i = 1; i <= steps; ++i)
            event.frames.push_back({{Type::Move, 0, lerp(a, b, static_cast<float>(i) / steps)}});
    };

    if (chosen->kind == GestureKind::Wait) {
        event.kind = MonkeyEvent::Kind::Wait;
        event.frames.resize(static_cast<size_t>(between(10, 30)));
        return event;
    }
    // A path of one point becomes a tap whatever its kind, which is what makes path[1] valid
    // further down.
    if (chosen->kind == GestureKind::Tap || chosen->path.size() < 2) {
        event.kind = MonkeyEvent::Kind::Tap;
        event.frames.push_back({{Type::Down, 0, event.from}});
        // The empty frames between down and up are the time the finger rests.
        event.frames.resize(event.frames.size() + static_cast<size_t>(between(1, 4)));
        event.frames.push_back({{Type::Up, 0, event.from}});
        return event;
    }

    event.kind = MonkeyEvent::Kind::Drag;
    event.frames.push_back({{Type::Down, 0, event.from}});
    // A tool to rub with is held still until it has settled in the hand
    // (a picked-up picture pops up for a moment).
    hold(event.from, chosen->kind == GestureKind::Rub ? between(20, 30) : between(1, 3));
    if (chosen->kind == GestureKind::Drag) {
        event.to = clampToWindow(chosen->path[1]);
        glide(event.from, event.to, between(10, 24));
    } else if (chosen->kind == GestureKind::Scrub) {
        // There, then to and fro on a slant round the spot, some seconds
        // of it, a few points a frame both across and up or down.
        const engine::Vec2 centre = clampToWindow(chosen->path[1]);
        glide(event.from, centre, between(10, 24));
        const int strokes = between(10, 40);
        const float reach = static_cast<float>(between(20, 50));
        engine::Vec2 at = centre;
        for (int i = 0; i < strokes; ++i) {
            // The strokes alternate between two opposite points. With a reach of 30 they lie at
            // (30, 21) and (-30, -21) from the centre, some 73 points apart, so 6 steps move about
            // 12 points a frame.
            const float side = i % 2 ? -1.0f : 1.0f;
            const engine::Vec2 next = clampToWindow(centre + engine::Vec2(side * reach, side * reach * 0.7f));
            glide(at, next, 6);
            at = next;
        }
        event.to = at;
    } else {
        // A rub: two to four strokes along the line, each with the finger
        // held at one of the offsets the gesture gives (which point of the
        // dragged tool does the work may not be known), a checkpoint
        // passed in one stroke staying passed for the next.
        const auto& offsets = chosen->fingerOffsets;
        // path[0] is only where the tool is picked up; the line to rub runs from path[1] on. Since
        // at carries over between strokes, each later stroke begins by gliding back from the end
        // of the line to its start.
        engine::Vec2 at = event.from;
        const int strokes = between(2, 4);
        for (int stroke = 0; stroke < strokes; ++stroke) {
            const engine::Vec2 offset =
                offsets.empty() ? engine::Vec2()
                                : offsets[static_cast<size_t>(between(0, static_cast<int>(offsets.size()) - 1))];
            for (size_t i = 1; i < chosen->path.size(); ++i) {
                const engine::Vec2 next = clampToWindow(chosen->path[i] + offset);
                const float distance = (next - at).length();
                // Steps are at most about 15 points long: a stretch of 100 points takes 7. The way
                // to the start of the line gets at least 8, however short.
                glide(at, next, std::max(i == 1 ? 8 : 2, static_cast<int>(std::ceil(distance / 15.0f))));
                at = next;
            }
        }
        event.to = at;
    }
    // The finger rests at the end before it lifts, and the lift is at the spot of the last move.
    hold(event.to, between(2, 4));
    event.frames.push_back({{Type::Up, 0, event.to}});
    return event;
}

MonkeyEvent MonkeyEventSource::tap(const std::vector<engine::Vec2>& targets)
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Tap;
    event.from = event.to = startPoint(targets, 60, event.aimed);
    // At least 1, so down and up land in different frames. A hold of 3 gives four frames: down,
    // two empty ones, up.
    const int hold = between(1, 6);
    event.frames.resize(static_cast<size_t>(hold) + 1);
    event.frames.front().push_back({Type::Down, 0, event.from});
    event.frames.back().push_back({Type::Up, 0, event.from});
    return event;
}

MonkeyEvent MonkeyEventSource::drag(const std::vector<engine::Vec2>& targets)
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Drag;
    event.from = startPoint(targets, 60, event.aimed);
    event.to = dragEnd(event.from, targets);
    // One move per frame between the down and the up, so the drag is 6 to 32 frames long.
    const int steps = between(4, 30);
    event.frames.push_back({{Type::Down, 0, event.from}});
    for (int i = 1; i <= steps; ++i)
        event.frames.push_back({{Type::Move, 0, lerp(event.from, event.to, static_cast<float>(i) / steps)}});
    event.frames.push_back({{Type::Up, 0, event.to}});
    return event;
}

MonkeyEvent MonkeyEventSource::secondFinger(const std::vector<engine::Vec2>& targets)
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::SecondFinger;
    event.from = startPoint(targets, 50, event.aimed);
    // Needed only for the call: the event's aimed flag speaks of the first finger alone.
    bool secondAimed = false;
    const engine::Vec2 secondFrom = startPoint(targets, 50, secondAimed);
    // This is the second finger's end, while from is the first finger's start, so the two points
    // are not one finger's path.
    event.to = randomPoint();
    // Half the time the first finger slides too while the second moves.
    const bool firstSlides = chance(50);
    // A first finger that stays put ends where it began, so the final lift is right in both cases.
    const engine::Vec2 firstTo = firstSlides ? dragEnd(event.from, targets) : event.from;

    // The second finger's touch lies wholly within the first one's: first down, second down,
    // moves, second up, first up. Up to three empty frames separate the two downs and the two ups.
    event.frames.push_back({{Type::Down, 0, event.from}});
    event.frames.resize(event.frames.size() + static_cast<size_t>(between(0, 3)));
    event.frames.push_back({{Type::Down, 1, secondFrom}});
    const int steps = between(2, 12);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        std::vector<Input> frame{{Type::Move, 1, lerp(secondFrom, event.to, t)}};
        if (firstSlides)
            frame.push_back({Type::Move, 0, lerp(event.from, firstTo, t)});
        event.frames.push_back(std::move(frame));
    }
    event.frames.push_back({{Type::Up, 1, event.to}});
    event.frames.resize(event.frames.size() + static_cast<size_t>(between(0, 3)));
    event.frames.push_back({{Type::Up, 0, firstTo}});
    return event;
}

MonkeyEvent MonkeyEventSource::back()
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Back;
    // Press and release go in separate frames, so the game runs a frame with the key down.
    event.frames.push_back({{Type::BackPressed, 0, {}}});
    event.frames.push_back({{Type::BackReleased, 0, {}}});
    return event;
}

MonkeyEvent MonkeyEventSource::wait()
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Wait;
    // Empty frames only: the game runs on for 5 to 60 frames without input.
    event.frames.resize(static_cast<size_t>(between(5, 60)));
    return event;
}

} // namespace desktop
