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

MonkeyEventSource::MonkeyEventSource(uint64_t seed, const engine::Size& window)
    : generator_(seed), window_(std::max(window.width, 1.0f), std::max(window.height, 1.0f))
{
}

int MonkeyEventSource::between(int low, int high)
{
    if (high <= low)
        return low;
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int>(raw() % span);
}

engine::Vec2 MonkeyEventSource::randomPoint()
{
    return {static_cast<float>(between(0, static_cast<int>(window_.width) - 1)),
            static_cast<float>(between(0, static_cast<int>(window_.height) - 1))};
}

engine::Vec2 MonkeyEventSource::clampToWindow(engine::Vec2 p) const
{
    p.x = std::clamp(std::round(p.x), 0.0f, std::floor(window_.width) - 1);
    p.y = std::clamp(std::round(p.y), 0.0f, std::floor(window_.height) - 1);
    return p;
}

engine::Vec2 MonkeyEventSource::startPoint(const std::vector<engine::Vec2>& targets, int aimPercent, bool& aimed)
{
    aimed = !targets.empty() && chance(aimPercent);
    if (!aimed)
        return randomPoint();
    return clampToWindow(targets[static_cast<size_t>(between(0, static_cast<int>(targets.size()) - 1))]);
}

engine::Vec2 MonkeyEventSource::dragEnd(const engine::Vec2& from, const std::vector<engine::Vec2>& targets)
{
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
    int choice = between(0, 99);
    if (choice < 45)
        return tap(targets);
    if (choice < 70)
        return drag(targets);
    if (choice < 80)
        return secondFinger(targets);
    if (choice < 85)
        return back();
    return wait();
}

MonkeyEvent MonkeyEventSource::tap(const std::vector<engine::Vec2>& targets)
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Tap;
    event.from = event.to = startPoint(targets, 60, event.aimed);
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
    bool secondAimed = false;
    const engine::Vec2 secondFrom = startPoint(targets, 50, secondAimed);
    event.to = randomPoint();
    // Half the time the first finger slides too while the second moves.
    const bool firstSlides = chance(50);
    const engine::Vec2 firstTo = firstSlides ? dragEnd(event.from, targets) : event.from;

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
    event.frames.push_back({{Type::BackPressed, 0, {}}});
    event.frames.push_back({{Type::BackReleased, 0, {}}});
    return event;
}

MonkeyEvent MonkeyEventSource::wait()
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Wait;
    event.frames.resize(static_cast<size_t>(between(5, 60)));
    return event;
}

} // namespace desktop
