/*
 * Jumps to a fixed point by reusing JumpBy, created with a zero offset because the real one
 * depends on the start position.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    JumpTo* jump = createAutoreleased<JumpTo>(duration, Vec2{}, height, jumps);
    if (jump)
        jump->end_ = position;
    return jump;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
    // Set straight from end_, as start_ plus the difference could miss it by a rounding error.
    landing_ = end_;
}

JumpTo* JumpTo::clone() const
{
    return create(duration_, end_, height_, jumps_);
}

} // namespace engine
