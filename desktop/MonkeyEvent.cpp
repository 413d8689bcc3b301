/*
 * Puts an event into one line of text: its kind, its points rounded to whole numbers, whether or
 * why it was aimed, and its length in frames.
 */
#include "desktop/MonkeyEvent.h"

#include <cstdio>

namespace desktop {

namespace {
std::string point(const engine::Vec2& p)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}
} // namespace

const char* MonkeyEvent::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Tap:
        return "tap";
    case Kind::Drag:
        return "drag";
    case Kind::SecondFinger:
        return "second finger";
    case Kind::Back:
        return "back";
    case Kind::Wait:
        return "wait";
    }
    // Reached only with a value outside the enum.
    return "?";
}

std::string MonkeyEvent::describe() const
{
    std::string text = kindName(kind);
    if (kind == Kind::Tap)
        text += " " + point(from);
    else if (kind == Kind::Drag || kind == Kind::SecondFinger)
        text += " " + point(from) + " -> " + point(to);
    // Tested before aimed, since an event can have both set and the purpose says more.
    if (purposeful)
        text += " for " + what;
    else if (aimed)
        text += " aimed";
    return text + " in " + std::to_string(frames.size()) + " frames";
}

} // namespace desktop
