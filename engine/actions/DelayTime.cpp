/*
 * Makes waits of a given length; reverse() matches clone() because a wait is the same in both
 * directions.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const
{
    return create(duration_);
}

DelayTime* DelayTime::reverse() const
{
    return create(duration_);
}

} // namespace engine
