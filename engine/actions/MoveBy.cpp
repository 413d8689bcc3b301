#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = lastSet_ = target ? target->getPosition() : Vec2{};
    end_ = start_ + delta_;
    offset_ = Vec2{};
}

void MoveBy::update(float t)
{
    if (!target_)
        return;
    const Vec2 expected = t == 1.0f ? end_ : start_ + delta_ * t;
    // Whatever moved the node since our last step stays added on top. Left
    // alone the offset is exactly zero and we land on our own path.
    offset_ += target_->getPosition() - lastSet_;
    lastSet_ = expected + offset_;
    target_->setPosition(lastSet_);
}

MoveBy* MoveBy::clone() const
{
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const
{
    return create(duration_, -delta_);
}

} // namespace engine
