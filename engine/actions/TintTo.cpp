/*
 * Blends each colour channel from its value at the start to the end colour. With no target the
 * start counts as white and update does nothing.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

uint8_t mix(uint8_t from, uint8_t to, float t)
{
    // The difference is taken in float, so it can be negative: from 100 to 50 at t = 0.5 gives 75.
    // The clamp below covers progress outside 0 to 1.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B{red, green, blue});
}

bool TintTo::init(float duration, const Color3B& color)
{
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getColor() : Color3B::white();
}

void TintTo::update(float t)
{
    if (!target_)
        return;
    // The end colour is set directly, without going through the blend.
    if (t == 1.0f)
        target_->setColor(end_);
    else
        target_->setColor({mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

TintTo* TintTo::clone() const
{
    return create(duration_, end_);
}

} // namespace engine
