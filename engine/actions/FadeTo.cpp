/*
 * Blends the opacity linearly from the value read at the start to the fixed end value. Without a
 * target, updates do nothing.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t)
{
    if (!target_)
        return;
    if (t == 1.0f) {
        target_->setOpacity(end_);
        return;
    }
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    // An overshooting ease with t at 1.2 takes a fade from 0 to 255 up to 306; clamping before the
    // cast stops that wrapping round to 50.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const
{
    return create(duration_, end_);
}

} // namespace engine
