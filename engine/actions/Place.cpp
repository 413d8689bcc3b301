/*
 * Sets the target's position in a single update, whatever the progress value, and does nothing
 * when there is no target.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position)
{
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position)
{
    position_ = position;
    return true;
}

void Place::update(float)
{
    if (target_)
        target_->setPosition(position_);
}

Place* Place::clone() const
{
    return create(position_);
}

} // namespace engine
