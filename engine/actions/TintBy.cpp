/*
 * Adds signed amounts to the colour the target has at the start, scaled by progress. Each update
 * works from that stored colour, so rounding to whole channel values does not build up.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

uint8_t shift(uint8_t from, int16_t delta, float t)
{
    // Computed in float so the sum may leave the byte range before it is clamped: 200 with a delta
    // of 100 gives 250 at t = 0.5, and 300, held to 255, at the end.
    const float value = static_cast<float>(from) + static_cast<float>(delta) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    deltaRed_ = deltaRed;
    deltaGreen_ = deltaGreen;
    deltaBlue_ = deltaBlue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getColor() : Color3B::white();
}

void TintBy::update(float t)
{
    if (target_)
        target_->setColor({shift(start_.r, deltaRed_, t), shift(start_.g, deltaGreen_, t),
                           shift(start_.b, deltaBlue_, t)});
}

TintBy* TintBy::clone() const
{
    return create(duration_, deltaRed_, deltaGreen_, deltaBlue_);
}

TintBy* TintBy::reverse() const
{
    // Negating an int16_t yields an int, so each value is cast back.
    return create(duration_, static_cast<int16_t>(-deltaRed_), static_cast<int16_t>(-deltaGreen_),
                  static_cast<int16_t>(-deltaBlue_));
}

} // namespace engine
