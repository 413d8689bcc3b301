/*
 * Maintains the three points of a touch.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::begin(int id, const Vec2& point)
{
    id_ = id;
    location_ = previous_ = start_ = point;
}

void Touch::moveTo(const Vec2& point)
{
    // Must come before location_ is overwritten, or getDelta would be zero.
    previous_ = location_;
    location_ = point;
}

} // namespace engine
