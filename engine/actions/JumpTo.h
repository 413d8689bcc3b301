#pragma once
// Hops the target to a position (see JumpBy for the shape of the hops). The
// offset is taken when the action starts, so "jump to its own position"
// hops in place.
#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    // A jump to a fixed place has no reverse.
    JumpTo* reverse() const override { return nullptr; }

    const Vec2& getEndPosition() const { return end_; }

private:
    Vec2 end_;
};

} // namespace engine
