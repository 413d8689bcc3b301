/*
 * Moves along the straight line between the position read at the start and a fixed end point. Each
 * update sets the position outright from the progress value, so nothing builds up between updates.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2{};
}

void MoveTo::update(float t)
{
    if (target_)
        target_->setPosition(t == 1.0f ? end_ : start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const
{
    return create(duration_, end_);
}

} // namespace engine
